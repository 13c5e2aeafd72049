#pragma once

#include <QString>
#include <QStringList>

namespace velmora {

// The program's looks ("skins"), each a name mapped to a Qt style and palette. "Native" is
// the platform's own style with its palette; every other name is drawn with the Fusion style
// and a palette of its own. A name that is not offered falls back to the default look
// ("Blue") but is kept as the current name.

// The names offered, in order ("Native" last).
QStringList SkinNames();
// The skin applied last; "Blue" until one is applied.
QString CurrentSkinName();
bool NativeStyleActive();
// Applies a named look to the application (nothing without a QApplication).
void ApplySkin(const QString& name, bool nativeStyle);

// The skin combo "mnuSkins" of the main window ("FMain"), when there is one: filled with the
// names when its list is empty, and set to the current name.
void FillSkinMenu();
void SelectSkinInMenu(const QString& name);

} // namespace velmora
