/*
 * Checks IniFile against bytes on a real disk: how a file is parsed, how a changed one is written
 * back and what is left when a save fails. A typical test puts raw bytes in a temporary folder,
 * opens an IniFile on them, changes entries in memory, calls save, then compares the bytes or
 * reads them with a second IniFile. Changes reach the disk only at save, and reload drops those
 * not saved. The later tests take away permissions, disk room or the process itself, and expect
 * the old text or the complete new one.
 */
#include "platform/IniFile.h"

#include "platform/FileWriter.h"

#include "support/AsOtherUser.h"
#include "support/TempProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace VELMORA_TEST_FILE {

using namespace velmora;

// Input and result pass through the folder as raw bytes, not through IniFile, so line ends,
// encoding and untouched spacing can be compared exactly.
class IniFileTest : public ::testing::Test {
protected:
    QString path() const { return folder.filePath(QStringLiteral("Database.Ini")); }
    QByteArray onDisk() const { return folder.readFile(QStringLiteral("Database.Ini")); }
    void write(const QByteArray& bytes) const { folder.writeFile(QStringLiteral("Database.Ini"), bytes); }

    test::TempProgramFolder folder;
};

TEST_F(IniFileTest, ReadsCaseInsensitivelyWithDefaults)
{
    // Spaces around the name and the value are dropped, while quotes are removed and keep the
    // spaces inside them: Server reads as SRV01, Quoted as a b with a space on each side.
    write("; baglanti\r\n[Hotel]\r\nServer = SRV01 \r\nDatabase=OTEL\r\nQuoted=\" a b \"\r\n\r\n[Diger]\nX=1\n");
    const IniFile ini(path());
    EXPECT_TRUE(ini.exists());
    EXPECT_EQ(ini.readString(QStringLiteral("HOTEL"), QStringLiteral("server")), QStringLiteral("SRV01"));
    EXPECT_EQ(ini.readString(QStringLiteral("hotel"), QStringLiteral("DATABASE")), QStringLiteral("OTEL"));
    EXPECT_EQ(ini.readString(QStringLiteral("Hotel"), QStringLiteral("Quoted")), QStringLiteral(" a b "));
    EXPECT_EQ(ini.readString(QStringLiteral("Hotel"), QStringLiteral("Yok"), QStringLiteral("varsayilan")),
              QStringLiteral("varsayilan"));
    EXPECT_EQ(ini.readString(QStringLiteral("Yok"), QStringLiteral("X"), QStringLiteral("d")), QStringLiteral("d"));
    EXPECT_EQ(ini.readString(QStringLiteral("diger"), QStringLiteral("x")), QStringLiteral("1")); // LF-only lines
    EXPECT_EQ(ini.sections(), (QStringList{QStringLiteral("Hotel"), QStringLiteral("Diger")}));
    EXPECT_EQ(ini.keys(QStringLiteral("HOTEL")),
              (QStringList{QStringLiteral("Server"), QStringLiteral("Database"), QStringLiteral("Quoted")}));
    EXPECT_TRUE(ini.valueExists(QStringLiteral("hotel"), QStringLiteral("server")));
    EXPECT_FALSE(ini.valueExists(QStringLiteral("hotel"), QStringLiteral("; baglanti")));
}

TEST(IniFileNamesTest, KeysAndSectionsAreListedOnceInTheirOrderAtTheirFirstSpelling)
{
    const struct {
        const char* text;
        QStringList sections;
        QStringList keys; // of the first section
    } cases[] = {
        {"[A]\r\nX=1\r\nY=2\r\nx=3\r\n", {"A"}, {"X", "Y"}},
        {"[A]\r\nb=1\r\n;c=2\r\n\r\nB=3\r\nc=4\r\n[a]\r\nd=5\r\n", {"A"}, {"b", "c"}},
        // Names compare as Windows does, letter by letter: "ı" and "i" both match "I".
        {"[Kısım]\r\nıd=1\r\nID=2\r\nid=3\r\nİd=4\r\n[KISIM]\r\n[Diğer]\r\n", {"Kısım", "Diğer"}, {"ıd", "İd"}},
        // Upper-cased whole, "ß" would turn into "SS" and meet this key.
        {"[S]\r\nß=1\r\nSS=2\r\nss=3\r\n", {"S"}, {"ß", "SS"}},
        {"; nothing but a comment\r\n", {}, {}},
    };
    for (const auto& c : cases) {
        const IniFile ini = IniFile::fromText(QString::fromUtf8(c.text));
        EXPECT_EQ(ini.sections(), c.sections) << c.text;
        // In the second case [a] is the same section as [A], yet its d is not among the keys: they
        // come from the first block of that name alone. In the third, ID and id fold onto ıd,
        // while İd stays a key of its own.
        EXPECT_EQ(ini.keys(c.sections.value(0)), c.keys) << c.text;
    }
    // A large section whose keys come again in upper case, last first.
    QString text = QStringLiteral("[Kolonlar]\r\n");
    QStringList expected;
    for (int i = 0; i < 3000; ++i) {
        expected << QStringLiteral("Kolon%1").arg(i);
        text += QStringLiteral("Kolon%1=1\r\n").arg(i);
    }
    for (int i = 2999; i >= 0; --i)
        text += QStringLiteral("KOLON%1=2\r\n").arg(i);
    EXPECT_EQ(IniFile::fromText(text).keys(QStringLiteral("kolonlar")), expected);
}

