/*
 * Ties the XML Schema time to XSValue: the test here gets text already trimmed, and only what it
 * accepts becomes the stored value.
 */
#include "platform/soap/TXSTime.h"

#include "platform/soap/XSLexical.h"

namespace velmora::soap {

const ClassInfo& TXSTime::staticClassInfo()
{
    static const ClassInfo info(QStringLiteral("TXSTime"), &XSValue::staticClassInfo(), {},
                                [] { return static_cast<Remotable*>(new TXSTime); }, 0, QStringLiteral("time"));
    return info;
}

QString TXSTime::kindWord() const
{
    return QStringLiteral("saat");
}

bool TXSTime::isValidLexical(const QString& text) const
{
    return xs::isTime(text);
}

} // namespace velmora::soap
