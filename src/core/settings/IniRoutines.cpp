/*
 * Reads and writes text values in INI files below the program folder, and records action log lines
 * in the same format. Reading a missing key also stores its default, so a read can change the
 * file. Failures are handled in two ways: ReadIniValue and WriteActionLog log them and carry on,
 * while WriteIniValue and ReadTnmValue let an AppError through from saveOrThrow.
 */
#include "core/settings/IniRoutines.h"

#include "platform/ErrorLogSink.h"

#include "core/settings/SettingsSeams.h"
#include "platform/Clock.h"
#include "platform/Errors.h"
#include "platform/FormatSettings.h"
#include "platform/IniFile.h"
#include "platform/ProgramFolder.h"

#include <QDir>
#include <QRandomGenerator>

namespace velmora {

namespace {

// Passed as the default to readString, so that a missing key can be told from one stored with an
// empty value, which is returned as it is.
const QString Sentinel = QStringLiteral("xyz123");

QString orXXX(const QString& name)
{
    return name.isEmpty() ? QStringLiteral("XXX") : name;
}

void saveOrThrow(const IniFile& ini)
{
    if (!ini.save())
        throw AppError(QStringLiteral("Dosyaya yazılamadı: %1").arg(QDir::toNativeSeparators(ini.path())));
}

} // namespace

QString ReadIniValue(const QString& fileBase, const QString& section, const QString& key,
                     const QString& defaultValue)
{
    const QString sec = orXXX(section);
    const QString name = orXXX(key);
    try {
        // "Database.Ini" falls outside the cache, so StoredSqlPassword sees its own write when it
        // reads the key back.
        const bool cached = !fileBase.toUpper().startsWith(QLatin1String("DATA"));
        QString value;
        if (cached && settingsSeams().iniCacheLookup(sec, name, &value))
            return value;
        IniFile ini(programPath(fileBase + QStringLiteral(".Ini")));
        value = ini.readString(sec, name, Sentinel);
        if (value == Sentinel) {
            value = defaultValue;
            ini.writeString(sec, name, defaultValue);
            // A failed save is only logged, because the default is still a usable answer for the
            // caller.
            if (!ini.save())
                ErrorLogSink::log(QStringLiteral("Dosyaya yazılamadı: %1").arg(QDir::toNativeSeparators(ini.path())));
        }
        if (cached)
            settingsSeams().iniCacheAdd(sec, name, value);
        return value;
    } catch (const std::exception& e) {
        // A settings file that cannot be read gives the default; the reason goes to the log.
        ErrorLogSink::log(QString::fromUtf8(e.what()));
        return defaultValue;
    }
}

void WriteIniValue(const QString& fileBase, const QString& section, const QString& key, const QString& value)
{
    IniFile ini(programPath(fileBase + QStringLiteral(".Ini")));
    ini.writeString(orXXX(section), orXXX(key), value);
    saveOrThrow(ini);
}

QString GetDatabaseIni(const QString& section, const QString& key, const QString& defaultValue)
{
    return ReadIniValue(QStringLiteral("Database"), section, key, defaultValue);
}

void SetDatabaseIni(const QString& section, const QString& key, const QString& value)
{
    WriteIniValue(QStringLiteral("Database"), section, key, value);
}

QString ReadTnmValue(const QString& formName, const QString& section, const QString& key,
                     const QString& defaultValue)
{
    const QString sec = orXXX(section);
    const QString name = orXXX(key);
    IniFile ini(programPath(QStringLiteral("Tnm\\") + formName + QStringLiteral(".Tnm")));
    // Unlike in ReadIniValue, a key stored empty counts as missing here and is overwritten with
    // the default.
    const QString value = ini.readString(sec, name, QString());
    if (!value.isEmpty())
        return value;
    ini.writeString(sec, name, defaultValue);
    saveOrThrow(ini);
    return defaultValue;
}

void WriteActionLog(const QString& fileName, const QString& text) noexcept
{
    try {
        QString name = fileName;
        // Slashes go first, so they cannot act as folder separators; then everything up to the
        // last backslash is cut: "A\B/C.log" becomes "A\B.C.log" and then "B.C.log".
        name.replace(QLatin1Char('/'), QLatin1Char('.'));
        name = name.mid(name.lastIndexOf(QLatin1Char('\\')) + 1);
        ensureProgramSubFolder(QStringLiteral("Actions"));
        IniFile ini(programPath(QStringLiteral("Actions\\") + name));
        // Two lines of one second may draw the same number: the later takes the next free one
        // rather than overwrite the earlier.
        const QString stamp = formatDateTime(Clock::instance().now()) + QStringLiteral(" (");
        // The upper bound is exclusive, so the draw is one of the 89 numbers 10 to 98.
        int number = QRandomGenerator::global()->bounded(10, 99);
        QString key = stamp + QString::number(number) + QLatin1Char(')');
        for (int tried = 1; ini.valueExists(QStringLiteral("Liste"), key); ++tried) {
            // Steps up by one and wraps from 98 to 10. After 88 steps all 89 numbers have been
            // tried, and step 89 goes on with 99, then 100 and so on, so the loop ends at a free
            // key.
            number = tried < 89 ? (number - 10 + 1) % 89 + 10 : 99 + tried - 89;
            key = stamp + QString::number(number) + QLatin1Char(')');
        }
        ini.writeString(QStringLiteral("Liste"), key, text);
        saveOrThrow(ini);
    } catch (const std::exception& e) {
        // The function is noexcept: an exception leaving it would end the program.
        ErrorLogSink::log(QString::fromUtf8(e.what()));
    }
}

} // namespace velmora
