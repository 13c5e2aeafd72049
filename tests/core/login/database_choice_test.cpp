/*
 * Drives the database choice dialog through its own widgets and checks what remains in
 * Database.Ini, the main connection and the login state. A test sets up files or users, shows the
 * dialog, queues the answer to the coming confirmation and then clicks. A successful choice writes
 * the keys, opens the database and closes the dialog with Ok, after which a login may open. A
 * refused or failed one leaves the dialog visible for another try. The answers have to be queued
 * before the click, because the question is asked while the click is being handled.
 */
#include "support/LoginTestSupport.h"

#include "core/data/ConnectionTarget.h"
#include "core/datamodule/ConnectionPreparation.h"
#include "core/settings/ConnectionSettings.h"
#include "core/login/DatabaseChoice.h"
#include "core/login/ui/LoginForms.h"
#include "core/login/ui/TFDYSec.h"
#include "core/rights/FormGlobals.h"
#include "core/feedback/ModalResult.h"
#include "core/util/SystemLanguage.h"
#include "support/UiTestSupport.h"

#include <QApplication>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <memory>

namespace velmora {
namespace VELMORA_TEST_FILE {

// Adds to the shared login fixture the steps these tests repeat: showing the dialog, picking a
// file by name and making a file that can be recognised once it is open.
class DatabaseChoiceTest : public test::LoginTest {
protected:
    // Returns while the dialog is still open, so the test can fill it in and click. The caller
    // owns the dialog, and in the loops below each round gets a new one.
    static std::unique_ptr<TFDYSec> showDialog() { return test::showAsModal<TFDYSec>(); }

    // Returns void because the ASSERT macros need it. A failed ASSERT leaves only this helper, and
    // the calling test goes on.
    static void selectFile(TFDYSec& dialog, const QString& name)
    {
        // Exactly one match is required, so a file missing from the list fails here with its name
        // and front() is not called on an empty list.
        const QList<QListWidgetItem*> items = dialog.FLB->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << name.toStdString();
        dialog.FLB->setCurrentItem(items.front());
    }

    // A database file whose table MARKER names it.
    static void createMarkedFile(const QString& fileName)
    {
        createLocalFile(fileName);
        // A separate connection that ends with this function, so the main connection stays on the
        // file it had.
        TVelmoraDB file(QStringLiteral("Marking"));
        file.setConnectionString(LocalFileConnectionString(QStringLiteral("DB\\") + fileName));
        file.executeStatement(QStringLiteral("CREATE TABLE MARKER (ADI TEXT)"));
        file.executeStatement(QStringLiteral("INSERT INTO MARKER (ADI) VALUES (?)"), {fileName});
    }

