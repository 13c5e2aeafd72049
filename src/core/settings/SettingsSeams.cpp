/*
 * Connects the INI routines and other users of settings to the settings store through a set of
 * replaceable callbacks. settingsSeams asks the slot on each call, so an installed replacement
 * counts at once, and the store's own set returns when it is gone.
 */
#include "core/settings/SettingsSeams.h"

#include "core/settings/SettingsStore.h"
#include "core/settings/ConfigSource.h"

namespace velmora {

SettingsSeams SettingsSeams::store()
{
    SettingsSeams seams;
    seams.getConfig = [](const QString& section, const QString& key, const QString& defaultValue) {
        // Before the data module exists there is no table to read: the default stands.
        return configSource() ? GetConfig(section, key, defaultValue) : defaultValue;
    };
    seams.userCode = [] {
        const ConfigSource* source = configSource();
        return source && source->userCode ? source->userCode() : QString();
    };
    seams.iniCacheLookup = [](const QString& section, const QString& key, QString* value) {
        return ConfigCacheLookup(section, key, value);
    };
    seams.iniCacheAdd = [](const QString& section, const QString& key, const QString& value) {
        // The switch is tested here because ConfigCacheAdd stores regardless of it.
        if (ConfigCacheActive)
            ConfigCacheAdd(section, key, value);
    };
    return seams;
}

Replaceable<SettingsSeams>& SettingsSeams::replaceable()
{
    static Replaceable<SettingsSeams> slot;
    return slot;
}

const SettingsSeams& settingsSeams()
{
    if (const SettingsSeams* installed = SettingsSeams::replaceable().installed())
        return *installed;
    // Built once, yet never stale: the callbacks look up the source and the cache switch when they
    // are called.
    static const SettingsSeams seams = SettingsSeams::store();
    return seams;
}

} // namespace velmora
