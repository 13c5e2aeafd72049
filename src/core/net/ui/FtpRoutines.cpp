/*
 * Runs the three file update commands from the user's side: password, confirmation, transfer
 * window, then the work on a worker thread while the caller waits. The work connects first and
 * returns false only if that fails; a file that fails afterwards is recorded as a failed line of
 * the window's transfer and does not change the result. The commands differ in what becomes of the
 * window: the list download leaves it open, the upload frees it, and the folder download frees it
 * unless there are failed lines to read.
 */
#include "core/net/ui/FtpRoutines.h"

#include "core/net/FtpFileList.h"
#include "core/net/FtpTransferHooks.h"
#include "core/net/ui/BusyAnimation.h"
#include "core/net/ui/TFStdFtp.h"
#include "core/ui/FormRegistry.h"
#include "core/feedback/Messages.h"
#include "core/rights/PasswordGates.h"
#include "platform/Errors.h"
#include "platform/PathResolver.h"
#include "platform/WorkerRun.h"

#include <QLabel>
#include <QPushButton>

#include <functional>

namespace velmora {

namespace {

const QString UpdatePasswordKey = QStringLiteral("İnternetten Güncelleme Şifreniz");
const QString UploadPasswordKey = QStringLiteral("İnternete Yükleme Şifreniz");
const QString DesignRefusal = QStringLiteral("Tasarım Degistirme Yetkiniz Sistemde Bulunamadı.");
const QString FolderRefusal = QStringLiteral("Dizin Indirme Yetkiniz Sistemde Bulunamadı.");
const QString NotReached = QStringLiteral("ftp sitesine bağlanılamadı.");

// Turns a refused password into an exception, which leaves the calling routine before a window is
// created or a connection tried.
void requirePassword(const QString& key, const QString& refusal)
{
    if (!AskPassword(key, QString()))
        throw AppError(refusal);
}

// The open transfer window, or a new one.
TFStdFtp* transferWindow()
{
    // The cast gives null both when no form has this name and when the form found is of another
    // type; either way a new window is made.
    if (auto* open = qobject_cast<TFStdFtp*>(FormRegistry::findForm(QStringLiteral("FStdFtp"))))
        return open;
    return new TFStdFtp;
}

// Frees a window when the routine leaves, unless told to keep it.
class WindowRelease {
public:
    explicit WindowRelease(TFStdFtp* window) : m_window(window) {}
    // Runs on an exception as well as on a normal return. The registry is told while the pointer
    // is still valid, before the delete.
    ~WindowRelease()
    {
        if (!m_window || m_keep)
            return;
        FormRegistry::markFreed(m_window);
        delete m_window;
    }
    WindowRelease(const WindowRelease&) = delete;
    WindowRelease& operator=(const WindowRelease&) = delete;
    void keep() { m_keep = true; }

private:
    TFStdFtp* m_window;
    bool m_keep = false;
};

void startWindow(TFStdFtp& window)
{
    // The close button disconnects the very transfer the worker is about to use, so it stays
    // hidden until the work has ended.
    window.btnKapat->hide();
    window.clearOutput();
    window.show();
}

// Runs work over the window's transfer on a worker; the window paints and shows the lines as
// they come while the caller waits for the result.
bool runTransfer(TFStdFtp& window, const std::function<bool(FtpTransfer&)>& work)
{
    bool result = false;
    FtpTransfer& ftp = window.ftp();
    // The work can hold the caller's locals by reference because this call returns only when it
    // has finished.
    runOnWorker([&] { result = work(ftp); });
    return result;
}

} // namespace

bool FtpDosyalariIndir(const QString& FileList, const QString& DefaultFolder)
{
    requirePassword(UpdatePasswordKey, DesignRefusal);
    const QStringList names = SplitFtpFileList(FileList);
    if (!Confirm(QStringLiteral("ftp sitesinden dosyalar indirilecek. Emin misiniz?") + QStringLiteral("\r\n") + FileList))
        return true;

    TFStdFtp* window = transferWindow();
    window->Image1->start();
    startWindow(*window);
    const bool result = runTransfer(*window, [&](FtpTransfer& ftp) {
        // The animation runs a moment before the connection is made.
        ftpTransferHooks().wait(2000);
        if (!ftp.ftpConnect(QString(), QString(), QString()))
            return false;
        // The result of each download is ignored, so one failure does not stop the rest of the
        // list.
        for (const QString& name : names) {
            const FtpListName parts = SplitFtpListName(name, DefaultFolder);
            // Only the file part is tested, with case: "RPR\SIL_a.rpr" is skipped, while a folder
            // name holding "SIL_" does not count.
            if (parts.file.contains(QLatin1String("SIL_")))
                continue;
            // With the remote base "ZOVER", the name "RPR\a.rpr" is fetched from "ZOVERRPR/a.rpr"
            // and stored as RPR\a.rpr below the program folder.
            ftp.DosyaIndir_ftpSetup(parts.file, parts.file, parts.folder);
        }
        return true;
    });
    window->pnlStatus->setText(result ? QStringLiteral("Aktarım Bitti") : QStringLiteral("FTP ye bağlanılamadı"));
    window->Image1->stop();
    window->btnKapat->show();
    return result;
}

bool FtpDosyalariYukle(const QString& FileList, const QString& DefaultFolder)
{
    requirePassword(UploadPasswordKey, DesignRefusal);
    const QStringList names = SplitFtpFileList(FileList);
    if (!Confirm(QStringLiteral("ftp sitesine dosyalar yüklecek. Emin misiniz?") + QStringLiteral("\r\n") + FileList))
        return true;

    auto* window = new TFStdFtp;
    // This window is always a new one, and it lives until the routine returns, after the failed
    // lines have been read from its transfer for the message.
    WindowRelease release(window);
    startWindow(*window);
    const bool connected = runTransfer(*window, [&](FtpTransfer& ftp) {
        if (!ftp.ftpConnect(QString(), QString(), QString()))
            return false;
        for (const QString& name : names) {
            const FtpListName parts = SplitFtpListName(name, DefaultFolder);
            ftp.DosyaYukle_ftpSetup(parts.file, parts.file, parts.folder);
        }
        return true;
    });
    if (!connected) {
        ShowMsg(NotReached);
        return false;
    }
    const FtpTransfer& ftp = window->ftp();
    // startWindow emptied the lists, so the lines found here belong to this run alone.
    if (ftp.failedLines().isEmpty())
        ShowMsg(QStringLiteral("Dosyalar başarı ile yüklendi."));
    else
        ShowWarning(QStringLiteral("Bazı dosyalar yüklenemedi:") + QStringLiteral("\r\n")
                    + ftp.failedLines().join(QStringLiteral("\r\n")));
    return true;
}

bool FtpDiziniIndir(const QString& RemoteDir, const QString& LocalDir)
{
    requirePassword(UpdatePasswordKey, FolderRefusal);
    if (!Confirm(QStringLiteral("ftp sitesinden ") + RemoteDir + QStringLiteral(" dizini indirilecek. Emin misiniz?")))
        return true;

    TFStdFtp* window = transferWindow();
    WindowRelease release(window);
    startWindow(*window);
    window->Image1->start();
    const bool result = runTransfer(*window, [&](FtpTransfer& ftp) {
        if (!ftp.ftpConnect(QString(), QString(), QString()))
            return false;
        // The outcome of the folder download is dropped here on purpose of the result's meaning:
        // true says the server was reached, and the failed lines decide below whether the window
        // stays.
        ftp.DizinIndir(ftp.remoteBaseFolder() + RemoteDir, PathResolver::resolve(ftp.localBaseFolder(), LocalDir));
        return true;
    });
    // Without a connection the user gets a message and the window goes; with failed lines it is
    // kept; otherwise it is freed without a word.
    if (!result)
        ShowMsg(NotReached);
    // The failures stay on screen until the user has read them.
    else if (!window->ftp().failedLines().isEmpty())
        release.keep();
    // The window still exists here even when it is not kept, since the release acts only as the
    // routine returns.
    window->Image1->stop();
    window->btnKapat->show();
    return result;
}

} // namespace velmora
