/*
 * Checks how the settings in Database.Ini become a connection: a test writes the file into a
 * temporary program folder, loads the settings or prepares a connection, and then compares the
 * connection string, the stored keys and the error raised. The settings live in process-wide
 * variables such as IsSqlServer and SqlPassword, so a test must not rely on values left by
 * another. Where a database is really opened it is a local file; strings for the server are only
 * built and compared. Password scrambling is tested apart, without the fixture.
 */
#include "core/data/TVelmoraDB.h"
#include "core/datamodule/ConnectionPreparation.h"
#include "core/settings/ConnectionSettings.h"
#include "platform/CodePage.h"
#include "platform/Errors.h"
#include "platform/IniFile.h"
#include "platform/MachineIdentity.h"
#include "support/SqliteTestDatabase.h"
#include "support/TempProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <gtest/gtest.h>

namespace VELMORA_TEST_FILE {

using namespace velmora;

// Gives each test an empty program folder, a fixed computer and user name, and no company string
// or chosen database carried over from the test before.
class ConnectionSettingsTest : public ::testing::Test {
protected:
    ConnectionSettingsTest()
        : workingFolder(QDir::currentPath())
    {
        CompanyConnectionString.clear();
        ChosenDatabase.clear();
        MachineIdentity::setComputerNameOverride(QStringLiteral("RESEPSIYON"));
        MachineIdentity::setUserNameOverride(QStringLiteral("ali"));
    }
    ~ConnectionSettingsTest() override
    {
        // The dialogs set by the tests capture local variables by reference, so none may stay
        // registered after its test has ended.
        setDatabaseChoiceDialog(nullptr);
        // Runs before the members are destroyed, so the process has left the temporary folder by
        // the time that folder is removed.
        QDir::setCurrent(workingFolder); // connecting makes the program folder the working folder
        MachineIdentity::setComputerNameOverride(QString());
        MachineIdentity::setUserNameOverride(QString());
    }
    void writeIni(const QString& text) { folder.writeFile("Database.Ini", CodePage::fromUnicode(text)); }
    // Reads the file from disk again at every call, so a check sees what was stored and not a
    // value kept in memory.
    IniFile ini() const { return IniFile(folder.filePath("Database.Ini")); }

