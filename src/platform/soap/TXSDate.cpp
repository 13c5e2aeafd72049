/*
 * Registers the date class under the schema name "date" with a factory that makes empty objects,
 * and hands the check of its text to the shared lexical rules.
 */
#include "platform/soap/TXSDate.h"

#include "platform/soap/XSLexical.h"

namespace velmora::soap {

const ClassInfo& TXSDate::staticClassInfo()
{
    static const ClassInfo info(QStringLiteral("TXSDate"), &XSValue::staticClassInfo(), {},
                                [] { return static_cast<Remotable*>(new TXSDate); }, 0, QStringLiteral("date"));
    return info;
}

QString TXSDate::kindWord() const
{
    return QStringLiteral("tarih");
}

bool TXSDate::isValidLexical(const QString& text) const
{
    return xs::isDate(text);
}

} // namespace velmora::soap
