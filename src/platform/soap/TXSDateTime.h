#pragma once

#include "platform/soap/XSValue.h"

#include <QDateTime>

namespace velmora::soap {

// The XML Schema "dateTime" as its checked lexical text.
class TXSDateTime : public XSValue {
public:
    TXSDateTime() : XSValue(staticClassInfo()) {}
    // The value as a date and time: UTC written with "Z", other offsets as "+hh:mm", local
    // time with the machine's offset at that moment; milliseconds only when not zero.
    QDateTime asDateTime() const;
    virtual void setAsDateTime(const QDateTime& value);

    QString kindWord() const override;
    bool isValidLexical(const QString& text) const override;

    static const ClassInfo& staticClassInfo();

protected:
    explicit TXSDateTime(const ClassInfo& info) : XSValue(info) {}
};

} // namespace velmora::soap