    // Gives the whole content, so comparing it before and after an action catches a change to any
    // key, not just the ones a test thinks of.
    QByteArray settingsFile() { return env.folder().readFile(QStringLiteral("Database.Ini")); }
};

// Compares the captions as one list, so a failure shows the two complete lists side by side.
TEST_F(DatabaseChoiceTest, ServerPageCaptionsFollowTheSystemLanguage)
{
    struct Case {
        const char* system;
        QStringList captions; // server, user, password, list, create group, name, select, cancel
    };
    const Case cases[] = {
        {"Türkçe (Türkiye)",
         {"SQL Server Adı", "SQL Kullanıcı Adı", "SQL Kullanıcı Şifresi", "Göster", "Yeni bir veritabanı yarat", "Adı",
          "&Seç", "&Vazgeç"}},
        {"English (United States)",
         {"SQL Server Name / IP", "SQL User Name", "SQL User Password", "Show &DBs ", "Create A New Database", "Name",
          "&Select", "&Cancel"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.system);
        // Has to come before the dialog is built, since the captions are read straight after
        // construction and the dialog is not shown.
        SetSystemLanguageNameOverride(QString::fromUtf8(c.system));
        TFDYSec dialog;
        const QStringList shown = {dialog.lblServerName->text(), dialog.lblUserName->text(), dialog.lblPwd->text(),
                                   dialog.RServer->text(),        dialog.gbCreateNewDatabase->title(),
                                   dialog.lblYeniDBAdi->text(),  dialog.BtnPost->text(),
                                   dialog.BtnVazgec->text()};
        EXPECT_EQ(shown, c.captions);
        // From here on the expected texts are the same for both system languages.
        EXPECT_EQ(dialog.windowTitle(), "Database Operations");
        EXPECT_EQ(dialog.PC->tabText(0), "MS Access");
        EXPECT_EQ(dialog.PC->tabText(1), "MS SQL Server");
        EXPECT_EQ(dialog.Panel1->title(), "MS SQL Server Params");
        EXPECT_EQ(dialog.ESQLServerPsd->echoMode(), QLineEdit::Password);
    }
}

// Follows a typed login through both forms of the connection text. OLE DB quotes a value with
// separators and doubles the inner quote, while ODBC uses braces and doubles the closing brace:
// a;b}"c becomes "a;b}""c" in the first and {a;b}}"c} in the second.
TEST_F(DatabaseChoiceTest, TheServerListConnectsToMasterWithTheTypedLogin)
{
    struct Case {
        ServerLogin login;
        const char* oleDb;
        const char* odbc;
    };
    const Case cases[] = {
        {{"SRV", "SA", ""},
         "Provider=SQLOLEDB;User ID=SA;Persist Security Info=False;Initial Catalog=master;Data Source=SRV",
         "DRIVER={FreeTDS};SERVER={SRV};DATABASE={master};UID={SA};PWD={};TDS_Version=auto;ClientCharset=UTF-8"},
        {{"10.0.0.5,1433", "sa", "Gizli1"},
         "Provider=SQLOLEDB;User ID=sa;Password=Gizli1;Persist Security Info=True;Initial Catalog=master;"
         "Data Source=10.0.0.5,1433",
         "DRIVER={FreeTDS};SERVER={10.0.0.5};PORT={1433};DATABASE={master};UID={sa};PWD={Gizli1};TDS_Version=auto;"
         "ClientCharset=UTF-8"},
        {{"OTEL\\ZIVRASQL", "sa", "a;b}\"c"},
         "Provider=SQLOLEDB;User ID=sa;Password=\"a;b}\"\"c\";Persist Security Info=True;Initial Catalog=master;"
         "Data Source=OTEL\\ZIVRASQL",
         "DRIVER={FreeTDS};SERVER={OTEL\\ZIVRASQL};DATABASE={master};UID={sa};PWD={a;b}}\"c};TDS_Version=auto;"
         "ClientCharset=UTF-8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.oleDb);
        const QString text = MasterConnectionString(c.login);
        EXPECT_EQ(text, QString::fromUtf8(c.oleDb));
        // Parses the text just built instead of the typed login, so quoting that the parser cannot
        // undo would show up here. The port stays behind a comma in the OLE DB text and becomes a
        // key of its own only in this step.
        EXPECT_EQ(ConnectionTarget::fromConnectionString(text).odbcConnectionString(), QString::fromUtf8(c.odbc));
    }
    // The system databases are left out by name, and the list stops at 1000 rows.
    EXPECT_EQ(ServerDatabaseListSql(), "SELECT TOP 1000 name FROM sysdatabases WHERE name NOT IN "
                                       "('MASTER','MODEL','MSDB','TEMPDB','PUBS','TEMPDB')");
}

// The checks run in order and the first that fails gives the message: with server and user both
// empty the server is asked for, with the server filled in the user is. Select has a third check,
// so a complete login is still refused while no database is chosen.
TEST_F(DatabaseChoiceTest, ServerPageRefusalsKeepTheDialogOpenAndWriteNothing)
{
    struct Case {
        // Object name of the button to click, which lets one table cover both the list button and
        // Select.
        const char* button;
        const char* server;
        const char* user;
        bool turkish;
        const char* message;
    };
    const Case cases[] = {
        {"RServer", "", "", true, "Lütfen SQL Server Adını veya IP Adresini Giriniz"},
        {"RServer", "SRV", "", true, "Lütfen SQL Server Kullanıcı Kodunu ve Şifresini Giriniz."},
        {"RServer", "", "", false, "Please Enter Server Name or IP Address"},
        {"RServer", "SRV", "", false, "Please Enter SQL User Name and Password"},
        {"BtnPost", "", "SA", true, "Önce Server Adını Yazınız"},
        {"BtnPost", "SRV", "", true, "Önce User Adını Yazınız"},
        {"BtnPost", "SRV", "SA", true, "Önce Databaseleri Seçiniz"},
    };
    const QByteArray before = settingsFile();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " " + c.message);
        // Set before the dialog is shown, so that the dialog and its messages work in the language
        // of the case.
        SetSystemLanguageNameOverride(c.turkish ? QStringLiteral("Türkçe (Türkiye)") : QStringLiteral("English"));
        auto dialog = showDialog();
        dialog->PC->setCurrentIndex(1);
        dialog->ESQLServerName->setText(QString::fromUtf8(c.server));
        dialog->ESQLServerUser->setText(QString::fromUtf8(c.user));
        dialog->findChild<QPushButton*>(QLatin1String(c.button))->click();
        EXPECT_EQ(lastMessage(), QString::fromUtf8(c.message));
        EXPECT_TRUE(dialog->isVisible());
        // A result of 0 means that the dialog has not been ended by either button.
        EXPECT_EQ(dialog->result(), 0);
        EXPECT_FALSE(dialog->databasesListed());
    }
    // Compared once after the loop, so a write in any of the rounds would be caught.
    EXPECT_EQ(settingsFile(), before);
    EXPECT_TRUE(env.prompter().asked.empty()) << "no confirmation before the checks pass";
}

TEST_F(DatabaseChoiceTest, ChoosingALocalFileWritesTheKeysAndOpensIt)
{
    createMarkedFile(QStringLiteral("OTEL2.MDB"));
    // Switched off first, so that finding it on after the choice shows that the choice did it.
    RightsActive = false;
    auto dialog = showDialog();
    EXPECT_EQ(dialog->PC->currentIndex(), 0) << "the settings name a local file";
    // The file made above and the fixture's own VELMORA.MDB, expected in alphabetical order.
    ASSERT_EQ(dialog->FLB->count(), 2);
    EXPECT_EQ(dialog->FLB->item(0)->text(), "OTEL2.MDB");
    EXPECT_EQ(dialog->FLB->item(1)->text(), "VELMORA.MDB");
    selectFile(*dialog, QStringLiteral("OTEL2.MDB"));
    env.prompter().results.push_back(ModalResult::Yes);

    dialog->BtnPost->click();

    ASSERT_EQ(env.prompter().asked.size(), 1u);
    EXPECT_EQ(env.prompter().asked.front().prompt,
              "Açılıştaki Varsayılan Olarak Seçilen Şirket : OTEL2.MDB\n"
              "Tüm Kullanıcılar Sisteme Tekrar Girdiğinde Bu Şirkette Çalışacaklar ! Emin misiniz ?");
    EXPECT_EQ(ini("Database", "SQL Server 2000"), "0");
    // The path is stored relative to the program folder, with a backslash.
    EXPECT_EQ(ini("Hotel", "Veri Tabanı Dosyası"), "DB\\OTEL2.MDB");
    ASSERT_TRUE(env.db().connected());
    // Reads through the main connection. The row holds the name of the file it was written to, so
    // this proves which file is really open, not just which name is reported.
    EXPECT_EQ(env.text("SELECT ADI FROM MARKER"), "OTEL2.MDB");
    EXPECT_FALSE(IsSqlServer);
    EXPECT_TRUE(RightsActive);
    EXPECT_EQ(dialog->result(), ModalResult::Ok);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(loginsOpened, 1) << "nobody is logged in: the login follows the choice";
}

// The file is valid and selected, so the answer No is the only thing that stops the choice.
// Settings, connection and login all have to stay as they were.
TEST_F(DatabaseChoiceTest, DecliningTheConfirmationChangesNothing)
{
    createMarkedFile(QStringLiteral("OTEL2.MDB"));
    const QByteArray before = settingsFile();
    auto dialog = showDialog();
    selectFile(*dialog, QStringLiteral("OTEL2.MDB"));
    env.prompter().results.push_back(ModalResult::No);

    dialog->BtnPost->click();

    EXPECT_EQ(settingsFile(), before);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), 0);
    EXPECT_EQ(ConnectionDatabaseName(env.db()), "VELMORA.MDB");
    EXPECT_EQ(loginsOpened, 0);
}

