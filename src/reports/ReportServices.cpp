/*
 * These defaults let the report engine run without the application core: settings reads return the
 * caller's default, messages vanish, questions are answered No, and the system password and list
 * right checks pass. Some defaults call other virtual members, so overriding GetConfig, SetConfig
 * or ProgramDate also changes the per-computer settings, the password gate or the date literal
 * built on them. OpenDocument is the exception that does real work, starting a program on the
 * desktop.
 */
#include "reports/ReportServices.h"

#include "core/feedback/ErrorHandler.h"
#include "core/feedback/Messages.h"
#include "platform/Clock.h"
#include "platform/MachineIdentity.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace velmora {

QString ReportServices::GetConfig(const QString&, const QString&, const QString& defaultValue)
{
    return defaultValue;
}

QString ReportServices::GetPcConfig(const QString& section, const QString& key, const QString& defaultValue)
{
    // On a computer named "PC1" the section "Printer" becomes "PC1-Printer". SetPcConfig must
    // build the same prefix, or stored values would not be found again.
    return GetConfig(MachineIdentity::computerName() + QLatin1Char('-') + section, key, defaultValue);
}

void ReportServices::SetConfig(const QString&, const QString&, const QString&)
{
}

void ReportServices::SetPcConfig(const QString& section, const QString& key, const QString& value)
{
    SetConfig(MachineIdentity::computerName() + QLatin1Char('-') + section, key, value);
}

bool ReportServices::ClearConfigCache()
{
    return false;
}

QDate ReportServices::ProgramDate()
{
    return Clock::instance().now().date();
}

QString ReportServices::SQLProgramDate()
{
    return SqlDialect::tsql().dateLiteral(ProgramDate());
}

bool ReportServices::DatabaseSupports(DatabaseFeature)
{
    return false;
}

QString ReportServices::UserCode()
{
    return QString();
}

QString ReportServices::ConnectionDatabaseName()
{
    return QString();
}

QString ReportServices::Translate(const QString& text)
{
    return text;
}

void ReportServices::ShowMsg(const QString&)
{
}

bool ReportServices::ConfirmBox(const QString&)
{
    return false;
}

bool ReportServices::AskPassword(const QString& key, const QString& defaultValue)
{
    // With the default GetConfig this comes down to the caller's default: an empty one passes, any
    // other refuses.
    return GetConfig(QStringLiteral("Sistem"), key, defaultValue).isEmpty();
}

void ReportServices::OpenInNotepad(const QString&)
{
}

QString ReportServices::DocumentNotOpened(const QString& fileName)
{
    return QStringLiteral("Dosya açılamadı: %1").arg(QDir::toNativeSeparators(fileName));
}

bool ReportServices::OpenDocument(const QString& fileName)
{
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    // Without xdg-open on the path, Qt picks the way to open the file, and its answer is returned
    // directly.
    if (opener.isEmpty())
        return QDesktopServices::openUrl(QUrl::fromLocalFile(fileName));
    // A child, not detached, so that its end is heard: with no program for the file's type
    // the opener ends with an error that only its stderr would tell. It may also wait for the
    // program it started, so its end is not waited for here.
    auto* opening = new QProcess(QCoreApplication::instance());
    // The opener's output goes to this program's own output streams, so it does not pile up unread
    // in the process object.
    opening->setProcessChannelMode(QProcess::ForwardedChannels);
    // Connected before the start, so that even an opener that ends at once is heard. The lambda
    // holds no pointer to the services object and calls the free ShowMsg, so it does not depend on
    // that object still existing.
    QObject::connect(opening, &QProcess::finished, opening,
                     [opening, fileName](int exitCode, QProcess::ExitStatus status) {
                         // The process object is still sending its signal here, so its deletion
                         // has to wait for the event loop.
                         opening->deleteLater();
                         if (status != QProcess::NormalExit || exitCode != 0)
                             guarded([&] { velmora::ShowMsg(DocumentNotOpened(fileName)); });
                     });
    opening->start(opener, {fileName});
    // A process that fails to start sends no finished signal, so the lambda would not free it and
    // it is deleted here.
    if (!opening->waitForStarted()) {
        delete opening;
        return false;
    }
    // True says only that the opener started; a later failure is reported by the lambda.
    return true;
}

void ReportServices::ShowErrorBox(const QString&)
{
}

void ReportServices::StartWait()
{
}

void ReportServices::StopWait()
{
}

void ReportServices::ShowWaitForm(const QString&)
{
}

void ReportServices::SetWaitText(const QString&)
{
}

void ReportServices::CloseWaitForm()
{
}

QString ReportServices::SayiyiYaziyaCevir(double)
{
    return QString();
}

QString ReportServices::QueryFormExtraCondition()
{
    return QString();
}

bool ReportServices::FtpDosyalariIndir(const QString&, const QString&)
{
    return false;
}

bool ReportServices::FtpDosyalariYukle(const QString&, const QString&)
{
    return false;
}

bool ReportServices::FtpDiziniIndir(const QString&, const QString&)
{
    return false;
}

bool ReportServices::AskSystemPassword()
{
    return true;
}

bool ReportServices::HasListRight(const QString&, const QString&)
{
    return true;
}

std::optional<QString> ReportServices::InputBox(const QString&, const QString&, const QString&)
{
    // No value means cancelled, which callers must tell apart from an empty text that was entered.
    return std::nullopt;
}

} // namespace velmora