TEST_F(IniFileTest, ReadsIntegersAndBoolsAsWindowsDoes)
{
    write("[S]\r\nA=42\r\nB= -7 \r\nC=12abc\r\nD=abc\r\nE=\r\nF=0\r\nG=99999999999\r\n");
    const IniFile ini(path());
    struct Case {
        const char* key;
        int expected;
    };
    // The leading number counts, so 12abc gives 12. Without one (abc, an empty value) or without
    // the key the default 5 is returned, and 99999999999, too large for an int, is held at
    // INT_MAX.
    const Case cases[] = {{"A", 42}, {"B", -7}, {"C", 12}, {"D", 5}, {"E", 5}, {"F", 0}, {"G", INT_MAX}, {"Missing", 5}};
    for (const Case& c : cases)
        EXPECT_EQ(ini.readInteger(QStringLiteral("s"), QString::fromLatin1(c.key), 5), c.expected) << c.key;
    // Bools go by the integer: 42 is true, and 0 is false against a default of true. D holds abc,
    // no number, so its default decides.
    EXPECT_TRUE(ini.readBool(QStringLiteral("S"), QStringLiteral("A"), false));
    EXPECT_FALSE(ini.readBool(QStringLiteral("S"), QStringLiteral("F"), true));
    EXPECT_TRUE(ini.readBool(QStringLiteral("S"), QStringLiteral("D"), true));
    EXPECT_FALSE(ini.readBool(QStringLiteral("S"), QStringLiteral("Missing"), false));
}

TEST_F(IniFileTest, RewriteKeepsOrderCommentsAndUntouchedLines)
{
    write("; ust yorum\r\n[Hotel]\r\nServer = SRV01\r\nDatabase=OTEL\r\n\r\n[Error Handling]\r\n"
          "Error Mesajlarini Goster=1\r\n");
    IniFile ini(path());
    // The key is found without regard to case, and its line keeps the file's spelling:
    // Database=YENI, not DATABASE=YENI.
    ini.writeString(QStringLiteral("HOTEL"), QStringLiteral("DATABASE"), QStringLiteral("YENI"));
    // A new key goes after the section's last entry, so Login lands before the blank line that
    // parts Hotel from the next section.
    ini.writeString(QStringLiteral("hotel"), QStringLiteral("Login"), QStringLiteral("sa"));
    ini.writeInteger(QStringLiteral("Yeni Bolum"), QStringLiteral("Port"), 9898);
    ini.writeBool(QStringLiteral("error handling"), QStringLiteral("Error Mesajlarini Kaydet"), false);
    ASSERT_TRUE(ini.save());
    EXPECT_EQ(onDisk(), QByteArray("; ust yorum\r\n[Hotel]\r\nServer = SRV01\r\nDatabase=YENI\r\nLogin=sa\r\n\r\n"
                                   "[Error Handling]\r\nError Mesajlarini Goster=1\r\nError Mesajlarini Kaydet=0\r\n"
                                   "[Yeni Bolum]\r\nPort=9898\r\n"));
    const IniFile again(path());
    EXPECT_EQ(again.readInteger(QStringLiteral("YENI BOLUM"), QStringLiteral("port"), 0), 9898);
}