TEST_F(DatabaseChoiceTest, SelectWithoutAFileIsRefused)
{
    const QByteArray before = settingsFile();
    auto dialog = showDialog();
    // Clears the selection explicitly, so the test does not depend on whether the dialog opens
    // with a file already selected.
    dialog->FLB->setCurrentItem(nullptr);
    // No answer is queued, because the refusal is expected before the confirmation.
    dialog->BtnPost->click();
    EXPECT_EQ(lastMessage(), "Önce Veritabanı Dosyasını Seçiniz");
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(settingsFile(), before);
}

// After the choice the current user is looked up again in the chosen database. An equal password
// or none stored there keeps the login, and a different one opens the login form. The chosen file
// is the one already open, so the rows added here are the ones looked up.
TEST_F(DatabaseChoiceTest, AUserValidInTheChosenDatabaseStaysLoggedIn)
{
    struct Case {
        QVariant storedPassword;
        const char* userPassword;
        bool staysLoggedIn;
    };
    const Case cases[] = {
        {QStringLiteral("123"), "123", true},
        {QVariant(), "123", true}, // no password there
        {QStringLiteral("999"), "123", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.userPassword);
        // The rows below are written through the main connection, so it has to be open at the
        // start of each round.
        env.db().open();
        env.run({QStringLiteral("DELETE FROM [USER]")});
        // The last argument marks this row as a group; AHMET names it as his group in the next
        // line.
        addUser(QStringLiteral("ONBURO"), QVariant(), false, QString(), 3, QVariant(), true);
        addUser(QStringLiteral("AHMET"), c.storedPassword, false, QStringLiteral("ONBURO"), 3);
        // Sets up by hand the state of a user who logged in earlier. Group and level are cleared,
        // so the values expected below can only come from the new lookup.
        FSDM->User = QStringLiteral("AHMET");
        FSDM->UserSifre = QString::fromUtf8(c.userPassword);
        FSDM->UserG.clear();
        UserLevel = 0;
        // The counter runs on from round to round, so it is reset to count this choice alone.
        loginsOpened = 0;
        auto dialog = showDialog();
        selectFile(*dialog, QStringLiteral("VELMORA.MDB"));
        env.prompter().results.push_back(ModalResult::Yes);

        dialog->BtnPost->click();

        EXPECT_EQ(dialog->result(), ModalResult::Ok);
        EXPECT_EQ(loginsOpened, c.staysLoggedIn ? 0 : 1);
        // Group, name and level are checked only for a user who stays; otherwise the login that
        // opens has to set them.
        if (c.staysLoggedIn) {
            EXPECT_EQ(FSDM->UserG, "ONBURO");
            EXPECT_EQ(UserG, "ONBURO");
            EXPECT_EQ(FSDM->UserName, "AHMET Adı");
            EXPECT_EQ(UserLevel, 3);
        }
    }
}

