/*
 * Runs the data module against a temporary database, settings file, clock and prompter, all
 * supplied by the test environment. Some tests let the environment run the start-up; others first
 * plant settings or rows and then call DataModuleCreate themselves, because the start-up copies
 * stored settings into globals. Results are read back from tables, globals, files and the recorded
 * dialogs. The clock begins at 15 March 2024, 10:00, and tests move it to tell a kept value from a
 * newly written one.
 */
#include "support/RowsAsText.h"
#include "core/datamodule/ConnectionPreparation.h"
#include "core/settings/ConnectionSettings.h"
#include "core/settings/IniRoutines.h"
#include "core/datamodule/DataModuleGlobals.h"
#include "core/settings/SettingsStore.h"
#include "core/datamodule/SqlHelpers.h"
#include "core/datamodule/TFSDM.h"
#include "core/i18n/Translate.h"
#include "core/rights/FormGlobals.h"
#include "core/feedback/ModalResult.h"
#include "core/ui/SkinLook.h"
#include "platform/CodePage.h"
#include "platform/Errors.h"
#include "core/schema/SchemaInstaller.h"
#include "support/FileSizeLimit.h"
#include "support/FsdmTestEnvironment.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace VELMORA_TEST_FILE {

using namespace velmora;

// Without this option the environment leaves DataModuleCreate to the test, which can then store
// settings before it runs.
test::FsdmTestEnvironment::Options startedUp()
{
    test::FsdmTestEnvironment::Options options;
    options.runStartUp = true;
    return options;
}

// Every CONFIG row as "section|key|value", in row order, but for the schema installer's own
// (its markers and switches, which depend on the database kind).
QStringList configRows(test::FsdmTestEnvironment& env)
{
    QStringList rows;
    const QueryResult result = env.db().execute(
        "SELECT PROGNAME, SECTIONSTR, KEYNAME, VALUESTR FROM CONFIG WHERE SECTIONSTR NOT IN "
        "('Guncelleme', 'Guncelleme YeniAlanlar', 'TransLog', 'RESEPSIYON-Database Islemleri') ORDER BY CONFIGID");
    for (const auto& row : result.rows) {
        // The program name is checked here for each row and left out of the returned text, so the
        // expected lists stay short.
        EXPECT_EQ(row.at(0).toString(), "ZOVER");
        rows.append(row.at(1).toString() + "|" + row.at(2).toString() + "|" + row.at(3).toString());
    }
    return rows;
}

QStringList column(test::FsdmTestEnvironment& env, const QString& sql)
{
    return test::rowsAsText(env.db(), sql);
}

TEST(DataModule, IsFoundByNameWithItsComponents)
{
    // The module can be found only while an environment lives: the lookup gives null before the
    // block, and FSDM is null again after it.
    EXPECT_EQ(findDataModule("FSDM"), nullptr);
    {
        test::FsdmTestEnvironment env;
        TFSDM& dm = env.fsdm();
        EXPECT_EQ(findDataModule("FSDM"), &dm);
        EXPECT_EQ(FSDM, &dm);
        EXPECT_EQ(findDataModule("FDM"), nullptr);
        EXPECT_EQ(dm.findConnection("DB"), &dm.DB);
        EXPECT_EQ(dm.findConnection("DBSetup"), &dm.DBSetup);
        EXPECT_EQ(dm.findConnection("DBEnt"), &dm.DBEnt);
        EXPECT_EQ(dm.findDataSet("qConfig"), &dm.qConfig);
        EXPECT_EQ(dm.findDataSet("tUser"), &dm.tUser);
        EXPECT_EQ(dm.findDataSet("yok"), nullptr);
        // Datasets are tied to different connections, so a query moved to another one would read a
        // different database.
        EXPECT_EQ(dm.qEnt.db(), &dm.DBEnt);
        EXPECT_EQ(dm.tSIRKETLER.db(), &dm.DBSetup);
        EXPECT_TRUE(dm.User.isEmpty());
        EXPECT_FALSE(dm.DB.connected()) << "nothing is read before the start-up runs";
    }
    EXPECT_EQ(FSDM, nullptr);
}

