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

#include <QLabel>
#include <QPushButton>

namespace velmora {

namespace {

const QString UpdatePasswordKey = QStringLiteral("İnternetten Güncelleme Şifreniz");
const QString UploadPasswordKey = QStringLiteral("İnternete Yükleme Şifreniz");
const QString DesignRefusal = QStringLiteral("Tasarım Degistirme Yetkiniz Sistemde Bulunamadı.");
const QString FolderRefusal = QStringLiteral("Dizin Indirme Yetkiniz Sistemde Bulunamadı.");
const QString NotReached = QStringLiteral("ftp sitesine bağlanılamadı.");

void requirePassword(const QString& key, const QString& refusal)
{
    if (!AskPassword(key, QString()))
        throw AppError(refusal);
}

// The open transfer window, or a new one.
TFStdFtp* transferWindow()
{
    if (auto* open = qobject_cast<TFStdFtp*>(FormRegistry::findForm(QStringLiteral("FStdFtp"))))
        return open;
    return new TFStdFtp;
}

// Frees a window when the routine leaves, unless told to keep it.
class WindowRelease {
public:
    explicit WindowRelease(TFStdFtp* window) : m_window(window) {}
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
    window.btnKapat->hide();
    window.clearOutput();
    window.show();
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
    ftpTransferHooks().wait(2000);
    startWindow(*window);

    FtpTransfer& ftp = window->ftp();
    bool result = true;
    if (ftp.ftpConnect(QString(), QString(), QString())) {
        for (const QString& name : names) {
            const FtpListName parts = SplitFtpListName(name, DefaultFolder);
            if (parts.file.contains(QLatin1String("SIL_")))
                continue;
            ftp.DosyaIndir_ftpSetup(parts.file, parts.file, parts.folder);
        }
        window->pnlStatus->setText(QStringLiteral("Aktarım Bitti"));
    } else {
        result = false;
        window->pnlStatus->setText(QStringLiteral("FTP ye bağlanılamadı"));
    }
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
    WindowRelease release(window);
    startWindow(*window);
    FtpTransfer& ftp = window->ftp();
    if (!ftp.ftpConnect(QString(), QString(), QString())) {
        ShowMsg(NotReached);
        return false;
    }
    for (const QString& name : names) {
        const FtpListName parts = SplitFtpListName(name, DefaultFolder);
        ftp.DosyaYukle_ftpSetup(parts.file, parts.file, parts.folder);
    }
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
    FtpTransfer& ftp = window->ftp();
    bool result = true;
    if (ftp.ftpConnect(QString(), QString(), QString())) {
        ftp.DizinIndir(ftp.remoteBaseFolder() + RemoteDir, PathResolver::resolve(ftp.localBaseFolder(), LocalDir));
        // The failures stay on screen until the user has read them.
        if (!ftp.failedLines().isEmpty())
            release.keep();
    } else {
        ShowMsg(NotReached);
        result = false;
    }
    window->Image1->stop();
    window->btnKapat->show();
    return result;
}

} // namespace velmora
