#include "platform/soap/TXMLData.h"

#include "platform/soap/ConversionError.h"
#include "platform/soap/XmlElement.h"

#include <QRegularExpression>
#include <QXmlStreamWriter>

namespace velmora::soap {

namespace {

// The fragment inside a wrapper element of our own, so that several top-level elements and
// text parse as one document; a leading XML declaration is dropped first.
std::unique_ptr<XmlElement> parseFragment(const QString& xml)
{
    static const QRegularExpression declaration(QStringLiteral("^\\x{FEFF}?\\s*<\\?xml[^?]*\\?>"));
    QString body = xml;
    body.remove(declaration);
    const QByteArray wrapped = QByteArrayLiteral("<fragment>") + body.toUtf8() + QByteArrayLiteral("</fragment>");
    try {
        return XmlElement::parse(wrapped);
    } catch (const ConversionError& e) {
        throw ConversionError(QStringLiteral("XML parçası okunamadı: %1").arg(e.text()), QStringLiteral("TXMLData"),
                              xml);
    }
}

} // namespace

const ClassInfo& TXMLData::staticClassInfo()
{
    static const ClassInfo info(QStringLiteral("TXMLData"), nullptr, {},
                                [] { return static_cast<Remotable*>(new TXMLData); });
    return info;
}

void TXMLData::setXml(const QString& xml)
{
    parseFragment(xml);
    m_xml = xml;
}

void TXMLData::writeContent(QXmlStreamWriter& writer) const
{
    if (!m_xml.isEmpty())
        parseFragment(m_xml)->writeContentTo(writer);
}

void TXMLData::readContent(const XmlElement& element)
{
    QString text;
    QXmlStreamWriter writer(&text);
    element.writeContentTo(writer);
    m_xml = text;
}

} // namespace velmora::soap
