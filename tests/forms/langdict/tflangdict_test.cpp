/*
 * Drives the dictionary editor form through its menu actions and checks what they leave in the
 * LANGDICT table, in the prompter's messages and in the form's own dataset. The fixture owns two
 * databases: the local one inside the test environment and a second file that plays the central
 * server. A test that needs rows inserts them before it builds the form that works on them, then
 * shows the form, selects rows where the command needs a selection, and triggers the action.
 * Language, translation switch, calling form and registered classes are process-wide, so the
 * fixture puts them back after a test.
 */
#include "core/data/TDDSet.h"
#include "core/datamodule/LiveDataModules.h"
#include "core/datamodule/TFSDM.h"
#include "core/feedback/ModalResult.h"
#include "core/i18n/DictionaryTables.h"
#include "core/i18n/MachineTranslation.h"
#include "core/i18n/Translate.h"
#include "core/rights/FormGlobals.h"
#include "core/settings/ConnectionSettings.h"
#include "core/schema/SchemaInstaller.h"
#include "core/settings/IniRoutines.h"
#include "core/ui/FormRegistry.h"
#include "core/ui/LangDictOpening.h"
#include "core/ui/TFormML.h"
#include "forms/langdict/TFLangDict.h"
#include "forms/stddev/ListGridView.h"
#include "support/FsdmTestEnvironment.h"
#include "support/RowsAsText.h"
#include "support/SqliteTestDatabase.h"
#include "support/net/HttpStandIn.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QItemSelectionModel>
#include <QLabel>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableView>
#include <gtest/gtest.h>

namespace velmora::test {

// A small form class of our own whose words the editor files.
class WordsForm : public TFormML {
    Q_OBJECT
public:
    // The caption has Turkish letters in mixed case on purpose: tests look for it in the
    // dictionary in its folded spelling, MUSTERI LISTESI.
    explicit WordsForm(QWidget* parent = nullptr) : TFormML(parent)
    {
        ++created;
        setObjectName(QStringLiteral("FWords"));
        auto* label = new QLabel(QStringLiteral("Müşteri Listesi"), this);
        label->setObjectName(QStringLiteral("lblListe"));
    }
    // Counts over the whole process and is not reset between tests, so a test must compare it with
    // a value it read earlier, not with a fixed number.
    static inline int created = 0;
};

} // namespace velmora::test

namespace velmora {
namespace VELMORA_TEST_FILE {

using test::WordsForm;

// Shared ground for the editor tests: a started environment with a local dictionary, an empty
// central dictionary, and helpers that render either one as text. The central file exists from the
// start, but the program does not know of it until useCentral() is called.
class LangDictTest : public ::testing::Test {
protected:
    // Runs after env and central are built, so the environment is up before the globals are set
    // and the second database is created.
    LangDictTest()
    {
        RightsActive = false;
        MdiMode = false;
        FormRegistry::registerClass<WordsForm>(QStringLiteral("WordsForm"));
        // The central dictionary: a second database file.
        const QString file = test::SqliteTestDatabase::connectionStringFor(QStringLiteral("DB\\MERKEZ.MDB"));
        // EXPECT is used because an ASSERT macro returns from the function, which does not compile
        // in a constructor.
        EXPECT_TRUE(CreateEmbeddedDatabase(file));
        central.setConnectionString(file);
        central.open();
    }
    // Runs after failed tests too, so a test that stops at an ASSERT still hands the next one
    // Turkish, no translation, no calling form and the standard translation endpoint.
    ~LangDictTest() override
    {
        FormRegistry::unregisterClass(QStringLiteral("WordsForm"));
        LangDictCaller = nullptr;
        UserLanguage = QStringLiteral("tr");
        TranslationActive = false;
        ResetMachineTranslationEndpoint();
    }

