/*
 * Drives the login form and checks the identity it leaves in the globals, in FSDM, on the main
 * connection and in the stored settings. Showing the form upgrades the user table and clears the
 * earlier identity; OK then checks code and password and fills it in again. Other tests cover the
 * first user of an empty table, the language, the forced password change, the move to a company
 * database and ending the program. Much of this state is global, so tests that change the language
 * put it back at the end.
 */
#include "support/LoginTestSupport.h"

#include "core/settings/ConnectionSettings.h"
#include "core/login/CompanyList.h"
#include "core/datamodule/DataModuleGlobals.h"
#include "core/util/ProgramFolders.h"
#include "core/settings/SettingsStore.h"
#include "core/i18n/Translate.h"
#include "core/login/ui/LoginForms.h"
#include "core/login/LoginGlobals.h"
#include "core/login/ui/TFLogin2.h"
#include "core/login/ui/TFSifreD.h"
#include "core/rights/FormGlobals.h"
#include "core/feedback/ModalResult.h"
#include "core/util/SystemLanguage.h"
#include "support/UiTestSupport.h"
#include "platform/Errors.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <memory>

namespace velmora {
namespace VELMORA_TEST_FILE {

class LoginFormTest : public test::LoginTest {
protected:
    static std::unique_ptr<TFLogin2> showLogin() { return test::showAsModal<TFLogin2>(); }

    // Types code and password and presses OK with the focus on the password.
    static void logIn(TFLogin2& form, const QString& code, const QString& password)
    {
        form.EUserKodu->setText(code);
        form.ESifre->setText(password);
        // The focus decides what OK does: in the code edit it only moves on to the password, so
        // without this line the login might not be tried.
        form.ESifre->setFocus();
        form.BtnOk->click();
    }