// Creating a file also chooses it: the keys are written, the main connection moves and the dialog
// ends with Ok. No confirmation is queued on this path.
TEST_F(DatabaseChoiceTest, ANewLocalFileGetsTheSchemaAndIsChosen)
{
    auto dialog = showDialog();
    dialog->EDBName->setText(QStringLiteral("Yeni Otel"));
    FSDM->User = QStringLiteral("AHMET"); // logged in elsewhere: the new file has no such user

    dialog->YSKur->click();

    // The extension is added to the typed name, and the space in the name is kept.
    EXPECT_TRUE(QFileInfo::exists(env.folder().filePath(QStringLiteral("DB/Yeni Otel.MDB"))));
    EXPECT_EQ(ini("Database", "SQL Server 2000"), "0");
    EXPECT_EQ(ini("Hotel", "Veri Tabanı Dosyası"), "DB\\Yeni Otel.MDB");
    ASSERT_TRUE(env.db().connected());
    EXPECT_EQ(ConnectionDatabaseName(env.db()), "Yeni Otel.MDB");
    // A sample of the tables, enough to show that the schema was built. They are looked up in
    // sqlite_master because the local file is an SQLite database in spite of its extension.
    for (const char* table : {"USER", "CONFIG", "SAYACLAR", "LOG", "SANTRAL", "ODALAR"}) {
        EXPECT_EQ(env.db()
                      .scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type='table' AND name=?"),
                              {QString::fromLatin1(table)})
                      .toInt(),
                  1)
            << table;
    }
    EXPECT_EQ(dialog->result(), ModalResult::Ok);
    EXPECT_EQ(loginsOpened, 1);
}

