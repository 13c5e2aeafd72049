/*
 * Gives the XML Schema decimal its class description, its word for messages and its lexical test,
 * which XSValue::assignXSText runs on trimmed text before it stores anything.
 */
#include "platform/soap/TXSDecimal.h"

#include "platform/soap/XSLexical.h"

namespace velmora::soap {

const ClassInfo& TXSDecimal::staticClassInfo()
{
    static const ClassInfo info(QStringLiteral("TXSDecimal"), &XSValue::staticClassInfo(), {},
                                [] { return static_cast<Remotable*>(new TXSDecimal); }, 0, QStringLiteral("decimal"));
    return info;
}

QString TXSDecimal::kindWord() const
{
    return QStringLiteral("ondalık sayı");
}

bool TXSDecimal::isValidLexical(const QString& text) const
{
    return xs::isDecimal(text);
}

} // namespace velmora::soap
