/*
 * Forwards the program's look requests to the free functions for skins and the main picture.
 */
#include "core/ui/WidgetProgramLook.h"

#include "core/ui/MainImage.h"
#include "core/ui/SkinLook.h"

namespace velmora {

QString WidgetProgramLook::currentSkinName()
{
    return CurrentSkinName();
}

void WidgetProgramLook::applySkin(const QString& name)
{
    // The menu is filled first, so that SelectSkinInMenu finds the entry to mark.
    FillSkinMenu();
    ApplySkin(name, name == QLatin1String("Native"));
    SelectSkinInMenu(name);
}

void WidgetProgramLook::loadMainImage(const QString& fileName)
{
    LoadMainImage(fileName);
}

WidgetProgramLook& WidgetProgramLook::shared()
{
    static WidgetProgramLook look;
    return look;
}

} // namespace velmora
