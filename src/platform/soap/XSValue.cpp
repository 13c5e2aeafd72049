/*
 * Lets text into a value through one gate: assignXSText trims, tests and only then stores, and
 * setXSText turns its refusal into an exception.
 */
#include "platform/soap/XSValue.h"

#include "platform/soap/ConversionError.h"

namespace velmora::soap {

const ClassInfo& XSValue::staticClassInfo()
{
    // The class is abstract, so no creator is given.
    static const ClassInfo info(QStringLiteral("TRemotableXS"), nullptr, {}, nullptr);
    return info;
}

void XSValue::setXSText(const QString& text)
{
    if (!assignXSText(text))
        throw ConversionError::invalidValue(classInfo().name(), kindWord(), text);
}

bool XSValue::assignXSText(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (!isValidLexical(trimmed))
        return false;
    m_text = trimmed;
    return true;
}

} // namespace velmora::soap