    // A column name cannot be bound as a parameter, so it is put into the text and must be a plain
    // name from the test itself. The code is bound.
    QVariant userColumn(const QString& code, const QString& column)
    {
        return env.db().scalar(QStringLiteral("SELECT %1 FROM [USER] WHERE KODU=?").arg(column), {code});
    }
};

TEST_F(LoginFormTest, TheRightPasswordLogsInAndAWrongOneKeepsTheFormOpen)
{
    struct Case {
        QVariant stored;
        bool scrambled;
        const char* typed;
        bool accepted;
    };
    const Case cases[] = {
        {QStringLiteral("1234"), false, "1234", true},
        {QStringLiteral("1234"), false, "12345", false},
        {QVariant(), false, "", true},
        {QVariant(), false, "X", false},
        {ScramblePassword(QStringLiteral("GİZLİ")), true, "GİZLİ", true},
        {ScramblePassword(QStringLiteral("GİZLİ")), true, "GIZLI", false},
        // the stored form typed in is not the password
        {ScramblePassword(QStringLiteral("AB")), true, "053052", false},
    };
    addUser(QStringLiteral("ONBURO"), QVariant(), false, QString(), 4, QVariant(), true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Only the user is made anew in each round; the group row added before the loop stays.
        env.run({QStringLiteral("DELETE FROM [USER] WHERE KODU='AHMET'")});
        addUser(QStringLiteral("AHMET"), c.stored, c.scrambled, QStringLiteral("ONBURO"));
        auto form = showLogin();
        // Counted before the attempt, so that an accepted login can be shown to add no message.
        const size_t shownBefore = env.prompter().dialogs.size();

        logIn(*form, QStringLiteral("AHMET"), QString::fromUtf8(c.typed));

        EXPECT_EQ(LoginAccepted, c.accepted);
        EXPECT_EQ(form->isVisible(), !c.accepted);
        EXPECT_EQ(form->result(), c.accepted ? ModalResult::Ok : 0);
        // A refused round follows an accepted one, so the empty user and level 0 also prove that
        // nothing is left over from the login before.
        EXPECT_EQ(FSDM->User, c.accepted ? "AHMET" : "");
        // 4 is the level given to the group row, not to the user.
        EXPECT_EQ(UserLevel, c.accepted ? 4 : 0);
        if (!c.accepted) {
            EXPECT_EQ(lastMessage(), "Kullanıcı Şifresi Hatalı !");
            EXPECT_EQ(form->focusWidget(), form->ESifre);
        } else {
            EXPECT_EQ(env.prompter().dialogs.size(), shownBefore) << lastMessage().toStdString();
        }
        EXPECT_EQ(programEnds, 0);
    }
}

TEST_F(LoginFormTest, AnUnknownCodeOrAGroupCodeIsRefused)
{
    addUser(QStringLiteral("ONBURO"), QVariant(), false, QString(), 4, QVariant(), true);
    addUser(QStringLiteral("AHMET"), QVariant(), false, QStringLiteral("ONBURO"));
    // The second code exists in the table but is a group, and it gets the same answer as one that
    // does not exist.
    for (const char* code : {"MEHMET", "ONBURO"}) {
        SCOPED_TRACE(code);
        auto form = showLogin();
        logIn(*form, QString::fromLatin1(code), QString());
        EXPECT_EQ(lastMessage(), "Kullanıcı Kodu Hatalı !");
        EXPECT_TRUE(form->isVisible());
        // The focus goes back to the edit that was wrong: the code here, the password in the test
        // above.
        EXPECT_EQ(form->focusWidget(), form->EUserKodu);
        EXPECT_FALSE(LoginAccepted);
    }
    SetSystemLanguageNameOverride(QStringLiteral("English"));
    auto form = showLogin();
    logIn(*form, QStringLiteral("MEHMET"), QString());
    EXPECT_EQ(lastMessage(), "Wrong User Code !");
}

// OK works in two steps. With the focus on the code it moves to the password, and only from there
// does it log in.
TEST_F(LoginFormTest, OkInTheCodeEditMovesOnAndAnEmptyCodeIsAsked)
{
    addUser(QStringLiteral("AHMET"), QVariant(), false);
    auto form = showLogin();
    form->EUserKodu->clear();
    form->BtnOk->click();
    EXPECT_EQ(lastMessage(), "Kullanıcı Kodunu Giriniz");
    EXPECT_TRUE(form->isVisible());

    form->EUserKodu->setText(QStringLiteral("AHMET"));
    form->EUserKodu->setFocus();
    form->BtnOk->click();
    EXPECT_EQ(form->focusWidget(), form->ESifre);
    EXPECT_FALSE(LoginAccepted);
    // The second click logs in with an empty password, which is right because none is stored for
    // this user.
    form->BtnOk->click();
    EXPECT_TRUE(LoginAccepted);
}

TEST_F(LoginFormTest, ALoginSetsTheIdentityOnTheMainConnection)
{
    // The branch must exist before the login, or the user would lose it, as the next test shows.
    env.run({QStringLiteral("INSERT INTO SUBELER (SUBEID,SUBEKODU,SUBEADI) VALUES (2,'MERKEZ','Merkez Şube')")});
    // The group has level 3 and the user 1. The level expected after the login is 3, so the
    // group's level wins.
    addUser(QStringLiteral("ONBURO"), QVariant(), false, QString(), 3, QVariant(), true);
    addUser(QStringLiteral("AHMET"), QStringLiteral("1234"), false, QStringLiteral("ONBURO"), 1, 2);
    // Read back from the table, as the test does not set the number itself.
    const QString userId = userColumn(QStringLiteral("AHMET"), QStringLiteral("USERID")).toString();
    ASSERT_FALSE(userId.isEmpty());
    auto form = showLogin(); // adds MUHONAY
    // Has to follow the first showing, because MUHONAY is not in the table before it.
    env.run({QStringLiteral("UPDATE [USER] SET SKODU='1,2', MUHONAY=5 WHERE KODU='AHMET'")});

    logIn(*form, QStringLiteral("AHMET"), QStringLiteral("1234"));

    ASSERT_TRUE(LoginAccepted);
    const TVelmoraDB& db = env.db();
    EXPECT_EQ(db.eUserCode, "AHMET (" + FSDM->HostName + ")");
    EXPECT_EQ(db.eUserID, userId.toInt());
    EXPECT_EQ(db.eUserLang, "tr");
    // The same branch is kept as text on the connection and as a number in BranchId.
    EXPECT_EQ(db.eSUBEID, "2");
    EXPECT_EQ(BranchId, 2);
    EXPECT_EQ(BranchCode, "MERKEZ");
    EXPECT_EQ(AllowedBranches, "1,2");
    EXPECT_EQ(FSDM->UserID, userId);
    EXPECT_EQ(FSDM->UserG, "ONBURO");
    EXPECT_EQ(UserG, "ONBURO");
    EXPECT_EQ(FSDM->UserName, "AHMET Adı");
    EXPECT_EQ(FSDM->UserSifre, "1234");
    EXPECT_EQ(FSDM->UserMuhOnay, 5);
    EXPECT_EQ(UserLevel, 3);
    EXPECT_EQ(LastLoginCode, "AHMET");
    EXPECT_FALSE(TranslationActive);
    // The last code is stored twice, once for this computer and once in the database under the
    // network user name.
    EXPECT_EQ(GetPcConfig(QStringLiteral("Login"), QStringLiteral("Son Kullanici"), QString()), "AHMET");
    EXPECT_EQ(GetConfig(QStringLiteral("Login"), NetworkUserName + QStringLiteral(" Son Kullanici"), QString()), "AHMET");
    EXPECT_TRUE(QDir(env.folder().filePath(QStringLiteral("Users/AHMET"))).exists());

    // The next showing offers the last code and knows nobody until OK.
    auto again = showLogin();
    // Only the code is carried over. User and LoginAccepted are cleared by the showing itself,
    // before anything is typed.
    EXPECT_EQ(again->EUserKodu->text(), "AHMET");
    EXPECT_TRUE(FSDM->User.isEmpty());
    EXPECT_FALSE(LoginAccepted);
}

// Branch 9 has no row in SUBELER. The login still succeeds, but the column is set to NULL and the
// session has no branch, which is 0 as a number and empty as text.
TEST_F(LoginFormTest, AUserWhoseBranchIsGoneLosesIt)
{
    addUser(QStringLiteral("AHMET"), QVariant(), false, QString(), 1, 9);
    auto form = showLogin();
    logIn(*form, QStringLiteral("AHMET"), QString());
    ASSERT_TRUE(LoginAccepted);
    EXPECT_TRUE(userColumn(QStringLiteral("AHMET"), QStringLiteral("SUBEID")).isNull());
    EXPECT_EQ(BranchId, 0);
    EXPECT_EQ(env.db().eSUBEID, "");
}

// With no users at all, logging in as S creates that user and its group GENEL, says so in the
// system language and then lets S in.
TEST_F(LoginFormTest, AnEmptyUserTableGetsTheFirstUser)
{
    struct Case {
        const char* system;
        const char* message;
        const char* stored;
        const char* language;
    };
    const Case cases[] = {
        {"Türkçe (Türkiye)", "İlk Kullanıcı Kodu S Olarak Eklenmiştir !", "TR", "tr"},
        {"English (United States)", "As the first User Code \"S\" Added!", "EN", "EN"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.system);
        env.run({QStringLiteral("DELETE FROM [USER]")});
        // The message is read with front(), so those of the round before have to go first.
        env.prompter().dialogs.clear();
        SetSystemLanguageNameOverride(QString::fromUtf8(c.system));
        auto form = showLogin();
        logIn(*form, QStringLiteral("S"), QString());

        // An ASSERT, because front() on an empty list is undefined.
        ASSERT_FALSE(env.prompter().dialogs.empty());
        EXPECT_EQ(env.prompter().dialogs.front().text, QString::fromUtf8(c.message));
        ASSERT_TRUE(LoginAccepted);
        EXPECT_EQ(UserLevel, 7);
        EXPECT_EQ(FSDM->UserG, "GENEL");
        EXPECT_EQ(userColumn(QStringLiteral("GENEL"), QStringLiteral("YGRUBU")).toInt(), 1);
        EXPECT_EQ(userColumn(QStringLiteral("S"), QStringLiteral("DIL")).toString(), c.stored);
        // Two rows: the user S and the group GENEL.
        EXPECT_EQ(env.count(QStringLiteral("SELECT COUNT(*) FROM [USER]")), 2);
        EXPECT_EQ(UserLanguage, c.language) << "the first login keeps the seeded language";
        EXPECT_EQ(TranslationActive, QString::fromUtf8(c.language) != "tr");
    }
    // These globals outlive the test, and the last round leaves them in English.
    SetSystemLanguageNameOverride(QStringLiteral("Türkçe (Türkiye)"));
    TranslationActive = false;
    UserLanguage = QStringLiteral("tr");
}

// A count that fails must not be taken for a count of 0. If it were, S would be created in a table
// that already has users and would get in without a password.
TEST_F(LoginFormTest, AUserCountThatCannotBeReadAddsNoUserAndLogsNobodyIn)
{
    // The server times out on the count once: the table holds users all the same.
    class CountFails : public ConnectionObserver {
    public:
        // Runs before the statement does, so throwing here makes the count fail without reaching
        // the table.
        void willExecute(TVelmoraDB&, const QString& sql) override
        {
            if (sql.contains(QStringLiteral("COUNT(*) FROM [USER]")) && !failed) {
                failed = true;
                throw AppError(QStringLiteral("Sorgu zaman aşımına uğradı"));
            }
        }
        // Limits the fault to one statement and later proves that it did happen.
        bool failed = false;
    } fault;
    addUser(QStringLiteral("AHMET"), QStringLiteral("1234"), false);
    auto form = showLogin();
    // Added after the form is shown, so that only the statements of the login attempt can meet the
    // fault.
    env.db().addObserver(&fault);
    logIn(*form, QStringLiteral("S"), QString());
    // The observer is a local object and must be taken off before it ends. The count below also
    // holds the text it looks for.
    env.db().removeObserver(&fault);

    EXPECT_TRUE(fault.failed);
    EXPECT_FALSE(LoginAccepted);
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(lastMessage().contains(QStringLiteral("Sorgu zaman aşımına uğradı"))) << lastMessage().toStdString();
    // The one row is AHMET, so S was not added.
    EXPECT_EQ(env.count(QStringLiteral("SELECT COUNT(*) FROM [USER]")), 1) << "a supervisor without a password was added";
}

// The first showing adds the columns and sets the flags of existing users to 1, then records both
// steps in the configuration. Later showings find those records and leave the flags alone, so a
// right taken away afterwards does not come back.
TEST_F(LoginFormTest, TheUserTableIsUpgradedOncePerDatabase)
{
    addUser(QStringLiteral("AHMET"), QVariant(), false);
    auto form = showLogin();
    for (const char* column : {"DEPARTID", "MUHONAY", "USERGRUPID", "COKLUCALISMA", "NEVRA"}) {
        EXPECT_EQ(env.count(QStringLiteral("SELECT COUNT(*) FROM pragma_table_info('USER') WHERE name='%1'")
                                .arg(QLatin1String(column))),
                  1)
            << column;
    }
    for (const char* column : {"COKLUCALISMA", "NEVRA", "DEZORO", "PERSONEL", "MUHASEBE"})
        EXPECT_EQ(userColumn(QStringLiteral("AHMET"), QLatin1String(column)).toInt(), 1) << column;
    EXPECT_EQ(GetConfig(QStringLiteral("Guncelleme"), QStringLiteral("User Tablosu CokluCalisma"), QString()), "1");
    EXPECT_EQ(GetConfig(QStringLiteral("Guncelleme"), QStringLiteral("User Tablosu 5Guncellendi"), QString()), "1");

    // Once done, the flags are not set again.
    env.run({QStringLiteral("UPDATE [USER] SET DEZORO=NULL")});
    // The flag was cleared by hand just before; a second upgrade would set it to 1 again.
    auto again = showLogin();
    EXPECT_TRUE(userColumn(QStringLiteral("AHMET"), QStringLiteral("DEZORO")).isNull());

    logIn(*again, QStringLiteral("AHMET"), QString());
    // This column is checked after a login, the ones above straight after the first showing.
    EXPECT_EQ(env.count(QStringLiteral("SELECT COUNT(*) FROM pragma_table_info('USER') WHERE name='MASRAFMERKEZLERI'")),
              1);
}

TEST_F(LoginFormTest, TheDefaultEnglishSwitchesTranslationOnAndRenamesTheReportFolders)
{
    // Stored before the form is shown, so that the login finds it as the default language.
    SetConfig(QStringLiteral("Sistem"), QStringLiteral("Varsayilan Program Dili"), QStringLiteral("EN"));
    addUser(QStringLiteral("AHMET"), QVariant(), false);
    auto form = showLogin();
    logIn(*form, QStringLiteral("AHMET"), QString());
    ASSERT_TRUE(LoginAccepted);
    EXPECT_TRUE(TranslationActive);
    EXPECT_EQ(UserLanguage, "EN");
    EXPECT_EQ(env.db().eUserLang, "EN");
    // The folder names take the language in lower case as a suffix, so RPR becomes RPR_en, and the
    // folder has to exist on disk as well.
    EXPECT_EQ(RprFolderName, "RPR_en");
    EXPECT_EQ(Fr3FolderName, "FR3_en");
    EXPECT_TRUE(QDir(env.folder().filePath(QStringLiteral("RPR_en"))).exists());
    // Puts the global language back, so that a later test does not start with translation on.
    TranslationActive = false;
    UserLanguage = QStringLiteral("tr");
}

TEST_F(LoginFormTest, TheLocalFileHidesTheLanguageAndCompanyBoxes)
{
    auto form = showLogin();
    // isHidden() asks whether the box itself was hidden, whatever the state of the window around
    // it.
    EXPECT_TRUE(form->DBLLang->isHidden());
    EXPECT_TRUE(form->lblDil->isHidden());
    EXPECT_TRUE(form->DBLSIRKET->isHidden());
    EXPECT_TRUE(form->lblSIRKET->isHidden());
    EXPECT_EQ(form->windowTitle(), "Login");
    EXPECT_EQ(form->BtnOk->text(), "&Tamam");
    EXPECT_EQ(form->ESifre->echoMode(), QLineEdit::Password);
    // The code is turned to upper case even when it is set by the program and not typed.
    form->EUserKodu->setText(QStringLiteral("ahmet"));
    EXPECT_EQ(form->EUserKodu->text(), "AHMET");
}

TEST_F(LoginFormTest, TheTemporaryPasswordForcesAPasswordChange)
{
    InstallLoginForms(); // the password change opens through the form opener
    addUser(QStringLiteral("AHMET"), TemporaryPassword, false, QString(), 3);
    auto form = showLogin();
    QString changingFor;
    // The login runs as the second function and stays inside the password change until that is
    // closed, so the checks on the open dialog have to be made in the first.
    test::whileModal(
        [&](QWidget& shown) {
            auto* change = qobject_cast<TFSifreD*>(&shown);
            ASSERT_NE(change, nullptr);
            EXPECT_TRUE(LoginAccepted) << "the change follows a complete login";
            // Copied out while the dialog exists, as it cannot be relied on after the cancel.
            changingFor = change->EUser->text();
            change->BtnVazgec->click();
        },
        [&] { logIn(*form, QStringLiteral("AHMET"), TemporaryPassword); });
    EXPECT_EQ(changingFor, "AHMET");
    EXPECT_EQ(env.prompter().dialogs.front().text, "Geçiçi olarak verilmiş şifreyi değiştirmek zorundasınız.");
}

// The company text and the connection move together or not at all. The first move succeeds; the
// second names a server that cannot be reached, so it throws and both stay on SUBE2.MDB.
TEST_F(LoginFormTest, ACompanyMovesTheMainConnectionAndOneOutOfReachLeavesItWhereItWas)
{
    createLocalFile(QStringLiteral("SUBE2.MDB"));
    const QString company
        = QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=DB\\SUBE2.MDB;Persist Security Info=False");
    UseCompanyConnection(company);
    EXPECT_EQ(CompanyConnectionString, company);
    ASSERT_TRUE(env.db().connected());
    EXPECT_EQ(ConnectionDatabaseName(env.db()), "SUBE2.MDB");

    EXPECT_THROW(UseCompanyConnection(QStringLiteral("Provider=SQLOLEDB.1;Password=p;User ID=sa;Initial Catalog=H1;"
                                                     "Data Source=127.0.0.1,1")),
                 AppError);
    // Still the text of the first company, so a failed move must not leave the new one behind.
    EXPECT_EQ(CompanyConnectionString, company);
    EXPECT_TRUE(env.db().connected());
    EXPECT_EQ(ConnectionDatabaseName(env.db()), "SUBE2.MDB");
}

TEST_F(LoginFormTest, CancelEndsTheProgramOnlyWhenConfirmed)
{
    auto form = showLogin();
    // Each answer serves one question, so it is queued anew before each attempt to leave.
    env.prompter().results.push_back(ModalResult::No);
    form->btnCancel->click();
    EXPECT_EQ(env.prompter().dialogs.back().text, "Program Kapanacaktır ; Emin misiniz ?");
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(programEnds, 0);

    env.prompter().results.push_back(ModalResult::No);
    form->close(); // the window's own close asks the same
    EXPECT_TRUE(form->isVisible());

    // The answer that confirms here is Ok, while the database choice asks for Yes.
    env.prompter().results.push_back(ModalResult::Ok);
    form->btnCancel->click();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->result(), ModalResult::Cancel);
    // Still 0 after the two declined attempts, so the count of 1 belongs to this one.
    EXPECT_EQ(programEnds, 1);
}

// Logs in once with a wrong password and once with the right one, then looks for both, and for the
// stored scrambled form, in the statements sent, the LOG table and the error log.
TEST_F(LoginFormTest, PasswordsNeverReachSqlTextLogsOrTheErrorLog)
{
    addUser(QStringLiteral("AHMET"), ScramblePassword(QStringLiteral("GİZLİ")), true);
    // Attached before the form is shown, so that the statements of the showing are recorded too.
    test::StatementRecorder recorder(env.db());
    auto form = showLogin();
    // The wrong password comes first, because a refused login may write different entries from an
    // accepted one and leaves the form open for the second try.
    logIn(*form, QStringLiteral("AHMET"), QStringLiteral("YANLIS"));
    logIn(*form, QStringLiteral("AHMET"), QStringLiteral("GİZLİ"));
    ASSERT_TRUE(LoginAccepted);

    for (const QString& secret : {QStringLiteral("YANLIS"), QStringLiteral("GİZLİ"),
                                  ScramblePassword(QStringLiteral("GİZLİ"))}) {
        EXPECT_EQ(recorder.containing(secret), QStringList()) << secret.toStdString();
        // The secret is bound as a parameter and matched anywhere inside the two text columns.
        EXPECT_EQ(env.db().scalar(QStringLiteral("SELECT COUNT(*) FROM LOG WHERE DEGISIKLIK LIKE ? OR ICERIK1 LIKE ?"),
                                  {u'%' + secret + u'%', u'%' + secret + u'%'})
                      .toInt(),
                  0);
        QFile errors(env.folder().filePath(QStringLiteral("Errors/ErrorLog.Txt")));
        // The file need not exist; if nothing was logged there is nothing to search.
        if (errors.open(QIODevice::ReadOnly)) {
            EXPECT_FALSE(QString::fromLatin1(errors.readAll()).contains(secret));
        }
    }
}

} // namespace
} // namespace velmora