TEST(DataModuleStartUp, SeedsExactlyTheRowsAndFilesItNames)
{
    test::FsdmTestEnvironment env(startedUp());
    // The comparison covers order as well as content, so a setting seeded earlier or later in the
    // start-up has to move here too. Blanks inside keys count: "Std Formda Yazi Koyu " ends with
    // one, and " Tema" begins with one because the user code in front of it is still empty.
    const QStringList expected = {
        "Excel|Excelde Background Renkleri Kullan|1",
        "RESEPSIYON-Printer|Listeden Çıktı Türü (0:EkranI 1:EkranII 2:Excel 3:Dosya 5:XML 9:Yazici)|0",
        "Menu|Kullanıcı Tanımlı Raporlar Network User Name Gore|0",
        "Gorunum|Std Formda Yazi Koyu |0",
        "Sistem|Kullanılan konfigurasyon parametreleri ekranda gorunsun|0",
        "TL|TL Kodu|TL",
        "TL|Ana Para Birimi|TL",
        "Rapor Tasarım|Raporlarken SQL i Filitreleri ile Birlikte Göster|0",
        "Sistem|Ozel Yetkiniz Yok Mesajı|",
        "Sistem|Parametreleri Hafızada Tut|1",
        "DataSet|Listelerde Std Kayit Sayisi|1000",
        "Sistem|Log Tutma Aktif|1",
        "Sistem|Form Adı Kaydet Modu|0",
        "Genel Tanimlar|Mizanda Bakiye Sutunlarini Fark Alarak Hesapla|0",
        "Rapor Tasarim|Ekran Ciktisina Mudahale Edilemesin|1",
        "TL|TL Std Kusurat|2",
        "Fatura|Tutar alanlari kusurat basamak sayisi|2",
        "TL|Borc Gosterim Simgesi|B",
        "TL|Alacak Gosterim Simgesi|A",
        "Sistem|MDI Sistem Std Olarak Aktif|1",
        "Sistem|UZUNSQL Log tutma aktif|0",
        "Sistem|UZUNSQL logu icin alt limit (3 sn.)|3",
        "Sistem|Ekranda Listeler Koyu Formatta Gorunsun|0",
        "Dezoro Indexleri|Iliskisel veritabani (Foreign Key) hatalarinin tumunde Duzeltme Ekrani Gelsin|0",
        "Genel|Formlarda Turkce Aktif|1",
        "Gorunum|Varsayilan Tema|",
        "Gorunum| Tema|Blue",
        "EFaturaEnt|Entegrator Kullaniliyor|0",
        "EFatura|EFatura Calisma Yontemi (0=Yok,1=Entegrator,2=Portal,3=DirekEnt)|0",
    };
    const QStringList rows = configRows(env);
    EXPECT_EQ(rows, expected) << rows.join("\n").toStdString();

    // The business date is stored at midnight, although the clock stands at 10:00.
    EXPECT_EQ(column(env, "SELECT TARIH FROM PTARIH"), QStringList{"2024-03-15 00:00:00"});
    // Adding the first business date leaves exactly one log row, with the new date written as
    // 20240315.
    EXPECT_EQ(column(env, "SELECT ISLEM || ' ' || [TABLE] || ' ' || KAYITNO || ' ' || DEGISIKLIK FROM LOG"),
              QStringList{"SETPROGDATE PTARIH 0 20240315 DEZORO"});
    EXPECT_EQ(column(env, "SELECT KODU || ' ' || ADI FROM DOVIZ"), QStringList{"TL TURK LIRASI"});

    for (const char* folder : {"MNU", "RPR", "TSR", "Users"})
        EXPECT_TRUE(QFileInfo(env.folder().filePath(folder)).isDir()) << folder;
    EXPECT_EQ(QFileInfo(MenuFileName).fileName(), "RESEPSIYON.MNU");
    // The settings file holds code page bytes, so it is converted before its text is searched.
    const QString ini = CodePage::toUnicode(env.folder().readFile("Database.Ini"));
    EXPECT_TRUE(ini.contains("[Rapor Tasarim]\r\nRaporda Standart Unvan2=\r\n")) << ini.toStdString();
    EXPECT_TRUE(env.prompter().dialogs.empty());

    EXPECT_TRUE(ConfigCacheActive);
    EXPECT_EQ(DefaultMaxRecords, "1000");
    EXPECT_TRUE(MdiMode);
    EXPECT_TRUE(RightsActive);
    EXPECT_FALSE(TranslationActive);
    EXPECT_EQ(UserLanguage, "tr");
    EXPECT_EQ(LocalCurrencyCode, "TL");
    EXPECT_EQ(CurrentSkinName(), "Blue");

    // The clock moves on a day first; a start that wrote the date again would then show 16 March
    // instead of 15 March.
    env.clock().setNow(QDateTime(QDate(2024, 3, 16), QTime(9, 0)));
    env.restart(); // restart() runs the start-up again
    EXPECT_EQ(configRows(env), rows) << "a second start adds nothing";
    EXPECT_EQ(env.count("SELECT COUNT(*) FROM PTARIH"), 1);
    EXPECT_EQ(env.count("SELECT COUNT(*) FROM LOG"), 1);
    EXPECT_EQ(env.count("SELECT COUNT(*) FROM DOVIZ"), 1);
    EXPECT_EQ(env.fsdm().ProgramDate(), QDate(2024, 3, 15)) << "the business date stays until it is moved";
}

