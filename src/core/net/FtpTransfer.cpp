#include "core/net/FtpTransfer.h"

#include "core/settings/ProgramGlobals.h"
#include "core/settings/SettingsSeams.h"
#include "core/i18n/Translate.h"
#include "core/net/FtpTransferHooks.h"
#include "core/net/UpdateServer.h"
#include "core/feedback/Messages.h"
#include "platform/Clock.h"
#include "platform/Errors.h"
#include "platform/PathResolver.h"
#include "platform/ProgramFolder.h"
#include "platform/UiThread.h"
#include "platform/net/NetError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace velmora {

namespace {

Q_LOGGING_CATEGORY(ftpLog, "velmora.ftp", QtWarningMsg)

const QString Section = QStringLiteral("ftp params");

void wait(int ms)
{
    ftpTransferHooks().wait(ms);
}

// The dictionary belongs to the UI thread; a transfer on a worker asks there.
QString translated(const QString& text)
{
    QString result;
    runOnUiThread([&] { result = Translate(text); });
    return result;
}

QString remoteForm(const QString& path)
{
    QString remote = path;
    remote.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return remote;
}

int depth(const QString& absoluteFolder)
{
    return int(absoluteFolder.split(QLatin1Char('/'), Qt::SkipEmptyParts).size());
}

void makeLocalFolder(const QString& folder)
{
    if (!QDir().mkpath(folder))
        throw AppError(folder + QStringLiteral(": klasör oluşturulamadı"));
}

} // namespace

FtpTransfer::FtpTransfer() = default;

QString FtpTransfer::TimeStamp()
{
    return Clock::instance().now().toString(QStringLiteral("dd_MM_yyyy__HH_mm_ss"));
}

void FtpTransfer::clear()
{
    m_arrived.clear();
    m_failed.clear();
    m_status.clear();
}

void FtpTransfer::addArrived(const QString& line)
{
    m_arrived << line;
    if (m_output.arrived)
        m_output.arrived(line);
}

void FtpTransfer::addFailed(const QString& line)
{
    m_failed << line;
    if (m_output.failed)
        m_output.failed(line);
}

void FtpTransfer::setStatus(const QString& text)
{
    m_status = text;
    if (m_output.status)
        m_output.status(text);
}

QString FtpTransfer::localPath(const QString& aktifDir, const QString& name) const
{
    return PathResolver::resolve(programFolder(), aktifDir + name);
}

bool FtpTransfer::ftpConnect(const QString& aHost, const QString& aUsername, const QString& aPassword)
{
    // The connected state, the prompt and the settings belong to the UI thread.
    bool offline = false;
    QString host;
    QString user;
    runOnUiThread([&] {
        // Only a definite "offline" stops here; an unknown state lets the connection try.
        offline = ftpTransferHooks().connectedState() == ConnectedState::Offline;
        if (offline) {
            ShowMsg(QStringLiteral("Internet bağlantısı yok."));
            return;
        }
        host = settingsSeams().getConfig(Section, QStringLiteral("host II"), UpdateServerDefaultHost());
        user = settingsSeams().getConfig(Section, QStringLiteral("username II"), UpdateServerDefaultUser());
    });
    if (offline)
        return false;
    m_localBase = programFolder() + QLatin1Char('/');
    m_remoteBase = ProgName;

    const QString useHost = aHost.isEmpty() ? host : aHost;
    setStatus(QStringLiteral("Ftp Server a bağlanılıyor..."));
    try {
        m_client.connect(useHost, aUsername.isEmpty() ? user : aUsername,
                         aPassword.isEmpty() ? UpdateServerPassword() : aPassword);
    } catch (const NetError& error) {
        addFailed(translated(QStringLiteral("FTP ye bağlanılamadı....Nedeni: ")) + error.message() + QLatin1Char(' ')
                  + m_remoteBase);
    }
    const bool isConnected = m_client.connected();
    setStatus(useHost + QStringLiteral(" FTP Server\"")
              + (isConnected ? QStringLiteral("ına Bağlanıldı. ") : QStringLiteral("ına Bağlanılamadı. ")));
    return isConnected;
}