TEST_F(IniFileTest, ValuesAreWrittenExactlyAndTurkishTextInCodePage1254)
{
    IniFile ini(path());
    EXPECT_FALSE(ini.exists());
    // The outer spaces are written to disk as given but dropped when read, as the readString below
    // shows.
    ini.writeString(QStringLiteral("Şube"), QStringLiteral("Adı"), QStringLiteral("  Işıklı Ğ İş  "));
    ini.writeString(QStringLiteral("Şube"), QStringLiteral("Bağlantı"), QStringLiteral("Provider=SQLOLEDB.1;Password=a=b"));
    ASSERT_TRUE(ini.save());
    EXPECT_EQ(onDisk(), QByteArray("[\xDE" "ube]\r\nAd\xFD=  I\xFE\xFDkl\xFD \xD0 \xDD\xFE  \r\n"
                                   "Ba\xF0lant\xFD=Provider=SQLOLEDB.1;Password=a=b\r\n"));
    const IniFile again(path());
    // Names compare upper-cased, as on Windows: "ADI" finds "Adı".
    EXPECT_EQ(again.readString(QStringLiteral("şube"), QStringLiteral("ADI")), QStringLiteral("Işıklı Ğ İş"));
    EXPECT_EQ(again.readString(QStringLiteral("Şube"), QStringLiteral("Bağlantı")),
              QStringLiteral("Provider=SQLOLEDB.1;Password=a=b"));
}

TEST_F(IniFileTest, ByteOrderMarkFilesAreWrittenBackInTheirEncoding)
{
    const QString text = QStringLiteral("[Dil]\r\nAd=Türkçe ğüşiöç\r\n");
    for (auto encoding : {CodePage::TextEncoding::Utf8Bom, CodePage::TextEncoding::Utf16LeBom,
                          CodePage::TextEncoding::Utf16BeBom}) {
        SCOPED_TRACE(int(encoding));
        write(CodePage::encodeText(text, encoding));
        IniFile ini(path());
        EXPECT_EQ(ini.readString(QStringLiteral("dil"), QStringLiteral("ad")), QStringLiteral("Türkçe ğüşiöç"));
        // The euro sign is added so that the new line, too, must go out in the file's own
        // encoding, beside an old line that keeps its Turkish letters.
        ini.writeString(QStringLiteral("Dil"), QStringLiteral("Kod"), QStringLiteral("€"));
        ASSERT_TRUE(ini.save());
        EXPECT_EQ(onDisk(), CodePage::encodeText(text + QStringLiteral("Kod=€\r\n"), encoding));
    }
}

TEST_F(IniFileTest, UnmarkedUtf8IsReadAsUtf8AndWrittenBackByteForByte)
{
    const QByteArray utf8 = QStringLiteral("[Şube]\nAdı=Işıklı Ğ İş\nDiğer=€\n").toUtf8();
    write(utf8);
    IniFile ini(path());
    EXPECT_EQ(ini.readString(QStringLiteral("ŞUBE"), QStringLiteral("ADI")), QStringLiteral("Işıklı Ğ İş"));
    // Nothing was changed, so the save must give back the same bytes: no byte order mark, and LF
    // not turned into CRLF.
    ASSERT_TRUE(ini.save());
    EXPECT_EQ(onDisk(), utf8);

    ini.writeString(QStringLiteral("Şube"), QStringLiteral("Adı"), QStringLiteral("Çeşme"));
    ASSERT_TRUE(ini.save());
    EXPECT_EQ(onDisk(), QStringLiteral("[Şube]\nAdı=Çeşme\nDiğer=€\n").toUtf8()) << "the key is found, not appended";

    const QByteArray unended = QStringLiteral("[Dil]\r\nAd=Türkçe").toUtf8();
    write(unended);
    ASSERT_TRUE(IniFile(path()).save());
    EXPECT_EQ(onDisk(), unended);

    // Code page 1254 text is not valid UTF-8, and stays 1254.
    write("[S]\r\nAd\xFD=I\xFE\xFDk\r\n");
    IniFile ansi(path());
    EXPECT_EQ(ansi.readString(QStringLiteral("S"), QStringLiteral("Adı")), QStringLiteral("Işık"));
    ASSERT_TRUE(ansi.save());
    EXPECT_EQ(onDisk(), QByteArray("[S]\r\nAd\xFD=I\xFE\xFDk\r\n"));
}

