#pragma once

#include "platform/Replaceable.h"

#include <QString>

namespace velmora {

// What long work tells the user while it runs: a wait display with a line of text. Work below
// the user interface (schema upkeep, table repair) speaks only to this; the user interface
// installs the one that shows the wait form at start, and without it nothing is shown.
class WaitStatus {
public:
    virtual ~WaitStatus() = default;

    // Shows the wait display with text (translated by the display), opening it when closed.
    virtual void show(const QString& text) = 0;
    // The display's text, as given, while it is shown.
    virtual void setText(const QString& text) = 0;
    // Closes the display when it is shown.
    virtual void close() = 0;

    // The one installed for the scope (tests), else the user interface's, else one that shows
    // nothing.
    static WaitStatus& instance();
    static Replaceable<WaitStatus>& replaceable();
    // The user interface's, installed once at start.
    static Replaceable<WaitStatus>& userInterface();
};

using ScopedWaitStatus = ScopedReplacement<WaitStatus>;

} // namespace velmora
