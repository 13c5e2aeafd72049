/*
 * Drives one FtpTransfer object directly, without window or confirmation, and tests the two
 * functions that split list names, which need no server. A test puts files on the server and in
 * the program folder, connects, transfers, and then compares both sides, including what else lies
 * in the folders. The common rule is that a failed transfer leaves the previous copy whole, leaves
 * no temporary file, and adds a line with the reason to failedLines(). The wait hook marks the
 * steps of a transfer, so it also serves to look at the files in between.
 */
#include "FtpTestFixture.h"

#include "core/net/FtpFileList.h"
#include "core/net/FtpTransfer.h"
#include "platform/ProgramFolder.h"

#include <QProcess>
#include <gtest/gtest.h>

namespace velmora {
namespace VELMORA_TEST_FILE {

class FtpTransferTest : public test::FtpTestFixture {
protected:
    // No host is passed, so the connection uses the one the fixture stored in the settings; the
    // status text checked in the connection test shows it.
    void connect() { ASSERT_TRUE(ftp.ftpConnect(QString(), QString(), QString())); }
    // As a member of the derived class it is destroyed before the fixture's server, hooks and
    // settings.
    FtpTransfer ftp;
};

// The list holds 26 names, the last one 158 characters long, so neither the count nor the length
// may be cut. The parts between the separators at both ends are empty or a single space and are
// dropped, while the order of the names stays.
TEST(FtpFileListTest, EveryNameIsKeptWhole)
{
    QStringList names;
    for (int i = 0; i < 25; ++i)
        names << QStringLiteral("RPR\\Rapor%1.rpr").arg(i);
    names << QStringLiteral("FR3\\") + QString(150, QLatin1Char('u')) + QStringLiteral(".fr3");
    EXPECT_EQ(SplitFtpFileList(QStringLiteral(" ;") + names.join(QLatin1Char(';')) + QStringLiteral(";;")), names);
}

// The split is at the last separator, and a name with a folder of its own ignores the default. The
// folder comes back with backslashes and exactly one at the end, whether the default is FR3 or
// FR3\. With no folder at all it stays empty, without a lone backslash.
TEST(FtpFileListTest, FolderAndFileOfAListName)
{
    const struct {
        const char* name;
        const char* defaultFolder;
        const char* folder;
        const char* file;
    } cases[] = {
        {"RPR\\Cari.rpr", "", "RPR\\", "Cari.rpr"},
        {"RPR\\Alt\\Cari.rpr", "FR3", "RPR\\Alt\\", "Cari.rpr"},
        {"FR3/x.fr3", "", "FR3\\", "x.fr3"},
        {"Cari.rpr", "FR3", "FR3\\", "Cari.rpr"},
        {"Cari.rpr", "FR3\\", "FR3\\", "Cari.rpr"},
        {"Cari.rpr", "", "", "Cari.rpr"},
    };
    for (const auto& c : cases) {
        const FtpListName parts = SplitFtpListName(QString::fromUtf8(c.name), QString::fromUtf8(c.defaultFolder));
        EXPECT_EQ(parts.folder, QString::fromUtf8(c.folder)) << c.name;
        EXPECT_EQ(parts.file, QString::fromUtf8(c.file)) << c.name;
    }
}

TEST_F(FtpTransferTest, ConnectionSetsTheBasesAndTheStatus)
{
    connect();
    // The remote base has no separator at its end while the local base does. Remote folder names
    // are therefore joined as ZOVERRPR, local ones as a real sub-folder.
    EXPECT_EQ(ftp.remoteBaseFolder(), QStringLiteral("ZOVER"));
    EXPECT_EQ(ftp.localBaseFolder(), programFolder() + QLatin1Char('/'));
    EXPECT_EQ(ftp.statusText(), server.host() + QStringLiteral(" FTP Server\"ına Bağlanıldı. "));
    EXPECT_TRUE(ftp.failedLines().isEmpty());
}

// With an empty folder the remote base runs straight into the file name, so Cari.rpr is fetched
// from ZOVERCari.rpr.
TEST_F(FtpTransferTest, AFileWithoutAFolderLandsInTheProgramFolder)
{
    server.writeFile(QStringLiteral("ZOVERCari.rpr"), "yeni");
    connect();
    EXPECT_TRUE(ftp.DosyaIndir_ftpSetup(QStringLiteral("Cari.rpr"), QStringLiteral("Cari.rpr"), QString()));
    EXPECT_EQ(program.readFile(QStringLiteral("Cari.rpr")), "yeni");
    // A file that arrives has three steps of 100. Connecting adds no wait of its own.
    EXPECT_EQ(waits, (std::vector<int>{100, 100, 100}));
}

// The received bytes are compared with the size the server gave, and both too few and too many
// count as a failure. For cut_big.rpr 32768 of 65536 bytes arrive; for grown_big.rpr the server
// names 32768 but sends 65536.
TEST_F(FtpTransferTest, AFailedDownloadLeavesTheOldFileWholeAndNoTemporaryFile)
{
    const struct {
        const char* remote;
        const char* reason; // what the failed line ends with or holds
    } cases[] = {
        {"missing.rpr", "alınamadı..Nedeni: FTP sitesinde bu dosya yok "},
        {"cut_big.rpr", "65536 bayt yerine 32768 bayt geldi"},   // the line dropped mid-transfer
        {"grown_big.rpr", "32768 bayt yerine 65536 bayt geldi"}, // the size the server gives is wrong
    };
    server.writeFile(QStringLiteral("ZOVERRPR/cut_big.rpr"), QByteArray(64 * 1024, 'n'));
    server.writeFile(QStringLiteral("ZOVERRPR/grown_big.rpr"), QByteArray(64 * 1024, 'n'));
    connect();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.remote);
        const QString name = QString::fromUtf8(c.remote);
        program.writeFile(QStringLiteral("RPR/") + name, "eski");
        // Cleared in each round, so that the check of the last wait below cannot be met by an
        // earlier case.
        waits.clear();
        EXPECT_FALSE(ftp.DosyaIndir_ftpSetup(name, name, QStringLiteral("RPR\\")));
        EXPECT_EQ(program.readFile(QStringLiteral("RPR/") + name), "eski");
        EXPECT_EQ(tempFiles(QStringLiteral("RPR")), QStringList());
        // All cases share the folder and each adds one old file, so the expected count is the
        // case's index plus one: 1, 2, 3. A leftover temporary file or a needless old copy would
        // raise it.
        EXPECT_EQ(QDir(program.filePath(QStringLiteral("RPR"))).entryList(QDir::Files).size(), 1 + (&c - cases));
        ASSERT_FALSE(ftp.failedLines().isEmpty());
        EXPECT_TRUE(ftp.failedLines().last().startsWith(program.filePath(QStringLiteral("RPR/")) + name));
        EXPECT_TRUE(ftp.failedLines().last().contains(QString::fromUtf8(c.reason))) << ftp.failedLines().last().toStdString();
        // A failed file ends with a longer wait of 3000 in place of the usual 100.
        EXPECT_EQ(waits.back(), 3000);
    }
    // Failed lines add up over the calls on one object, so the line of the first case is still at
    // the front.
    EXPECT_TRUE(ftp.failedLines().first().endsWith(QStringLiteral("FTP sitesinde bu dosya yok ")));
}

