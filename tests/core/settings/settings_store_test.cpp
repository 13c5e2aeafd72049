/*
 * Checks the settings kept in the CONFIG table and the memory cache in front of it, which INI
 * values share. The tests call the settings routines and then read or change the table with SQL of
 * their own, past the cache, so that a remembered answer can be told from a stored one. Tests
 * about the cache set ConfigCacheActive themselves before the first read. Failures are provoked in
 * the database itself, by renaming the table or by a trigger, and the scripted prompter shows what
 * the user would have been told.
 */
#include "core/logs/ErrorLog.h"
#include "core/settings/IniRoutines.h"
#include "core/settings/SettingsStore.h"
#include "core/datamodule/TFSDM.h"
#include "platform/CodePage.h"
#include "support/FsdmTestEnvironment.h"

#include <QSqlError>
#include <QSqlQuery>
#include <gtest/gtest.h>

namespace VELMORA_TEST_FILE {

using namespace velmora;

class SettingsStoreTest : public ::testing::Test {
protected:
    // The stored values of a setting under the program "ZOVER", in row order.
    QStringList stored(const QString& section, const QString& key)
    {
        QStringList values;
        // All matching rows are returned, so a duplicate shows up as a second entry and a setting
        // never written as an empty list.
        const QueryResult result = env.db().execute(
            "SELECT VALUESTR FROM CONFIG WHERE PROGNAME='ZOVER' AND SECTIONSTR=? AND KEYNAME=? ORDER BY CONFIGID",
            {section, key});
        for (const auto& row : result.rows)
            values.append(row.at(0).toString());
        return values;
    }
    // Plays the part of another workstation: the cache learns nothing of the change. It is an
    // UPDATE, so the row must already exist, and it touches the rows of all program names.
    void storeDirectly(const QString& section, const QString& key, const QString& value)
    {
        env.db().executeStatement("UPDATE CONFIG SET VALUESTR=? WHERE SECTIONSTR=? AND KEYNAME=?", {value, section, key});
    }

    // SQLite's own statement, past the program's translator: the fault is the test's.
    void sqlite(const QString& sql)
    {
        // The query below works on the raw connection, which has to be open before it is used.
        env.db().ensureConnected();
        QSqlQuery query(env.db().database());
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(query.exec(sql)) << query.lastError().text().toStdString();
    }

