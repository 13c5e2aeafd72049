#include "FtpTestFixture.h"

#include "core/net/ui/BusyAnimation.h"
#include "core/net/ui/FtpRoutines.h"
#include "core/net/ui/TFStdFtp.h"
#include "core/ui/FormRegistry.h"
#include "platform/Errors.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSemaphore>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

namespace velmora {
namespace VELMORA_TEST_FILE {

class FtpRoutinesTest : public test::FtpTestFixture {
protected:
    // Looks the window up anew on each call, so a null result means that no transfer window is
    // registered at that moment. A window that was closed but not freed is still found, which is
    // why the tests check isVisible() separately.
    static TFStdFtp* window() { return qobject_cast<TFStdFtp*>(FormRegistry::findForm(QStringLiteral("FStdFtp"))); }
    // Empty parts are dropped, so an empty memo gives an empty list instead of a list with one
    // empty string, and size() counts real lines only.
    static QStringList lines(const QPlainTextEdit* memo)
    {
        return memo->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    // Queues one Ok for the "Emin misiniz?" question. It has to be called before the routine that
    // asks.
    void yes() { prompter.results.push_back(ModalResult::Ok); }
};

// The remote name is ZOVER put straight in front of the list name, without a separator:
// RPR\Cari.rpr is fetched from ZOVERRPR/Cari.rpr and stored as RPR/Cari.rpr.
TEST_F(FtpRoutinesTest, DownloadFetchesTheListAndKeepsTheOldCopy)
{
    server.writeFile(QStringLiteral("ZOVERRPR/Cari.rpr"), "birinci");
    // This file does exist on the server, so its absence from the program folder below shows that
    // a SIL_ entry is passed over and not merely missing. It adds neither an arrived nor a failed
    // line.
    server.writeFile(QStringLiteral("ZOVERSIL_Eski.rpr"), "silinecek");
    yes();
    EXPECT_TRUE(FtpDosyalariIndir(QStringLiteral("RPR\\Cari.rpr;SIL_Eski.rpr"), QString()));

    EXPECT_EQ(program.readFile(QStringLiteral("RPR/Cari.rpr")), "birinci");
    EXPECT_FALSE(localExists(QStringLiteral("SIL_Eski.rpr")));
    ASSERT_EQ(prompter.dialogs.size(), 1u);
    EXPECT_EQ(prompter.dialogs[0].text,
              QStringLiteral("ftp sitesinden dosyalar indirilecek. Emin misiniz?\r\nRPR\\Cari.rpr;SIL_Eski.rpr"));
    TFStdFtp* shown = window();
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->isVisible());
    EXPECT_EQ(shown->windowTitle(), QStringLiteral("ftp bağlantısı"));
    ASSERT_EQ(lines(shown->mmGeldi).size(), 1);
    EXPECT_TRUE(lines(shown->mmGeldi)[0].endsWith(QStringLiteral(" dosyasi indirildi.")));
    EXPECT_TRUE(shown->mmGelmedi->toPlainText().isEmpty());
    EXPECT_EQ(shown->pnlStatus->text(), QStringLiteral("Aktarım Bitti"));
    EXPECT_TRUE(shown->btnKapat->isVisible());
    EXPECT_FALSE(shown->Image1->isRunning());
    // The routine itself waits 2000 first; the waits of 100 belong to the steps of a single file.
    EXPECT_EQ(waits.front(), 2000);

    // Again, with a newer file on the server: the same window, the old copy beside the new.
    server.writeFile(QStringLiteral("ZOVERRPR/Cari.rpr"), "ikinci");
    yes();
    EXPECT_TRUE(FtpDosyalariIndir(QStringLiteral("RPR\\Cari.rpr;SIL_Eski.rpr"), QString()));
    EXPECT_EQ(window(), shown);
    EXPECT_EQ(program.readFile(QStringLiteral("RPR/Cari.rpr")), "ikinci");
    // The old copy keeps its full name and gets the clock's reading added as day, month, year,
    // then hour, minute, second: 05.03.2024 14:07:09 becomes _05_03_2024__14_07_09.
    EXPECT_EQ(program.readFile(QStringLiteral("RPR/Cari.rpr_05_03_2024__14_07_09")), "birinci");
    // Still one line after two runs in the same window, so a new run has to start with emptied
    // memos.
    EXPECT_EQ(lines(shown->mmGeldi).size(), 1);