bool FtpTransfer::ftpChangeDir(const QString& aPath)
{
    try {
        m_client.changeFolder(remoteForm(aPath));
    } catch (const NetError& error) {
        addFailed(aPath + QStringLiteral(" : ") + error.message());
    }
    return true;
}

bool FtpTransfer::ftpMakeDir(const QString& aPath)
{
    try {
        m_client.makeFolder(remoteForm(aPath));
    } catch (const NetError& error) {
        // Mostly the folder exists already; a real problem shows when the file is put.
        qCDebug(ftpLog, "MKD %s: %s", qUtf8Printable(aPath), qUtf8Printable(error.message()));
    }
    return true;
}

bool FtpTransfer::DosyaYukle(const QString& SFName, const QString& TFName)
{
    const QString remote = remoteForm(SFName);
    const QString local = PathResolver::toNativeSeparators(TFName);
    setStatus(TFName + QStringLiteral(" internete gönderiliyor."));
    try {
        // Nothing is moved on the server for a file that cannot be sent.
        QFile source(local);
        if (!source.open(QIODevice::ReadOnly))
            throw AppError(local + QStringLiteral(": ") + source.errorString());
        source.close();

        const qsizetype cut = remote.lastIndexOf(QLatin1Char('/'));
        const QString folder = cut > 0 ? remote.left(cut + 1) : QString();
        if (!folder.isEmpty())
            ftpMakeDir(folder);
        // The new copy goes up under a name of its own and takes the file's name only once it
        // is whole: a transfer cut off leaves the server's copy as it was for everyone else.
        const QString sending = folder + QStringLiteral("temp_") + remote.mid(cut + 1);
        const auto dropSending = [&] {
            try {
                m_client.remove(sending);
            } catch (const NetError& error) {
                qCWarning(ftpLog, "%s could not be removed: %s", qUtf8Printable(sending), qUtf8Printable(error.message()));
            }
        };
        try {
            m_client.store(local, sending);
        } catch (const NetError&) {
            dropSending();
            throw;
        }
        // The old copy stays in its own folder as SIL_<name>_<time stamp>.
        const QString aside = folder + QStringLiteral("SIL_") + remote.mid(cut + 1) + QLatin1Char('_') + TimeStamp();
        bool movedAside = true;
        try {
            m_client.rename(remote, aside);
        } catch (const NetError&) {
            movedAside = false;
            // No old copy is the usual reason; one that exists must not be overwritten.
            if (m_client.exists(remote)) {
                dropSending();
                throw;
            }
        }
        try {
            m_client.rename(sending, remote);
        } catch (const NetError&) {
            if (movedAside)
                m_client.rename(aside, remote);
            dropSending();
            throw;
        }
        addArrived(TFName + translated(QStringLiteral(" dosyasi yüklendi.")));
        return true;
    } catch (const AppError& error) {
        addFailed(TFName + translated(QStringLiteral(" gönderilemedi.Nedeni: ")) + error.message());
        return false;
    }
}

void FtpTransfer::replaceLocalFile(const QString& temp, const QString& target)
{
    // The old copy gets its second name while the file stays where it is, and the new one is
    // renamed over it: there is no moment without the file, so a program stopped in between
    // still finds a whole one.
    if (QFileInfo::exists(target)) {
        // The new file keeps what the old one allowed: a program stays runnable.
        if (!QFile::setPermissions(temp, QFile::permissions(target)))
            throw AppError(target + QStringLiteral(": izinler aktarılamadı"));
        const QString aside = target + QLatin1Char('_') + TimeStamp();
        const QByteArray from = QFile::encodeName(target);
        const QByteArray to = QFile::encodeName(aside);
        const auto linked = [&] { return ::link(from.constData(), to.constData()) == 0; };
        // An old copy of the same second is replaced; where no link can be made, a copy serves.
        if (!linked() && !(errno == EEXIST && ::unlink(to.constData()) == 0 && linked()) && !QFile::copy(target, aside))
            throw AppError(target + QStringLiteral(": eski kopya ayrılamadı"));
    }
    wait(100);
    if (std::rename(QFile::encodeName(temp).constData(), QFile::encodeName(target).constData()) != 0)
        throw AppError(target + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno)));
    wait(100);
}