TEST_F(FtpTransferTest, AFileBeingReplacedIsThereWholeAtEveryStep)
{
    // A program stopped at any step of the replacement still finds the file, old or new.
    server.writeFile(QStringLiteral("ZOVERRPR/Cari.rpr"), "yeni");
    program.writeFile(QStringLiteral("RPR/Cari.rpr"), "eski");
    QStringList seen;
    // Takes the place of the recording hook and reads the file at each step, which is as much as a
    // program stopped there would find.
    ftpTransferHooks().wait = [&](int) { seen << QString::fromUtf8(program.readFile(QStringLiteral("RPR/Cari.rpr"))); };
    connect();
    // The clock stands still, so both rounds use the same name for the old copy. The second round
    // has to replace the copy that is already there instead of failing on it.
    for (int round = 0; round < 2; ++round) { // the second within the same second as the first
        seen.clear();
        EXPECT_TRUE(ftp.DosyaIndir_ftpSetup(QStringLiteral("Cari.rpr"), QStringLiteral("Cari.rpr"), QStringLiteral("RPR\\")));
        // The new content is in place only at the third step. Up to then the download has to go to
        // another name, or the first two readings would show a missing or partial file.
        EXPECT_EQ(seen, (QStringList{QStringLiteral("eski"), QStringLiteral("eski"), QStringLiteral("yeni")}));
        EXPECT_EQ(program.readFile(QStringLiteral("RPR/Cari.rpr")), "yeni");
        EXPECT_EQ(program.readFile(QStringLiteral("RPR/Cari.rpr_05_03_2024__14_07_09")), "eski");
        // Puts the old content back, so that the second round starts like the first.
        program.writeFile(QStringLiteral("RPR/Cari.rpr"), "eski");
    }
    // Cari.rpr and one old copy, since the second round wrote its copy over the first.
    EXPECT_EQ(QDir(program.filePath(QStringLiteral("RPR"))).entryList(QDir::Files).size(), 2);
    EXPECT_TRUE(ftp.failedLines().isEmpty()) << ftp.failedLines().join(' ').toStdString();
}