    // The central database is the one "Database.Ini" [STD_REPORTS] "Baglanti" names.
    void useCentral()
    {
        // The stored setting and the data module's own connection get the same string, so both
        // name the central file.
        SetDatabaseIni(QStringLiteral("STD_REPORTS"), QStringLiteral("Baglanti"), central.connectionString());
        env.fsdm().dbVELMORA.setConnectionString(central.connectionString());
    }
    // Selects the rows one after another, each added to those already selected because the flags
    // do not include Clear. It walks the table's model, so the rows must be loaded first; the
    // tests call it after show().
    void selectAll(TFLangDict& form)
    {
        QTableView* table = form.DBG->table();
        for (int row = 0; row < table->model()->rowCount(); ++row)
            table->selectionModel()->select(table->model()->index(row, 0),
                                            QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    // Columns are joined with a bar and rows with a line break. NULL is spelled out while empty
    // text leaves nothing between the bars, so "KAYIT||x" and "KAYIT|NULL|x" are different
    // results.
    QString local(const QString& sql) { return test::rowsAsText(env.db(), sql).join(u'\n'); }
    QString centralRows(const QString& sql) { return test::rowsAsText(central, sql).join(u'\n'); }
    // The answer the support challenge accepts at the environment's time.
    QString challengeAnswer()
    {
        // Seeding with the low 32 bits of the clock's milliseconds makes the draw repeatable.
        // bounded(93514) gives 0 to 93513, so the answer lies between 1 and 93514; a draw of
        // 13514, for example, gives 80000.
        QRandomGenerator generator(quint32(env.clock().now().toMSecsSinceEpoch()));
        return QString::number(93514 - int(generator.bounded(93514)));
    }

    // Declared before central, so it is built first and destroyed last; the second database never
    // outlives the environment.
    test::FsdmTestEnvironment env{test::FsdmTestEnvironment::Options{.runStartUp = true}};
    TVelmoraDB central{QStringLiteral("dbCentral")};
};

TEST_F(LangDictTest, TakingFromTheServerFillsOnlyEmptyColumnsOfTheSixLanguages)
{
    // KAYIT covers the three starting states: EN is empty text, DE is NULL, FR and NL are filled.
    // The first two are taken from the server and the filled ones stay. CIKIS has no central row
    // and must come through unchanged.
    env.run({"INSERT INTO LANGDICT (APPNAME,TYPE,TR,EN,FR,NL) VALUES ('',0,'KAYIT','','yerel fr','yerel nl')",
             "INSERT INTO LANGDICT (APPNAME,TYPE,TR) VALUES ('',0,'CIKIS')"});
    central.executeStatement(QStringLiteral("INSERT INTO LANGDICT (TR,EN,FR,DE,NL,NOTE) VALUES "
                                            "('KAYIT','Record','merkez fr','Satz','merkez nl','not')"));
    useCentral();
    TFLangDict form;
    form.show();
    selectAll(form);
    form.SunucudanBul1->trigger();
    // NOTE stays NULL although the central row has one, so only language columns are copied.
    EXPECT_EQ(local("SELECT TR,EN,FR,DE,NL,NOTE FROM LANGDICT ORDER BY TR"),
              "CIKIS|NULL|NULL|NULL|NULL|NULL\nKAYIT|Record|yerel fr|Satz|yerel nl|NULL");
    EXPECT_TRUE(env.prompter().shownTexts().isEmpty()) << env.prompter().shownTexts().join(u'\n').toStdString();
}

TEST_F(LangDictTest, UploadWritesTrAndFillsOnlyEmptyCentralColumnsAfterTheChallenge)
{
    env.run({"INSERT INTO LANGDICT (APPNAME,TYPE,TR,EN,FR,NL,NOTE) VALUES ('',0,'KAYIT','Record','yerel fr','nl','n')",
             "INSERT INTO LANGDICT (APPNAME,TYPE,TR,EN) VALUES ('',0,'YENI','New')"});
    // The central key differs from the local KAYIT in case and in the dotless ı, yet it must be
    // matched and not added a second time.
    central.executeStatement(QStringLiteral("INSERT INTO LANGDICT (TR,EN,FR) VALUES ('kayıt','',"
                                            "'merkez fr')"));
    useCentral();
    TFLangDict form;
    form.show();
    selectAll(form);

    // An answer of 1 would be right only for a draw of 93513, so it stands for a wrong one here.
    env.prompter().texts = {QStringLiteral("1")};
    form.Seillikelimelerisunucudagncelle1->trigger();
    EXPECT_EQ(centralRows("SELECT TR,EN,FR FROM LANGDICT"), "kayıt||merkez fr") << "a failed challenge touches nothing";

    env.prompter().texts = {challengeAnswer()};
    form.Seillikelimelerisunucudagncelle1->trigger();
    // The matched row gets the local spelling of TR and its empty EN, but keeps its own FR. The
    // local NL, NOTE and APPNAME do not travel, and YENI arrives as a new row.
    EXPECT_EQ(centralRows("SELECT TR,EN,FR,NL,NOTE,APPNAME FROM LANGDICT ORDER BY TR"),
              "KAYIT|Record|merkez fr|NULL|NULL|NULL\nYENI|New|NULL|NULL|NULL|NULL");
}

TEST_F(LangDictTest, ServerCommandsWithoutACentralServerTouchNothing)
{
    // useCentral() is left out on purpose; this is the state in which no central server is
    // configured.
    env.run({"INSERT INTO LANGDICT (APPNAME,TYPE,TR) VALUES ('',0,'KAYIT')"});
    TFLangDict form;
    form.show();
    selectAll(form);
    form.SunucudanBul1->trigger();
    EXPECT_EQ(env.prompter().shownTexts(), QStringList{"Merkez sözlük sunucusu tanımlı değil."});
    EXPECT_EQ(local("SELECT TR,EN FROM LANGDICT"), "KAYIT|NULL");
}

TEST_F(LangDictTest, AFailingCentralServerShowsItsError)
{
    // Points at a database in which this test creates no tables, so a server is defined but the
    // lookup on it fails.
    env.fsdm().dbVELMORA.setConnectionString(
        test::SqliteTestDatabase::connectionStringFor(QStringLiteral("DB\\BOS.MDB")));
    env.run({"INSERT INTO LANGDICT (APPNAME,TYPE,TR) VALUES ('',0,'KAYIT')"});
    TFLangDict form;
    form.show();
    selectAll(form);
    form.SunucudanBul1->trigger();
    // Only the number of messages is checked, not the wording. The failure must be shown once and
    // leave the row as it was.
    EXPECT_EQ(env.prompter().shownTexts().size(), 1);
    EXPECT_EQ(local("SELECT TR,EN FROM LANGDICT"), "KAYIT|NULL");
}

TEST_F(LangDictTest, FixMergesKeysThatFoldAlikeKeepingEveryLanguage)
{
    // A dictionary filled before its unique index was made holds keys that compare equal.
    QSqlQuery dropIndex(env.db().database());
    // With the index in place, the two type 0 rows below, whose keys compare equal, could not both
    // be inserted.
    ASSERT_TRUE(dropIndex.exec(QStringLiteral("DROP INDEX LANGDICT_IDX"))) << dropIndex.lastError().text().toStdString();
    // The first two rows fold to KAYIT under the same name and type and must become one, with EN
    // from the first and DE and NOTE from the second. The third folds to KAYIT as well, but its
    // type is 1, so it stays a row of its own.
    env.run({"INSERT INTO LANGDICT (APPNAME,TYPE,TR,EN,DE) VALUES ('',0,'Kayıt','Record',NULL)",
             "INSERT INTO LANGDICT (APPNAME,TYPE,TR,EN,DE,NOTE) VALUES ('',0,'KAYIT','','Satz','not')",
             "INSERT INTO LANGDICT (APPNAME,TYPE,TR,EN) VALUES ('',1,'Kayıt','msg')",
             "INSERT INTO LANGDICT (APPNAME,TYPE,TR,FR) VALUES (NULL,1,'Çıkış & Git','Sortie')"});
    TFLangDict form;
    form.show();
    form.FixDictonary1->trigger();
    EXPECT_EQ(env.prompter().shownTexts(), QStringList{"Dictonary is fixed !"});
    // The ampersand is dropped while the blanks around it stay, which is why "CIKIS  GIT" has two.
    // A NULL name stays NULL and is not turned into empty text.
    EXPECT_EQ(local("SELECT APPNAME,TYPE,TR,EN,DE,FR,NOTE FROM LANGDICT ORDER BY TYPE,TR"),
              "|0|KAYIT|Record|Satz|NULL|not\n"
              "NULL|1|CIKIS  GIT|NULL|NULL|Sortie|NULL\n"
              "|1|KAYIT|msg|NULL|NULL|NULL");
    // The form opened on four rows; three here means its dataset was read again after the merge.
    EXPECT_EQ(form.tDBG->recordCount(), 3);
}

TEST_F(LangDictTest, ARebuildFailingHalfwayLeavesEveryRow)
{
    env.run({"INSERT INTO LANGDICT (APPNAME,TYPE,TR,EN) VALUES ('',0,'Kayıt','Record')",
             "INSERT INTO LANGDICT (APPNAME,TYPE,TR,EN) VALUES ('',0,'Bozuk','Broken')"});
    QSqlQuery trigger(env.db().database());
    // Created after the rows are in, so it can only stop the rebuild, and only when that writes
    // the folded key BOZUK.
    ASSERT_TRUE(trigger.exec(QStringLiteral("CREATE TRIGGER BOZ BEFORE INSERT ON LANGDICT WHEN NEW.TR = 'BOZUK' "
                                            "BEGIN SELECT RAISE(ABORT, 'disk dolu'); END")))
        << trigger.lastError().text().toStdString();
    TFLangDict form;
    form.show();
    form.FixDictonary1->trigger();
    ASSERT_EQ(env.prompter().shownTexts().size(), 1);
    EXPECT_TRUE(env.prompter().shownTexts().at(0).contains("disk dolu"));
    // Both keys are still in their unfolded spelling, so neither the removal of the old rows nor
    // an insert made before the failure has lasted.
    EXPECT_EQ(local("SELECT TR,EN FROM LANGDICT ORDER BY TR"), "Bozuk|Broken\nKayıt|Record");
}

TEST_F(LangDictTest, XmlRoundTripKeepsWhatTheFileLeavesEmptyAndNeverCopiesTheId)
{
    env.run({"INSERT INTO LANGDICT (APPNAME,TYPE,TR,EN,FR) VALUES ('',0,'KAYIT','Record','')",
             "INSERT INTO LANGDICT (APPNAME,TYPE,TR,EN) VALUES ('',1,'HATA','Error')",
             "INSERT INTO LANGDICT (APPNAME,TYPE,TR,EN) VALUES ('',1,'YENI','New')"});
    const QString path = env.folder().filePath(QStringLiteral("sozluk.xml"));
    {
        // The inner block destroys the exporting form before the table is emptied and refilled for
        // the import.
        TFLangDict form;
        form.show();
        env.prompter().fileNames = {path};
        form.XMLOlarakSakla1->trigger();
    }
    // KAYIT now has a FR where the file's is empty, and an EN that differs from the file's. After
    // the import FR must be kept and EN replaced by Record. YENI is missing, so the import has to
    // add it.
    env.run({"DELETE FROM LANGDICT",
             "INSERT INTO LANGDICT (APPNAME,TYPE,TR,EN,FR) VALUES ('',0,'KAYIT','Kayıt yerel','Enregistrer')",
             "INSERT INTO LANGDICT (APPNAME,TYPE,TR,EN,DE) VALUES (NULL,1,'HATA','','Fehler')"});
    // Taken after the refill and before the import. YENI is left out of the later comparison
    // because its row, and so its id, is made by the import.
    const QString ids = local("SELECT ID FROM LANGDICT ORDER BY ID");
    TFLangDict form;
    form.show();
    env.prompter().fileNames = {path};
    form.XMLdenGncelle1->trigger();
    // An empty name is looked up as empty text: the message row with a NULL name is not found,
    // and the row made for it holds a key that is taken, which the server's index passes over.
    // A message row the dictionary lacks comes in with a NULL name, as message rows have.
    EXPECT_EQ(local("SELECT APPNAME,TYPE,TR,EN,FR,DE FROM LANGDICT ORDER BY TR"),
              "NULL|1|HATA||NULL|Fehler\n|0|KAYIT|Record|Enregistrer|NULL\nNULL|1|YENI|New|NULL|NULL");
    EXPECT_EQ(local("SELECT ID FROM LANGDICT WHERE TR <> 'YENI' ORDER BY ID"), ids) << "no id copied";
    // The import must leave the form usable: no filter left on the dataset, all three rows in view
    // and the grid enabled.
    EXPECT_TRUE(form.tDBG->eFilter.isEmpty());
    EXPECT_EQ(form.tDBG->recordCount(), 3);
    EXPECT_TRUE(form.DBG->isEnabled());
}

TEST_F(LangDictTest, AnImportFailingPartWayLeavesTheDictionaryAsItWas)
{
    env.run({"INSERT INTO LANGDICT (APPNAME,TYPE,TR,EN) VALUES ('',0,'KAYIT','Record')",
             "INSERT INTO LANGDICT (APPNAME,TYPE,TR,EN) VALUES ('',0,'YENI','New')",
             "INSERT INTO LANGDICT (APPNAME,TYPE,TR,EN) VALUES ('',0,'BOZUK','Broken')"});
    const QString path = env.folder().filePath(QStringLiteral("sozluk.xml"));
    {
        TFLangDict form;
        form.show();
        env.prompter().fileNames = {path};
        form.XMLOlarakSakla1->trigger();
    }
    // KAYIT gets an EN other than the file's, so an update that was not rolled back would show as
    // Record in place of Eski.
    env.run({"DELETE FROM LANGDICT", "INSERT INTO LANGDICT (APPNAME,TYPE,TR,EN) VALUES ('',0,'KAYIT','Eski')"});
    QSqlQuery trigger(env.db().database());
    // Made after the export and the refill, since BOZUK had to be inserted normally to get into
    // the file.
    ASSERT_TRUE(trigger.exec(QStringLiteral("CREATE TRIGGER BOZ BEFORE INSERT ON LANGDICT WHEN NEW.TR = 'BOZUK' "
                                            "BEGIN SELECT RAISE(ABORT, 'disk dolu'); END")))
        << trigger.lastError().text().toStdString();
    TFLangDict form;
    form.show();
    env.prompter().fileNames = {path};
    form.XMLdenGncelle1->trigger();
    ASSERT_EQ(env.prompter().shownTexts().size(), 1);
    EXPECT_TRUE(env.prompter().shownTexts().at(0).contains("disk dolu"));
    EXPECT_EQ(local("SELECT TR,EN FROM LANGDICT ORDER BY TR"), "KAYIT|Eski") << "the rows before the failure undone";
    // A transaction left open would catch whatever the program writes next, so the failure path
    // has to end it.
    EXPECT_FALSE(env.db().inTransaction());
    EXPECT_TRUE(form.tDBG->eFilter.isEmpty());
    EXPECT_EQ(form.tDBG->recordCount(), 1);
    EXPECT_TRUE(form.DBG->isEnabled());
}

TEST_F(LangDictTest, OnTheLocalFileTheKeyAndTheListsMenuSayWhyTheEditorDoesNotOpen)
{
    // ASSERT, because the messages checked below are expected only when the program runs on the
    // local file.
    ASSERT_FALSE(IsSqlServer) << "the local file";
    WordsForm caller;
    caller.show();
    // Press and release are both sent, as a real keystroke would do; together they may give only
    // one message.
    QKeyEvent down(QEvent::KeyPress, Qt::Key_L, Qt::ControlModifier | Qt::AltModifier);
    QApplication::sendEvent(&caller, &down);
    QKeyEvent up(QEvent::KeyRelease, Qt::Key_L, Qt::ControlModifier | Qt::AltModifier);
    QApplication::sendEvent(&caller, &up);
    TFLangDict list; // a list form, whose "Language Conversion Table" asks for the editor
    list.show();
    list.action(QStringLiteral("ADilTablo"))->trigger();
    const QStringList shown = env.prompter().shownTexts();
    // One message from the key and one from the menu entry.
    ASSERT_EQ(shown.size(), 2);
    for (const QString& text : shown)
        EXPECT_TRUE(text.contains(QStringLiteral("SQL Server"))) << text.toStdString();
    // A TFLangDict does exist here, the local variable, but the program's own editor pointer must
    // not have been set.
    EXPECT_TRUE(FLangDict.isNull());
}

TEST_F(LangDictTest, AnotherProgramsXmlFileIsRefused)
{
    const QString path = env.folder().filePath(QStringLiteral("baska.xml"));
    // Carries a rowset schema element but no dictionary rows.
    env.folder().writeFile(QStringLiteral("baska.xml"), "<?xml version=\"1.0\"?><xml><s:Schema id=\"RowsetSchema\"/></xml>");
    env.run({"INSERT INTO LANGDICT (APPNAME,TYPE,TR) VALUES ('',0,'KAYIT')"});
    TFLangDict form;
    form.show();
    env.prompter().fileNames = {path};
    form.XMLdenGncelle1->trigger();
    ASSERT_EQ(env.prompter().shownTexts().size(), 1);
    EXPECT_TRUE(env.prompter().shownTexts().at(0).startsWith("Kayıt dosyası okunamadı"))
        << env.prompter().shownTexts().at(0).toStdString();
    EXPECT_EQ(local("SELECT COUNT(*) FROM LANGDICT"), "1");
}

TEST_F(LangDictTest, FilingAFormsWordsNeedsItToBeOpenStill)
{
    UserLanguage = QStringLiteral("EN");
    TranslationActive = true;
    TFLangDict form;
    form.show();
    {
        // The form dies at the end of this block, right after being named as the caller, so the
        // command below runs with its caller already closed.
        WordsForm caller;
        LangDictCaller = &caller;
    }
    form.FormdakiKelimeleriEkle1->trigger();
    EXPECT_EQ(local("SELECT COUNT(*) FROM LANGDICT"), "0");

    WordsForm caller;
    LangDictCaller = &caller;
    form.FormdakiKelimeleriEkle1->trigger();
    EXPECT_EQ(local("SELECT TR FROM LANGDICT WHERE TR = 'MUSTERI LISTESI'"), "MUSTERI LISTESI");

    // UserLanguage is still EN, so the message depends on the translation switch alone.
    TranslationActive = false;
    form.FormdakiKelimeleriEkle1->trigger();
    EXPECT_EQ(env.prompter().shownTexts().last(), "Türkçe olduğu için çevrilmez.");
}

TEST_F(LangDictTest, TheMainWindowsWordsAreFiledAsDesignedFromTheRunningWindow)
{
    UserLanguage = QStringLiteral("EN");
    TranslationActive = true;
    env.run({"INSERT INTO LANGDICT (APPNAME,TYPE,TR,EN) VALUES ('',0,'MUSTERI LISTESI','Customer List')"});
    // Must come before the window is shown, otherwise its label would not be translated and the
    // test would prove nothing.
    LoadDictionary();
    WordsForm mainWindow;
    mainWindow.setObjectName(QStringLiteral("FMain"));
    mainWindow.show();
    auto* label = mainWindow.findChild<QLabel*>(QStringLiteral("lblListe"));
    // Added after the show and unknown to the class's constructor. Finding YENI ETIKET in the
    // dictionary proves that the running window was read, not a fresh instance of its class.
    auto* added = new QLabel(QStringLiteral("Yeni Etiket"), &mainWindow);
    added->setObjectName(QStringLiteral("lblYeni"));
    const int made = WordsForm::created;

    TFLangDict form;
    form.show();
    form.AnaFormdakiKelimeleriEkle1->trigger();
    EXPECT_EQ(label->text(), "Customer List") << "the window is translated";
    // CUSTOMER LIST is in the search so that a translated caption filed as a Turkish key would
    // turn up as an extra row.
    EXPECT_EQ(local("SELECT TR FROM LANGDICT WHERE TR IN ('MUSTERI LISTESI','YENI ETIKET','CUSTOMER LIST') "
                    "ORDER BY TR"),
              "MUSTERI LISTESI\nYENI ETIKET");
    EXPECT_EQ(WordsForm::created, made) << "no second window";
}

TEST_F(LangDictTest, TheDataModulesWordsComeFromTheModulesAliveNow)
{
    UserLanguage = QStringLiteral("EN");
    TranslationActive = true;
    WordsForm module;
    module.setObjectName(QStringLiteral("FModule"));
    LiveDataModules::add(&module);
    // Declared after the module and therefore run before its destructor, so the list never holds a
    // destroyed object.
    const auto unlist = qScopeGuard([&] { LiveDataModules::remove(&module); });

    TFLangDict form;
    form.show();
    form.DataModldekiKelimeleriEkle1->trigger();
    EXPECT_EQ(local("SELECT TR FROM LANGDICT WHERE TR = 'MUSTERI LISTESI'"), "MUSTERI LISTESI");
}

TEST_F(LangDictTest, MachineTranslationSkipsTranslatedRows)
{
    // Lives only as long as the test; the fixture's destructor resets the endpoint so later tests
    // do not call a service that is gone.
    test::HttpStandIn service;
    SetMachineTranslationEndpoint(service.baseUrl(), QStringLiteral("anahtar"));
    service.answer(200, R"({"data":{"translations":[{"translatedText":"Exit"}]}})");
    UserLanguage = QStringLiteral("EN");
    env.run({"INSERT INTO LANGDICT (APPNAME,TYPE,TR,EN) VALUES ('',0,'KAYIT','Record')",
             "INSERT INTO LANGDICT (APPNAME,TYPE,TR) VALUES ('',0,'CIKIS')"});
    TFLangDict form;
    form.show();
    // The action is hidden in this state, but triggering it from code still runs the command.
    EXPECT_FALSE(form.SeiliOlanlarGoogledanevir1->isVisible());
    selectAll(form);
    form.SeiliOlanlarGoogledanevir1->trigger();
    // Two rows are selected and one request is made: KAYIT already has its EN and is not sent.
    EXPECT_EQ(service.requests().size(), 1);
    EXPECT_EQ(local("SELECT TR,EN FROM LANGDICT ORDER BY TR"), "CIKIS|Exit\nKAYIT|Record");

    UserLanguage = QStringLiteral("TR");
    form.SeiliOlanlarGoogledanevir1->trigger();
    EXPECT_EQ(env.prompter().shownTexts().last(), "Login olurken lütfen yabancı bir dil seçiniz");
}

} // namespace
} // namespace velmora

#include "tflangdict_test.moc"
