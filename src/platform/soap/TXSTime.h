/*
 * Keeps an XML Schema time as text and converts it to and from QTime.
 */
#pragma once

#include "platform/soap/XSValue.h"

#include <QDateTime>

namespace velmora::soap {

// The XML Schema "time" as its checked lexical text.
class TXSTime : public XSValue {
public:
    TXSTime() : XSValue(staticClassInfo()) {}
    // The first eight characters leave out fraction and zone: "13:20:00.5+03:00" gives 13:20:00.
    QTime asTime() const { return QTime::fromString(xsText().left(8), Qt::ISODate); }
    // An invalid QTime formats as empty text, which setXSText refuses by throwing.
    void setAsTime(const QTime& value) { setXSText(value.toString(QStringLiteral("HH:mm:ss"))); }

    QString kindWord() const override;
    bool isValidLexical(const QString& text) const override;

    static const ClassInfo& staticClassInfo();

protected:
    explicit TXSTime(const ClassInfo& info) : XSValue(info) {}
};

} // namespace velmora::soap
