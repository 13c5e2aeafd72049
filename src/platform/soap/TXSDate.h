/*
 * Keeps a date as text and converts to QDate on request.
 */
#pragma once

#include "platform/soap/XSValue.h"

#include <QDateTime>

namespace velmora::soap {

// The XML Schema "date" as its checked lexical text.
class TXSDate : public XSValue {
public:
    TXSDate() : XSValue(staticClassInfo()) {}
    // Ten characters cover yyyy-MM-dd, so a zone suffix is dropped without shifting the day:
    // "2024-03-05+03:00" gives 5 March 2024.
    QDate asDate() const { return QDate::fromString(xsText().left(10), Qt::ISODate); }
    void setAsDate(const QDate& value) { setXSText(value.toString(Qt::ISODate)); }

    QString kindWord() const override;
    bool isValidLexical(const QString& text) const override;

    static const ClassInfo& staticClassInfo();

protected:
    explicit TXSDate(const ClassInfo& info) : XSValue(info) {}
};

} // namespace velmora::soap
