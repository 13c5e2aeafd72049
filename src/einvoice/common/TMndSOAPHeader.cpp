/*
 * Writes and reads a SOAP header that controls its own element name, namespaces and envelope
 * attributes, and derives from it a header that holds one text. Writing settles the namespaces and
 * the name, collects the attributes and hands the object to the ObjectWriter. Reading lets the
 * ObjectReader fill the members, then takes the two envelope attributes.
 */
#include "einvoice/common/TMndSOAPHeader.h"

#include "platform/soap/ObjectReader.h"
#include "platform/soap/ObjectWriter.h"
#include "platform/soap/Registries.h"
#include "platform/soap/XmlElement.h"

namespace velmora::einvoice::EFaturaUyumSoft {

const soap::ClassInfo& TMndSOAPHeader::staticClassInfo()
{
    static const soap::ClassInfo info(QStringLiteral("TMndSOAPHeader"), &SoapHeader::staticClassInfo(), {},
                                      [] { return static_cast<soap::Remotable*>(new TMndSOAPHeader); });
    return info;
}

// Tries the most specific source first. A class found in neither registry yields an empty string,
// not an error.
QString TMndSOAPHeader::headerNamespace(const soap::Registries& registries) const
{
    if (!SHeaderNamespace.isEmpty())
        return SHeaderNamespace;
    if (const auto header = registries.invocation().firstHeaderRegistration(classInfo()))
        return header->headerNamespace;
    const auto entry = registries.types().entryFor(classInfo().type());
    return entry ? entry->uri : QString();
}

void TMndSOAPHeader::objectToSoap(soap::ObjectWriter& writer, const QString& name, const QString& ns,
                                  const QString& childNs) const
{
    // The first write with non-empty namespaces fixes them for this object: if it came with child
    // namespace A, a later write with B still uses A. To reuse the object under other namespaces,
    // clear both fields first.
    if (SNodeNamespace.isEmpty())
        SNodeNamespace = ns;
    if (SChildNamespace.isEmpty())
        SChildNamespace = childNs;
    // The writer always gives a namespaced element a prefix, so the header element has one.
    const QString envelope = writer.envelopeNamespace();
    std::vector<soap::XmlAttribute> attributes;
    if (mustUnderstand())
        attributes.push_back({envelope, QStringLiteral("mustUnderstand"), QStringLiteral("1")});
    else if (AlwaysMustUnderstand)
        attributes.push_back({envelope, QStringLiteral("mustUnderstand"), QStringLiteral("0")});
    if (!actor().isEmpty())
        attributes.push_back({envelope, QStringLiteral("actor"), actor()});
    const QString element = SNodeName.isEmpty() ? name : SNodeName;
    writer.writeObject(*this, headerNamespace(writer.registries()), element, element, attributes, SChildNamespace);
}

void TMndSOAPHeader::soapToObject(soap::ObjectReader& reader, const soap::XmlElement& element)
{
    reader.readMembers(element, *this);
    const QString envelope = reader.envelopeNamespace();
    // A missing attribute leaves the present setting as it is. One that is there sets it: true for
    // "1" or for "true" in any letter case, after trimming, and false for other text.
    if (const soap::XmlAttribute* a = element.attribute(envelope, QStringLiteral("mustUnderstand"))) {
        const QString v = a->value.trimmed();
        setMustUnderstand(v == QLatin1String("1") || v.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0);
    }
    if (const soap::XmlAttribute* a = element.attribute(envelope, QStringLiteral("actor")))
        setActor(a->value);
}

const soap::TypeInfo& Value_type()
{
    static const soap::TypeInfo t = [] {
        soap::TypeInfo alias = soap::types::string();
        alias.name = QStringLiteral("Value");
        return alias;
    }();
    return t;
}

// Value is the first member after those of TMndSOAPHeader, which is why slot() uses that class's
// member count as its index.
const soap::ClassInfo& TSOAPHeaderChild::staticClassInfo()
{
    static const soap::ClassInfo info(QStringLiteral("TSOAPHeaderChild"), &TMndSOAPHeader::staticClassInfo(),
                                      {{QStringLiteral("Value"), &Value_type, soap::IS_TEXT}},
                                      [] { return static_cast<soap::Remotable*>(new TSOAPHeaderChild); });
    return info;
}

} // namespace velmora::einvoice::EFaturaUyumSoft
