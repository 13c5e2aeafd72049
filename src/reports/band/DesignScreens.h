#pragma once

#include "platform/Replaceable.h"

#include <QString>

namespace velmora {

namespace report {
class PreparedReport;
}

class TFFastReport3;

// What the design runners show: the action question, the preview, printing and the designer.
// The program installs the windows' version at start; without it nothing is shown, nothing
// prints, and the question is answered as closed (Cancel, 2).
class DesignScreens {
public:
    virtual ~DesignScreens() = default;

    // The report action dialog's modal result (11 screen, 12 cancel, 13 design, 14 print, 15 mail).
    virtual int askAction();
    // Whether the classic report query form ("FFilitre") is open.
    virtual bool queryFormOpen();
    virtual void preview(const report::PreparedReport& prepared, const QString& title);
    // On the printer named without a dialog, or through the print dialog when the name is
    // empty; false when nothing printed.
    virtual bool print(const report::PreparedReport& prepared, const QString& printerName);
    // The designer, modally, on the front end's design, saving into path.
    virtual void design(TFFastReport3& form, const QString& path);

    static DesignScreens& instance();
    static Replaceable<DesignScreens>& replaceable();
    static Replaceable<DesignScreens>& userInterface();
};

using ScopedDesignScreens = ScopedReplacement<DesignScreens>;

} // namespace velmora