TEST(DataModuleStartUp, AMissingLocalFileIsCreatedWithTheEmbeddedSchema)
{
    test::FsdmTestEnvironment::Options options = startedUp();
    // No database file is prepared, so the start-up has to create it together with its tables.
    options.createFile = false;
    test::FsdmTestEnvironment env(options);
    EXPECT_TRUE(QFileInfo::exists(env.folder().filePath("DB/VELMORA.MDB")));
    EXPECT_EQ(env.count("SELECT COUNT(*) FROM PTARIH"), 1);
    EXPECT_EQ(env.count("SELECT COUNT(*) FROM SANTRAL"), 0) << "the front-office tables are there too";
    EXPECT_EQ(env.count("SELECT COUNT(*) FROM LOGLISTESI"), 1);
    EXPECT_TRUE(env.prompter().dialogs.empty());
}

TEST(DataModuleStartUp, ADamagedDatabaseGivesOneMessageAndTheDatabaseChoice)
{
    test::FsdmTestEnvironment::Options options;
    options.createFile = false;
    test::FsdmTestEnvironment env(options);
    // The file exists but is no database, so the start-up takes the path for a failed open and not
    // the one that creates a missing file.
    env.folder().writeFile("DB/VELMORA.MDB", QByteArray(4096, 'x'));
    struct Case {
        const char* name;
        bool choiceConnects;
    };
    // Both cases share one environment and their order matters: the first ends unconnected, the
    // second ends connected to the new file, which the count after the loop reads.
    for (const Case& c : {Case{"left without a choice", false}, Case{"another file chosen", true}}) {
        SCOPED_TRACE(c.name);
        // Dialogs of the previous case are dropped so that the check for exactly one message holds
        // for each case.
        env.prompter().dialogs.clear();
        int choices = 0;
        // The callback captures the loop's locals by reference, so it is taken out again before
        // they go out of scope.
        setDatabaseChoiceDialog([&] {
            ++choices;
            if (!c.choiceConnects)
                return;
            // As the dialog does: a new file is made, the choice goes into the settings file,
            // then it connects.
            CreateEmbeddedDatabase(LocalFileConnectionString("DB\\IYI.MDB"));
            SetDatabaseIni(DbIniSection, "Veri Tabanı Dosyası", "DB\\IYI.MDB");
            env.db().open();
        });
        // Only the connection state after the dialog decides: still closed ends the start with
        // SilentAbort, open lets it go on without an exception.
        if (c.choiceConnects)
            EXPECT_NO_THROW(env.fsdm().DataModuleCreate());
        else
            EXPECT_THROW(env.fsdm().DataModuleCreate(), SilentAbort);
        setDatabaseChoiceDialog(nullptr);
        EXPECT_EQ(choices, 1);
        ASSERT_EQ(env.prompter().dialogs.size(), 1u);
        // The message has to name the damaged file, so the user can tell which database failed.
        EXPECT_TRUE(env.prompter().dialogs[0].text.contains("VELMORA.MDB")) << env.prompter().dialogs[0].text.toStdString();
        EXPECT_EQ(env.db().connected(), c.choiceConnects);
    }
    EXPECT_EQ(env.count("SELECT COUNT(*) FROM PTARIH"), 1) << "the start went on with the chosen file";
}