TEST_F(IniFileTest, LinesEndedByCarriageReturnsAloneAreReadAndKept)
{
    // An old editor's file: CR alone ends every line (its keys had read as missing).
    write("[Hotel]\rServer=SRV01\rDatabase=OTEL\r\r[Diger]\rX=1\r");
    IniFile ini(path());
    EXPECT_EQ(ini.readString(QStringLiteral("Hotel"), QStringLiteral("Server")), QStringLiteral("SRV01"));
    EXPECT_EQ(ini.readString(QStringLiteral("Hotel"), QStringLiteral("Database")), QStringLiteral("OTEL"));
    EXPECT_EQ(ini.readString(QStringLiteral("Diger"), QStringLiteral("X")), QStringLiteral("1"));
    ini.writeString(QStringLiteral("Hotel"), QStringLiteral("Server"), QStringLiteral("SRV02"));
    ASSERT_TRUE(ini.save());
    // The rewritten Server line ends in CR like its neighbours, and the empty line between the
    // sections stays.
    EXPECT_EQ(onDisk(), QByteArray("[Hotel]\rServer=SRV02\rDatabase=OTEL\r\r[Diger]\rX=1\r"));

    // The tail after a file's last LF ends its lines at CRs, as Windows reads it.
    write("[A]\r\nK=1\r\n[B]\rL=2\r");
    const IniFile mixed(path());
    EXPECT_EQ(mixed.readString(QStringLiteral("A"), QStringLiteral("K")), QStringLiteral("1"));
    EXPECT_EQ(mixed.readString(QStringLiteral("B"), QStringLiteral("L")), QStringLiteral("2"));
}

TEST_F(IniFileTest, ValuesWithLineBreaksStayOneEntry)
{
    // The first value would read as a section and a key if its breaks reached the file raw. The
    // second mixes outer spaces, quotes and backslash sequences that must not be taken for breaks.
    // The third is nothing but a break.
    const QString values[] = {
        QStringLiteral("a\r\n[Database]\r\nSQL Server 2000=1"),
        QStringLiteral("  satır 1\nC:\\DB\\new\\r.mdb\n\"tırnak\"  "),
        QStringLiteral("\n"),
    };
    for (const QString& value : values) {
        SCOPED_TRACE(value.toStdString());
        write("[Hata]\r\nOnce=1\r\n");
        IniFile ini(path());
        ini.writeString(QStringLiteral("Hata"), QStringLiteral("10:00:00 : S"), value);
        ASSERT_TRUE(ini.save());
        const IniFile again(path());
        EXPECT_EQ(again.readString(QStringLiteral("Hata"), QStringLiteral("10:00:00 : S")), value);
        EXPECT_EQ(again.sections(), QStringList{QStringLiteral("Hata")});
        EXPECT_EQ(again.keys(QStringLiteral("Hata")), (QStringList{QStringLiteral("Once"), QStringLiteral("10:00:00 : S")}));
        // One CRLF each for the header, Once and the new entry. The first value holds two of its
        // own, so written raw it would bring the count to 5.
        EXPECT_EQ(onDisk().count("\r\n"), 3);
    }
    // Values without a line break are written as they are, backslashes and all.
    IniFile ini(path());
    ini.writeString(QStringLiteral("Hata"), QStringLiteral("Yol"), QStringLiteral("DB\\new.mdb"));
    ASSERT_TRUE(ini.save());
    EXPECT_TRUE(onDisk().contains("Yol=DB\\new.mdb\r\n"));
    EXPECT_EQ(IniFile(path()).readString(QStringLiteral("Hata"), QStringLiteral("Yol")), QStringLiteral("DB\\new.mdb"));
}

TEST_F(IniFileTest, EraseKeyAndSection)
{
    write("[A]\r\nX=1\r\nY=2\r\n[B]\r\nZ=3\r\n[C]\r\nW=4\r\n");
    IniFile ini(path());
    // Erasing finds names without regard to case, and erasing a missing key or section leaves the
    // rest as it was.
    ini.eraseKey(QStringLiteral("a"), QStringLiteral("x"));
    ini.eraseKey(QStringLiteral("a"), QStringLiteral("nothing"));
    ini.eraseSection(QStringLiteral("b"));
    ini.eraseSection(QStringLiteral("nothing"));
    EXPECT_FALSE(ini.valueExists(QStringLiteral("A"), QStringLiteral("X")));
    EXPECT_FALSE(ini.sectionExists(QStringLiteral("B")));
    EXPECT_EQ(ini.readString(QStringLiteral("B"), QStringLiteral("Z"), QStringLiteral("-")), QStringLiteral("-"));
    ASSERT_TRUE(ini.save());
    EXPECT_EQ(onDisk(), QByteArray("[A]\r\nY=2\r\n[C]\r\nW=4\r\n"));
}

