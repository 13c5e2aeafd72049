/*
 * Runs the schema installer's functions against a local database file and reads back what they
 * left behind: column lists, CONFIG markers, dialog texts, wait messages and the statements that
 * reached the connection. The fixture owns the environment and the two recording helpers, and a
 * test that counts statements calls record() just before the part it measures. Two tests without
 * the fixture compare generated T-SQL as plain text and need no database. Tests usually damage or
 * shorten the schema first, call the installer once or several times, and then check both the
 * repair and what had to stay untouched.
 */
#include "core/data/CounterProcedure.h"
#include "core/data/TDDSet.h"
#include "core/settings/ConnectionSettings.h"
#include "core/schema/SchemaInstaller.h"
#include "core/schema/SchemaUpkeep.h"
#include "core/settings/SettingsStore.h"
#include "core/datamodule/TFSDM.h"
#include "core/feedback/WaitStatus.h"
#include "platform/Errors.h"
#include "support/FsdmTestEnvironment.h"

#include <gtest/gtest.h>

namespace VELMORA_TEST_FILE {

using namespace velmora;

// The statements a step runs, as they reach the connection, settings traffic left out.
class StatementRecorder : public ConnectionObserver {
public:
    // Filled in execution order. A statement is dropped when CONFIG occurs anywhere in its text,
    // so marker traffic has to be checked through the table itself, as marker() does.
    QStringList statements;
    void willExecute(TVelmoraDB&, const QString& sql) override
    {
        if (!sql.contains("CONFIG") && !sql.startsWith("SAVEPOINT") && !sql.startsWith("RELEASE"))
            statements << sql;
    }
};

// What the wait display is told, in order; "<closed>" for a close.
class RecordingWaitStatus : public WaitStatus {
public:
    // show() and setText() are recorded alike, so a test sees the order of the texts but not which
    // of the two calls brought them.
    QStringList steps;
    void show(const QString& text) override { steps << text; }
    void setText(const QString& text) override { steps << text; }
    void close() override { steps << "<closed>"; }
};

class SchemaInstallerTest : public ::testing::Test {
protected:
    // The recorder is declared after env and is therefore destroyed before it, so it must be
    // detached while both still exist. This also runs for tests that never called record().
    void TearDown() override { env.db().removeObserver(&recorder); }
    // Connects before the observer is attached, so that statements run while connecting do not
    // count as the work of the step under test.
    void record()
    {
        env.db().ensureConnected();
        recorder.statements.clear();
        env.db().addObserver(&recorder);
    }
    // Section and key are pasted into the SQL text, so neither may contain a single quote.
    QString marker(const QString& section, const QString& key)
    {
        return env.text("SELECT VALUESTR FROM CONFIG WHERE SECTIONSTR='" + section + "' AND KEYNAME='" + key + "'");
    }
    // Gives one text per column in table order: name, type, NOT NULL flag and position in the
    // primary key, where 0 means no part of the key. "KODU NVARCHAR(10) 1 1" is thus a mandatory
    // column that comes first in the key. A table that does not exist gives an empty list, on
    // which first() and last() must not be called.
    QStringList columns(const QString& table)
    {
        QStringList out;
        for (const auto& row : env.db().execute("SELECT name || ' ' || type || ' ' || \"notnull\" || ' ' || pk "
                                                "FROM pragma_table_info(?)",
                                                {table})
                                   .rows)
            out << row.at(0).toString();
        return out;
    }
    QStringList dialogs() { return env.prompter().shownTexts(); }

