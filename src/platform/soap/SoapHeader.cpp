/*
 * Moves a SOAP header between its object and its XML element, adding the two envelope attributes
 * to the ordinary member handling. Both directions take the envelope namespace from the writer or
 * reader, so the same header works in either SOAP version.
 */
#include "platform/soap/SoapHeader.h"

#include "platform/soap/ObjectReader.h"
#include "platform/soap/ObjectWriter.h"
#include "platform/soap/XmlElement.h"

namespace velmora::soap {

const ClassInfo& SoapHeader::staticClassInfo()
{
    static const ClassInfo info(QStringLiteral("TSOAPHeader"), nullptr, {}, nullptr);
    return info;
}

void SoapHeader::objectToSoap(ObjectWriter& writer, const QString& name, const QString& ns,
                              const QString& childNs) const
{
    std::vector<XmlAttribute> attributes;
    if (m_mustUnderstand)
        attributes.push_back({writer.envelopeNamespace(), QStringLiteral("mustUnderstand"), QStringLiteral("1")});
    if (!m_actor.isEmpty())
        attributes.push_back({writer.envelopeNamespace(), QStringLiteral("actor"), m_actor});
    writer.writeObject(*this, ns, name, name, attributes, childNs);
}

void SoapHeader::soapToObject(ObjectReader& reader, const XmlElement& element)
{
    reader.readMembers(element, *this);
    // An attribute outside the envelope namespace is not seen, and a missing one leaves the field
    // as it was. When present, "1" or "true" in any case sets the flag and other text clears it.
    if (const XmlAttribute* a = element.attribute(reader.envelopeNamespace(), QStringLiteral("mustUnderstand"))) {
        const QString v = a->value.trimmed();
        m_mustUnderstand = v == QLatin1String("1") || v.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
    }
    if (const XmlAttribute* a = element.attribute(reader.envelopeNamespace(), QStringLiteral("actor")))
        m_actor = a->value;
}

} // namespace velmora::soap
