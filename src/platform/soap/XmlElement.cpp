/*
 * Turns message bytes into a tree of elements and writes elements of that tree out again. parse()
 * goes through the tokens once, keeping a pointer to the element still open. Parents own their
 * children through content, while the parent pointers own nothing, so every pointer handed out by
 * the lookups is good only while the tree lives. Writing reuses the prefixes and declarations of
 * the source, and the top element of a copy also declares what it had inherited from its
 * ancestors.
 */
#include "platform/soap/XmlElement.h"

#include "platform/soap/ConversionError.h"
#include "platform/soap/Namespaces.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace velmora::soap {

namespace {
// Deeper nesting than any message needs; it would only serve to exhaust the stack of the
// recursive walks over the tree.
constexpr int MaximumDepth = 256;
} // namespace

std::unique_ptr<XmlElement> XmlElement::parse(const QByteArray& bytes)
{
    QXmlStreamReader reader(bytes);
    reader.setNamespaceProcessing(true);
    std::unique_ptr<XmlElement> root;
    XmlElement* current = nullptr;
    int depth = 0;
    // Reads the position and the open element at the moment of the call. An element refused for
    // its depth is not yet current, so the path then ends at its parent.
    auto fail = [&](const QString& reason) {
        const QString path = current ? current->path() : QString();
        return ConversionError(QStringLiteral("XML okunamadı (satır %1, sütun %2, %3): %4")
                                   .arg(reader.lineNumber())
                                   .arg(reader.columnNumber())
                                   .arg(path.isEmpty() ? QStringLiteral("/") : path, reason),
                               path, reason);
    };
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::DTD:
            throw fail(QStringLiteral("belge tipi bildirimine (DTD) izin verilmez"));
        case QXmlStreamReader::EntityReference:
            throw fail(QStringLiteral("tanımsız varlık &%1;").arg(reader.name().toString()));
        case QXmlStreamReader::StartElement: {
            // The root counts as 1, so level 256 is still read and level 257 refused.
            if (++depth > MaximumDepth)
                throw fail(QStringLiteral("öğeler %1 düzeyden derin").arg(MaximumDepth));
            auto element = std::make_unique<XmlElement>();
            element->ns = reader.namespaceUri().toString();
            element->name = reader.name().toString();
            element->prefix = reader.prefix().toString();
            for (const QXmlStreamAttribute& a : reader.attributes())
                element->attributes.push_back(
                    {a.namespaceUri().toString(), a.name().toString(), a.value().toString(), a.prefix().toString()});
            for (const QXmlStreamNamespaceDeclaration& d : reader.namespaceDeclarations())
                element->namespaceDeclarations.emplace_back(d.prefix().toString(), d.namespaceUri().toString());
            element->parent = current;
            // Taken before the move below empties element. The object stays where it is on the
            // heap, even when the parent's content vector grows, so current and the parent
            // pointers remain valid.
            XmlElement* raw = element.get();
            if (current)
                current->content.push_back({std::move(element), QString()});
            else
                root = std::move(element);
            current = raw;
            break;
        }
        case QXmlStreamReader::EndElement:
            --depth;
            // The pointer is const for users of the tree, but the elements being built here are
            // not. After the root's end current is null again.
            current = const_cast<XmlElement*>(current->parent);
            break;
        case QXmlStreamReader::Characters:
            // Characters outside the root have no element to belong to and are dropped.
            if (current) {
                // Text may arrive in several pieces, as in "a<!-- x -->b", where the comment is
                // skipped. Joining them keeps one text node, "ab", between two elements.
                if (!current->content.empty() && !current->content.back().element)
                    current->content.back().text += reader.text();
                else
                    current->content.push_back({nullptr, reader.text().toString()});
            }
            break;
        default:
            break;
        }
    }
    // atEnd() is also true after an error, so the loop ends the same way for a broken document;
    // without this test a partial tree would be returned.
    if (reader.hasError())
        throw fail(reader.errorString());
    if (!root)
        throw fail(QStringLiteral("kök öğe yok"));
    return root;
}