TEST_F(DatabaseChoiceTest, ANewLocalFileWithoutALoggedInUserOpensNoLogin)
{
    auto dialog = showDialog();
    dialog->EDBName->setText(QStringLiteral("BOS"));
    dialog->YSKur->click();
    EXPECT_EQ(ConnectionDatabaseName(env.db()), "BOS.MDB");
    // Selecting an existing file opens the login when nobody is logged in; creating one does not.
    // Here it opens only if a logged in user is not found in the new file.
    EXPECT_EQ(loginsOpened, 0);
}

// A name is refused when it is empty, when it differs from an existing file only in case, or when
// it would lead out of the DB folder.
TEST_F(DatabaseChoiceTest, ANewLocalFileNeedsAFreshPlainName)
{
    struct Case {
        const char* name;
        const char* message;
    };
    const Case cases[] = {
        {"", "Please Enter New Database Name"},
        {"velmora", "Please Enter A Different Database Name"}, // VELMORA.MDB exists
        {"../DISARI", "Please Enter A Different Database Name"},
    };
    const QByteArray before = settingsFile();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto dialog = showDialog();
        dialog->EDBName->setText(QString::fromUtf8(c.name));
        dialog->YSKur->click();
        EXPECT_EQ(lastMessage(), QString::fromUtf8(c.message));
        EXPECT_TRUE(dialog->isVisible());
    }
    EXPECT_EQ(settingsFile(), before);
    EXPECT_EQ(LocalDatabaseFiles(), QStringList{QStringLiteral("VELMORA.MDB")});
    // Seen from the DB folder, the name with ../ would end up here, one level higher.
    EXPECT_FALSE(QFileInfo::exists(env.folder().filePath(QStringLiteral("DISARI.MDB"))));
}

TEST_F(DatabaseChoiceTest, AServerChoiceStoresThePasswordScrambled)
{
    // Replaces the settings before the dialog is shown. The numeric password key is there to prove
    // that writing the other keys keeps it.
    env.folder().writeFile(QStringLiteral("Database.Ini"),
                           "[Database]\r\nSQL Server 2000=0\r\n[SQL Server Params]\r\nNumeric Pswd Encrypted=1234\r\n");
    auto dialog = showDialog();
    dialog->PC->setCurrentIndex(1);
    dialog->ESQLServerName->setText(QStringLiteral("127.0.0.1,1")); // nothing listens there
    dialog->ESQLServerUser->setText(QStringLiteral("sa"));
    dialog->ESQLServerPsd->setText(QStringLiteral("Gizli;1"));
    // Fills the list directly, as there is no server to ask. Without a listed database Select
    // would stop at its third check.
    dialog->ShowServerDatabases({QStringLiteral("OTEL"), QStringLiteral("MUHASEBE")});
    // Rows count from 0, so row 1 is the second name, MUHASEBE.
    dialog->dbg->setCurrentCell(1, 0);
    env.prompter().results.push_back(ModalResult::Yes);

    dialog->BtnPost->click();

    // The server keys are expected in the file although the connection then fails. An unreadable
    // local file, tested further down, leaves the file unchanged.
    EXPECT_EQ(ini("Database", "SQL Server 2000"), "1");
    EXPECT_EQ(ini("SQL Server Params", "Server Name"), "127.0.0.1,1");
    EXPECT_EQ(ini("SQL Server Params", "Database Name"), "MUHASEBE");
    EXPECT_EQ(ini("SQL Server Params", "Login Name"), "sa");
    EXPECT_EQ(ini("SQL Server Params", "Pswd Encrypted"), ScramblePassword(QStringLiteral("Gizli;1")));
    EXPECT_EQ(ini("SQL Server Params", "Numeric Pswd Encrypted"), "1234");
    // Searches the whole file, so the plain password would be found under any key.
    EXPECT_FALSE(settingsFile().contains("Gizli"));
    // The server cannot be reached: the error is shown and the dialog stays for another try.
    EXPECT_FALSE(env.db().connected());
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), 0);
    EXPECT_EQ(loginsOpened, 0);
}