// A freshly written file normally has no execute permission, so the new copy has to take over the
// permissions of the file it replaces.
TEST_F(FtpTransferTest, ANewCopyOfAProgramStaysRunnable)
{
    server.writeFile(QStringLiteral("ZOVERvelmora"), "#!/bin/sh\nexit 7\n");
    program.writeFile(QStringLiteral("velmora"), "#!/bin/sh\nexit 3\n");
    const QString path = program.filePath(QStringLiteral("velmora"));
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                                | QFileDevice::ReadGroup | QFileDevice::ExeGroup));
    // Read back instead of reusing the flags set above, because Qt also reports the current user's
    // own permissions here.
    const QFileDevice::Permissions before = QFile::permissions(path);
    connect();
    ASSERT_TRUE(ftp.DosyaIndir_ftpSetup(QStringLiteral("velmora"), QStringLiteral("velmora"), QString()));
    EXPECT_EQ(QFile::permissions(path), before);
    // The old script ends with 3 and the new one with 7, so 7 shows both that the content is new
    // and that it can be run.
    EXPECT_EQ(QProcess::execute(path, {}), 7);
}

// A plain file occupies the name of the folder, so the folder cannot be made whatever rights the
// user running the tests has.
TEST_F(FtpTransferTest, AnUnwritableLocalFolderIsAFailedLineWithTheReason)
{
    server.writeFile(QStringLiteral("ZOVERRPR/Cari.rpr"), "yeni");
    program.writeFile(QStringLiteral("RPR"), "a file where the folder should be");
    connect();
    EXPECT_FALSE(ftp.DosyaIndir_ftpSetup(QStringLiteral("Cari.rpr"), QStringLiteral("Cari.rpr"), QStringLiteral("RPR\\")));
    ASSERT_EQ(ftp.failedLines().size(), 1);
    EXPECT_TRUE(ftp.failedLines()[0].contains(QStringLiteral(" alınamadı..Nedeni: ")));
    // The start of the line is the same as for a file missing on the server, so the reason has to
    // tell the two apart.
    EXPECT_FALSE(ftp.failedLines()[0].contains(QStringLiteral("bu dosya yok")));
    EXPECT_EQ(program.readFile(QStringLiteral("RPR")), "a file where the folder should be");
}

