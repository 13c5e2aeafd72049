#pragma once

#include "core/datamodule/ProgramLook.h"

namespace velmora {

// The looks of the running program: the skins (SkinLook.h) and the main window's picture
// (MainImage.h).
class WidgetProgramLook final : public ProgramLook {
public:
    QString currentSkinName() override;
    void applySkin(const QString& name) override;
    void loadMainImage(const QString& fileName) override;

    // The program's one instance, as the user interface installs it.
    static WidgetProgramLook& shared();
};

} // namespace velmora
