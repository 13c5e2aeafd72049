#pragma once

#include "platform/Replaceable.h"

#include <QString>

namespace velmora {

// What the data module asks of the program's looks, which live with the widgets: the skin in
// force, applying one, and the main window's picture. The user interface installs its own at
// start; without one the skin reads as "Blue" and nothing is drawn.
class ProgramLook {
public:
    virtual ~ProgramLook() = default;

    // The skin applied last.
    virtual QString currentSkinName() = 0;
    // Applies the skin ("Native": the platform's own style) and shows it in the main window's
    // skin menu, filling the menu first when it is empty.
    virtual void applySkin(const QString& name) = 0;
    // Loads the picture file into the main window's picture, when both exist.
    virtual void loadMainImage(const QString& fileName) = 0;

    // The one installed for the scope (tests), else the user interface's, else one that draws
    // nothing.
    static ProgramLook& instance();
    static Replaceable<ProgramLook>& replaceable();
    // The user interface's, installed once at start.
    static Replaceable<ProgramLook>& userInterface();
};

using ScopedProgramLook = ScopedReplacement<ProgramLook>;

} // namespace velmora