TEST_F(DatabaseChoiceTest, TheNameLabelDecodesAStoredPassword)
{
    auto dialog = showDialog();
    // Queued as the text the user types into the prompt; the decoded form then appears as a
    // message.
    env.prompter().texts.push_back(QStringLiteral("086085084"));
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    // A label has no click() of its own, so the press is sent as an event. sendEvent returns after
    // the event is handled, so the results can be checked at once.
    QApplication::sendEvent(dialog->lblYeniDBAdi, &press);
    ASSERT_EQ(env.prompter().asked.size(), 1u);
    EXPECT_EQ(env.prompter().asked.front().caption, "Decode Edilecek");
    EXPECT_EQ(env.prompter().asked.front().prompt, "Sifre");
    EXPECT_EQ(lastMessage(), "abc");
}

// Here the dialog is opened by the connection itself: open() finds no usable server in the
// settings, waits for the choice made in the dialog and then returns connected. The login must
// come after that, not while the dialog is up.
TEST_F(DatabaseChoiceTest, AConnectWithNoDatabaseKnownOpensTheDialogAndThenTheLogin)
{
    InstallLoginForms();
    // Closed before the settings are replaced, so that the open() below has to connect anew from
    // them.
    env.db().close();
    env.folder().writeFile(QStringLiteral("Database.Ini"), "[Database]\r\nSQL Server 2000=1\r\n");
    // The second function starts the action that shows the dialog, and the first runs while it is
    // shown. The first must end the dialog, or open() would not return.
    test::whileModal(
        [&](QWidget& shown) {
            auto* dialog = qobject_cast<TFDYSec*>(&shown);
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->PC->currentIndex(), 1);
            EXPECT_EQ(lastMessage(), "Lütfen SQL Server Adını veya IP Adresini Giriniz")
                << "the server page lists at once, and no server is known";
            EXPECT_EQ(loginsOpened, 0);
            // The dialog came up on the server page because the settings say so; the local file is
            // on page 0.
            dialog->PC->setCurrentIndex(0);
            selectFile(*dialog, QStringLiteral("VELMORA.MDB"));
            env.prompter().results.push_back(ModalResult::Yes);
            dialog->BtnPost->click();
        },
        [&] { env.db().open(); });
    EXPECT_TRUE(env.db().connected());
    EXPECT_EQ(ConnectionDatabaseName(env.db()), "VELMORA.MDB");
    EXPECT_EQ(ini("Hotel", "Veri Tabanı Dosyası"), "DB\\VELMORA.MDB");
    EXPECT_EQ(loginsOpened, 1);
}

TEST_F(DatabaseChoiceTest, AFileThatCannotBeOpenedLeavesTheSettingsAndTheConnectionAsTheyWere)
{
    // The extension is enough to get the file listed, so the fault is found only when it is
    // opened.
    env.folder().writeFile(QStringLiteral("DB/BOZUK.MDB"), "not a database at all");
    const QByteArray before = settingsFile();
    auto dialog = showDialog();
    selectFile(*dialog, QStringLiteral("BOZUK.MDB"));
    env.prompter().results.push_back(ModalResult::Yes);

    dialog->BtnPost->click();

    EXPECT_TRUE(lastMessage().startsWith(QStringLiteral("Veritabanı dosyası açılamadı; dosya bozuk"))) << lastMessage().toStdString();
    EXPECT_TRUE(dialog->isVisible());
    // The unchanged file and the connection still on the old database belong together: written
    // settings would send the next start to a file that cannot be opened.
    EXPECT_EQ(settingsFile(), before);
    ASSERT_TRUE(env.db().connected());
    EXPECT_EQ(ConnectionDatabaseName(env.db()), "VELMORA.MDB");
    EXPECT_EQ(loginsOpened, 0);
}

} // namespace
} // namespace velmora