TEST(DataModuleStartUp, StoredSettingsSetTheGlobals)
{
    // The start-up is not run yet; the values below must be in CONFIG before DataModuleCreate
    // reads them.
    test::FsdmTestEnvironment env;
    SetConfig("DataSet", "Listelerde Std Kayit Sayisi", "250");
    SetConfig("Sistem", "MDI Sistem Std Olarak Aktif", "0");
    SetConfig("Sistem", "Parametreleri Hafızada Tut", "0");
    // The code is stored in lower case and comes out as TRY, both in the global and in the seeded
    // DOVIZ row.
    SetConfig("TL", "TL Kodu", "try");
    SetConfig("Gorunum", " Tema", "Native");
    env.fsdm().DataModuleCreate();
    EXPECT_EQ(DefaultMaxRecords, "250");
    EXPECT_FALSE(MdiMode);
    EXPECT_FALSE(ConfigCacheActive);
    EXPECT_EQ(LocalCurrencyCode, "TRY");
    EXPECT_EQ(column(env, "SELECT KODU || ' ' || ADI FROM DOVIZ"), QStringList{"TRY TURK LIRASI"});
    // The name Native does more than select a skin: it also switches the native style on.
    EXPECT_EQ(CurrentSkinName(), "Native");
    EXPECT_TRUE(NativeStyleActive());
}

TEST(DataModuleStartUp, CurrencySeedQuotesTheCodeAndLeavesAnExistingRow)
{
    test::FsdmTestEnvironment env;
    // The row has the default code but another name, which shows that the seed goes by the code
    // and does not overwrite the name.
    env.run({"INSERT INTO DOVIZ (KODU, ADI) VALUES ('TL', 'LİRA')"});
    env.fsdm().DataModuleCreate();
    EXPECT_EQ(column(env, "SELECT ADI FROM DOVIZ"), QStringList{"LİRA"});

    // A code with a quote has to reach the insert intact. The earlier TL row stays beside it, so
    // changing the setting adds a currency and renames none.
    SetConfig("TL", "TL Kodu", "T'L");
    env.restart();
    env.fsdm().DataModuleCreate();
    EXPECT_EQ(column(env, "SELECT KODU FROM DOVIZ ORDER BY KODU"), (QStringList{"T'L", "TL"}));
}

TEST(DataModuleProgramDate, EmptyTableGetsTodayOnceWithItsLogRow)
{
    test::FsdmTestEnvironment env;
    // With PTARIH empty, this first call writes today's date and its log row. The second call,
    // three days later by the clock, reads the stored 15 March and writes nothing.
    EXPECT_EQ(env.fsdm().ProgramDate(), QDate(2024, 3, 15));
    env.clock().setNow(QDateTime(QDate(2024, 3, 18), QTime(8, 0)));
    EXPECT_EQ(env.fsdm().ProgramDate(), QDate(2024, 3, 15));
    EXPECT_EQ(env.count("SELECT COUNT(*) FROM PTARIH"), 1);
    EXPECT_EQ(column(env, "SELECT ISLEM FROM LOG"), QStringList{"SETPROGDATE"});
    // The SQL form is the same date as yyyymmdd with its quotes included, ready to be put into a
    // statement.
    EXPECT_EQ(SQLProgramDate(), "'20240315'");
}

