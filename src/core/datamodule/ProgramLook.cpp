#include "core/datamodule/ProgramLook.h"

namespace velmora {
namespace {

class NoProgramLook : public ProgramLook {
public:
    QString currentSkinName() override { return QStringLiteral("Blue"); }
    void applySkin(const QString&) override {}
    void loadMainImage(const QString&) override {}
};

} // namespace

Replaceable<ProgramLook>& ProgramLook::replaceable()
{
    static Replaceable<ProgramLook> slot;
    return slot;
}

Replaceable<ProgramLook>& ProgramLook::userInterface()
{
    // A slot of its own, so an object installed in replaceable() hides this one without
    // overwriting it.
    static Replaceable<ProgramLook> slot;
    return slot;
}

ProgramLook& ProgramLook::instance()
{
    if (ProgramLook* installed = replaceable().installed())
        return *installed;
    if (ProgramLook* shown = userInterface().installed())
        return *shown;
    static NoProgramLook nothing;
    return nothing;
}

} // namespace velmora
