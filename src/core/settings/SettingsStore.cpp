/*
 * Keeps program settings as rows of a database table, with an optional cache in memory in front of
 * it. A read tries the cache, then the table, inserts the default when the row is missing, and
 * caches the result. A write replaces the row and drops the cached entry, so the next read fetches
 * from the table again. The connection and the query come from configSource; until it is set,
 * reads give an empty text and writes do nothing.
 */
#include "core/settings/SettingsStore.h"

#include "core/data/AtomicWork.h"
#include "core/data/TDDSet.h"
#include "core/data/TVelmoraDB.h"
#include "core/settings/ConfigSource.h"
#include "core/settings/ConnectionSettings.h"
#include "core/settings/ProgramGlobals.h"
#include "core/feedback/Messages.h"
#include "core/feedback/StatusOutput.h"
#include "platform/Errors.h"

#include <QHash>
#include <memory>

namespace velmora {
namespace {

// Null until the first ConfigCacheAdd, which is how ClearConfigCache tells a cache that was never
// created from an empty one.
std::unique_ptr<QHash<QString, QString>>& configCache()
{
    static std::unique_ptr<QHash<QString, QString>> cache;
    return cache;
}

QString cacheKey(const QString& section, const QString& key)
{
    return section + QLatin1Char(' ') + key;
}

QString programName(const QString& given)
{
    return given.isEmpty() ? ProgName : given;
}

void traceValue(const QString& section, const QString& key, const QString& value)
{
    // Both switches must be on; cached answers are traced as well as values read from the table.
    if (ConfigTraceActive && SQLTraceActive)
        TraceSQL(section + QStringLiteral(" : ") + key + QStringLiteral(" : ") + value, false);
}

// Reads the row, inserting it with the default when it is missing. *failed is set when the
// table could not be read: the empty value then stands for nothing stored.
QString readFromTable(const ConfigSource& source, const QString& section, const QString& key, const QString& defaultValue,
                      const QString& prog, bool* failed)
{
    TDDSet& query = *source.query;
    try {
        // The query object belongs to the source and is used again for each read, so it is closed
        // before its connection and command change, and closed once more on the way out.
        query.close();
        query.setDB(source.db);
        query.setCommandText(QStringLiteral("SELECT SECTIONSTR,KEYNAME,VALUESTR FROM CONFIG WHERE PROGNAME=")
                             + SqlDialect::quoteText(prog) + QStringLiteral(" AND SECTIONSTR=")
                             + SqlDialect::quoteText(section) + QStringLiteral(" AND KEYNAME=")
                             + SqlDialect::quoteText(key));
    } catch (const AppError& e) {
        SetStatusText(e.message(), 0);
    }
    QString value;
    try {
        query.open();
        if (query.isEmpty()) {
            // A failed insert does not count as a failed read: the table was readable and had no
            // row, so the default is returned and *failed stays false, which lets the caller cache
            // it.
            try {
                source.db->executeStatement(
                    QStringLiteral("INSERT INTO CONFIG (PROGNAME,SECTIONSTR,KEYNAME,VALUESTR) VALUES (?,?,?,?)"),
                    {prog, section, key, defaultValue});
            } catch (const AppError& e) {
                SetStatusText(QStringLiteral("Config tablosuna yazilamadi: ") + e.message(), 0);
            }
            value = defaultValue;
        } else {
            value = query.fieldByName(QStringLiteral("VALUESTR")).asString();
        }
    } catch (const AppError& e) {
        ShowMsg(e.message());
        value.clear();
        *failed = true;
    }
    query.close();
    return value;
}

} // namespace

QString GetConfig(const QString& section, const QString& key, const QString& defaultValue, const QString& progName)
{
    return ReadConfigValue(section, key, defaultValue, progName);
}

QString ReadConfigValue(const QString& section, const QString& key, const QString& defaultValue,
                        const QString& progName)
{
    const ConfigSource* source = configSource();
    // Gives an empty text even when a default was passed; the getConfig callback in SettingsSeams
    // tests for the source itself to return the default instead.
    if (!source)
        return QString();
    QString value;
    // The cache is asked before progName is looked at, so a hit is returned whichever program name
    // was given.
    if (ConfigCacheLookup(section, key, &value)) {
        traceValue(section, key, value);
        return value;
    }
    bool failed = false;
    value = readFromTable(*source, section, key, defaultValue, programName(progName), &failed);
    traceValue(section, key, value);
    // A read that failed (the table locked or missing for a while) is not kept, or the
    // setting would read empty until the program ends.
    if (!failed)
        ConfigCacheAdd(section, key, value);
    return value;
}

void SetConfig(const QString& section, const QString& key, const QString& value)
{
    // No program name is passed on, so the row is filed under ProgName.
    WriteConfigValue(section, key, value);
    ConfigCacheRemove(section, key);
}

void WriteConfigValue(const QString& section, const QString& key, const QString& value, const QString& progName)
{
    const ConfigSource* source = configSource();
    if (!source)
        return;
    const QString prog = programName(progName);
    TVelmoraDB& db = *source->db;
    try {
        // The delete and the insert stand or fall together: a failing insert keeps the old row.
        runAtomically(db, QStringLiteral("SETCONFIG"), [&] {
            // Deleting first means the insert needs no check for an existing row, and several rows
            // with the same key shrink to one.
            db.executeStatement(QStringLiteral("DELETE FROM [CONFIG] WHERE PROGNAME=? AND SECTIONSTR=? AND KEYNAME=?"),
                                {prog, section, key});
            db.executeStatement(
                QStringLiteral("INSERT INTO [CONFIG] (PROGNAME,SECTIONSTR,KEYNAME,VALUESTR) VALUES (?,?,?,?)"),
                {prog, section, key, value});
        });
    } catch (const AppError& e) {
        ShowMsg(e.message());
    }
    // Dropped after a failed write too: the next read then returns what the table really holds.
    ConfigCacheRemove(section, key);
}

QString PcConfigSection(const QString& section)
{
    // "PC1" and "Print" give "PC1-Print". ComputerName is empty for names of 50 characters or
    // more, and the section then starts with "-".
    return ComputerName() + QLatin1Char('-') + section;
}

QString GetPcConfig(const QString& section, const QString& key, const QString& defaultValue)
{
    // A missing row is inserted under this computer's section, so each computer gets its own copy
    // of the default.
    return GetConfig(PcConfigSection(section), key, defaultValue);
}

void SetPcConfig(const QString& section, const QString& key, const QString& value)
{
    const QString pcSection = PcConfigSection(section);
    SetConfig(pcSection, key, value);
    ConfigCacheRemove(pcSection, key);
}

bool ClearConfigCache()
{
    if (!configCache())
        return false;
    // The map is emptied but kept, so later calls still return true.
    configCache()->clear();
    return true;
}

bool ConfigCacheLookup(const QString& section, const QString& key, QString* value)
{
    if (!ConfigCacheActive || !configCache())
        return false;
    const auto it = configCache()->constFind(cacheKey(section, key));
    if (it == configCache()->constEnd())
        return false;
    // A null pointer is allowed and only tests for presence; on a miss *value stays untouched.
    if (value)
        *value = it.value();
    return true;
}

void ConfigCacheAdd(const QString& section, const QString& key, const QString& value)
{
    if (!configCache())
        configCache() = std::make_unique<QHash<QString, QString>>();
    const QString k = cacheKey(section, key);
    // The first value stays: to change a cached setting, its entry has to be removed before the
    // new value is added, as the write functions do.
    if (!configCache()->contains(k))
        configCache()->insert(k, value);
}

void ConfigCacheRemove(const QString& section, const QString& key)
{
    if (configCache())
        configCache()->remove(cacheKey(section, key));
}

} // namespace velmora
