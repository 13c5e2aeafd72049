#pragma once

#include "platform/soap/TXSDateTime.h"

namespace velmora::einvoice::EFaturaUyumSoft {

// The WS-Security time stamp: whole seconds in UTC with "Z" ("2024-03-05T14:07:09Z").
class TXSDateTimeWSE : public soap::TXSDateTime {
public:
    TXSDateTimeWSE() : TXSDateTime(staticClassInfo()) {}
    // Converts the moment to UTC first, whatever its time zone, and drops the fraction of a
    // second.
    void setAsDateTime(const QDateTime& value) override;
    // The XML text as it stands.
    QString asXmlDateTime() const { return xsText(); }

    static const soap::ClassInfo& staticClassInfo();

protected:
    explicit TXSDateTimeWSE(const soap::ClassInfo& info) : TXSDateTime(info) {}
};

// The creation and expiry moments of a security header.
class Created : public TXSDateTimeWSE {
public:
    Created() : TXSDateTimeWSE(staticClassInfo()) {}
    static const soap::ClassInfo& staticClassInfo();
};

class Expires : public TXSDateTimeWSE {
public:
    Expires() : TXSDateTimeWSE(staticClassInfo()) {}
    static const soap::ClassInfo& staticClassInfo();
};

} // namespace velmora::einvoice::EFaturaUyumSoft