TEST(DataModuleProgramDate, NoLogRowWhenTheDateWasNotAdded)
{
    test::FsdmTestEnvironment env;
    // A row, but no date in it: planted as SQLite text, since T-SQL refuses the literal.
    env.run({"INSERT INTO PTARIH (TARIH) VALUES ('bozuk' || '')"});
    // A row whose date cannot be read gives an invalid date, but it still counts as a row: none is
    // added, and so none is logged.
    EXPECT_FALSE(env.fsdm().ProgramDate().isValid());
    EXPECT_EQ(env.count("SELECT COUNT(*) FROM PTARIH"), 1);
    EXPECT_EQ(env.count("SELECT COUNT(*) FROM LOG WHERE ISLEM='SETPROGDATE'"), 0);
}

TEST(DataModuleRoutines, CurrencyTableOpenedEmptyGetsTheFourCodes)
{
    test::FsdmTestEnvironment env;
    TFSDM& dm = env.fsdm();
    // An empty result under a filter does not mean an empty table, so seeding must not start from
    // it.
    dm.tDoviz.eFilter = "KODU='USD'";
    dm.tDoviz.open();
    EXPECT_TRUE(dm.tDoviz.isEmpty()) << "a filtered open seeds nothing";
    dm.tDoviz.close();
    dm.tDoviz.eFilter.clear();
    // A statement of its own filters as well, whatever the case of its WHERE.
    dm.tDoviz.setCommandText("select * from DOVIZ where KODU = 'USD'");
    dm.tDoviz.open();
    EXPECT_TRUE(dm.tDoviz.isEmpty()) << "a filtered open seeds nothing";
    dm.tDoviz.close();
    // This open is unfiltered: four records could not come back if the WHERE set above still
    // applied. It finds the table empty and seeds it.
    dm.tDoviz.open();
    EXPECT_EQ(dm.tDoviz.recordCount(), 4);
    // Sorting by rowid shows the order in which the codes were inserted.
    EXPECT_EQ(column(env, "SELECT KODU FROM DOVIZ ORDER BY rowid"), (QStringList{"TL", "USD", "EURO", "GBP"}));
    dm.tDoviz.close();
    // The table now has rows, so opening it again must not add the four codes a second time.
    dm.tDoviz.open();
    EXPECT_EQ(dm.tDoviz.recordCount(), 4);
}

TEST(DataModuleRoutines, OpeningTheBranchesRebuildsTheBranchCheckItems)
{
    test::FsdmTestEnvironment env;
    env.run({"INSERT INTO SUBELER (SUBEID, SUBEKODU, SUBEADI) VALUES (3, 'MRK', 'Merkez')",
             "INSERT INTO SUBELER (SUBEID, SUBEKODU, SUBEADI) VALUES (7, 'ANT', 'Antalya Şube')"});
    TFSDM& dm = env.fsdm();
    // The check items follow the row order of the dataset, so a fixed order makes the comparison
    // below reliable.
    dm.tSube.eOrder = "SUBEID";
    dm.tSube.open();
    // Each item carries the branch name, its code and its id, in that order.
    EXPECT_EQ(dm.repSubeSec, (std::vector<CheckComboItem>{{"Merkez", "MRK", 3}, {"Antalya Şube", "ANT", 7}}));
    // Building the items goes through the rows, yet the caller must still find the cursor on the
    // first record after opening.
    EXPECT_EQ(dm.tSube.recNo(), 1);

    dm.tSube.close();
    env.run({"DELETE FROM SUBELER WHERE SUBEID=3"});
    dm.tSube.open();
    EXPECT_EQ(dm.repSubeSec, (std::vector<CheckComboItem>{{"Antalya Şube", "ANT", 7}})) << "rebuilt, not appended";
}