    test::FsdmTestEnvironment env;
    StatementRecorder recorder;
    RecordingWaitStatus wait;
    // Declared after wait because it refers to it; the reverse order of destruction ends the scope
    // before the status object goes.
    ScopedWaitStatus scopedWait{wait};
};

TEST_F(SchemaInstallerTest, VersionedObjectsAreLeftToTheLocalFilesOwnSchemaAndRoutines)
{
    record();
    InstallView("3", "LOGLISTESI", " SELECT LOGID FROM [LOG] WITH(NOLOCK) ");
    InstallCounterProcedure();
    InstallFunction("1", "ENGCAPITAL", "(@VERI NVARCHAR(1000)) RETURNS NVARCHAR(1000) AS BEGIN RETURN @VERI END");
    EXPECT_TRUE(recorder.statements.isEmpty());
    // The recorder leaves out statements that name CONFIG, so a written marker would only show up
    // in this row count.
    EXPECT_EQ(env.count("SELECT COUNT(*) FROM CONFIG"), 0) << "no marker, no setting read";
}

TEST(SchemaInstallerText, CounterProcedureAsTSql)
{
    const QString comment = DbObjectVersionComment(DbObjectKind::Procedure, "2 DB", "S",
                                                   QDateTime(QDate(2024, 3, 15), QTime(10, 0)));
    // The last argument asks for a DROP ahead of the CREATE, which is why two statements are
    // expected.
    const QStringList statements
        = DbObjectStatements(DbObjectKind::Procedure, "SPREADID2", CounterProcedureBody() + comment, true);
    // The two spaces after the procedure name belong to the expected text, so an editor that trims
    // line ends breaks this comparison. In the UPDATE, T-SQL reads the old SIRANO on both
    // right-hand sides: a stored 7 is handed out as 7 and becomes 8. The raw string has bare line
    // feeds and is turned into CRLF to match the generated text.
    const QString expected = QStringLiteral(R"( CREATE  PROCEDURE [dbo].[SPREADID2]  
@TNAME nvarchar(255),@FIELDNAME NVARCHAR(50) = '' , @NEWID int OUTPUT
AS
BEGIN
  SET NOCOUNT ON
  DECLARE @SQL nvarchar(4000)
  DECLARE @OUTVALUE int
  UPDATE SAYACLAR SET @NEWID = SIRANO, SIRANO = SIRANO + 1 WHERE TABLENAME = @TNAME
  IF @NEWID IS NULL
  BEGIN
    IF ISNULL(@FIELDNAME, '') = '' OR OBJECT_ID(@TNAME) IS NULL
      SET @NEWID = 1
    ELSE
    BEGIN
      SET @SQL = N'SELECT @OUTVALUE_OUT = MAX(' + QUOTENAME(@FIELDNAME) + N') FROM ' + @TNAME
      EXEC sp_executesql @SQL, N'@OUTVALUE_OUT int OUTPUT', @OUTVALUE_OUT = @OUTVALUE OUTPUT
      SET @NEWID = ISNULL(@OUTVALUE, 0) + 1
    END
    DELETE FROM SAYACLAR WHERE TABLENAME = @TNAME
    INSERT INTO SAYACLAR (TABLENAME, SIRANO) VALUES (@TNAME, @NEWID + 1)
  END
END

/* Ver No:2 DB Created by S at 15.03.2024 10:00:00 */)")
                                 .replace("\n", "\r\n");
    ASSERT_EQ(statements.size(), 2);
    EXPECT_EQ(statements.at(0),
              "IF OBJECT_ID(N'[dbo].[SPREADID2]') IS NOT NULL DROP PROCEDURE [dbo].[SPREADID2]");
    EXPECT_EQ(statements.at(1).toStdString(), expected.toStdString());
}

TEST(SchemaInstallerText, ServerStatementsQuoteNames)
{
    // A closing bracket within a name is doubled, so LOG]X becomes [LOG]]X], both in the string
    // passed to OBJECT_ID and in the statements themselves.
    EXPECT_EQ(DbObjectStatements(DbObjectKind::View, "LOG]X", " SELECT 1", true),
              (QStringList{"IF  EXISTS (SELECT * FROM sys.views WHERE object_id = OBJECT_ID(N'[LOG]]X]')) \r DROP VIEW "
                           "[LOG]]X]",
                           " CREATE VIEW [LOG]]X] AS \r\n SELECT 1"}));
    // Without the drop the first entry is empty but keeps its place, so the CREATE is at index 1
    // either way.
    EXPECT_EQ(DbObjectStatements(DbObjectKind::Function, "ENGCAPITAL", "B", false),
              (QStringList{"", " CREATE FUNCTION [ENGCAPITAL]  \r\nB"}));
}

TEST_F(SchemaInstallerTest, CounterSemanticsOnTheLocalFile)
{
    env.run({"CREATE TABLE ODA (ODAID INT, ODANO NVARCHAR(10))", "INSERT INTO ODA VALUES (41, '101')",
             "INSERT INTO SAYACLAR VALUES ('SATIR', 7)", "INSERT INTO SAYACLAR VALUES ('ODA2', NULL)",
             "CREATE TABLE ODA2 (ODAID INT)", "INSERT INTO ODA2 VALUES (9)"});
    struct Case {
        const char* table;
        const char* field;
        int id;
        const char* row;
    };
    // The cases share one file, but each uses its own table name, so their order does not matter.
    // For ODA the largest key is 41: 42 is handed out and 43 is stored for the next call.
    const Case cases[] = {
        {"SERI", "", 1, "2"},         // no row, no field
        {"YOKTABLO", "ID", 1, "2"},   // no row, table missing
        {"ODA", "ODAID", 42, "43"},   // no row, field given: the largest key seeds it
        {"ODA2", "ODAID", 10, "11"},  // a row with NULL is replaced from the table
        {"SATIR", "SATIRID", 7, "8"}, // a row hands out its number
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        EXPECT_EQ(CounterProcedure::nextId(env.db(), c.table, c.field), c.id);
        // GROUP_CONCAT joins the numbers of every row for the table, so a second numbered row
        // would show as "2,2" instead of "2".
        EXPECT_EQ(env.text(QString("SELECT GROUP_CONCAT(SIRANO) FROM SAYACLAR WHERE TABLENAME='%1'").arg(c.table)),
                  c.row);
    }
}

TEST_F(SchemaInstallerTest, AColumnIsAddedOnce)
{
    const ColumnDef state = SchemaUpkeep::column("ODALAR", "MINIBARDURUM");
    record();
    AddColumnIfMissing("ODALAR", state);
    EXPECT_EQ(recorder.statements.filter("ALTER TABLE").size(), 1);
    EXPECT_EQ(columns("ODALAR").last(), "MINIBARDURUM NVARCHAR(10) 0 0");
    env.run({"INSERT INTO ODALAR (ODANO, MINIBARDURUM) VALUES ('101', 'Dolu')"});
    // The row was stored as 'Dolu'; it is found by 'DOLU' only because the new column compares
    // without regard to case.
    EXPECT_EQ(env.count("SELECT COUNT(*) FROM ODALAR WHERE MINIBARDURUM = 'DOLU'"), 1) << "with the Turkish collation";
    EXPECT_EQ(marker("Guncelleme YeniAlanlar", "ODALAR MINIBARDURUM Eklendi"), "1");

    AddColumnIfMissing("ODALAR", state);
    // Puts the marker back to "0" while the column is there. The next call must notice the column,
    // run no ALTER and set the marker to "1" again.
    env.run({"UPDATE CONFIG SET VALUESTR='0' WHERE KEYNAME='ODALAR MINIBARDURUM Eklendi'"});
    AddColumnIfMissing("ODALAR", state);
    EXPECT_EQ(recorder.statements.filter("ALTER TABLE").size(), 1) << "an existing column is not added again";
    EXPECT_EQ(marker("Guncelleme YeniAlanlar", "ODALAR MINIBARDURUM Eklendi"), "1");
    EXPECT_TRUE(dialogs().isEmpty());
}

TEST_F(SchemaInstallerTest, AFailedAdditionRaisesAndLeavesItsMarkerUnset)
{
    EXPECT_THROW(AddColumnIfMissing("YOKTABLO", SchemaUpkeep::column("RES", "SCIN")), AppError);
    EXPECT_EQ(marker("Guncelleme YeniAlanlar", "YOKTABLO SCIN Eklendi"), "0");
}

TEST_F(SchemaInstallerTest, TablesAreFoundWhateverTheirCase)
{
    EXPECT_TRUE(TableExists("SANTRAL"));
    EXPECT_TRUE(TableExists("santral"));
    EXPECT_FALSE(TableExists("SANTRALCIN"));
    EXPECT_FALSE(TableExists("LOGLISTESI")) << "a view is not a table";
}

TEST_F(SchemaInstallerTest, StartupTablesAreCreatedWhenMissingAndLeftAloneOtherwise)
{
    // ERISIM must come back and TDMENU must not, while the row in OTEL shows that a table already
    // present is not made anew.
    env.run({"DROP TABLE ERISIM", "DROP TABLE TDMENU", "INSERT INTO OTEL (OTEL) VALUES ('X')"});
    CreateStartupTables();
    CreateStartupTables();
    CreateMenuTables();
    EXPECT_EQ(columns("ERISIM").first(), "ERISIMID INTEGER 0 1");
    // The insert names no ERISIMID: an INTEGER primary key in SQLite takes its number from the
    // row, here 1.
    env.run({"INSERT INTO ERISIM (USERID) VALUES (5)"});
    EXPECT_EQ(env.text("SELECT ERISIMID FROM ERISIM"), "1");
    EXPECT_EQ(env.text("SELECT OTEL FROM OTEL"), "X");
    EXPECT_FALSE(TableExists("TDMENU")) << "menu tables live on SQL Server only";
}

TEST_F(SchemaInstallerTest, CreateTableIfMissingGivesTheKeyAndIgnoresAnExistingTable)
{
    // The definition is in SQL Server form, without its opening parenthesis and with a filegroup
    // clause at the end. The key column is named separately and becomes the primary key.
    const QString defs = "[KODU] [nvarchar] (10) NOT NULL , [ADI] [nvarchar] (50) NULL ) ON [PRIMARY]";
    CreateTableIfMissing("GRUP", "KODU", defs);
    CreateTableIfMissing("GRUP", "KODU", defs);
    EXPECT_EQ(columns("GRUP"), (QStringList{"KODU NVARCHAR(10) 1 1", "ADI NVARCHAR(50) 0 0"}));
    env.run({"INSERT INTO GRUP VALUES ('a', 'x')"});
    EXPECT_THROW(env.db().executeStatement("INSERT INTO GRUP VALUES ('A ', 'y')"), AppError)
        << "the key compares with the Turkish collation";
}

TEST_F(SchemaInstallerTest, CheckDataSetTableCreatesFromTheKeyAndRepairs)
{
    TDDSet days(&env.db());
    days.eTableName = "GUNLER";
    days.addField("GUN", FieldKind::DateTime);
    days.addField("ACIKLAMA", FieldKind::WideString, 30);
    days.addField("ADET", FieldKind::SmallInt);
    CheckDataSetTable(days);
    EXPECT_EQ(columns("GUNLER"),
              (QStringList{"GUN DATETIME 1 1", "ACIKLAMA NVARCHAR(30) 0 0", "ADET SMALLINT 0 0"}));
    EXPECT_FALSE(days.isActive());

    // The counter stands at 3 although key 41 is in use. Repair must move it past the table: 42 is
    // the next key, and 43 is stored.
    env.run({"CREATE TABLE KART (KARTID INT PRIMARY KEY)", "INSERT INTO KART VALUES (41)",
             "INSERT INTO SAYACLAR VALUES ('KART', 3)"});
    TDDSet cards(&env.db());
    cards.eTableName = "KART";
    cards.addField("KARTID", FieldKind::Integer);
    cards.addField("SIRA", FieldKind::AutoInc);
    CheckDataSetTable(cards);
    EXPECT_EQ(env.text("SELECT SIRANO FROM SAYACLAR WHERE TABLENAME='KART'"), "43") << "reseeded from the key";
    // SQLite cannot add a primary key column to an existing table, so the field arrives as an
    // ordinary column whose key position is 0.
    EXPECT_EQ(columns("KART").last(), "SIRA INTEGER IDENTITY 0 0");
    EXPECT_TRUE(dialogs().isEmpty());
}

TEST_F(SchemaInstallerTest, AddMissingColumnsOpensTheDataSet)
{
    TDDSet rooms(&env.db());
    rooms.eTableName = "ODALAR";
    rooms.addField("ODANO", FieldKind::WideString, 15);
    rooms.addField("KAT", FieldKind::SmallInt);
    rooms.addField("ORAN", FieldKind::LargeInt);
    EXPECT_THROW(rooms.open(), AppError);
    // ORAN has a field type with no column type to match, so it is reported and skipped. KAT is
    // still added, but opening the data set then fails on the missing ORAN.
    EXPECT_THROW(AddMissingColumns(rooms), AppError) << "the 64-bit field still has no column";
    EXPECT_EQ(dialogs(), QStringList{"Bu Alan Tipi Bulunamadı; Field Name :ORAN"});
    EXPECT_EQ(columns("ODALAR").last(), "KAT SMALLINT 0 0");
}

TEST_F(SchemaInstallerTest, ATableModuleCreatesWholeTablesAndRepairsTheRest)
{
    // KNO and LANGSENTD have to be created whole, STOK2 lacks one column, and SAYACLAR stays as it
    // is, so one run meets all three situations.
    env.run({"DROP TABLE KNO", "DROP TABLE LANGSENTD", "CREATE TABLE STOK2 (STOKID INT)"});
    QList<TableDef> module;
    for (const TableDef& t : frameworkTables() + frontOfficeTables()) {
        if (t.name == "KNO" || t.name == "LANGSENTD" || t.name == "SAYACLAR")
            module << t;
    }
    // A copy of a real definition in which only the name and the columns are replaced.
    TableDef stok2 = module.first();
    stok2.name = "STOK2";
    stok2.columns = {ColumnDef{"STOKID", ColumnType::Int, 0, true, false, false, QString()},
                     ColumnDef{"ADI", ColumnType::NVarChar, 20, true, false, false, QString()}};
    module << stok2;
    QStringList told;
    for (const TableDef& t : module)
        told << t.name + " is checked now...";
    wait.steps.clear();
    InstallTableModule(module);
    EXPECT_EQ(wait.steps, told + QStringList{"<closed>"}) << "told through the wait status, closed once at the end";
    EXPECT_EQ(env.text("SELECT SONNO FROM KNO"), "1") << "a new table gets its first rows";
    // With a space on both sides, " 1 " can only match the NOT NULL flag, because the key position
    // ends each text.
    EXPECT_EQ(columns("LANGSENTD").filter(" 1 ").size(), 2) << "a key of two columns stays whole";
    EXPECT_EQ(columns("STOK2"), (QStringList{"STOKID INT 0 0", "ADI NVARCHAR(20) 0 0"}));
    EXPECT_TRUE(dialogs().isEmpty());
}

} // namespace
