/*
 * Picks the display that long work reports to. A display in replaceable() wins over one in
 * userInterface(), and with neither a shared do-nothing object answers, so callers use the
 * returned reference without a null check.
 */
#include "core/feedback/WaitStatus.h"

namespace velmora {
namespace {

class NoWaitStatus : public WaitStatus {
public:
    void show(const QString&) override {}
    void setText(const QString&) override {}
    void close() override {}
};

} // namespace

Replaceable<WaitStatus>& WaitStatus::replaceable()
{
    static Replaceable<WaitStatus> slot;
    return slot;
}

Replaceable<WaitStatus>& WaitStatus::userInterface()
{
    static Replaceable<WaitStatus> slot;
    return slot;
}

WaitStatus& WaitStatus::instance()
{
    if (WaitStatus* installed = replaceable().installed())
        return *installed;
    if (WaitStatus* shown = userInterface().installed())
        return *shown;
    static NoWaitStatus nothing;
    return nothing;
}

} // namespace velmora