TEST(DataModuleRoutines, DeletingAUserAsksAndDeletesItsRights)
{
    test::FsdmTestEnvironment env;
    // The code O'NE tests the quoting in the delete of USERD rows; ALI is there to show that
    // another user's rights survive.
    env.run({"INSERT INTO [USER] (KODU, ADI) VALUES ('O''NE', 'Öne')",
             "INSERT INTO [USER] (KODU, ADI) VALUES ('ALI', 'Ali')",
             "INSERT INTO USERD (KODU, FORM) VALUES ('O''NE', 'FMain')",
             "INSERT INTO USERD (KODU, FORM) VALUES ('ALI', 'FMain')"});
    TFSDM& dm = env.fsdm();
    dm.tUser.eFilter = "KODU='O''NE'";
    dm.tUser.open();
    ASSERT_EQ(dm.tUser.recordCount(), 1);

    // Answers are queued before the call that asks for them. A No gives two dialogs, the question
    // and the notice of cancelling, and then SilentAbort stops the delete before either table
    // changes.
    env.prompter().results.push_back(ModalResult::No);
    EXPECT_THROW(dm.tUser.deleteRecord(), SilentAbort);
    ASSERT_EQ(env.prompter().dialogs.size(), 2u);
    EXPECT_EQ(env.prompter().dialogs[0].text, "Kullanıcı Yetkileriyle Birlikte Silinecektir; Emin misiniz ?");
    EXPECT_EQ(env.prompter().dialogs[1].text, "İşlem iptal Edildi");
    EXPECT_EQ(env.count("SELECT COUNT(*) FROM USERD"), 2);

    env.prompter().results.push_back(ModalResult::Ok); // "&Evet"
    dm.tUser.deleteRecord();
    EXPECT_EQ(column(env, "SELECT KODU FROM [USER]"), QStringList{"ALI"});
    EXPECT_EQ(column(env, "SELECT KODU FROM USERD"), QStringList{"ALI"}) << "the quoted code deletes only its rights";
}

TEST(DataModuleRoutines, NewRowsTakeTheirStartValues)
{
    test::FsdmTestEnvironment env;
    TFSDM& dm = env.fsdm();
    dm.User = "ADMIN";
    // The filter opens the table without rows, append fills in the start values, and cancel drops
    // the record, so nothing is written.
    dm.tUser.eFilter = "1=0";
    dm.tUser.open();
    dm.tUser.append();
    EXPECT_EQ(dm.tUser.fieldByName("YETKISI").asInteger(), 7);
    dm.tUser.cancel();

    dm.tMesaj.eFilter = "1=0";
    dm.tMesaj.open();
    dm.tMesaj.append();
    EXPECT_EQ(dm.tMesaj.fieldByName("GONDEREN").asString(), "ADMIN");
    EXPECT_EQ(dm.tMesaj.fieldByName("OKUNDU").asInteger(), 0);
    // A message is stamped with the date and time of the clock, unlike the exchange rate row
    // below.
    EXPECT_EQ(dm.tMesaj.fieldByName("TARIH").asDateTime(), QDateTime(QDate(2024, 3, 15), QTime(10, 0)));
    dm.tMesaj.cancel();

    // The business date is set well away from the clock's date, so the rate row's 2 January can
    // only come from PTARIH.
    env.run({"INSERT INTO PTARIH (TARIH) VALUES ('2024-01-02 00:00:00')"});
    dm.tKurGir.eFilter = "1=0";
    dm.tKurGir.open();
    dm.tKurGir.append();
    EXPECT_EQ(dm.tKurGir.fieldByName("TARIH").asDateTime().date(), QDate(2024, 1, 2));
    dm.tKurGir.cancel();
}

TEST(DataModuleRoutines, AccessRowIsWrittenOncePerUser)
{
    test::FsdmTestEnvironment env;
    TFSDM& dm = env.fsdm();
    // No user row has this code, and the access row is then written with user id 0 and branch id
    // 0.
    dm.User = "KIMSE";
    dm.WriteAccessRow("P");
    // SAAT holds only a time of day, so its date part is the zero day 1899-12-30.
    EXPECT_EQ(column(env, "SELECT USERID || ' ' || SUBEID || ' ' || STATU || ' ' || TARIH || ' ' || SAAT FROM ERISIM"),
              QStringList{"0 0 P 2024-03-15 00:00:00 1899-12-30 10:00:00"});
    env.clock().setNow(QDateTime(QDate(2024, 3, 15), QTime(10, 30)));
    // The second call changes the user's existing row: still one row, now with status A and the
    // later time.
    dm.WriteAccessRow("A");
    EXPECT_EQ(column(env, "SELECT STATU || ' ' || SAAT FROM ERISIM"), QStringList{"A 1899-12-30 10:30:00"});

    dm.RecordAccess("P");
    EXPECT_EQ(column(env, "SELECT STATU FROM ERISIM"), QStringList{"A"}) << "the access log is kept on SQL Server only";
}

