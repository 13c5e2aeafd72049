#include "core/logs/ErrorLog.h"

#include "core/settings/SettingsSeams.h"
#include "core/feedback/Messages.h"
#include "platform/Clock.h"
#include "platform/ErrorLogSink.h"
#include "platform/FormatSettings.h"
#include "platform/IniFile.h"
#include "platform/ProgramFolder.h"

#include <QDir>
#include <QFile>

namespace velmora {

namespace {

const QString ErrorHandlingSection = QStringLiteral("Error Handling");

bool settingOn(const QString& key)
{
    return settingsSeams().getConfig(ErrorHandlingSection, key, QStringLiteral("1")) == QLatin1String("1");
}

// The key itself when free, else the first of "key (2)", "key (3)", ... that is.
QString freeKey(const IniFile& ini, const QString& section, const QString& key)
{
    QString candidate = key;
    for (int n = 2; ini.valueExists(section, candidate); ++n)
        candidate = key + QStringLiteral(" (%1)").arg(n);
    return candidate;
}

// The failures that the platform and the lower core layers (data, settings, i18n) handle
// themselves go to this error log whenever it is in the program.
class CoreErrorLogSink final : public ErrorLogSink {
public:
    void write(const QString& text) noexcept override { WriteErrorLog(text); }
};

CoreErrorLogSink coreSink;
[[maybe_unused]] const bool coreSinkInstalled = (ErrorLogSink::replaceable().replace(&coreSink), true);

} // namespace

void ReportError(const QString& text)
{
    if (settingOn(QStringLiteral("Error Mesajlarini Goster")))
        ShowErrorAsIs(text);
    if (settingOn(QStringLiteral("Error Mesajlarini Kaydet")))
        WriteErrorLog(text);
}

bool WriteErrorLog(const QString& text) noexcept
{
    QString folder;
    QString dateText;
    QString path;
    try {
        const QDateTime now = Clock::instance().now();
        dateText = formatShortDate(now.date());
        folder = ensureProgramSubFolder(QStringLiteral("Errors"));
        path = programPath(QStringLiteral("Errors\\ErrorLog.Txt"));
        IniFile ini(path);
        bool written = ini.reload();
        if (written) {
            const QString key = formatLongTime(now.time()) + QStringLiteral(" : ") + settingsSeams().userCode();
            ini.writeString(dateText, freeKey(ini, dateText, key), text);
            written = ini.save();
        }
        if (written)
            return true;
    } catch (const std::exception& e) {
        // The error log is where failures go; its own can only be a warning.
        qWarning("velmora: the error log was not written: %s", e.what());
    }
    qWarning("velmora: not in the error log: %s", qUtf8Printable(text));
    if (!path.isEmpty() && !QFile::rename(path, QDir(folder).filePath(dateText + QStringLiteral("ErrorLog.Txt"))))
        qWarning("velmora: the error log could not be moved aside");
    return false;
}

} // namespace velmora
