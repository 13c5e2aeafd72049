/*
 * Supplies the silent defaults of the runners' screens and chooses which object answers for them;
 * the two slots and the fallback object are created on first use.
 */
#include "reports/band/DesignScreens.h"

#include "core/feedback/ModalResult.h"

namespace velmora {

int DesignScreens::askAction()
{
    // This is 2, not the dialog's 12, so the runners take their default branch and carry on.
    return ModalResult::Cancel;
}

bool DesignScreens::queryFormOpen()
{
    return false;
}

void DesignScreens::preview(const report::PreparedReport&, const QString&)
{
}

bool DesignScreens::print(const report::PreparedReport&, const QString&)
{
    return false;
}

void DesignScreens::design(TFFastReport3&, const QString&)
{
}

DesignScreens& DesignScreens::instance()
{
    // This slot is asked before the user interface, so an object installed here hides the windows
    // while it stays.
    if (DesignScreens* installed = replaceable().installed())
        return *installed;
    if (DesignScreens* windows = userInterface().installed())
        return *windows;
    static DesignScreens none;
    return none;
}

Replaceable<DesignScreens>& DesignScreens::replaceable()
{
    static Replaceable<DesignScreens> slot;
    return slot;
}

Replaceable<DesignScreens>& DesignScreens::userInterface()
{
    static Replaceable<DesignScreens> slot;
    return slot;
}

} // namespace velmora
