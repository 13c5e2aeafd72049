#pragma once

#include <QString>

namespace velmora {

// On while SQL statements are traced into the main window; off at start.
inline bool SQLTraceActive = false;

// Text into panel index of the status bar "SB" of the top-level forms "FMain" and "FMainS"
// (the bar's panels are its QLabel children, in order). While translation is active panel 0
// gets an empty text. Never throws.
void SetStatusText(const QString& text, int index);

// One line, "<time> : <text>", into the main window's SQL trace memo while SQLTraceActive
// is on: "mmoSQL" for statements, "mmoSQLError" for errors (see the pages of "PCMain").
// A memo of more than 5000 lines is cleared first.
void TraceSQL(const QString& text, bool isError);

} // namespace velmora
