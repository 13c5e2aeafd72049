// The reading of UyumInv, the one hand-written part of the generated WSDLUyumSoft module.
#include "einvoice/uyumsoft/WSDLUyumSoft.h"

#include "platform/soap/Namespaces.h"
#include "platform/soap/ObjectReader.h"
#include "platform/soap/XmlElement.h"

#include <QSet>
#include <QXmlStreamWriter>

namespace velmora::einvoice::WSDLUyumSoft {

namespace {

QString qualified(const QString& prefix, const QString& local)
{
    return prefix.isEmpty() ? local : prefix + QLatin1Char(':') + local;
}

// The prefixes that names (and xsi:type values) below the element use.
void collectPrefixes(const soap::XmlElement& e, QSet<QString>& used)
{
    used.insert(e.prefix);
    for (const soap::XmlAttribute& a : e.attributes) {
        if (!a.prefix.isEmpty())
            used.insert(a.prefix);
        if (a.ns == soap::XmlSchemaInstance && a.name == QLatin1String("type")) {
            const qsizetype colon = a.value.indexOf(QLatin1Char(':'));
            used.insert(colon > 0 ? a.value.left(colon) : QString());
        }
    }
    for (const soap::XmlElement* child : e.children())
        collectPrefixes(*child, used);
}

void writeElement(QXmlStreamWriter& xml, const soap::XmlElement& e,
                  const std::vector<std::pair<QString, QString>>& declarations)
{
    xml.writeStartElement(qualified(e.prefix, e.name));
    for (const auto& [prefix, uri] : declarations)
        xml.writeAttribute(prefix.isEmpty() ? QStringLiteral("xmlns") : QStringLiteral("xmlns:") + prefix, uri);
    for (const soap::XmlAttribute& a : e.attributes)
        xml.writeAttribute(qualified(a.prefix, a.name), a.value);
    for (const soap::XmlElement::Node& n : e.content) {
        if (n.element)
            writeElement(xml, *n.element, n.element->namespaceDeclarations);
        else
            xml.writeCharacters(n.text);
    }
    xml.writeEndElement();
}

} // namespace

// The members first, then the element's own text: the element with its attributes and
// content, standing alone: the namespace declarations that it uses from around it (the
// envelope, the body) are added on its root.
void UyumInv::soapToObject(soap::ObjectReader& reader, const soap::XmlElement& element)
{
    reader.readMembers(element, *this);
    QSet<QString> used;
    collectPrefixes(element, used);
    std::vector<std::pair<QString, QString>> declarations;
    for (const auto& declaration : element.namespacesInScope()) {
        bool own = false;
        for (const auto& d : element.namespaceDeclarations)
            own = own || d.first == declaration.first;
        if (own || used.contains(declaration.first))
            declarations.push_back(declaration);
    }
    QString text;
    QXmlStreamWriter xml(&text);
    writeElement(xml, element, declarations);
    setOzgunXML(text);
}

} // namespace velmora::einvoice::WSDLUyumSoft