TEST_F(IniFileTest, ReloadDropsUnsavedChanges)
{
    write("[A]\r\nX=1\r\n");
    IniFile ini(path());
    ini.writeString(QStringLiteral("A"), QStringLiteral("X"), QStringLiteral("2"));
    EXPECT_EQ(ini.readString(QStringLiteral("A"), QStringLiteral("X")), QStringLiteral("2"));
    EXPECT_TRUE(ini.reload());
    EXPECT_EQ(ini.readString(QStringLiteral("A"), QStringLiteral("X")), QStringLiteral("1"));
}

TEST_F(IniFileTest, SaveFailsWhereTheFileCannotBeWrittenAndCreatesNothing)
{
    folder.writeFile(QStringLiteral("plain.txt"), "not a folder");
    // The first path lies in a folder that does not exist, which save must not create; the second
    // treats a plain file as a folder.
    for (const QString& relative : {QStringLiteral("Errors/ErrorLog.Txt"), QStringLiteral("plain.txt/ErrorLog.Txt")}) {
        IniFile ini(folder.filePath(relative));
        ini.writeString(QStringLiteral("01.01.2024"), QStringLiteral("12:00:00 : ADMIN"), QStringLiteral("hata"));
        EXPECT_FALSE(ini.save()) << relative.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(folder.filePath(QStringLiteral("Errors"))));

    IniFile folderAsFile(folder.path());
    EXPECT_FALSE(folderAsFile.reload());
}

TEST_F(IniFileTest, AWritableFileInAFolderThatTakesNoNewFilesIsSavedWhereItStands)
{
    write("[Hotel]\r\nServer=ESKI\r\nDatabase=OTEL\r\n");
    // Qt packs the rights as hex digits for owner, user, group and other: 4 read, 2 write, 1
    // execute. 0x6666 lets anyone read and write the file.
    ASSERT_TRUE(QFile::setPermissions(path(), QFileDevice::Permissions(0x6666)));
    // 0x7755 lets group and others read and enter but not write, so another user can create no
    // file beside this one, and a save cannot work by swapping in a new file.
    ASSERT_TRUE(QFile::setPermissions(folder.path(), QFileDevice::Permissions(0x7755)));
    {
        // The block ends this before the folder's rights are set back, since only a file's owner
        // or a privileged user may change them.
        test::AsOtherUser other;
        IniFile ini(path());
        ini.writeString(QStringLiteral("Hotel"), QStringLiteral("Server"), QStringLiteral("Y"));
        EXPECT_TRUE(ini.save());
    }
    ASSERT_TRUE(QFile::setPermissions(folder.path(), QFileDevice::Permissions(0x7700)));
    EXPECT_EQ(onDisk(), "[Hotel]\r\nServer=Y\r\nDatabase=OTEL\r\n") << "the old text's tail is cut off";
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("Database.Ini")});
}

// A disk that holds the file as it is and not a byte more: no room can be set aside, and a
// write past the file's end stops there.
class FullDisk : public FileWriter {
public:
    // Passes on only the bytes that fit between the position and the present end of the file, then
    // reports failure if some were left over. At position 0 of the 37-byte file below, a 45-byte
    // text loses its last 8 bytes.
    bool write(QFileDevice& file, QByteArrayView bytes) override
    {
        // Held at 0 because a position past the end would make the room negative, and first needs
        // a length of 0 or more.
        const qint64 room = std::max<qint64>(0, file.size() - file.pos());
        return FileWriter::write(file, bytes.first(std::min<qint64>(bytes.size(), room))) && bytes.size() <= room;
    }
    bool reserve(QFileDevice&, qint64 bytes) override { return bytes <= 0; }
};