    // Closing hides the window and disconnects; it is found again by name.
    shown->btnKapat->click();
    EXPECT_FALSE(shown->isVisible());
    EXPECT_FALSE(shown->ftp().connected());
    EXPECT_EQ(window(), shown);
}

// A list name without a folder takes the second argument as its folder, so Yok.rpr is looked for
// as RPR/Yok.rpr. The routine still returns true, since the connection worked; the failure shows
// only in the window.
TEST_F(FtpRoutinesTest, AMissingFileIsAFailedLineAndLeavesNoTemporaryFile)
{
    yes();
    EXPECT_TRUE(FtpDosyalariIndir(QStringLiteral("Yok.rpr"), QStringLiteral("RPR")));
    const QStringList failed = lines(window()->mmGelmedi);
    ASSERT_EQ(failed.size(), 1);
    // The comparison is exact, including the two dots before Nedeni and the space at the end of
    // the reason.
    EXPECT_EQ(failed[0], program.filePath(QStringLiteral("RPR/Yok.rpr"))
                             + QStringLiteral(" alınamadı..Nedeni: FTP sitesinde bu dosya yok "));
    EXPECT_EQ(tempFiles(QStringLiteral("RPR")), QStringList());
    EXPECT_FALSE(localExists(QStringLiteral("RPR/Yok.rpr")));
}

// A failed connection is what turns the return value to false. The window stays registered with
// the reason in its failed lines and in the status.
TEST_F(FtpRoutinesTest, AnUnreachableServerGivesFalse)
{
    // Replaces the host that the fixture's constructor stored. This works because the routine
    // reads the settings when it is called.
    settings.set(QStringLiteral("ftp params"), QStringLiteral("host II"),
                 QStringLiteral("127.0.0.1:%1").arg(test::ClosedLocalPort()));
    yes();
    EXPECT_FALSE(FtpDosyalariIndir(QStringLiteral("RPR\\Cari.rpr"), QString()));
    const QStringList failed = lines(window()->mmGelmedi);
    ASSERT_EQ(failed.size(), 1);
    EXPECT_TRUE(failed[0].startsWith(QStringLiteral("FTP ye bağlanılamadı....Nedeni: ")));
    EXPECT_TRUE(failed[0].endsWith(QStringLiteral(" ZOVER")));
    EXPECT_EQ(window()->pnlStatus->text(), QStringLiteral("FTP ye bağlanılamadı"));
    // The local folder must not be created before there is a connection, or a failed attempt would
    // leave an empty RPR behind.
    EXPECT_FALSE(localExists(QStringLiteral("RPR")));
}

TEST_F(FtpRoutinesTest, AnOfflineWorkstationIsToldSo)
{
    // The fixture's hook reads this member at the time of the call, so setting it here is enough
    // and the hook need not be replaced.
    connectedState = ConnectedState::Offline;
    yes();
    EXPECT_FALSE(FtpDosyalariIndir(QStringLiteral("RPR\\Cari.rpr"), QString()));
    EXPECT_EQ(shownTexts().last(), QStringLiteral("Internet bağlantısı yok."));
    yes();
    EXPECT_FALSE(FtpDiziniIndir(QStringLiteral("FR3"), QStringLiteral("FR3")));
    // The folder download shows a second message after the offline one. Only the last two texts
    // are compared, because the confirmation questions are in the list as well.
    EXPECT_EQ(shownTexts().mid(shownTexts().size() - 2),
              (QStringList{QStringLiteral("Internet bağlantısı yok."), QStringLiteral("ftp sitesine bağlanılamadı.")}));
}

// The password comes before the confirmation. A wrong password raises AppError with the routine's
// own text, while a right password followed by No returns true and leaves no window.
TEST_F(FtpRoutinesTest, PasswordRefusalRaisesAndDeclineDoesNothing)
{
    const struct {
        const char* name;
        std::function<bool()> run;
        const char* key;
        const char* refusal;
    } cases[] = {
        {"download", [] { return FtpDosyalariIndir(QStringLiteral("RPR\\Cari.rpr"), QString()); },
         "İnternetten Güncelleme Şifreniz", "Tasarım Degistirme Yetkiniz Sistemde Bulunamadı."},
        {"upload", [] { return FtpDosyalariYukle(QStringLiteral("RPR\\Cari.rpr"), QString()); },
         "İnternete Yükleme Şifreniz", "Tasarım Degistirme Yetkiniz Sistemde Bulunamadı."},
        {"folder", [] { return FtpDiziniIndir(QStringLiteral("FR3"), QStringLiteral("FR3")); },
         "İnternetten Güncelleme Şifreniz", "Dizin Indirme Yetkiniz Sistemde Bulunamadı."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString key = QString::fromUtf8(c.key);
        // A password has to be stored for the question to be asked at all. The setting is emptied
        // again at the end of the round, since the first and third cases use the same key.
        settings.set(QStringLiteral("Sistem"), key, QStringLiteral("Gizli"));
        prompter.texts = {QStringLiteral("yanlış")};
        try {
            c.run();
            // Reached only if the routine returns normally, which must fail the test as much as a
            // wrong message does.
            ADD_FAILURE() << "no refusal";
        } catch (const AppError& error) {
            EXPECT_EQ(error.message(), QString::fromUtf8(c.refusal));
        }
        prompter.texts = {QStringLiteral("Gizli")};
        prompter.results = {ModalResult::No};
        EXPECT_TRUE(c.run());
        EXPECT_EQ(window(), nullptr);
        settings.set(QStringLiteral("Sistem"), key, QString());
    }
    EXPECT_FALSE(server.exists(QStringLiteral("ZOVERRPR")));
}

// Success is reported through the message dialog, not through the return value, which is true in
// both halves. The upload leaves no window open in either case.
TEST_F(FtpRoutinesTest, UploadReportsSuccessOnlyWhenEveryFileWentUp)
{
    server.writeFile(QStringLiteral("ZOVERFR3/x.fr3"), "eski");
    program.writeFile(QStringLiteral("FR3/x.fr3"), "yeni");
    yes();
    EXPECT_TRUE(FtpDosyalariYukle(QStringLiteral("FR3\\x.fr3"), QString()));
    EXPECT_EQ(server.readFile(QStringLiteral("ZOVERFR3/x.fr3")), "yeni");
    // On the server the old copy gets SIL_ in front as well as the time behind. A download list
    // passes over names with that prefix.
    EXPECT_EQ(server.readFile(QStringLiteral("ZOVERFR3/SIL_x.fr3_05_03_2024__14_07_09")), "eski");
    EXPECT_EQ(prompter.dialogs.back().kind, MessageKind::Information);
    EXPECT_EQ(prompter.dialogs.back().text, QStringLiteral("Dosyalar başarı ile yüklendi."));
    EXPECT_EQ(window(), nullptr);

    // The second file of this list is missing here: a warning lists its line.
    clock.advance(1000);
    yes();
    EXPECT_TRUE(FtpDosyalariYukle(QStringLiteral("x.fr3;Yok.fr3"), QStringLiteral("FR3")));
    EXPECT_EQ(prompter.dialogs.back().kind, MessageKind::Warning);
    // The local path appears twice: once as the start of the failed line and once inside the
    // reason, which ends with the system's own text for a missing file.
    EXPECT_EQ(prompter.dialogs.back().text,
              QStringLiteral("Bazı dosyalar yüklenemedi:\r\n") + program.filePath(QStringLiteral("FR3/Yok.fr3"))
                  + QStringLiteral(" gönderilemedi.Nedeni: ") + program.filePath(QStringLiteral("FR3/Yok.fr3"))
                  + QStringLiteral(": No such file or directory"));
    EXPECT_FALSE(server.exists(QStringLiteral("ZOVERFR3/Yok.fr3")));
    EXPECT_EQ(window(), nullptr);
}

// A folder download without failures removes its window again, so null is expected after the first
// run. Files in sub-folders are fetched to the same relative place.
TEST_F(FtpRoutinesTest, FolderDownloadFetchesSubFoldersAndKeepsTheWindowOnlyOnFailures)
{
    server.writeFile(QStringLiteral("ZOVERFR3/a.fr3"), "a");
    server.writeFile(QStringLiteral("ZOVERFR3/sub/b.fr3"), "b");
    prompter.results = {ModalResult::Ok};
    EXPECT_TRUE(FtpDiziniIndir(QStringLiteral("FR3"), QStringLiteral("FR3")));
    EXPECT_EQ(prompter.dialogs[0].text, QStringLiteral("ftp sitesinden FR3 dizini indirilecek. Emin misiniz?"));
    EXPECT_EQ(program.readFile(QStringLiteral("FR3/a.fr3")), "a");
    EXPECT_EQ(program.readFile(QStringLiteral("FR3/sub/b.fr3")), "b");
    EXPECT_EQ(window(), nullptr);

    server.writeFile(QStringLiteral("ZOVERFR3/sub/cut_c.fr3"), QByteArray(64 * 1024, 'c'));
    prompter.results = {ModalResult::Ok};
    EXPECT_TRUE(FtpDiziniIndir(QStringLiteral("FR3"), QStringLiteral("FR3")));
    TFStdFtp* kept = window();
    ASSERT_NE(kept, nullptr);
    EXPECT_TRUE(kept->isVisible());
    EXPECT_TRUE(kept->btnKapat->isVisible());
    const QStringList failed = lines(kept->mmGelmedi);
    // One failed file gives two lines: the first from the file transfer with its reason, the
    // second from the folder download with just the name.
    ASSERT_EQ(failed.size(), 2);
    EXPECT_EQ(failed[1], QStringLiteral("cut_c.fr3 indirilemedi"));
    EXPECT_FALSE(localExists(QStringLiteral("FR3/sub/cut_c.fr3")));
    EXPECT_EQ(tempFiles(QStringLiteral("FR3/sub")), QStringList());
}

// The routine blocks its caller but has to keep the UI thread's event loop running while another
// thread transfers. The wait hook runs on that other thread and uses the pauses to look at the UI
// thread.
TEST_F(FtpRoutinesTest, TheWindowKeepsRunningWhileTheFilesTransfer)
{
    server.writeFile(QStringLiteral("ZOVERRPR/Cari.rpr"), "birinci");
    // A timer of the UI thread fires while the transfer waits for it, and the window shows
    // the step the transfer has reached.
    QSemaphore timerFired;
    // Nothing processes events before the routine is called, so this timer can fire only if the
    // routine runs the event loop itself.
    QTimer::singleShot(0, QCoreApplication::instance(), [&] { timerFired.release(); });
    QThread* transferThread = nullptr;
    bool sawTimer = false;
    QStringList statusSeen;
    ftpTransferHooks().wait = [&](int ms) {
        waits.push_back(ms);
        transferThread = QThread::currentThread();
        // The first pause holds the transfer until the timer has fired; the limit of 60000 ms
        // turns a frozen UI thread into a failed check instead of an endless wait. The first later
        // pause reads the status on the UI thread. The blocking call needs a running event loop
        // there and a different thread here, and it also keeps statusSeen from being used by both
        // threads at once.
        if (ms == 2000)
            sawTimer = timerFired.tryAcquire(1, 60000);
        else if (statusSeen.isEmpty())
            QMetaObject::invokeMethod(QCoreApplication::instance(), [&] { statusSeen << window()->pnlStatus->text(); },
                                      Qt::BlockingQueuedConnection);
    };
    yes();
    EXPECT_TRUE(FtpDosyalariIndir(QStringLiteral("RPR\\Cari.rpr"), QString()));
    EXPECT_TRUE(sawTimer);
    EXPECT_NE(transferThread, QThread::currentThread());
    EXPECT_EQ(statusSeen, QStringList{QStringLiteral("Cari.rpr ftp sitesinden indiriliyor.")});
    // One 2000 for the routine, then three steps of 100 for the single file.
    EXPECT_EQ(waits, (std::vector<int>{2000, 100, 100, 100}));
    EXPECT_EQ(program.readFile(QStringLiteral("RPR/Cari.rpr")), "birinci");
    EXPECT_EQ(window()->pnlStatus->text(), QStringLiteral("Aktarım Bitti"));
}

// An exception that leaves a thread's function ends the program, so the routines have to carry it
// over and raise it again in the caller with its message unchanged. Each case also runs after the
// previous one failed, so a failure must not block the next call.
TEST_F(FtpRoutinesTest, AFailureOnTheTransferThreadReachesTheCaller)
{
    server.writeFile(QStringLiteral("ZOVERFR3/x.fr3"), "eski");
    program.writeFile(QStringLiteral("FR3/x.fr3"), "yeni");
    // Replaces the fixture's hook for this test only; the fixture's destructor resets the hooks.
    ftpTransferHooks().connectedState = []() -> ConnectedState { throw AppError(QStringLiteral("Ağ durumu okunamadı")); };
    const struct {
        const char* name;
        std::function<bool()> run;
    } cases[] = {
        {"download", [] { return FtpDosyalariIndir(QStringLiteral("FR3\\x.fr3"), QString()); }},
        {"upload", [] { return FtpDosyalariYukle(QStringLiteral("FR3\\x.fr3"), QString()); }},
        {"folder", [] { return FtpDiziniIndir(QStringLiteral("FR3"), QStringLiteral("FR3")); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        yes();
        try {
            c.run();
            ADD_FAILURE() << "nothing raised";
        } catch (const AppError& error) {
            EXPECT_EQ(error.message(), QStringLiteral("Ağ durumu okunamadı"));
        }
    }
    // The upload case had a newer local file ready, so the old content shows that nothing was
    // sent.
    EXPECT_EQ(server.readFile(QStringLiteral("ZOVERFR3/x.fr3")), "eski");
}

} // namespace
} // namespace velmora
