#include "core/datamodule/SettingsSeams.h"

namespace velmora {

namespace {

SettingsSeams standIns()
{
    SettingsSeams seams;
    seams.getConfig = [](const QString&, const QString&, const QString& defaultValue) { return defaultValue; };
    seams.userCode = [] { return QString(); };
    seams.iniCacheLookup = [](const QString&, const QString&, QString*) { return false; };
    seams.iniCacheAdd = [](const QString&, const QString&, const QString&) {};
    return seams;
}

} // namespace

SettingsSeams& settingsSeams()
{
    static SettingsSeams seams = standIns();
    return seams;
}

void resetSettingsSeams()
{
    // Assigns into the same object, so references taken earlier stay valid.
    settingsSeams() = standIns();
}

} // namespace velmora
