// What the standard data module plugs in when it starts: the rights source over its main
// connection, the translation dictionary on the connection that holds it, and the globals
// the form opener reads; and the company row a new database is filed with.
#include "core/datamodule/CompanyDatabaseCreation.h"
#include "core/settings/ConnectionSettings.h"
#include "core/schema/SchemaInstaller.h"
#include "core/settings/SettingsStore.h"
#include "core/datamodule/TFSDM.h"
#include "core/i18n/DictionaryTables.h"
#include "core/i18n/TextDictionary.h"
#include "core/i18n/Translate.h"
#include "core/rights/FormGlobals.h"
#include "core/feedback/Messages.h"
#include "core/rights/RightsSource.h"
#include "core/rights/UserRights.h"
#include "platform/Errors.h"
#include "support/FsdmTestEnvironment.h"

#include <gtest/gtest.h>

namespace velmora {
namespace VELMORA_TEST_FILE {

test::FsdmTestEnvironment::Options startedUp()
{
    test::FsdmTestEnvironment::Options options;
    options.runStartUp = true;
    return options;
}

// Leaves the dictionaries and the rights cache as a fresh program has them.
class DataModuleWiring : public ::testing::Test {
protected:
    // These caches belong to the program and not to the environment, so texts or rights loaded by
    // one test would otherwise answer lookups in the next.
    void TearDown() override
    {
        CaptionDictionary().clear();
        MessageCache().clear();
        ClearRightsCache();
    }
};

TEST_F(DataModuleWiring, RightsAreReadFromTheMainConnectionForTheOneGroupCode)
{
    {
        // The block ends the environment before the last check, which needs the module to be gone.
        test::FsdmTestEnvironment env;
        SetConfig("Sistem", "Ozel Yetkiniz Yok Mesajı", "Bu form size kapalı");
        SetConfig("Sistem", "Form Adı Kaydet Modu", "1");
        SetConfig("Sistem", "MDI Sistem Std Olarak Aktif", "0");
        // Set to the opposite of the expected value, so that only the start-up can have turned it
        // on.
        RightsActive = false;
        env.fsdm().DataModuleCreate();
        EXPECT_EQ(NoRightMessage, "Bu form size kapalı");
        EXPECT_TRUE(SaveFormCaptions);
        EXPECT_FALSE(MdiMode);
        EXPECT_TRUE(RightsActive);
        ASSERT_NE(RightsSource::instance(), nullptr);

        // The digits asked for below agree with the place of the column after FORM: the seventh,
        // YAZDIR, is 1 and the second, EKLE, is 0. The doubled quote stores a form name with one
        // quote, which the lookup has to escape in turn.
        env.run({"INSERT INTO USERD (KODU,FORM,LISTE,EKLE,YENILE,SIL,SEC,COGALT,YAZDIR,RAPOR,DETAY) "
                 "VALUES ('ONBURO','Müşteri''nin Listesi',1,0,1,0,0,0,1,0,0)"});
        env.fsdm().UserG = "ONBURO";
        EXPECT_EQ(UserG, "ONBURO") << "the data module's field and the global are one value";
        // At level 0 nothing is granted without a row, so each right found below comes from the
        // USERD row.
        UserLevel = 0;
        // Rights are cached, so an answer from before the insert must not hide the new row.
        ClearRightsCache();
        EXPECT_TRUE(HasListRight(UserG, "Müşteri'nin Listesi"));
        EXPECT_TRUE(HasEditRight(UserG, "Müşteri'nin Listesi"));
        EXPECT_TRUE(HasRight(UserG, "Müşteri'nin Listesi", u'7'));
        EXPECT_FALSE(HasRight(UserG, "Müşteri'nin Listesi", u'2'));
        // Without a row the level decides: nothing at level 0.
        EXPECT_FALSE(HasListRight(UserG, "Görüşmeler"));

        env.restart(); // a new module knows no user until a login
        EXPECT_TRUE(env.fsdm().UserG.isEmpty());
        EXPECT_TRUE(UserG.isEmpty());
    }
    EXPECT_EQ(RightsSource::instance(), nullptr) << "the module takes its source away when it goes";
}

TEST_F(DataModuleWiring, TheLocalFileHoldsTheDictionaryAndTheStartPreparesIt)
{
    {
        test::FsdmTestEnvironment env(startedUp());
        TFSDM& dm = env.fsdm();
        // On the local file the dictionary shares the main connection, which is why the setup
        // connection can stay closed.
        EXPECT_EQ(DictionaryConnection(), &dm.DB);
        EXPECT_FALSE(dm.DBSetup.connected()) << "the setup database stays closed on the local file";
        EXPECT_EQ(env.count("SELECT COUNT(*) FROM LANGCODE"), 9);
        EXPECT_EQ(env.text("SELECT LANGNAME FROM LANGCODE WHERE LANGCODE='TH'"), "THAI");
        EXPECT_EQ(env.count("SELECT COUNT(*) FROM sqlite_master WHERE type='index' AND name='LANGDICT_IDX'"), 1);
        EXPECT_TRUE(env.prompter().dialogs.empty());

        // The login's part: the language chosen, its captions loaded from the file. A
        // language the table has no column for gets one.
        UserLanguage = "th";
        TranslationActive = true;
        // This first load adds the TH column that the second insert below writes to; the load
        // after the inserts then picks up the new rows.
        LoadDictionary();
        env.run({"INSERT INTO LANGDICT (APPNAME,[TYPE],TR,EN) VALUES ('',0,'MUSTERI LISTESI','Guest List')",
                 "INSERT INTO LANGDICT (APPNAME,[TYPE],TR,TH) VALUES ('',0,'KAYDET','Bantuek')"});
        LoadDictionary();
        // The lookup ignores the ampersand, the outer blank and the case, so "&Kaydet " finds the
        // row KAYDET.
        EXPECT_EQ(Translate("&Kaydet "), "Bantuek");
        // The row exists but has no Thai text, so the caption comes back unchanged.
        EXPECT_EQ(Translate("Müşteri Listesi"), "Müşteri Listesi");
        UserLanguage = "en";
        // The loaded captions belong to one language, so a change of UserLanguage takes effect
        // with a new load.
        LoadDictionary();
        EXPECT_EQ(Translate("Müşteri Listesi"), "Guest List");

        env.restart();
        EXPECT_EQ(env.count("SELECT COUNT(*) FROM LANGCODE"), 9) << "seeded once";
    }
    EXPECT_EQ(DictionaryConnection(), nullptr);
}

TEST_F(DataModuleWiring, OnSqlServerTheDictionaryIsTheSetupDatabase)
{
    test::FsdmTestEnvironment env;
    TFSDM& dm = env.fsdm();
    // The flag and the connection are made to disagree: with the flag on and a local connection
    // string, the main connection is still the answer.
    IsSqlServer = true;
    EXPECT_EQ(&dm.DictionaryDB(), &dm.DB) << "the connection in use decides, not the settings file";
    IsSqlServer = false;
    const QString local = dm.DB.connectionString();
    // The string is only set and never opened, so no server is needed; the local one is put back
    // before the environment ends.
    dm.DB.setConnectionString("Provider=SQLOLEDB;User ID=sa;Initial Catalog=OTEL;Data Source=OTELSRV");
    EXPECT_EQ(&dm.DictionaryDB(), &dm.DBSetup);
    dm.DB.setConnectionString(local);
}

TEST_F(DataModuleWiring, ANewCompanyDatabaseNeedsSqlServer)
{
    test::FsdmTestEnvironment env;
    IsSqlServer = false;
    // The refusal shows its message first and then leaves through SilentAbort.
    EXPECT_THROW(DMDatabaseYarat("YENI"), SilentAbort);
    EXPECT_EQ(env.prompter().shownTexts(), QStringList{"SQL Server Gereklidir."});
}

TEST_F(DataModuleWiring, TurkishInAnyCaseKeepsTranslationOff)
{
    struct Case {
        const char* language;
        bool active;
    };
    for (const Case& c : {Case{"", false}, Case{"tr", false}, Case{"TR", false}, Case{"Tr", false},
                          Case{"en", true}}) {
        SCOPED_TRACE(c.language);
        // Each language gets its own environment, so no setting stored by one start reaches the
        // next.
        test::FsdmTestEnvironment env;
        UserLanguage = QString::fromLatin1(c.language);
        env.fsdm().DataModuleCreate();
        EXPECT_EQ(TranslationActive, c.active);
        // The start-up fills in a language even when it begins with an empty one.
        EXPECT_FALSE(UserLanguage.isEmpty());
    }
}

TEST_F(DataModuleWiring, MessagesAreTranslatedAsMessagesBeforeTheyAreFormatted)
{
    test::FsdmTestEnvironment env(startedUp());
    // Rows with TYPE 1 translate messages and rows with TYPE 0 translate captions. TR holds the
    // whole template in capitals without Turkish letters, placeholder included, so "Oda %s dolu"
    // is looked up as "ODA %S DOLU" and one row serves every room number.
    env.run({"INSERT INTO LANGDICT ([TYPE],TR,EN) VALUES (1,'KAYIT BULUNAMADI','No record found')",
             "INSERT INTO LANGDICT ([TYPE],TR,EN) VALUES (1,'ODA %S DOLU','Room %s is occupied')",
             "INSERT INTO LANGDICT (APPNAME,[TYPE],TR,EN) VALUES ('',0,'SILINSIN MI?','Caption row')"});
    UserLanguage = "en";
    TranslationActive = true;

    ShowMsg("Kayıt bulunamadı");
    ShowWarning("Oda %s dolu", {"101"});
    ShowMsg("Silinsin mi?");                  // a caption row is no message translation
    ShowMsg("Oda %s boş", {"12"});            // no row: shown as written, formatted
    // ShowError also throws after showing its text, which is why it still counts as the fifth
    // dialog.
    EXPECT_THROW(ShowError("Şifre hatalı !"), SilentAbort);
    const auto& shown = env.prompter().dialogs;
    ASSERT_EQ(shown.size(), 5u);
    EXPECT_EQ(shown[0].text, "No record found");
    EXPECT_EQ(shown[1].text, "Room 101 is occupied");
    // The original text stays untranslated and unformatted, with %s still in it.
    EXPECT_EQ(shown[1].originalText, "Oda %s dolu");
    EXPECT_EQ(shown[2].text, "Silinsin mi?");
    EXPECT_EQ(shown[3].text, "Oda 12 boş");
    EXPECT_EQ(shown[4].text, "Şifre hatalı !");
}

TEST_F(DataModuleWiring, AnUntranslatedTurkishMessageIsShownAsWritten)
{
    test::FsdmTestEnvironment env;
    UserLanguage = "TR";
    env.fsdm().DataModuleCreate();
    TranslationActive = true; // even with translation forced on, Turkish looks nothing up
    // Skipping the translation does not skip the formatting: %d still becomes 2.
    ShowMsg("Çıkış yapılsın mı? %d", {2});
    ASSERT_EQ(env.prompter().dialogs.size(), 1u);
    EXPECT_EQ(env.prompter().dialogs.front().text, "Çıkış yapılsın mı? 2");
}

// Records every statement text that reaches the connection.
class StatementRecorder : public ConnectionObserver {
public:
    void willExecute(TVelmoraDB&, const QString& sql) override { statements.append(sql); }
    QStringList statements;
};

TEST_F(DataModuleWiring, ACompanyIsFiledWithItsConnectionStringBound)
{
    test::FsdmTestEnvironment env;
    env.run({"CREATE TABLE SIRKETLER (SIRKETID INTEGER PRIMARY KEY AUTOINCREMENT, SIRKETADI NVARCHAR(50), "
             "SIRKETCS NVARCHAR(250))"});
    // The quote, the semicolon and the two dashes would each break a statement that had this text
    // pasted into it.
    const QString connection = "Provider=SQLOLEDB.1;Password=g'izli;x--;User ID=sa;Initial Catalog=OTEL";
    StatementRecorder recorder;
    env.db().addObserver(&recorder);
    RecordCompanyDatabase(env.db(), "Deniz'in Oteli", connection);
    // The connection holds a pointer to a local object, so it is removed before the recorder goes
    // out of scope. The reads below are therefore not recorded either.
    env.db().removeObserver(&recorder);

    EXPECT_EQ(env.text("SELECT SIRKETADI FROM SIRKETLER"), "Deniz'in Oteli");
    EXPECT_EQ(env.text("SELECT SIRKETCS FROM SIRKETLER"), connection);
    // Without this check the loop would pass on an empty list and prove nothing.
    ASSERT_FALSE(recorder.statements.isEmpty());
    // The search uses the part after the quote, so it would find the password in a statement
    // whether or not the quote had been doubled.
    for (const QString& sql : recorder.statements)
        EXPECT_FALSE(sql.contains("izli")) << sql.toStdString();
}

} // namespace
} // namespace velmora