TEST(DataModuleRoutines, LoginStatusLineOnTheLocalFile)
{
    test::FsdmTestEnvironment env;
    TFSDM& dm = env.fsdm();
    dm.User = "ADMIN";
    UserLevel = 7;
    env.run({"INSERT INTO PTARIH (TARIH) VALUES ('2024-01-02 00:00:00')"});
    QString picture;
    const QString line = dm.LoginStatusText(&picture);
    // With no chosen database name, the text handed back through the pointer is the path of the
    // local file.
    EXPECT_EQ(picture, env.folder().path() + "/DB\\VELMORA.MDB") << "the data source of the main connection";
    EXPECT_EQ(line, "02.01.2024 : ADMIN (7) Logged In " + picture + " TL tr");
    ChosenDatabase = "OTEL1";
    AllowedBranches = "01,02";
    // ChosenDatabase takes the place of the path. The branch part brings its own leading blank but
    // none at its end, so the currency code follows it directly, as in "01,02TL".
    EXPECT_EQ(dm.LoginStatusText(&picture), "02.01.2024 : ADMIN (7) Logged In OTEL1 Branches : 01,02TL tr");
    EXPECT_EQ(picture, "OTEL1");
    AllowedBranches.clear();
}

TEST(DataModuleRoutines, LookupsOfDatesAndCounts)
{
    test::FsdmTestEnvironment env;
    TFSDM& dm = env.fsdm();
    env.run({"INSERT INTO PTARIH (TARIH) VALUES ('2024-01-02 00:00:00')"});
    EXPECT_EQ(dm.SQLLookupDate("SELECT TARIH FROM PTARIH"), QDateTime(QDate(2024, 1, 2), QTime(0, 0)));
    // No row gives an invalid date, so callers have to check it before use.
    EXPECT_FALSE(dm.SQLLookupDate("SELECT TARIH FROM PTARIH WHERE 1=0").isValid());
    EXPECT_EQ(dm.SQLCount("SELECT COUNT(*) FROM PTARIH"), 1);
    // A query without a row counts as 0 and shows no dialog; the single dialog expected below
    // comes from the missing table in the next call.
    EXPECT_EQ(dm.SQLCount("SELECT 5 FROM PTARIH WHERE 1=0"), 0);
    EXPECT_EQ(dm.SQLCount("SELECT COUNT(*) FROM YOKTABLO"), 0);
    ASSERT_EQ(env.prompter().dialogs.size(), 1u) << "a failing count is shown and reads 0";
}

