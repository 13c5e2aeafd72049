#pragma once

#include "platform/Replaceable.h"

#include <QString>
#include <functional>

namespace velmora {

// What the error log, the INI routines and the forms need of the settings store and the
// logged-in user, as one point tests can replace. In force: GetConfig (a setting reads as its
// default while no settings source is installed), the source's user, and the settings cache.
struct SettingsSeams {
    // GetConfig(section, key, default)
    std::function<QString(const QString& section, const QString& key, const QString& defaultValue)> getConfig;
    // The logged-in user's code.
    std::function<QString()> userCode;
    // The settings cache as ReadIniValue uses it: a lookup (honours the cache switch) and an
    // addition made only while the cache switch is on.
    std::function<bool(const QString& section, const QString& key, QString* value)> iniCacheLookup;
    std::function<void(const QString& section, const QString& key, const QString& value)> iniCacheAdd;

    // The settings store's own seams; a test copies them, replaces members with callable ones
    // and installs the copy with a ScopedReplacement<SettingsSeams>.
    static SettingsSeams store();
    static Replaceable<SettingsSeams>& replaceable();
};

// The seams in force: those installed, else the settings store's.
const SettingsSeams& settingsSeams();

} // namespace velmora