    test::FsdmTestEnvironment env;
};

TEST_F(SettingsStoreTest, MissingSettingIsWrittenWithItsDefaultAndReadBack)
{
    EXPECT_EQ(GetConfig("Sistem", "Deneme", "5"), "5");
    EXPECT_EQ(stored("Sistem", "Deneme"), QStringList{"5"});
    EXPECT_EQ(GetConfig("Sistem", "Deneme", "7"), "5") << "the stored value wins over a new default";
    EXPECT_EQ(stored("Sistem", "Deneme"), QStringList{"5"}) << "no second row";
    // The next read sees this change at once, which holds only while the cache is off.
    storeDirectly("Sistem", "Deneme", "");
    EXPECT_EQ(GetConfig("Sistem", "Deneme", "7"), "") << "an empty stored value stays empty";
}

// If the program name were left out of the search, the second read would find "A" instead of
// writing its own default "B".
TEST_F(SettingsStoreTest, OtherProgramNamesKeepRowsOfTheirOwn)
{
    EXPECT_EQ(GetConfig("Sistem", "Deneme", "A", "BASKA"), "A");
    EXPECT_EQ(GetConfig("Sistem", "Deneme", "B"), "B");
    EXPECT_EQ(env.count("SELECT COUNT(*) FROM CONFIG WHERE KEYNAME='Deneme'"), 2);
}

TEST_F(SettingsStoreTest, CacheOffReadsTheTableEveryTime)
{
    ConfigCacheActive = false;
    GetConfig("Sistem", "Deneme", "1");
    storeDirectly("Sistem", "Deneme", "2");
    // The default passed is "1" again, so "2" can only come from the table.
    EXPECT_EQ(GetConfig("Sistem", "Deneme", "1"), "2");
}

TEST_F(SettingsStoreTest, CacheOnAnswersFromMemoryUntilCleared)
{
    ConfigCacheActive = true;
    GetConfig("Sistem", "Deneme", "1");
    storeDirectly("Sistem", "Deneme", "2");
    EXPECT_EQ(GetConfig("Sistem", "Deneme", "1"), "1") << "another workstation's change is not seen";
    EXPECT_EQ(GetConfig("Sistem", "Deneme", "9", "BASKA"), "1") << "the program name is not part of the key";
    // Section and key are joined by a blank, so this makes "Sistem Deneme " with a blank at its
    // end. That differs from the remembered "Sistem Deneme", and the default is stored as a new
    // setting.
    EXPECT_EQ(GetConfig("Sistem Deneme", "", "9"), "9") << "a different text reads the table";
    EXPECT_TRUE(ClearConfigCache());
    EXPECT_EQ(GetConfig("Sistem", "Deneme", "1"), "2");
}

// With the table renamed the read fails and gives "", not the default "1". Had that empty text
// been remembered, the last read would return it instead of the stored "0".
TEST_F(SettingsStoreTest, AReadThatFailedIsNotKeptInTheCache)
{
    ConfigCacheActive = true;
    SetConfig("Karel", "Deneme", "0");
    sqlite("ALTER TABLE CONFIG RENAME TO CONFIG_GECICI");
    EXPECT_EQ(GetConfig("Karel", "Deneme", "1"), "") << "the error is shown and the value is empty";
    EXPECT_EQ(env.prompter().dialogs.size(), 1u);
    sqlite("ALTER TABLE CONFIG_GECICI RENAME TO CONFIG");
    EXPECT_EQ(GetConfig("Karel", "Deneme", "1"), "0") << "the table back, the stored value is read";
}

// "A" with "B C" and "A B" with "C" both make the cache key "A B C", so the second read gets the
// first one's value.
TEST_F(SettingsStoreTest, CacheKeyJoinsSectionAndKeyWithABlank)
{
    ConfigCacheActive = true;
    GetConfig("A", "B C", "birinci");
    EXPECT_EQ(GetConfig("A B", "C", "ikinci"), "birinci");
    EXPECT_TRUE(stored("A B", "C").isEmpty()) << "answered from the cache, so no row was written";
}

// The first read puts "1" in the cache. If SetConfig left it there, the last read would still give
// "1". The value holds both kinds of quote to show that neither breaks the SQL.
TEST_F(SettingsStoreTest, SetConfigReplacesTheRowAndDropsTheCacheEntry)
{
    ConfigCacheActive = true;
    EXPECT_EQ(GetConfig("Sistem", "Deneme", "1"), "1");
    SetConfig("Sistem", "Deneme", "O'Brien \"x\"");
    EXPECT_EQ(stored("Sistem", "Deneme"), QStringList{"O'Brien \"x\""});
    EXPECT_EQ(GetConfig("Sistem", "Deneme", "1"), "O'Brien \"x\"");
    EXPECT_TRUE(env.prompter().dialogs.empty());
}

// SetConfig replaces a row by deleting and inserting. The trigger refuses only the insert of
// "yeni", and SQLite's ABORT undoes just that statement, so the delete before it has to be undone
// by SetConfig. No transaction may stay open afterwards.
TEST_F(SettingsStoreTest, FailingInsertKeepsTheOldValue)
{
    SetConfig("Sistem", "Deneme", "eski");
    env.run({"CREATE TRIGGER CONFIG_RED BEFORE INSERT ON CONFIG WHEN NEW.VALUESTR = 'yeni' "
             "BEGIN SELECT RAISE(ABORT, 'yazma reddedildi'); END"});
    SetConfig("Sistem", "Deneme", "yeni");
    EXPECT_EQ(stored("Sistem", "Deneme"), QStringList{"eski"});
    ASSERT_EQ(env.prompter().dialogs.size(), 1u);
    EXPECT_TRUE(env.prompter().dialogs[0].text.contains("yazma reddedildi"));
    EXPECT_FALSE(env.db().inTransaction());
}

// Here a full rollback would be wrong, as it would also lose "Diger", written earlier in the
// caller's transaction. After the commit both "eski" and "1" must be there.
TEST_F(SettingsStoreTest, FailingInsertInsideTheCallersTransactionUndoesOnlyItsOwnDelete)
{
    env.run({"CREATE TRIGGER CONFIG_RED BEFORE INSERT ON CONFIG WHEN NEW.VALUESTR = 'yeni' "
             "BEGIN SELECT RAISE(ABORT, 'yazma reddedildi'); END"});
    SetConfig("Sistem", "Deneme", "eski");
    env.db().beginTransaction();
    SetConfig("Sistem", "Diger", "1");
    SetConfig("Sistem", "Deneme", "yeni");
    ASSERT_TRUE(env.db().inTransaction()) << "the caller's transaction goes on";
    env.db().commitTransaction();
    EXPECT_EQ(stored("Sistem", "Deneme"), QStringList{"eski"});
    EXPECT_EQ(stored("Sistem", "Diger"), QStringList{"1"});
}

// The computer name goes in front of the section, so the same setting can differ between
// computers. Reading and writing must build the same section, or the cached "LPT1" would outlive
// the change to "HP".
TEST_F(SettingsStoreTest, PerComputerSectionsCarryTheComputerName)
{
    EXPECT_EQ(PcConfigSection("Printer"), "RESEPSIYON-Printer");
    EXPECT_EQ(GetPcConfig("Printer", "Yazici", "LPT1"), "LPT1");
    EXPECT_EQ(stored("RESEPSIYON-Printer", "Yazici"), QStringList{"LPT1"});
    ConfigCacheActive = true;
    SetPcConfig("Printer", "Yazici", "HP");
    EXPECT_EQ(GetPcConfig("Printer", "Yazici", "LPT1"), "HP");
    EXPECT_TRUE(stored("Printer", "Yazici").isEmpty());
}

// Uses no fixture, since the environment would create the data module.
TEST(SettingsStoreWithoutModule, ReadsNothingBeforeTheDataModuleExists)
{
    ASSERT_EQ(FSDM, nullptr);
    // Without the module the result is empty, not the default "5" that was passed.
    EXPECT_EQ(GetConfig("Sistem", "Deneme", "5"), "");
    SetConfig("Sistem", "Deneme", "5"); // nothing to write to, and no error
}

// The first read remembers "ilk" although the file is then changed to "sonra". GetConfig finds it
// under the same key, "Bolum Anahtar". Only with the cache off does the file's new value come
// through.
TEST_F(SettingsStoreTest, IniValuesOtherThanTheConnectionFileGoThroughTheCache)
{
    ConfigCacheActive = true;
    EXPECT_EQ(ReadIniValue("Ayarlar", "Bolum", "Anahtar", "ilk"), "ilk");
    env.folder().writeFile("Ayarlar.Ini", "[Bolum]\r\nAnahtar=sonra\r\n");
    EXPECT_EQ(ReadIniValue("Ayarlar", "Bolum", "Anahtar", "ilk"), "ilk");
    EXPECT_EQ(GetConfig("Bolum", "Anahtar", "x"), "ilk") << "one cache for settings and INI values";
    ConfigCacheActive = false;
    EXPECT_EQ(ReadIniValue("Ayarlar", "Bolum", "Anahtar", "ilk"), "sonra");
}

TEST_F(SettingsStoreTest, ErrorLogNamesTheLoggedInUserAndFollowsTheTable)
{
    env.fsdm().User = "ADMIN";
    // Switches off the display of errors only. The message must still reach the log, under the
    // time and the user's name.
    SetConfig("Error Handling", "Error Mesajlarini Goster", "0");
    ReportError("bir hata");
    EXPECT_TRUE(env.prompter().dialogs.empty());
    const QString log = CodePage::toUnicode(env.folder().readFile("Errors/ErrorLog.Txt"));
    EXPECT_TRUE(log.contains("10:00:00 : ADMIN=bir hata")) << log.toStdString();
}

} // namespace
