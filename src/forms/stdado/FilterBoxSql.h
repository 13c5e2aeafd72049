#pragma once

#include <QDate>
#include "platform/dataset/FieldKind.h"

#include <QString>

namespace velmora {

// The list field behind a filter box.
struct BoxField {
    QString name;
    FieldKind kind = FieldKind::WideString;
    FieldRole role = FieldRole::Data;
    // Lookup fields: the row's key fields, the lookup dataset's key fields, its table and
    // result field.
    QString keyFields;
    QString lookupKeyFields;
    QString lookupTable;
    QString lookupResultField;
};

// What a box condition depends on besides its field.
struct BoxContext {
    bool dateFilterActive = false;
    QString dateField;        // upper case
    bool dateFieldHasTime = false;
    // The list has MADI2 and "Listede Isim Ararken 1. ve 2. Kisi de Birlikte Ara" is "1".
    bool searchBothNames = false;
    QDate today;              // the year of a short "dd.MM" date-time box
};

// A box text split into its operator (" >= ", " <> ", " = ", ...; empty when none) and value.
struct BoxOperator {
    QString op;
    QString value;
};
BoxOperator SplitBoxOperator(const QString& text);

// The WHERE condition of one filter box, empty when the text gives none (empty, not
// convertible, a calculated field other than HESAPKODU). Text values are quoted with their
// quotes doubled; "%" and "_" stay wildcards. Conditions start with "[" (or " ((" for the
// two-name search, "(" for a lookup).
QString FilterBoxCondition(const QString& text, const BoxField& field, const BoxContext& context);

// The record counter: "Toplam : 1.234 Kayıt" ("Total : 1,234 Records" translated), or the
// "İlk n Kayıt ..." hint when the count equals the row limit.
QString RecordCounterText(qint64 count, const QString& top, bool translationActive);

} // namespace velmora