// The old copy stays beside the new file on the server, named with SIL_ in front and the clock's
// time behind.
TEST_F(FtpTransferTest, UploadKeepsTheServersOldCopyInItsFolder)
{
    server.writeFile(QStringLiteral("ZOVERFR3/x.fr3"), "eski");
    program.writeFile(QStringLiteral("FR3/x.fr3"), "yeni");
    connect();
    EXPECT_TRUE(ftp.DosyaYukle_ftpSetup(QStringLiteral("x.fr3"), QStringLiteral("x.fr3"), QStringLiteral("FR3\\")));
    EXPECT_EQ(server.readFile(QStringLiteral("ZOVERFR3/x.fr3")), "yeni");
    EXPECT_EQ(server.readFile(QStringLiteral("ZOVERFR3/SIL_x.fr3_05_03_2024__14_07_09")), "eski");
    EXPECT_EQ(ftp.arrivedLines(), QStringList{program.filePath(QStringLiteral("FR3/x.fr3")) + QStringLiteral(" dosyasi yüklendi.")});

    // A first upload creates the folder; there is no old copy to keep.
    program.writeFile(QStringLiteral("TSR/y.tsr"), "ilk");
    EXPECT_TRUE(ftp.DosyaYukle_ftpSetup(QStringLiteral("y.tsr"), QStringLiteral("y.tsr"), QStringLiteral("TSR\\")));
    // The exact listing also shows that no temporary name is left after a first upload.
    EXPECT_EQ(server.entries(QStringLiteral("ZOVERTSR")), QStringList{QStringLiteral("y.tsr")});
}

// The server's file may be moved aside only once the new one has arrived whole. After the cut the
// folder holds just the old file, with neither a SIL_ copy nor a temporary one.
TEST_F(FtpTransferTest, AnUploadCutOffLeavesTheServersCopyAsItWas)
{
    server.writeFile(QStringLiteral("ZOVERFR3/cut_x.fr3"), "eski");
    program.writeFile(QStringLiteral("FR3/cut_x.fr3"), QByteArray(8 * 1024 * 1024, 'y'));
    connect();
    EXPECT_FALSE(ftp.DosyaYukle_ftpSetup(QStringLiteral("cut_x.fr3"), QStringLiteral("cut_x.fr3"), QStringLiteral("FR3\\")));
    EXPECT_EQ(server.readFile(QStringLiteral("ZOVERFR3/cut_x.fr3")), "eski") << "other workstations would fetch a cut file";
    EXPECT_EQ(server.entries(QStringLiteral("ZOVERFR3")), QStringList{QStringLiteral("cut_x.fr3")});
    ASSERT_EQ(ftp.failedLines().size(), 1);
    EXPECT_TRUE(ftp.failedLines().front().contains(QStringLiteral(" gönderilemedi.Nedeni: ")));

    // The line is back: the file goes up whole and the old copy is kept.
    program.writeFile(QStringLiteral("FR3/x.fr3"), QByteArray(8 * 1024 * 1024, 'z'));
    server.writeFile(QStringLiteral("ZOVERFR3/x.fr3"), "eski");
    // There is no second connect() here: the same object has to get a working connection again
    // after the line was dropped.
    EXPECT_TRUE(ftp.DosyaYukle_ftpSetup(QStringLiteral("x.fr3"), QStringLiteral("x.fr3"), QStringLiteral("FR3\\")));
    EXPECT_EQ(server.readFile(QStringLiteral("ZOVERFR3/x.fr3")).size(), 8 * 1024 * 1024);
    EXPECT_EQ(server.readFile(QStringLiteral("ZOVERFR3/SIL_x.fr3_05_03_2024__14_07_09")), "eski");
    EXPECT_FALSE(server.exists(QStringLiteral("ZOVERFR3/temp_x.fr3")));
}

