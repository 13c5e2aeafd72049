#pragma once

#include "platform/soap/XSValue.h"

namespace velmora::soap {

// The XML Schema "decimal" as its checked lexical text.
class TXSDecimal : public XSValue {
public:
    TXSDecimal() : XSValue(staticClassInfo()) {}

    QString kindWord() const override;
    bool isValidLexical(const QString& text) const override;

    static const ClassInfo& staticClassInfo();

protected:
    explicit TXSDecimal(const ClassInfo& info) : XSValue(info) {}
};

} // namespace velmora::soap
