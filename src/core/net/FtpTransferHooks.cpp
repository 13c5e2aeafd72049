/*
 * Keeps one process-wide set of hooks, built on first use, which a reset overwrites in place so
 * references already taken stay valid.
 */
#include "core/net/FtpTransferHooks.h"

#include <QThread>

#include <algorithm>

namespace velmora {

namespace {

void plainWait(int ms)
{
    // A negative ms would turn into a huge unsigned sleep, so it counts as 0.
    QThread::msleep(static_cast<unsigned long>(std::max(0, ms)));
}

FtpTransferHooks realHooks()
{
    return FtpTransferHooks{&plainWait, &QueryConnectedState};
}

} // namespace

FtpTransferHooks& ftpTransferHooks()
{
    static FtpTransferHooks hooks = realHooks();
    return hooks;
}

void resetFtpTransferHooks()
{
    ftpTransferHooks() = realHooks();
}

} // namespace velmora
