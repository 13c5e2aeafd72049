/*
 * Describes the time stamp classes to the SOAP run time and turns a moment into their XML text.
 * Created and Expires inherit that conversion and differ only in their descriptions, so each can
 * be registered under its own name.
 */
#include "einvoice/common/TXSDateTimeWSE.h"

namespace velmora::einvoice::EFaturaUyumSoft {

const soap::ClassInfo& TXSDateTimeWSE::staticClassInfo()
{
    static const soap::ClassInfo info(QStringLiteral("TXSDateTimeWSE"), &TXSDateTime::staticClassInfo(), {},
                                      [] { return static_cast<soap::Remotable*>(new TXSDateTimeWSE); }, 0,
                                      QStringLiteral("dateTime"));
    return info;
}

void TXSDateTimeWSE::setAsDateTime(const QDateTime& value)
{
    // The "Z" is appended as a fixed letter, so the conversion to UTC must come first:
    // 17:07:09.850 at +03:00 becomes 14:07:09Z, and without it the text would be three hours off.
    setXSText(value.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) + QLatin1Char('Z'));
}

const soap::ClassInfo& Created::staticClassInfo()
{
    static const soap::ClassInfo info(QStringLiteral("Created"), &TXSDateTimeWSE::staticClassInfo(), {},
                                      [] { return static_cast<soap::Remotable*>(new Created); }, 0,
                                      QStringLiteral("dateTime"));
    return info;
}

const soap::ClassInfo& Expires::staticClassInfo()
{
    static const soap::ClassInfo info(QStringLiteral("Expires"), &TXSDateTimeWSE::staticClassInfo(), {},
                                      [] { return static_cast<soap::Remotable*>(new Expires); }, 0,
                                      QStringLiteral("dateTime"));
    return info;
}

} // namespace velmora::einvoice::EFaturaUyumSoft
