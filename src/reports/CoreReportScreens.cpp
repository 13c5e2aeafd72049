/*
 * Supplies do-nothing defaults for the screen services and picks the object that serves them.
 * Callers go through instance(), which looks at the two slots on each call, so an object installed
 * later takes effect at the next call.
 */
#include "reports/CoreReportScreens.h"

namespace velmora {

void CoreReportScreens::StartWait() {}

void CoreReportScreens::StopWait() {}

void CoreReportScreens::ShowWaitForm(const QString&) {}

void CoreReportScreens::SetWaitText(const QString&) {}

void CoreReportScreens::CloseWaitForm() {}

bool CoreReportScreens::FtpDosyalariIndir(const QString&, const QString&)
{
    return false;
}

bool CoreReportScreens::FtpDosyalariYukle(const QString&, const QString&)
{
    return false;
}

bool CoreReportScreens::FtpDiziniIndir(const QString&, const QString&)
{
    return false;
}

QString CoreReportScreens::QueryFormExtraCondition()
{
    return QString();
}

CoreReportScreens& CoreReportScreens::instance()
{
    if (CoreReportScreens* installed = replaceable().installed())
        return *installed;
    if (CoreReportScreens* windows = userInterface().installed())
        return *windows;
    static CoreReportScreens none;
    return none;
}

Replaceable<CoreReportScreens>& CoreReportScreens::replaceable()
{
    // Created on first use, so it can be filled during static initialization.
    static Replaceable<CoreReportScreens> slot;
    return slot;
}

Replaceable<CoreReportScreens>& CoreReportScreens::userInterface()
{
    static Replaceable<CoreReportScreens> slot;
    return slot;
}

} // namespace velmora