// The local FR3/x.fr3 is never written, so there is nothing to send. If the old file were renamed
// before the local one is opened, the listing would show a SIL_ name and other workstations would
// miss x.fr3.
TEST_F(FtpTransferTest, AFileThatCannotBeSentMovesNothingOnTheServer)
{
    server.writeFile(QStringLiteral("ZOVERFR3/x.fr3"), "eski");
    connect();
    EXPECT_FALSE(ftp.DosyaYukle_ftpSetup(QStringLiteral("x.fr3"), QStringLiteral("x.fr3"), QStringLiteral("FR3\\")));
    EXPECT_EQ(server.entries(QStringLiteral("ZOVERFR3")), QStringList{QStringLiteral("x.fr3")});
    ASSERT_EQ(ftp.failedLines().size(), 1);
    EXPECT_TRUE(ftp.failedLines()[0].startsWith(program.filePath(QStringLiteral("FR3/x.fr3"))
                                                + QStringLiteral(" gönderilemedi.Nedeni: ")));
}

// This test leaves out connect() on purpose. The error is both shown in a dialog and kept as a
// failed line; folder lines have three dots before Nedeni where file lines have two.
TEST_F(FtpTransferTest, FolderDownloadOnADisconnectedClientShowsBagliDegil)
{
    EXPECT_FALSE(ftp.DizinIndir(QStringLiteral("ZOVERFR3"), program.filePath(QStringLiteral("FR3"))));
    ASSERT_EQ(prompter.dialogs.size(), 1u);
    EXPECT_EQ(prompter.dialogs[0].kind, MessageKind::Error);
    EXPECT_EQ(prompter.dialogs[0].text, QStringLiteral("Bağlı Değil"));
    EXPECT_EQ(ftp.failedLines(), QStringList{QStringLiteral("ZOVERFR3 alınamadı...Nedeni: Bağlı Değil")});
}

// The server lists ../kotu_disari.txt inside the folder kotu. Joined to the local folder
// Indir/kotu, that name would land in Indir, beside the folder that was asked for. It is skipped
// with a failed line, and the folder download still returns true.
TEST_F(FtpTransferTest, AListedNameThatLeadsOutOfTheFolderIsNotFetched)
{
    server.writeFile(QStringLiteral("ZOVERIndir/kotu/.yer"), "");
    // The file really exists at the place the listed name points to, so following the name would
    // fetch it and the checks below would notice.
    server.writeFile(QStringLiteral("ZOVERIndir/kotu_disari.txt"), "disari");
    connect();
    EXPECT_TRUE(ftp.DizinIndir(QStringLiteral("ZOVERIndir/kotu"), program.filePath(QStringLiteral("Indir/kotu"))));
    EXPECT_FALSE(localExists(QStringLiteral("Indir/kotu_disari.txt")));
    EXPECT_EQ(QDir(program.filePath(QStringLiteral("Indir"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("kotu")});
    ASSERT_EQ(ftp.failedLines().size(), 1);
    EXPECT_TRUE(ftp.failedLines()[0].startsWith(QStringLiteral("../kotu_disari.txt"))) << ftp.failedLines()[0].toStdString();
}

TEST_F(FtpTransferTest, FolderDownloadOfAMissingFolderReturnsToWhereItWas)
{
    connect();
    EXPECT_FALSE(ftp.DizinIndir(QStringLiteral("ZOVERYOK"), program.filePath(QStringLiteral("YOK"))));
    // The client has to be back in the folder it started from, because later transfers use remote
    // names relative to it. The 550 below is the FTP reply for a file or folder that is not
    // available.
    EXPECT_EQ(ftp.client().currentFolder(), QStringLiteral("/"));
    ASSERT_EQ(ftp.failedLines().size(), 1);
    EXPECT_TRUE(ftp.failedLines()[0].startsWith(QStringLiteral("ZOVERYOK alınamadı...Nedeni: 550")));
}

} // namespace
} // namespace velmora
