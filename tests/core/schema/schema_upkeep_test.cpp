/*
 * Calls the schema upkeep functions directly on a local file that already holds the embedded
 * schema. Each test takes something away or blocks it, runs a repair step and compares the file's
 * catalogue, columns or rows with what was there before. The return values matter as much as the
 * effects: ensureColumns names the columns it added, and ensureTable and ensureIndex tell whether
 * they made anything. Steps are often run twice, since a repeated run must change nothing. The
 * last test needs no file and checks only the lookups in the table definitions.
 */
#include "support/SchemaTestDatabase.h"
#include "core/schema/SchemaInstaller.h"
#include "core/schema/SchemaUpkeep.h"
#include "platform/Errors.h"

#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlQuery>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace velmora {
namespace VELMORA_TEST_FILE {

// A local file with the embedded schema, as a first start makes it.
class SchemaUpkeepTest : public ::testing::Test {
protected:
    // execAll gives an empty text on success, which the tests below rely on as well. EXPECT is
    // used because ASSERT returns from its function, which a constructor does not allow.
    SchemaUpkeepTest() { EXPECT_EQ(db.execAll(EmbeddedSchemaStatements()), ""); }

    TVelmoraDB& connection() { return db.connection(); }
    // Every object of the file with its statement: what a step must leave as it was.
    QStringList catalogue() { return db.column("SELECT type || ' ' || name || ': ' || sql FROM sqlite_master ORDER BY name"); }

    test::SchemaTestDatabase db;
};

TEST_F(SchemaUpkeepTest, ANewLocalFileHasEveryDefinedTableAndColumn)
{
    // The snapshot is compared after the loop, so an ensure call that reports no change but alters
    // an object would still be caught.
    const QStringList before = catalogue();
    for (const TableDef& table : frameworkTables() + frontOfficeTables()) {
        SCOPED_TRACE(table.name.toStdString());
        QStringList defined;
        for (const ColumnDef& c : table.columns)
            defined << c.name;
        // The whole lists are compared, so the order of the columns has to agree with the
        // definition too.
        EXPECT_EQ(connection().columnNames(table.name), defined);
        EXPECT_TRUE(SchemaUpkeep::ensureColumns(connection(), table.name, table.columns).isEmpty());
        EXPECT_FALSE(SchemaUpkeep::ensureTable(connection(), table));
        for (const IndexDef& index : table.indexes)
            EXPECT_FALSE(SchemaUpkeep::ensureIndex(connection(), table.name, index));
    }
    EXPECT_EQ(catalogue(), before);
}

TEST_F(SchemaUpkeepTest, AMissingColumnIsAddedAndNothingElseTouched)
{
    // Dropping NEVRA gives a file that lacks one defined column, and the row shows later that
    // existing data survives the repair with NULL in the new column.
    ASSERT_EQ(db.execAll({"ALTER TABLE [USER] DROP COLUMN NEVRA", "INSERT INTO [USER] (KODU, ADI) VALUES ('A', 'Ali')"}), "");
    // The ALTER rewrites the stored statement of the USER table, so that one entry is left out by
    // the negative lookahead. Entries of other types, such as an index on USER, stay in the
    // comparison.
    const QStringList before = catalogue().filter(QRegularExpression("^(?!table USER:)"));
    const TableDef& user = *SchemaUpkeep::findTable("USER");

    EXPECT_EQ(SchemaUpkeep::ensureColumns(connection(), "USER", user.columns), QStringList{"NEVRA"});
    EXPECT_EQ(connection().columnNames("USER").last(), "NEVRA");
    EXPECT_EQ(db.column("SELECT KODU || ' ' || ADI || ' ' || IFNULL(NEVRA, 'NULL') FROM [USER]"),
              QStringList{"A Ali NULL"});
    EXPECT_EQ(catalogue().filter(QRegularExpression("^(?!table USER:)")), before) << "no other object changed";
    EXPECT_TRUE(SchemaUpkeep::ensureColumns(connection(), "USER", user.columns).isEmpty()) << "once";

    // A run-time addition, the same way.
    const ColumnDef state = SchemaUpkeep::column("ODALAR", "MINIBARDURUM");
    // The table is given in lower case on purpose: its name is matched without regard to case.
    EXPECT_EQ(SchemaUpkeep::ensureColumns(connection(), "odalar", {state}), QStringList{"MINIBARDURUM"});
    ASSERT_EQ(db.exec("INSERT INTO ODALAR (ODANO, MINIBARDURUM) VALUES ('101', 'Dolu')"), "");
    EXPECT_EQ(db.column("SELECT ODANO FROM ODALAR WHERE MINIBARDURUM = 'DOLU'"), QStringList{"101"})
        << "a text column gets the Turkish collation";
}

TEST_F(SchemaUpkeepTest, AnAdditionTheFileRefusesIsAnErrorWithItsStatement)
{
    // Another program holds the file's write lock; the wait for it ends at once.
    QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "other-program");
    other.setDatabaseName(connection().database().databaseName());
    ASSERT_TRUE(other.open());
    // BEGIN IMMEDIATE takes the write lock but still lets others read, so the upkeep step can look
    // at the columns and fails only when it writes.
    ASSERT_TRUE(QSqlQuery(other).exec("BEGIN IMMEDIATE"));
    // The driver's handle is a QVariant holding a sqlite3 pointer, hence the cast to a pointer to
    // that pointer. With a timeout of 0 the ALTER fails at once instead of waiting for the lock.
    sqlite3_busy_timeout(*static_cast<sqlite3* const*>(connection().database().driver()->handle().constData()), 0);

