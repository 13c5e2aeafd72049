#include "core/net/FtpTransferHooks.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QThread>

namespace velmora {

namespace {

void paintingWait(int ms)
{
    QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
        QThread::msleep(std::min<qint64>(20, std::max<qint64>(0, deadline.remainingTime())));
    }
}

FtpTransferHooks realHooks()
{
    return FtpTransferHooks{&paintingWait, &QueryConnectedState};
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
