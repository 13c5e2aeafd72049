#pragma once

#include <QVariant>

namespace velmora {

namespace report {
class ReportRegistry;
}

// The default value of a filter row: the text a report's grid design gives (what follows
// "Sonuc := " in the script), read as a report expression over the tool's date functions:
// Date, Now, Time, IncDay, IncMonth, IncYear, StartOfTheMonth, EndOfTheMonth, StartOfTheYear,
// EndOfTheYear, EncodeDate and Trunc. Time is the injected clock's.

// The tool's functions, made once.
const report::ReportRegistry& FilterScriptRegistry();

// The value of a default value text ("Date-1", "IncMonth(Date,-1)"); a trailing ";" is
// allowed. Raises AppError with the expression's error.
QVariant EvaluateDefaultValue(const QString& text);

} // namespace velmora