bool FtpTransfer::DosyaIndir(const QString& SFName, const QString& TFName)
{
    const QString remote = remoteForm(SFName);
    const QString target = PathResolver::toNativeSeparators(TFName);
    const QFileInfo info(target);
    const QString folder = info.path() + QLatin1Char('/');
    const QString temp = folder + QStringLiteral("temp_") + info.fileName();
    setStatus(info.fileName() + QStringLiteral(" ftp sitesinden indiriliyor."));
    try {
        if (QFileInfo::exists(temp) && !QFile::remove(temp))
            throw AppError(temp + QStringLiteral(": silinemedi"));
        wait(100);
        makeLocalFolder(folder);
        m_client.retrieve(remote, temp);
        replaceLocalFile(temp, target);
        addArrived(TFName + translated(QStringLiteral(" dosyasi indirildi.")));
        return true;
    } catch (const NetError& error) {
        if (FtpClient::IsMissingFile(error))
            addFailed(TFName + translated(QStringLiteral(" alınamadı..Nedeni: FTP sitesinde bu dosya yok ")));
        else
            addFailed(TFName + translated(QStringLiteral(" alınamadı..Nedeni: ")) + error.message());
    } catch (const AppError& error) {
        addFailed(TFName + translated(QStringLiteral(" alınamadı..Nedeni: ")) + error.message());
    }
    if (QFileInfo::exists(temp) && !QFile::remove(temp))
        qCWarning(ftpLog, "%s could not be removed", qUtf8Printable(temp));
    wait(3000);
    return false;
}

bool FtpTransfer::DosyaYukle_ftpSetup(const QString& SFName, const QString& TFName, const QString& AktifDir)
{
    return DosyaYukle(m_remoteBase + AktifDir + SFName, localPath(AktifDir, TFName));
}

bool FtpTransfer::DosyaIndir_ftpSetup(const QString& SFName, const QString& TFName, const QString& AktifDir)
{
    return DosyaIndir(m_remoteBase + AktifDir + SFName, localPath(AktifDir, TFName));
}

bool FtpTransfer::DizinIndir(const QString& SDirName, const QString& TDirName)
{
    const QString remote = remoteForm(SDirName);
    const QString before = m_client.currentFolder();
    bool result = false;
    try {
        if (!m_client.connected()) {
            try {
                runOnUiThread([] { ShowError(QStringLiteral("Bağlı Değil")); });
            } catch (const SilentAbort&) {
                throw AppError(QStringLiteral("Bağlı Değil"));
            }
        }
        m_client.changeFolder(remote);
        setStatus(remote + QStringLiteral(" dizini indiriliyor."));
        const QString local = PathResolver::toNativeSeparators(TDirName);
        makeLocalFolder(local);
        // The listing is taken whole before any entry is fetched.
        const QList<FtpEntry> entries = m_client.listFolder();
        for (const FtpEntry& entry : entries) {
            // A name is one entry of this folder: a server that lists a path ("../x") does not
            // lead the download out of the local folder.
            if (entry.name.contains(QLatin1Char('/')) || entry.name.contains(QLatin1Char('\\'))
                || entry.name == QLatin1String(".") || entry.name == QLatin1String("..")) {
                addFailed(entry.name + translated(QStringLiteral(" indirilemedi")));
                continue;
            }
            const QString localEntry = local + QLatin1Char('/') + entry.name;
            if (entry.isFolder)
                DizinIndir(entry.name, localEntry);
            else if (!DosyaIndir(entry.name, localEntry))
                addFailed(entry.name + translated(QStringLiteral(" indirilemedi")));
        }
        result = true;
    } catch (const AppError& error) {
        addFailed(SDirName + translated(QStringLiteral(" alınamadı...Nedeni: ")) + error.message());
    }
    // Back to the folder the call started in, whatever happened inside.
    for (int level = depth(m_client.currentFolder()) - depth(before); level > 0; --level)
        m_client.changeFolderUp();
    return result;
}

} // namespace velmora
