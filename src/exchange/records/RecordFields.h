#pragma once

#include <QString>
#include <QTime>

namespace velmora {

// Reading the fixed-position fields of the records the exchange sends. None of these
// raises: a field beyond the end of a short record is empty, and a text that does not read
// gives the fallback value the record handlers store.
namespace RecordFields {

// The characters from a 1-based position, at most width of them; empty when the record
// ends before the position.
QString cut(const QString& record, int position, int width);

// Whether the text is one or more of the digits 0 to 9 and nothing else.
bool allDigits(const QString& text);

// An integer with an optional sign, blanks around it allowed; 0 for anything else
// (letters, an empty field, a number too large for 32 bits).
int readInteger(const QString& text);

// A time of day as h, h:m or h:m:s with the current time separator, blanks around it
// allowed; 00:00:00 for anything else, including hours past 23 or minutes past 59.
QTime readTimeOfDay(const QString& text);

} // namespace RecordFields
} // namespace velmora