    const ColumnDef state = SchemaUpkeep::column("ODALAR", "MINIBARDURUM");
    try {
        SchemaUpkeep::ensureColumns(connection(), "ODALAR", {state});
        ADD_FAILURE() << "the locked file's ALTER was taken as done";
    } catch (const AppError& e) {
        // The error has to carry the refused statement, so that a message from the field shows
        // which change was missing.
        EXPECT_TRUE(e.message().contains("ALTER TABLE [ODALAR] ADD [MINIBARDURUM] NVARCHAR(10) NULL")) << e.message().toStdString();
    }
    EXPECT_THROW(SchemaUpkeep::ensureTable(connection(), *SchemaUpkeep::findTable("SANTRALCIN")), AppError);

    QSqlQuery(other).exec("ROLLBACK");
    // Qt wants no open query and no copy of the connection left when it is removed by name, so it
    // is closed and the variable emptied first.
    other.close();
    other = QSqlDatabase();
    QSqlDatabase::removeDatabase("other-program");
    // The refused ALTER must leave no trace, otherwise the retry below would find nothing to add
    // and return an empty list.
    EXPECT_FALSE(connection().columnNames("ODALAR").contains("MINIBARDURUM"));
    EXPECT_EQ(SchemaUpkeep::ensureColumns(connection(), "ODALAR", {state}), QStringList{"MINIBARDURUM"})
        << "tried again once the file is free";
}

TEST_F(SchemaUpkeepTest, ATableThatIsNotThereTakesNoColumn)
{
    EXPECT_THROW(SchemaUpkeep::ensureColumns(connection(), "YOKTABLO", {SchemaUpkeep::column("RES", "SCIN")}), AppError);
    EXPECT_TRUE(connection().columnNames("YOKTABLO").isEmpty());
}

