#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <optional>

namespace velmora::ValueText {

// How a value reads where no type is declared: in report expressions and display formats.
// The shown and printed forms of Booleans and date-times are also the ones every grid and
// report output takes for a field of those kinds.

// True for true, a non-zero number or the texts "True" and "Evet".
bool isTrue(const QVariant& value);
bool isNumber(const QVariant& value);
bool isText(const QVariant& value);
// A value as text when no display format applies: dates and numbers in the regional formats.
QString toText(const QVariant& value);

// A Boolean shown or printed: "Evet" or "Hayır".
QString booleanText(bool value);
// A text naming a Boolean, in any case: "True"/"False" as stored, the shown "Evet"/"Hayır",
// "1"/"0". Nothing for any other text.
std::optional<bool> booleanOf(const QString& text);
// A date-time shown or printed: the time alone on day zero (30.12.1899, the day a time of day
// is stored on), the date alone at midnight, else the date and the time.
QString dateTimeText(const QDateTime& value);

} // namespace velmora::ValueText
