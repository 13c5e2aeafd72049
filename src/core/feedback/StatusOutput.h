#pragma once

#include "platform/Replaceable.h"

#include <QString>

namespace velmora {

// On while SQL statements are traced into the main window; off at start.
inline bool SQLTraceActive = false;

// Where the status texts and the SQL trace go: the main window's status bar and trace memos,
// which the user interface installs at start. Without it nothing is shown.
class StatusOutput {
public:
    virtual ~StatusOutput() = default;

    virtual void setStatusText(const QString& text, int index) = 0;
    virtual void traceSql(const QString& line, bool isError) = 0;

    // The one installed for the scope (tests), else the user interface's, else one that shows
    // nothing.
    static StatusOutput& instance();
    static Replaceable<StatusOutput>& replaceable();
    // The user interface's, installed once at start.
    static Replaceable<StatusOutput>& userInterface();
};

using ScopedStatusOutput = ScopedReplacement<StatusOutput>;

// Text into panel index of the status bar "SB" of the top-level forms "FMain" and "FMainS"
// (the bar's panels are its QLabel children, in order). While translation is active panel 0
// gets an empty text. Never throws.
void SetStatusText(const QString& text, int index);

// One line, "<time> : <text>", into the main window's SQL trace memo while SQLTraceActive
// is on: "mmoSQL" for statements, "mmoSQLError" for errors (see the pages of "PCMain").
// A memo of more than 5000 lines is cleared first.
void TraceSQL(const QString& text, bool isError);

} // namespace velmora