TEST_F(SchemaUpkeepTest, MissingTablesAndIndexesAreMadeFromTheirDefinitions)
{
    // SANTRALCIN has a definition but is not among the tables of a new file, so the first call
    // creates it and the second finds it.
    const TableDef& guests = *SchemaUpkeep::findTable("SANTRALCIN");
    EXPECT_TRUE(SchemaUpkeep::ensureTable(connection(), guests));
    EXPECT_FALSE(SchemaUpkeep::ensureTable(connection(), guests));
    EXPECT_EQ(connection().columnNames("SANTRALCIN"), (QStringList{"KNO", "ODANO", "MADI", "UYRUK"}));

    ASSERT_EQ(db.exec("DROP INDEX LANGDICT_IDX"), "");
    SchemaUpkeep::ensureDictionaryIndex(connection());
    SchemaUpkeep::ensureDictionaryIndex(connection());
    EXPECT_EQ(db.column("SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = 'LANGDICT'"),
              QStringList{"LANGDICT_IDX"});

    // The language code is turned to upper case for the column name: "es" gives ES, added at the
    // end.
    SchemaUpkeep::ensureDictionaryLanguageColumn(connection(), "es");
    EXPECT_EQ(connection().columnNames("LANGDICT").last(), "ES");
}

// The report tool's tables come from their one definition, decided by the catalogue: a
// second run, or tables that are there, raise nothing and change nothing.
TEST_F(SchemaUpkeepTest, TheReportToolsTablesAndIndexesAreMadeWhereTheCatalogueLacksThem)
{
    // The condition on sql leaves out the indexes SQLite makes by itself for keys and unique
    // constraints, which have no statement in the catalogue.
    const QString indexes = "SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = 'RT_REPORTS' "
                            "AND sql IS NOT NULL ORDER BY name";
    EXPECT_EQ(db.column(indexes), (QStringList{"IX_RT_REPORTS", "IX_RT_REPORTS_MODULEID"}));
    const QStringList whole = catalogue();
    SchemaUpkeep::ensureReportToolTables(connection());
    EXPECT_EQ(catalogue(), whole);

    // Removes a whole table and, separately, one index of a table that stays, so both kinds of
    // repair are needed. The row in RT_REPORTS must outlive them.
    ASSERT_EQ(db.execAll({"DROP TABLE RT_USERRIGHTS", "DROP INDEX IX_RT_REPORTS",
                          "INSERT INTO RT_REPORTS ([GUID], TITLE) VALUES ('{A}', 'Kalan')"}),
              "");
    SchemaUpkeep::ensureReportToolTables(connection());
    SchemaUpkeep::ensureReportToolTables(connection());
    // The catalogue is sorted by name and includes the statements, so recreated objects must match
    // the embedded schema's text, while the order of their creation does not count.
    EXPECT_EQ(catalogue(), whole);
    EXPECT_EQ(db.column("SELECT TITLE FROM RT_REPORTS"), QStringList{"Kalan"});
    // GUID unique: the key and its own index.
    EXPECT_NE(db.exec("INSERT INTO RT_REPORTS ([GUID], TITLE) VALUES ('{A}', 'İkinci')"), "");
}

TEST(SchemaLookups, ColumnsComeFromTheDefinitionsRunTimeAdditionsIncluded)
{
    struct Case {
        const char* table;
        const char* column;
        int size;
    };
    // MINIBARDURUM is not in a new file's ODALAR, yet its size is found, and "santral" shows that
    // case does not matter.
    const Case cases[] = {
        {"SANTRAL", "ICHAT", 10}, {"SANTRAL", "ARANANNO", 20}, {"santral", "note", 80},
        {"USER", "SIFRESI", 60},  {"USER", "MASRAFMERKEZLERI", 500}, {"FORMLAR", "TABSQL", 250},
        {"ODALAR", "MINIBARDURUM", 10},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SchemaUpkeep::columnSize(c.table, c.column), c.size) << c.table << "." << c.column;
    EXPECT_EQ(SchemaUpkeep::column("USER", "COKLUCALISMA").type, ColumnType::TinyInt);
    EXPECT_EQ(SchemaUpkeep::column("FATISL", "MASMERID").type, ColumnType::Int);
    // An unknown column raises, whereas an unknown table gives a null pointer, which a caller must
    // test before using it.
    EXPECT_THROW(SchemaUpkeep::column("SANTRAL", "YOK"), AppError);
    EXPECT_EQ(SchemaUpkeep::findTable("YOKTABLO"), nullptr);
}

} // namespace
} // namespace velmora