QString XmlElement::text() const
{
    // Text inside child elements is left out: for "a<b>x</b>c" the result is "ac".
    QString result;
    for (const Node& n : content)
        if (!n.element)
            result += n.text;
    return result;
}

std::vector<const XmlElement*> XmlElement::children() const
{
    std::vector<const XmlElement*> result;
    for (const Node& n : content)
        if (n.element)
            result.push_back(n.element.get());
    return result;
}

const XmlElement* XmlElement::firstChild() const
{
    for (const Node& n : content)
        if (n.element)
            return n.element.get();
    return nullptr;
}

const XmlElement* XmlElement::child(const QString& localName) const
{
    // The namespace is not compared, so a child of another namespace with the same local name
    // matches too.
    for (const Node& n : content)
        if (n.element && n.element->name == localName)
            return n.element.get();
    return nullptr;
}

const XmlAttribute* XmlElement::attribute(const QString& ns, const QString& localName) const
{
    // Compares the namespace URI, not the prefix; an attribute written without a prefix has an
    // empty one.
    for (const XmlAttribute& a : attributes)
        if (a.ns == ns && a.name == localName)
            return &a;
    return nullptr;
}

const XmlAttribute* XmlElement::attribute(const QString& localName) const
{
    for (const XmlAttribute& a : attributes)
        if (a.name == localName)
            return &a;
    return nullptr;
}

bool XmlElement::isNil() const
{
    const XmlAttribute* nil = attribute(XmlSchemaInstance, QStringLiteral("nil"));
    return nil && (nil->value.trimmed() == QLatin1String("true") || nil->value.trimmed() == QLatin1String("1"));
}

QString XmlElement::path() const
{
    return parent ? parent->path() + QLatin1Char('/') + name : name;
}

std::vector<std::pair<QString, QString>> XmlElement::namespacesInScope() const
{
    std::vector<std::pair<QString, QString>> result;
    for (const XmlElement* e = this; e; e = e->parent)
        for (const auto& declaration : e->namespaceDeclarations) {
            // The walk goes outwards from this element, so a prefix already in the result was
            // declared nearer. With p bound to A on the root and to B here, B is kept.
            bool shadowed = false;
            for (const auto& known : result)
                shadowed = shadowed || known.first == declaration.first;
            if (!shadowed)
                result.push_back(declaration);
        }
    return result;
}

void XmlElement::writeTo(QXmlStreamWriter& writer) const
{
    writeCopy(writer, true);
}

void XmlElement::writeContentTo(QXmlStreamWriter& writer) const
{
    for (const Node& n : content) {
        // This element's own start tag is not written, so each child must carry the whole scope
        // itself.
        if (n.element)
            n.element->writeCopy(writer, true);
        else
            writer.writeCharacters(n.text);
    }
}

// Names are written as the source spelled them, with the declarations as attributes: the
// writer's own namespace bookkeeping is bypassed, so its generated prefixes cannot clash.
void XmlElement::writeCopy(QXmlStreamWriter& writer, bool declareScope) const
{
    auto qualified = [](const QString& prefix, const QString& local) {
        return prefix.isEmpty() ? local : prefix + QLatin1Char(':') + local;
    };
    writer.writeStartElement(qualified(prefix, name));
    // Only the top of a copy needs the full scope. The elements below are called with false and
    // write just their own declarations, as the rest reaches them from the copied ancestors.
    for (const auto& [p, uri] : declareScope ? namespacesInScope() : namespaceDeclarations)
        writer.writeAttribute(p.isEmpty() ? QStringLiteral("xmlns") : QStringLiteral("xmlns:") + p, uri);
    for (const XmlAttribute& a : attributes)
        writer.writeAttribute(qualified(a.prefix, a.name), a.value);
    for (const Node& n : content) {
        if (n.element)
            n.element->writeCopy(writer, false);
        else
            writer.writeCharacters(n.text);
    }
    writer.writeEndElement();
}

} // namespace velmora::soap
