#pragma once

#include "platform/soap/SoapHeader.h"

namespace velmora::soap {
class Registries;
}

namespace velmora::einvoice::EFaturaUyumSoft {

// A SOAP header that carries its own element name and namespaces and writes the envelope
// attributes itself: "mustUnderstand" is "1" when set, "0" when only AlwaysMustUnderstand is,
// else absent; "actor" when not empty. The settings are not read from a reply.
class TMndSOAPHeader : public soap::SoapHeader {
public:
    TMndSOAPHeader() : SoapHeader(staticClassInfo()) {}

    bool AlwaysMustUnderstand = false;
    QString SNodeName;        // element name; empty: the registered one
    QString SHeaderNamespace; // element namespace; empty: from the registries
    // Taken from the first write when empty, and kept.
    mutable QString SNodeNamespace;
    mutable QString SChildNamespace;

    void objectToSoap(soap::ObjectWriter& writer, const QString& name, const QString& ns,
                      const QString& childNs) const override;
    void soapToObject(soap::ObjectReader& reader, const soap::XmlElement& element) override;

    // The namespace the header is written in: SHeaderNamespace, else that of the class's first
    // header registration with a service interface, else its type registration's.
    QString headerNamespace(const soap::Registries& registries) const;

    static const soap::ClassInfo& staticClassInfo();

protected:
    explicit TMndSOAPHeader(const soap::ClassInfo& info) : SoapHeader(info) {}
};

// The string type of a header's text.
const soap::TypeInfo& Value_type();

// A header whose element holds one text.
class TSOAPHeaderChild : public TMndSOAPHeader {
public:
    TSOAPHeaderChild() : TMndSOAPHeader(staticClassInfo()) {}
    QString Value() const { return value(slot()).toString(); }
    void setValue(const QString& v) { Remotable::setValue(slot(), v); }

    static const soap::ClassInfo& staticClassInfo();

protected:
    explicit TSOAPHeaderChild(const soap::ClassInfo& info) : TMndSOAPHeader(info) {}

private:
    static int slot() { return TMndSOAPHeader::staticClassInfo().memberCount(); }
};

} // namespace velmora::einvoice::EFaturaUyumSoft
