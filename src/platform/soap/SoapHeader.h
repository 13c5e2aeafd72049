#pragma once

#include "platform/soap/Remotable.h"

namespace velmora::soap {

class ObjectReader;
class ObjectWriter;
class XmlElement;

// Base of SOAP header classes. A header writes and reads itself through two hooks that a
// header class may replace; the base writes its members and the envelope attributes
// "mustUnderstand" ("1" when set) and "actor" (when not empty), and reads them back.
class SoapHeader : public Remotable {
public:
    bool mustUnderstand() const { return m_mustUnderstand; }
    void setMustUnderstand(bool value) { m_mustUnderstand = value; }
    const QString& actor() const { return m_actor; }
    void setActor(const QString& value) { m_actor = value; }

    // Writes the header as one element under the message's Header element.
    virtual void objectToSoap(ObjectWriter& writer, const QString& name, const QString& ns,
                              const QString& childNs) const;
    // Reads the header from its element.
    void soapToObject(ObjectReader& reader, const XmlElement& element) override;

    static const ClassInfo& staticClassInfo();

protected:
    explicit SoapHeader(const ClassInfo& info) : Remotable(info) {}

private:
    bool m_mustUnderstand = false;
    QString m_actor;
};

} // namespace velmora::soap
