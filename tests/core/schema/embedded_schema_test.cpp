/*
 * Runs the table definitions against a real SQLite file: first they are checked against each other
 * in memory, then their statements are executed and stored values read back, and at last the
 * program's own routines work on a file made by its start-up. The statement lists come from two
 * helpers, one for the tables a new file gets at once and one for what is added at run time; the
 * second list needs the tables of the first. In the comparisons with "" an empty error text means
 * success.
 */
#include "support/SchemaTestDatabase.h"
#include "core/settings/SettingsStore.h"
#include "core/datamodule/SqlHelpers.h"
#include "exchange/data/ExchangeSettings.h"
#include "exchange/data/TFDM.h"
#include "exchange/records/ExchangeRecordHandlers.h"
#include "support/FsdmTestEnvironment.h"
#include "support/ReceivedFrameLine.h"
#include "support/RecordedDayLists.h"
#include "support/load/LoadHotel.h"
#include "support/load/LoadRecords.h"
#include "core/schema/SchemaDdl.h"
#include "core/schema/SchemaDefinitions.h"

#include <QSet>
#include <algorithm>
#include <gtest/gtest.h>

namespace velmora {
namespace VELMORA_TEST_FILE {

QList<TableDef> embeddedTables()
{
    return frameworkTables() + frontOfficeTables();
}

QStringList embeddedStatements()
{
    QStringList statements;
    for (const TableDef& table : embeddedTables())
        statements += SchemaDdl::createTableStatements(table);
    return statements;
}

// What the main window's first show and the tariff menus do to a new database.
QStringList runTimeStatements()
{
    // Tables go before columns, so a column added to one of these tables would find it.
    QStringList statements;
    for (const TableDef& table : frontOfficeRunTimeTables())
        statements += SchemaDdl::createTableStatements(table);
    for (const AddedColumn& added : frontOfficeRunTimeColumns())
        statements.append(SchemaDdl::addColumnSql(added.table, added.column));
    return statements;
}

TEST(EmbeddedSchemaTest, DefinitionsHoldTogether)
{
    // Table and index names are collected over the whole schema, since in SQLite an index name
    // must be unique in the file, not just in its table. Upper case is used because SQLite ignores
    // case in names: "Log" and "LOG" would collide.
    QSet<QString> tables;
    QSet<QString> indexes;
    const QList<TableDef> all = embeddedTables() + frontOfficeRunTimeTables();
    for (const TableDef& table : all) {
        SCOPED_TRACE(table.name.toStdString());
        EXPECT_FALSE(tables.contains(table.name.toUpper())) << "defined twice";
        tables.insert(table.name.toUpper());

        QSet<QString> columns;
        int identities = 0;
        for (const ColumnDef& c : table.columns) {
            EXPECT_FALSE(columns.contains(c.name.toUpper())) << c.name.toStdString();
            columns.insert(c.name.toUpper());
            // These types are rendered with their length, as in NVARCHAR(20), so a size of 0 would
            // give an unusable column.
            if (c.type == ColumnType::NVarChar || c.type == ColumnType::VarChar) {
                EXPECT_GT(c.size, 0) << c.name.toStdString();
            }
            // SQL Server refuses a primary key on a nullable column.
            if (c.primaryKey) {
                EXPECT_FALSE(c.nullable) << c.name.toStdString();
            }
            identities += c.identity ? 1 : 0;
        }
        // SQL Server allows one identity column per table.
        EXPECT_LE(identities, 1);
        for (const IndexDef& index : table.indexes) {
            EXPECT_FALSE(indexes.contains(index.name.toUpper())) << index.name.toStdString();
            indexes.insert(index.name.toUpper());
            for (const QString& c : index.columns)
                EXPECT_TRUE(columns.contains(c.toUpper())) << index.name.toStdString() << " " << c.toStdString();
        }
    }

    // The one-time steps find their table, and nothing of what they add.
    for (const AddedColumn& added : frontOfficeRunTimeColumns()) {
        // The table is looked up by its exact spelling, and the ASSERT keeps the loop below from
        // dereferencing end().
        const auto it = std::find_if(all.begin(), all.end(), [&](const TableDef& t) { return t.name == added.table; });
        ASSERT_NE(it, all.end()) << added.table.toStdString();
        // Adding a column that the definition already has would fail as a duplicate on a new file.
        for (const ColumnDef& c : it->columns)
            EXPECT_NE(c.name.toUpper(), added.column.name.toUpper()) << added.table.toStdString();
    }
}

TEST(EmbeddedSchemaTest, EveryTableIsCreatedOnAnEmptyFile)
{
    test::SchemaTestDatabase db;
    ASSERT_EQ(db.execAll(embeddedStatements()), "");

    for (const TableDef& table : embeddedTables()) {
        SCOPED_TRACE(table.name.toStdString());
        QStringList expected;
        for (const ColumnDef& c : table.columns)
            expected.append(c.name);
        EXPECT_EQ(db.columnNames(table.name), expected);
        for (const IndexDef& index : table.indexes) {
            EXPECT_EQ(db.column(QStringLiteral("SELECT tbl_name FROM sqlite_master WHERE type='index' AND name='%1'")
                                    .arg(index.name)),
                      QStringList(table.name));
        }
    }
    EXPECT_EQ(db.column(QStringLiteral("SELECT SONNO FROM KNO")), QStringList(QStringLiteral("1")));

    // The change-log view over LOG, as the server gets it: the translator drops its read hint.
    for (const ViewDef& view : frameworkViews()) {
        // SQLite accepts a view without resolving the columns in its body, so it is the SELECT
        // that shows whether they exist.
        EXPECT_EQ(db.exec(QStringLiteral("CREATE VIEW %1 AS %2").arg(view.name, view.body)), "");
        EXPECT_EQ(db.exec(QStringLiteral("SELECT * FROM %1").arg(view.name)), "");
    }
}

TEST(EmbeddedSchemaTest, TheTablesTheFrameworkModuleNamesAreThere)
{
    test::SchemaTestDatabase db;
    ASSERT_EQ(db.execAll(embeddedStatements()), "");
    for (const char* table : {"DOVIZBOZISL", "SBIRIM", "TAKVIM", "DEPO", "TBL_NOTLAR", "GENELBILGI", "SETUP", "ISTAKIP",
                              "ISTAKIPDEPARTMAN", "RT_REPORTS", "SUBEFIRMALAR", "MUH_HESAP", "FAALIYET_PLAN"})
        EXPECT_TRUE(db.connection().tableExists(QLatin1String(table))) << table;
    // A report row gets its number from the database, its key is the GUID text.
    ASSERT_EQ(db.execAll({QStringLiteral("INSERT INTO RT_REPORTS ([GUID], TITLE) VALUES ('{A}', N'Satış')"),
                          QStringLiteral("INSERT INTO RT_REPORTS ([GUID], TITLE) VALUES ('{B}', N'Çağrı')")}), "");
    // The numbers 1 and 2 follow the order of insertion. SQLite's own + adds numbers, so "1 Satış"
    // also depends on the server text being translated to a concatenation.
    EXPECT_EQ(db.column(QStringLiteral("SELECT CAST(REPORTID AS VARCHAR) + ' ' + TITLE FROM RT_REPORTS ORDER BY REPORTID")),
              QStringList({QStringLiteral("1 Satış"), QStringLiteral("2 Çağrı")}));
    EXPECT_NE(db.exec(QStringLiteral("INSERT INTO RT_REPORTS ([GUID]) VALUES ('{a}')")), "") << "the key ignores case";
}

TEST(EmbeddedSchemaTest, ValuesAreStoredAsTheDialectExpects)
{
    test::SchemaTestDatabase db;
    ASSERT_EQ(db.execAll(embeddedStatements()), "");
    // The values arrive as quoted text. The column's affinity converts '1' to an integer and '2.5'
    // to a real, while a date is no number and stays as it is. NO is left out and gets its number
    // from the database.
    ASSERT_EQ(db.exec(QStringLiteral("INSERT INTO SANTRAL (TARIH, ICHAT, AKTARILDI, FIYAT) "
                                     "VALUES ('2024-05-01 00:00:00', 'ab1 ', '1', '2.5')")), "");
    // Dates stay text, the flag written as '1' is the number 1, the price a real number.
    EXPECT_EQ(db.column(QStringLiteral("SELECT typeof(TARIH) || ' ' || typeof(AKTARILDI) || ' ' || typeof(FIYAT) "
                                       "|| ' ' || typeof(NO) FROM SANTRAL")),
              QStringList(QStringLiteral("text integer real integer")));
    // Text columns compare with the connection's collation: case and trailing blanks do not count.
    EXPECT_EQ(db.column(QStringLiteral("SELECT COUNT(*) FROM SANTRAL WHERE ICHAT = 'AB1' AND AKTARILDI = 1")),
              QStringList(QStringLiteral("1")));
    // A key numbers on: two more calls get 2 and 3.
    ASSERT_EQ(db.execAll({QStringLiteral("INSERT INTO SANTRAL (ICHAT) VALUES ('1')"),
                          QStringLiteral("INSERT INTO SANTRAL (ICHAT) VALUES ('2')")}), "");
    EXPECT_EQ(db.column(QStringLiteral("SELECT NO FROM SANTRAL ORDER BY NO")),
              QStringList({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));
    // A user gets its number from the trigger.
    ASSERT_EQ(db.execAll({QStringLiteral("INSERT INTO [USER] (KODU) VALUES ('GENEL')"),
                          QStringLiteral("INSERT INTO [USER] (KODU) VALUES ('S')")}), "");
    EXPECT_EQ(db.column(QStringLiteral("SELECT USERID FROM [USER] ORDER BY USERID")),
              QStringList({QStringLiteral("1"), QStringLiteral("2")}));
}

TEST(EmbeddedSchemaTest, OneTimeStepsRunOnIt)
{
    test::SchemaTestDatabase db;
    ASSERT_EQ(db.execAll(embeddedStatements()), "");
    ASSERT_EQ(db.execAll(runTimeStatements()), "");
}

// The program's own routines on a file made by the program's start-up: settings, counters,
// the audit log, currency rates, and the exchange's booking of calls with their postings.
TEST(EmbeddedSchemaTest, TheProgramsRoutinesStoreTheirValuesOnIt)
{
    test::FsdmTestEnvironment env{test::FsdmTestEnvironment::Options{.runStartUp = true}};
    SetConfig(QStringLiteral("Genel"), QStringLiteral("Kontür limiti"), QStringLiteral("9999"));
    // The key is asked with the Turkish capital İ and must still find "limiti"; a miss would
    // return the default "0".
    EXPECT_EQ(GetConfig(QStringLiteral("Genel"), QStringLiteral("Kontür LİMİTİ"), QStringLiteral("0")), "9999");
    EXPECT_EQ(NextCounter(QStringLiteral("EVRAKNO")), 1);
    // Another spelling of the name does not open a second counter. The row holds the next number
    // to give out, so after 1 and 2 it stands at 3.
    EXPECT_EQ(NextCounter(QStringLiteral("evrakno")), 2);
    EXPECT_EQ(env.count(QStringLiteral("SELECT SIRANO FROM SAYACLAR WHERE TABLENAME = 'EVRAKNO'")), 3);
    WriteAuditLog(QStringLiteral("SQL"), QStringLiteral("0"), QStringLiteral("UPDDEL"), QStringLiteral("x'y"));
    // The apostrophe of "x'y" is not stored, and 'updDel' finds UPDDEL because the comparison
    // ignores case.
    EXPECT_EQ(env.text(QStringLiteral("SELECT [TABLE] + '/' + ISLEM + '/' + DEGISIKLIK FROM LOG WHERE ISLEM = 'updDel' "
                                      "AND TARIH = ") + SQLToday()),
              "SQL/UPDDEL/xy");
    // This test enters no rate for that day; the answer is then 1.0, which leaves an amount
    // unchanged when multiplied.
    EXPECT_EQ(GetCurrencyRate(QStringLiteral("USD"), QStringLiteral("KUR3"), QDate(2024, 5, 1)), 1.0);

    test::LoadHotel::seed(env.db());
    std::unique_ptr<TFDM> fdm(createExchangeDataModule());
    fdm->settings = ReadExchangeSettings();
    test::RecordedDayLists dayLists;
    ExchangeRecordHandlers handlers(*fdm, dayLists);
    for (int i = 0; i < 3; ++i)
        handlers.GorusmeIsle(test::receivedFrameLine(QString::fromLatin1(test::LoadRecords::call(i).chopped(2)),
                                                     QStringLiteral("00")));
    EXPECT_EQ(env.count(QStringLiteral("SELECT COUNT(*) FROM SANTRAL WHERE AKTARILDI = 1")), 3);
    // Each call is matched with the posting of its price. This needs three different prices: if
    // two were equal, two calls and two postings would pair up four times and the count would be
    // 5.
    EXPECT_EQ(env.count(QStringLiteral("SELECT COUNT(*) FROM FOLYOISL F INNER JOIN SANTRAL S ON S.FIYAT = F.BORC")), 3);
    // Style 112 is yyyymmdd, so the round trip cuts the time: 2024-05-01 10:30 becomes 20240501
    // and then midnight. Equality holds just for a value stored at midnight.
    EXPECT_EQ(env.count(QStringLiteral("SELECT COUNT(*) FROM SANTRAL WHERE TARIH = CONVERT(DATETIME, CONVERT(VARCHAR(8), "
                                       "TARIH, 112), 112)")),
              3)
        << "a call's day is stored without its time";
    fdm.reset();
}

} // namespace
} // namespace velmora
