#pragma once

#include <QString>

namespace velmora::soap::xs {

// Lexical forms of the XML Schema value types, "." as the decimal point whatever the format
// settings; dates and times with their field ranges checked (day within its month).
bool isDecimal(const QString& text);
bool isDateTime(const QString& text);
bool isDate(const QString& text);
bool isTime(const QString& text);

} // namespace velmora::soap::xs