TEST(DataModuleRoutines, ConnectionDataSourceIsTheTextUpToTheNextSemicolon)
{
    // Without a "Data Source=" part the fixed text is returned. With one, the value is cut at the
    // following semicolon; the last case has no such semicolon and gives an empty text.
    const struct {
        const char* connectionString;
        const char* expected;
    } cases[] = {
        {"", "No Database Selected"},
        {"Provider=SQLOLEDB;Initial Catalog=H1", "No Database Selected"},
        {"Provider=Microsoft.Jet.OLEDB.4.0;Data Source=DB\\VELMORA.MDB;Persist Security Info=False", "DB\\VELMORA.MDB"},
        {"Provider=Microsoft.Jet.OLEDB.4.0;Data Source=DB\\VELMORA.MDB", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ConnectionDataSourceOf(c.connectionString), c.expected) << c.connectionString;
}

TEST(DataModuleRoutines, DayMonthYearIsReadByPosition)
{
    // Day, month and year are taken from fixed places, so the separator may be a dot or a slash,
    // but both leading zeros are needed: "5.12.2024" shifts each part by one. 31.02.2024 has the
    // right shape and fails because there is no such day.
    EXPECT_EQ(ParseDayMonthYear("05.12.2024"), QDate(2024, 12, 5));
    EXPECT_EQ(ParseDayMonthYear("05/12/2024"), QDate(2024, 12, 5));
    EXPECT_THROW(ParseDayMonthYear("5.12.2024"), AppError);
    EXPECT_THROW(ParseDayMonthYear("31.02.2024"), AppError);
    EXPECT_THROW(ParseDayMonthYear(""), AppError);
}

TEST(DataModuleSkin, DayCycleGoesThroughTheFiveSkins)
{
    const QStringList cycle = {"Caramel", "Lilian", "Office2010Blue", "MoneyTwins", "Xmas2008Blue"};
    const QDate first(2024, 3, 14); // day 45365 since 1899-12-30, a multiple of 5
    // Seven days go past the end of the five names: offsets 5 and 6 give Caramel and Lilian again.
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(SkinOfDay(first.addDays(i)), cycle[i % 5]) << i;
}

TEST(DataModuleSkin, BeforeALoginTheKeyIsBlankTemaAndAnEmptyNamePicksTheDaysSkin)
{
    test::FsdmTestEnvironment env;
    // The key is the user code followed by " Tema", so it begins with a blank while nobody is
    // logged in. The empty value selects by date: 15 March is day 45366, remainder 1 when divided
    // by 5, hence Lilian.
    SetConfig("Gorunum", " Tema", "");
    env.fsdm().GorunumuAyarla();
    EXPECT_EQ(CurrentSkinName(), "Lilian"); // 15 March 2024
    EXPECT_FALSE(NativeStyleActive());

    SetConfig("Gorunum", "Varsayilan Tema", "Caramel");
    env.fsdm().User = "ADMIN";
    env.fsdm().GorunumuAyarla();
    EXPECT_EQ(CurrentSkinName(), "Caramel") << "the standard skin is the user's default";
    // The fallback "x" does not come back, so the default skin has been stored under the user's
    // own key.
    EXPECT_EQ(GetConfig("Gorunum", "ADMIN Tema", "x"), "Caramel");
    // The current skin is program-wide state, so it is set back for the tests that follow.
    ApplySkin("Blue", false);
}

TEST(DataModuleRoutines, FormNamesAreRecordedOnceWhateverTheirCase)
{
    test::FsdmTestEnvironment env;
    env.fsdm().RecordFormName("Kasa");
    EXPECT_FALSE(QFileInfo::exists(env.folder().filePath("Users.Cfg"))) << "off by default";
    SaveFormCaptions = true;
    // The first spelling is the one kept; KASA and kasa count as the same form and add no line.
    for (const char* name : {"Kasa", "KASA", "kasa", "Folyo"})
        env.fsdm().RecordFormName(name);
    EXPECT_EQ(env.folder().readFile("Users.Cfg"), "Kasa\r\nFolyo\r\n");
}

TEST(DataModuleRoutines, AFullDiskKeepsTheFormNamesRecordedBefore)
{
    test::FsdmTestEnvironment env;
    SaveFormCaptions = true;
    env.fsdm().RecordFormName("Kasa");
    {
        // The limit is low enough that the longer file cannot be written, and it is lifted at the
        // end of the block.
        test::FileSizeLimit full(4);
        ASSERT_TRUE(full.active());
        // The failed write must neither throw nor shorten the file that is already there.
        env.fsdm().RecordFormName("Folyo");
    }
    EXPECT_EQ(env.folder().readFile("Users.Cfg"), "Kasa\r\n");
    // A name that could not be written is not remembered as recorded, so the next call writes it.
    env.fsdm().RecordFormName("Folyo");
    EXPECT_EQ(env.folder().readFile("Users.Cfg"), "Kasa\r\nFolyo\r\n");
}

} // namespace