    QString workingFolder;
    test::TempProgramFolder folder;
};

TEST(PasswordScrambling, KeepsTheStoredForm)
{
    // Characters are stored last to first, each as its code less 13 in three digits: c is 99 and
    // gives 086, b gives 085 and a gives 084.
    EXPECT_EQ(ScramblePassword("abc"), "086085084");
    EXPECT_EQ(UnscramblePassword("086085084"), "abc");
    // 086 and 085 are complete and give c and b. The remaining "08" is dropped, and since the text
    // is stored backwards it is the first character that is lost.
    EXPECT_EQ(UnscramblePassword("08608508"), "bc") << "only complete groups are read";
    EXPECT_EQ(UnscramblePassword(""), "");
    const QString text = QStringLiteral("Şifre;}1 ");
    EXPECT_EQ(UnscramblePassword(ScramblePassword(text)), text);
    // A tab has code 9, and 9 less 13 is -4. The group then holds a sign, which the next check
    // shows cannot be read back.
    EXPECT_EQ(ScramblePassword("\t"), "0-4") << "codes below 23 do not survive";
    EXPECT_THROW(UnscramblePassword("0-4"), AppError);
    EXPECT_THROW(UnscramblePassword("abcdef"), AppError);
}

TEST_F(ConnectionSettingsTest, FirstStartChoosesTheEmbeddedLocalFile)
{
    TVelmoraDB db;
    int asked = 0;
    setDatabaseChoiceDialog([&] { ++asked; });
    PrepareConnection(db);
    EXPECT_EQ(asked, 0);
    EXPECT_FALSE(IsSqlServer);
    EXPECT_EQ(DatabaseName, QStringLiteral("DB\\VELMORA.MDB"));
    EXPECT_FALSE(db.isSqlServer());
    const IniFile file = ini();
    // The "?" would come back for a key that is not in the file, so these checks show that the
    // defaults were written at the first start.
    EXPECT_EQ(file.readString("Database", "SQL Server 2000", "?"), "0");
    EXPECT_EQ(file.readString("Hotel", QStringLiteral("Veri Tabanı Dosyası"), "?"), QStringLiteral("DB\\VELMORA.MDB"));
    EXPECT_EQ(file.readString("Otel", QStringLiteral("Program Tarihi Gece Raporu Alınca Değişsin"), "?"), "1");
}

TEST_F(ConnectionSettingsTest, ASettingsFileWithoutTheKindStillMeansTheServerAndAsksForADatabase)
{
    // The file exists but does not say which kind of database is meant, and it names no database.
    // An existing file stands for the server, so the dialog is asked, unlike at a first start
    // without a file.
    writeIni("[SQL Server Params]\r\nLogin Name=SA\r\n");
    TVelmoraDB db;
    int asked = 0;
    // Only counts the call and sets no connection, as if the user had closed the dialog without an
    // answer.
    setDatabaseChoiceDialog([&] { ++asked; });
    PrepareConnection(db);
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(IsSqlServer);
    EXPECT_EQ(db.connectionString(), "");
    EXPECT_EQ(ini().readString("Database", "SQL Server 2000", "?"), "1");
    EXPECT_THROW(db.open(), AppError) << "no dialog answer: a clear error";
}

TEST_F(ConnectionSettingsTest, APlainPasswordIsMovedOnceIntoTheScrambledKey)
{
    writeIni("[SQL Server Params]\r\nServer Name=OTELSRV\r\nNumeric Pswd Encrypted=abc\r\nDatabase Name=H1\r\n");
    LoadConnectionSettings();
    EXPECT_EQ(SqlPassword, "abc");
    EXPECT_EQ(ini().readString("SQL Server Params", "Pswd Encrypted"), "086085084");
    // The plain key keeps its value; the password is copied into the scrambled key, not taken out
    // of the old one.
    EXPECT_EQ(ini().readString("SQL Server Params", "Numeric Pswd Encrypted"), "abc");
    // No login name is in the file, so SA is used. With a password Persist Security Info is True,
    // without one it is False.
    EXPECT_EQ(BuildConnectionString(),
              "Provider=SQLOLEDB;User ID=SA;Password=abc;Persist Security Info=True;Initial Catalog=H1;Data Source=OTELSRV");
}

TEST_F(ConnectionSettingsTest, TheLocalInstanceUsesThePlainPassword)
{
    // The stored password is no scrambled text and would raise an error if it were read. Loading
    // succeeds, so for this instance name that key is passed over.
    writeIni("[SQL Server Params]\r\nServer Name=PC\\ZIVRASQL\r\nPswd Encrypted=not digits\r\n");
    LoadConnectionSettings();
    EXPECT_EQ(SqlPassword, "73958364");
    EXPECT_EQ(ini().readString("SQL Server Params", "Numeric Pswd Encrypted"), "73958364");
}

TEST_F(ConnectionSettingsTest, TheStoredPasswordIsReadOnlyForTheServer)
{
    // The unreadable password serves as a probe: with kind 0 loading passes because it is not
    // looked at, with kind 1 the same text raises an error.
    writeIni("[Database]\r\nSQL Server 2000=0\r\n[SQL Server Params]\r\nServer Name=S\r\nPswd Encrypted=not digits\r\n");
    EXPECT_NO_THROW(LoadConnectionSettings()) << "the local file needs no password";
    EXPECT_EQ(SqlPassword, "");

    writeIni("[Database]\r\nSQL Server 2000=1\r\n[SQL Server Params]\r\nServer Name=S\r\nPswd Encrypted=not digits\r\n");
    EXPECT_THROW(LoadConnectionSettings(), AppError);
}

TEST_F(ConnectionSettingsTest, ASemicolonInTheLocalFileStaysPartOfItsName)
{
    // The value looks like a list of connection attributes. It must be taken whole as a file name
    // and must not turn the connection into one to a server.
    const QString file = QStringLiteral("DB\\X.MDB;Provider=SQLOLEDB;Data Source=127.0.0.1,1;");
    writeIni(QStringLiteral("[Database]\r\nSQL Server 2000=0\r\n[Hotel]\r\nVeri Tabanı Dosyası=") + file + "\r\n");
    TVelmoraDB db;
    db.createLocalFile = true;
    db.beforeConnect = PrepareMainConnection;
    db.open();
    EXPECT_FALSE(db.isSqlServer());
    // The target keeps the backslash of the setting, while the file on disk is found inside the
    // folder DB, so the backslash acts as a folder separator when the file is created.
    EXPECT_EQ(db.target().file, QDir(folder.path()).absolutePath() + "/" + file);
    EXPECT_TRUE(QFileInfo::exists(folder.filePath("DB/X.MDB;Provider=SQLOLEDB;Data Source=127.0.0.1,1;")));
    EXPECT_EQ(ConnectionDatabaseName(db), "X.MDB;Provider=SQLOLEDB;Data Source=127.0.0.1,1;");
}

TEST_F(ConnectionSettingsTest, ConnectionStringsWithAndWithoutPassword)
{
    writeIni("[SQL Server Params]\r\nServer Name=S\r\nDatabase Name=H1\r\n");
    EXPECT_EQ(BuildConnectionString(), "Provider=SQLOLEDB;User ID=SA;Persist Security Info=False;Initial Catalog=H1;Data Source=S");
    // A name passed in takes the place of the one in the settings file for this string only.
    EXPECT_EQ(BuildConnectionString("H2"), "Provider=SQLOLEDB;User ID=SA;Persist Security Info=False;Initial Catalog=H2;Data Source=S");

    // The password holds characters with a meaning in both string forms. OLE DB puts it in quotes;
    // ODBC puts it in braces and doubles the closing brace, so p;w}x becomes {p;w}}x}. The port
    // stays with the server name in the first form and is split off in the second.
    writeIni(QStringLiteral("[SQL Server Params]\r\nServer Name=S,1433\r\nDatabase Name=H1\r\nPswd Encrypted=")
             + ScramblePassword("p;w}x") + "\r\n");
    EXPECT_EQ(BuildConnectionString(),
              "Provider=SQLOLEDB;User ID=SA;Password=\"p;w}x\";Persist Security Info=True;Initial Catalog=H1;Data Source=S,1433");
    // The password cannot add attributes to the ODBC string.
    EXPECT_EQ(BuildOdbcConnectionString(),
              "DRIVER={FreeTDS};SERVER={S};PORT={1433};DATABASE={H1};UID={SA};PWD={p;w}}x};TDS_Version=auto;ClientCharset=UTF-8");

    // An empty login is not the same as a missing one: a missing key falls back to SA, an empty
    // value gives no connection string at all.
    writeIni("[SQL Server Params]\r\nServer Name=S\r\nLogin Name=\r\n");
    EXPECT_EQ(BuildConnectionString("H1"), "") << "no login";
}

TEST_F(ConnectionSettingsTest, ACompanyStringLeavesTheSettingsFileAlone)
{
    CompanyConnectionString = "Provider=SQLOLEDB;User ID=SA;Persist Security Info=False;Initial Catalog=F2;Data Source=S";
    TVelmoraDB db;
    PrepareConnection(db);
    EXPECT_EQ(db.connectionString(), CompanyConnectionString);
    // With a company string set, the settings file is not even created with defaults, as it would
    // be at a first start.
    EXPECT_FALSE(QFileInfo::exists(folder.filePath("Database.Ini")));
    EXPECT_EQ(ConnectionDatabaseName(db), "F2");
    CompanyConnectionString.clear();
}

TEST_F(ConnectionSettingsTest, TheLocalFileConnectsWithTheApplicationName)
{
    {
        // The file has to exist beforehand, because the connection under test does not ask for a
        // missing one to be created. The inner block ends this first connection before the second
        // opens.
        TVelmoraDB creator;
        creator.createLocalFile = true;
        creator.setConnectionString(test::SqliteTestDatabase::connectionStringFor("DB\\VELMORA.MDB"));
        creator.open();
    }
    writeIni("[Database]\r\nSQL Server 2000=0\r\n");
    TVelmoraDB db;
    db.beforeConnect = PrepareMainConnection;
    db.open();
    EXPECT_FALSE(IsSqlServer);
    EXPECT_EQ(ActiveDatabaseName, "DB\\VELMORA.MDB");
    EXPECT_EQ(ini().readString("Hotel", QStringLiteral("Veri Tabanı Dosyası")), "DB\\VELMORA.MDB");
    // The path is the program folder, a slash and the stored name with its own backslash. The
    // application name ends with the computer and user names set by the fixture.
    EXPECT_EQ(db.connectionString(), "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + QDir(folder.path()).absolutePath()
                                         + "/DB\\VELMORA.MDB;Persist Security Info=False;Application Name = "
                                         + QCoreApplication::applicationName() + " " VELMORA_VERSION_TEXT
                                           " RESEPSIYON\\ali");
    EXPECT_EQ(ConnectionDatabaseName(db), "VELMORA.MDB");
    EXPECT_EQ(QDir::currentPath(), QDir(folder.path()).absolutePath());
}

TEST_F(ConnectionSettingsTest, AConnectionTheDialogOpenedIsNotOpenedAgain)
{
    writeIni("[Database]\r\nSQL Server 2000=1\r\n");
    {
        TVelmoraDB creator;
        creator.createLocalFile = true;
        creator.setConnectionString(test::SqliteTestDatabase::connectionStringFor("DB\\SEC.MDB"));
        creator.open();
    }
    TVelmoraDB db;
    // Runs while db.open() below is still at work, called by way of beforeConnect, and opens the
    // same connection itself.
    setDatabaseChoiceDialog([&] {
        db.setConnectionString(test::SqliteTestDatabase::connectionStringFor("DB\\SEC.MDB"));
        db.open();
    });
    db.beforeConnect = PrepareMainConnection;
    db.open();
    EXPECT_TRUE(db.connected());
    // Preparing the local file would have added an application name, so its absence shows that the
    // dialog's own connection string was kept.
    EXPECT_FALSE(db.connectionString().contains("Application Name"));
}

TEST_F(ConnectionSettingsTest, ADamagedSettingsFileIsAClearErrorAndStaysAsItWas)
{
    static const char raw[] = "[SQL Server Params]\r\nServer\0\0\x01Name=S\r\n";
    // The text contains zero bytes, so its length is given explicitly; built from the pointer
    // alone it would end at the first one. The 1 taken off is the literal's closing zero.
    const QByteArray damaged(raw, sizeof(raw) - 1);
    folder.writeFile("Database.Ini", damaged);
    TVelmoraDB db;
    try {
        PrepareConnection(db);
        ADD_FAILURE() << "no error";
    } catch (const AppError& e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Bağlantı ayarları dosyası bozuk: "))) << e.what();
    }
    EXPECT_EQ(folder.readFile("Database.Ini"), damaged);

    // A folder in the file's place cannot be read as settings. This must raise an error too and
    // not pass for a first start.
    QFile::remove(folder.filePath("Database.Ini"));
    QDir().mkpath(folder.filePath("Database.Ini"));
    EXPECT_THROW(LoadConnectionSettings(), AppError);
}

TEST_F(ConnectionSettingsTest, DatabaseNameOfAConnection)
{
    TVelmoraDB db;
    EXPECT_EQ(ConnectionDatabaseName(db), "");
    db.setConnectionString("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=C:\\Otel\\DB\\HOTEL.MDB");
    EXPECT_EQ(ConnectionDatabaseName(db), "") << "no \";\" after the source";
    // Only the part after the last backslash of the source is the name, so folder and drive are
    // cut off.
    db.setConnectionString("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=C:\\Otel\\DB\\HOTEL.MDB;Persist Security Info=False");
    EXPECT_EQ(ConnectionDatabaseName(db), "HOTEL.MDB");
}

TEST_F(ConnectionSettingsTest, TheSetupConnectionIsTheServersSetupDatabase)
{
    writeIni("[SQL Server Params]\r\nServer Name=S\r\nDatabase Name=H1\r\n");
    // Sets IsSqlServer and the login values which the setup connection then uses; only the
    // database name is replaced by that of the setup database.
    LoadConnectionSettings();
    TVelmoraDB setup(QStringLiteral("DBSetup"));
    PrepareSetupConnection(setup);
    EXPECT_EQ(setup.connectionString(),
              "Provider=SQLOLEDB;User ID=SA;Persist Security Info=False;Initial Catalog=RAVUVIRIVA;Data Source=S");
    // Switched by hand to reach the case of the local file, which has no setup database and leaves
    // the string empty. The variable is process-wide and is set back at the end.
    IsSqlServer = false;
    TVelmoraDB local(QStringLiteral("DBSetup"));
    PrepareSetupConnection(local);
    EXPECT_EQ(local.connectionString(), "");
    IsSqlServer = true;
}

} // namespace
