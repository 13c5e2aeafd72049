#pragma once

#include <QString>

namespace velmora {

// The settings table CONFIG: a setting is the row with a program name, a section and a key;
// values are texts, switches "1" (on) or "0" (off). An empty program name means ProgName.

// Cache switch: while on, settings already read are answered from memory. The standard data
// module sets it from [Sistem] "Parametreleri Hafızada Tut" when it starts.
inline bool ConfigCacheActive = false;
// Settings trace: while on (and SQLTraceActive), every value read is traced.
inline bool ConfigTraceActive = false;

// The value of a setting. A missing row is written with defaultValue, which is returned.
// Before the standard data module exists the result is empty and nothing is read. A table
// that cannot be read shows its error and gives an empty value, which is not cached.
QString GetConfig(const QString& section, const QString& key, const QString& defaultValue,
                  const QString& progName = QString());
QString ReadConfigValue(const QString& section, const QString& key, const QString& defaultValue,
                        const QString& progName = QString());

// Replaces the row (delete and insert in one transaction: a failing insert keeps the old
// row) and drops the key from the cache. Errors are shown with ShowMsg.
void SetConfig(const QString& section, const QString& key, const QString& value);
void WriteConfigValue(const QString& section, const QString& key, const QString& value,
                      const QString& progName = QString());

// The same under the per-computer section: computer name + "-" + section.
QString PcConfigSection(const QString& section);
QString GetPcConfig(const QString& section, const QString& key, const QString& defaultValue);
void SetPcConfig(const QString& section, const QString& key, const QString& value);

// The settings cache, keyed by section + " " + key (the program name is not part of the key).
// Empties it; false when it was never created.
bool ClearConfigCache();
// True and value set while the switch is on and the key is cached.
bool ConfigCacheLookup(const QString& section, const QString& key, QString* value);
// Adds the entry unless the key is present.
void ConfigCacheAdd(const QString& section, const QString& key, const QString& value);
// Removes the entry when present.
void ConfigCacheRemove(const QString& section, const QString& key);

// ClearRightsCache, which empties the rights cache, lives with the rights (core/rights/UserRights.h).

} // namespace velmora