TEST_F(IniFileTest, AFileSavedWhereItStandsOnAFullDiskKeepsItsOldText)
{
    const QByteArray old("[Hotel]\r\nServer=ESKI\r\nDatabase=OTEL\r\n");
    write(old);
    ASSERT_TRUE(QFile::setPermissions(path(), QFileDevice::Permissions(0x6666)));
    ASSERT_TRUE(QFile::setPermissions(folder.path(), QFileDevice::Permissions(0x7755)));
    {
        test::AsOtherUser other;
        // Declared before scoped, so it is destroyed after it and outlives its use as the writer.
        FullDisk full;
        ScopedFileWriter scoped(full);
        IniFile ini(path());
        // The longer name makes the text 45 bytes against 37 on disk, so it needs room the disk
        // refuses.
        ini.writeString(QStringLiteral("Hotel"), QStringLiteral("Server"), QStringLiteral("YENISUNUCU01"));
        EXPECT_FALSE(ini.save());
        EXPECT_EQ(onDisk(), old);
        // With Y the text is 34 bytes, which fits inside the old 37, and the same IniFile can save
        // after its failed attempt.
        ini.writeString(QStringLiteral("Hotel"), QStringLiteral("Server"), QStringLiteral("Y"));
        EXPECT_TRUE(ini.save()) << "a shorter text needs no room";
    }
    ASSERT_TRUE(QFile::setPermissions(folder.path(), QFileDevice::Permissions(0x7700)));
    EXPECT_EQ(onDisk(), "[Hotel]\r\nServer=Y\r\nDatabase=OTEL\r\n");
}

TEST_F(IniFileTest, AFileThatCouldNotBeReadIsNeverWrittenOver)
{
    const QByteArray settings("[Database]\r\nSQL Server 2000=1\r\n[SQL Server Params]\r\nServer Name=SRV01\r\n");
    write(settings);
    // The folder takes new files; the file cannot be read.
    ASSERT_TRUE(QFile::setPermissions(folder.path(), QFileDevice::Permissions(0x7777)));
    // Write without read: the file cannot be loaded, yet the open folder would let a save replace
    // it. So the refusal must come from IniFile, not from the file system.
    ASSERT_TRUE(QFile::setPermissions(path(), QFileDevice::WriteOwner));
    {
        test::AsOtherUser other;
        IniFile ini(path());
        EXPECT_FALSE(ini.reload());
        ini.writeString(QStringLiteral("Rapor Tasarim"), QStringLiteral("Raporda Standart Unvan2"), QString());
        EXPECT_FALSE(ini.save()) << "a save would put one key in place of the whole file";
        EXPECT_FALSE(ini.save()) << "nor a second one";
    }
    ASSERT_TRUE(QFile::setPermissions(path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther));
    EXPECT_EQ(onDisk(), settings);

    IniFile readable(path());
    readable.writeString(QStringLiteral("Rapor Tasarim"), QStringLiteral("Raporda Standart Unvan2"), QString());
    EXPECT_TRUE(readable.save());
}

TEST_F(IniFileTest, AProgramKilledWhileSavingLeavesTheFileWholeOldOrNew)
{
    QByteArray old = "[Hotel]\r\nServer=ESKI\r\n";
    write(old);
    // The child sends one byte through this pipe once its changes are ready, so the parent does
    // not kill it before it has come to saving.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // A layout of some megabytes, saved over and over until the kill lands in a save.
        IniFile ini(path());
        // 2000 values of 2000 letters give about 4 MB, which makes each save long enough for the
        // kill to be likely to fall inside one.
        for (int i = 0; i < 2000; ++i)
            ini.writeString(QStringLiteral("Kolonlar"), QStringLiteral("K%1").arg(i), QString(2000, QLatin1Char('x')));
        ini.writeString(QStringLiteral("Hotel"), QStringLiteral("Server"), QStringLiteral("YENI"));
        const char go = 1;
        if (::write(ready[1], &go, 1) != 1)
            _exit(1);
        // There is no way out of this loop but the kill, so the child never runs on into the
        // checks or the fixture's clean-up.
        for (;;)
            ini.save();
    }
    char go = 0;
    ASSERT_EQ(::read(ready[0], &go, 1), 1);
    ::kill(child, SIGKILL);
    int status = 0;
    // Waits until the child is gone, so no save is still running when the file is read.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ::close(ready[0]);
    ::close(ready[1]);

    const IniFile after(path());
    const QString server = after.readString(QStringLiteral("Hotel"), QStringLiteral("Server"));
    // Either the kill came before a first save was complete and the old bytes are untouched, or a
    // save got through and its 2000 keys are all there. A mix of both fails.
    if (server == QLatin1String("ESKI")) {
        EXPECT_EQ(onDisk(), old);
    } else {
        EXPECT_EQ(server, QStringLiteral("YENI"));
        EXPECT_EQ(after.keys(QStringLiteral("Kolonlar")).size(), 2000);
    }
    // Whatever the kill left beside the file goes with the next save.
    EXPECT_TRUE(after.save());
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("Database.Ini")});
}

} // namespace
