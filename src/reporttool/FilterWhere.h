#pragma once

#include "platform/dataset/FieldKind.h"

#include <QString>
#include <vector>

namespace velmora {

// One row of the report filter as entered: the field chosen, the texts of its two value
// editors (a date as the short date, a look-up as its key, a check box as "1" or "0") and
// the connector that joins it to the rows before it ("AND" or "OR").
struct FilterRowValue {
    QString fieldName;
    FieldKind kind = FieldKind::WideString;
    QString first;
    QString last;
    QString connector = QStringLiteral("AND");
    // A row the frame fixed (the user's branch); the user's rows cannot widen it.
    bool fixed = false;
};

struct FilterWhereInput {
    std::vector<FilterRowValue> rows;
    QString freeCondition;
    QString freeConnector = QStringLiteral("AND");
    // The hotel pick: names joined by commas, usually with a comma after the last.
    QString hotels;
};

// The condition of one row without its parentheses: text is compared with like (between
// with a last value), dates and numbers with = (between); a Boolean is "F = 1" or "F = 0".
// Values are quoted or checked: a number or date that does not read as one raises AppError
// "Geçersiz sayı: ..." / "Geçersiz tarih: ...", a field that is no column name the check of
// UserCondition. Empty for a row without a first value and for kinds that have no comparison
// (binary).
QString FilterCondition(const FilterRowValue& row);

// The WHERE text of the rows, the free condition and the hotel pick, wrapped as
// "  ( 1=1 ... )"; empty when nothing was entered. The first condition is always ANDed to
// 1=1 (an OR there would select every row). When a fixed row or the hotel pick restricts the
// result and the user's rows or free condition use OR, the user's part is put in parentheses
// and ANDed after them, so it cannot widen them. The free condition must read as one
// condition (UserCondition::check), so that no bracket of it closes one around it.
QString BuildFilterWhere(const FilterWhereInput& input);

} // namespace velmora
