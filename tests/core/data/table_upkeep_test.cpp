/*
 * Checks how a dataset's declared fields are matched to the columns of its table. The first tests
 * compare text alone: column types, ALTER statements and default values, for the server and for
 * the local SQLite file. The others declare fields on a TDDSet, call OpenFix or open, and then
 * read the real table back through the fixture's database. Fields have to be declared before the
 * call, because they decide which columns are missing. Problems surface in two ways, as an
 * AppError or as a notice collected by the fixture.
 */
#include "TDDSetFixture.h"

#include "core/data/TableUpkeep.h"
#include "platform/Errors.h"
#include "platform/FormatSettings.h"

using namespace velmora;
using test::TDDSetFixture;

// SqlDialect(true) stands for the server and SqlDialect(false) for SQLite. The size is used by the
// text kinds alone: the Guid's 38 does not appear in its type. SQLite text types carry the Turkish
// collation in the type itself.
TEST(TableUpkeepText, ColumnTypesByFieldKind)
{
    struct Case {
        FieldKind kind;
        int size;
        const char* server;
        const char* sqlite;
    };
    // LargeInt gets an empty text on both sides, which means that no column can be made for it.
    // The repair test below relies on this.
    const Case cases[] = {
        {FieldKind::Guid, 38, "uniqueidentifier", "uniqueidentifier"},
        {FieldKind::WideString, 20, "NVarChar (20)", "NVARCHAR(20) COLLATE Turkish_CI_AS"},
        {FieldKind::String, 5, "NVarChar (5)", "NVARCHAR(5) COLLATE Turkish_CI_AS"},
        {FieldKind::WideMemo, 0, "NText", "TEXT COLLATE Turkish_CI_AS"},
        {FieldKind::Blob, 0, "IMAGE", "BLOB"},
        {FieldKind::AutoInc, 0, " INT IDENTITY(1,1) NOT NULL ", "INTEGER IDENTITY"},
        {FieldKind::SmallInt, 0, "SMALLINT", "SMALLINT"},
        {FieldKind::Word, 0, "INTEGER", "INTEGER"},
        {FieldKind::Integer, 0, "INTEGER", "INTEGER"},
        {FieldKind::Currency, 0, "FLOAT", "FLOAT"},
        {FieldKind::Date, 0, "DATETIME", "DATETIME"},
        {FieldKind::Boolean, 0, "BIT", "BIT"},
        {FieldKind::FmtBcd, 0, "DECIMAL(18,2)", "DECIMAL(18,2)"},
        {FieldKind::LargeInt, 0, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(FieldKinds::name(c.kind).toStdString());
        EXPECT_EQ(TableUpkeep::columnTypeForField(c.kind, c.size, SqlDialect(true)), c.server);
        EXPECT_EQ(TableUpkeep::columnTypeForField(c.kind, c.size, SqlDialect(false)), c.sqlite);
    }
}

// Names go in quoted by the dialect, with the closing quote doubled inside: OD]A becomes [OD]]A]
// on the server and N"T becomes "N""T" on SQLite. Unquoted, a column called NOT would be read as a
// keyword.
TEST(TableUpkeepText, StatementsQuoteTheirNames)
{
    EXPECT_EQ(TableUpkeep::addColumnSql("OD]A", "NOT", "NVarChar (5)", SqlDialect(true)),
              "ALTER TABLE [OD]]A] ADD  [NOT] NVarChar (5)");
    EXPECT_EQ(TableUpkeep::addColumnSql("ODA", "N\"T", "BIT", SqlDialect(false)), "ALTER TABLE \"ODA\" ADD  \"N\"\"T\" BIT");
    EXPECT_EQ(TableUpkeep::widenColumnSql("ODALAR", "DURUM", "nvarchar", 50),
              "ALTER TABLE [ODALAR] ALTER COLUMN [DURUM] nvarchar(50) ");
    // COL_LENGTH counts bytes and NVARCHAR takes two for a character, so 60 characters are
    // compared as 120. For a column that does not exist it gives NULL, the comparison is not true
    // and nothing is altered.
    EXPECT_EQ(TableUpkeep::widenTextColumnIfNarrowerSql("USER", "SIFRESI", 60, SqlDialect(true)),
              "IF COL_LENGTH('USER','SIFRESI') < 120 ALTER TABLE [USER] ALTER COLUMN [SIFRESI] NVARCHAR(60) NULL");
    EXPECT_EQ(TableUpkeep::widenTextColumnIfNarrowerSql("USER", "SIFRESI", 60, SqlDialect(false)), "")
        << "SQLite text columns keep any length";
    // Here the names are compared as values, not used as identifiers, so the apostrophe is
    // doubled: O'DA becomes 'O''DA'.
    EXPECT_EQ(TableUpkeep::columnDataTypeSql("O'DA", "DURUM"),
              "SELECT DATA_TYPE FROM INFORMATION_SCHEMA.COLUMNS IC WHERE TABLE_NAME = 'O''DA' AND COLUMN_NAME = 'DURUM'");
}

// The kind decides how much of the stored default is peeled off. Booleans become False or True,
// texts lose (N'...'), integers lose their parentheses. A float keeps its parentheses but gets a
// decimal comma, a Guid gains braces, and a call such as getdate() stays as it is.
TEST(TableUpkeepText, ColumnDefaultsBecomeFieldDefaults)
{
    struct Case {
        FieldKind kind;
        const char* columnDefault;
        const char* expression;
    };
    const Case cases[] = {
        {FieldKind::Boolean, "((0))", "False"},
        {FieldKind::Boolean, "0", "False"},
        {FieldKind::Boolean, "((1))", "True"},
        {FieldKind::WideString, "(N'GENEL')", "GENEL"},
        {FieldKind::WideString, "(N'')", ""},
        {FieldKind::Integer, "((5))", "5"},
        {FieldKind::Float, "((1.5))", "((1,5))"},
        {FieldKind::DateTime, "(getdate())", "(getdate())"},
        {FieldKind::Guid, "('8a1')", "'{8a1}'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.columnDefault);
        EXPECT_EQ(TableUpkeep::defaultExpression(c.kind, c.columnDefault), c.expression);
    }
    // SQLite's defaults are first brought to the server's form, so that one conversion serves
    // both: 0 becomes ((0)) and, for a Boolean, False.
    EXPECT_EQ(TableUpkeep::serverFormOfSqliteDefault("0"), "((0))");
    EXPECT_EQ(TableUpkeep::serverFormOfSqliteDefault("(1.5)"), "((1.5))");
    EXPECT_EQ(TableUpkeep::serverFormOfSqliteDefault("('abc')"), "(N'abc')");
}

class TableUpkeepTest : public TDDSetFixture {
protected:
    // Gives each column as "name type", the type just as it was declared, so a test sees exactly
    // what ALTER TABLE wrote.
    QStringList columns(const QString& table)
    {
        return rows(QStringLiteral("SELECT name || ' ' || type FROM pragma_table_info('%1')").arg(table));
    }
};

// The false result means that no repair took place; the dataset stays open and the table keeps its
// one column.
TEST_F(TableUpkeepTest, OpenFixOnAnOpenDataSetChangesNothing)
{
    data.run({"CREATE TABLE ODA (ODANO NVARCHAR(10))"});
    TDDSet rooms(&db());
    rooms.eTableName = "ODA";
    rooms.open();
    EXPECT_FALSE(rooms.OpenFix());
    EXPECT_TRUE(rooms.isActive());
    EXPECT_EQ(columns("ODA"), QStringList{"ODANO NVARCHAR(10)"});
}

TEST_F(TableUpkeepTest, MissingColumnsAreAddedAndAKindWithoutATypeIsReported)
{
    data.run({"CREATE TABLE ODA (ODANO NVARCHAR(10))", "INSERT INTO ODA VALUES ('101')"});
    TDDSet rooms(&db());
    rooms.eTableName = "ODA";
    rooms.addField("ODANO", FieldKind::WideString, 10);
    // Placed between two good fields on purpose: the missing type is reported and the repair still
    // goes on to add DURUM after it.
    rooms.addField("BUYUK", FieldKind::LargeInt);
    rooms.addField("DURUM", FieldKind::WideString, 15);
    // The field without a column still has none, so the open that ends the repair fails.
    EXPECT_THROW(rooms.OpenFix(), AppError);
    EXPECT_FALSE(rooms.isActive());
    EXPECT_EQ(notices(), QStringList{"Bu Alan Tipi Bulunamadı; Field Name :BUYUK"});
    EXPECT_EQ(columns("ODA"), (QStringList{"ODANO NVARCHAR(10)", "DURUM NVARCHAR(15)"}));
    data.run({"UPDATE ODA SET DURUM = 'Dolu'"});
    // Finding 'Dolu' by 'DOLU ' needs a comparison that ignores case and closing spaces. SQLite's
    // own default would count 0, so the collation must have come with the added column.
    EXPECT_EQ(rows("SELECT COUNT(*) FROM ODA WHERE DURUM = 'DOLU '"), QStringList{"1"}) << "with the Turkish collation";
}

// The row that was there before the column keeps NULL, and numbering starts with the next insert:
// B gets 1 and C gets 2.
TEST_F(TableUpkeepTest, AnAddedAutoIncrementColumnNumbersNewRows)
{
    data.run({"CREATE TABLE ISLEM (KODU NVARCHAR(5))", "INSERT INTO ISLEM VALUES ('A')"});
    TDDSet work(&db());
    work.eTableName = "ISLEM";
    work.addField("KODU", FieldKind::WideString, 5);
    work.addField("SIRA", FieldKind::AutoInc);
    work.addField("ADET", FieldKind::SmallInt);
    // False although the dataset is now open: the result does not tell whether the open succeeded,
    // so isActive is checked as well.
    EXPECT_FALSE(work.OpenFix());
    EXPECT_TRUE(work.isActive());
    data.run({"INSERT INTO ISLEM (KODU) VALUES ('B')", "INSERT INTO ISLEM (KODU) VALUES ('C')"});
    // IFNULL is needed because joining a text with NULL gives NULL, which would hide A's KODU too.
    EXPECT_EQ(rows("SELECT KODU || ':' || IFNULL(SIRA, '-') FROM ISLEM ORDER BY KODU"),
              (QStringList{"A:-", "B:1", "C:2"}));
    EXPECT_EQ(columns("ISLEM").mid(1), (QStringList{"SIRA INTEGER IDENTITY", "ADET SMALLINT"}));
}

// Adding columns needs a table to add them to. The repair does not create one, so the error
// reaches the caller and the dataset stays closed.
TEST_F(TableUpkeepTest, AMissingTableFailsAlterTable)
{
    TDDSet none(&db());
    none.eTableName = "YOK";
    none.addField("ID", FieldKind::Integer);
    EXPECT_THROW(none.OpenFix(), AppError);
    EXPECT_FALSE(none.isActive());
}

TEST_F(TableUpkeepTest, ModifyTableOpensWithoutAlteringTextOnTheLocalFile)
{
    data.run({"CREATE TABLE ODA (ODANO NVARCHAR(3))", "INSERT INTO ODA VALUES ('101')"});
    TDDSet rooms(&db());
    rooms.eTableName = "ODA";
    rooms.addField("ODANO", FieldKind::WideString, 10);
    // The field asks for 10 characters and the column declares 3. On SQLite this needs no ALTER,
    // and the value posted below, 6 characters long, is stored whole.
    EXPECT_TRUE(rooms.OpenFix());
    rooms.edit();
    rooms.fieldByName("ODANO").setValue("1010-A");
    rooms.post();
    EXPECT_EQ(rows("SELECT ODANO FROM ODA"), QStringList{"1010-A"}) << "SQLite keeps any length";
}

TEST_F(TableUpkeepTest, DefaultsAreReadOncePerSetting)
{
    // ORAN's default is expected with a decimal comma, so format settings that another test may
    // have changed are reset first.
    FormatSettings::reset();
    data.run({"CREATE TABLE KART (KARTID INT, AKTIF BIT DEFAULT (0), GRUP NVARCHAR(10) DEFAULT ('GENEL'), "
              "ORAN FLOAT DEFAULT (1.5), ADET INT DEFAULT 3, NOTU NVARCHAR(10))"});
    TDDSet cards(&db());
    cards.eTableName = "KART";
    cards.addField("KARTID", FieldKind::Integer);
    cards.addField("AKTIF", FieldKind::Boolean);
    cards.addField("GRUP", FieldKind::WideString, 10);
    cards.addField("ORAN", FieldKind::Float);
    cards.addField("ADET", FieldKind::Integer);
    cards.addField("NOTU", FieldKind::WideString, 10);
    // Has to be set before open, which reads the defaults and then clears the flag.
    cards.eInitDefaultValues = true;
    cards.open();
    EXPECT_FALSE(cards.eInitDefaultValues);
    QStringList expressions;
    for (int i = 0; i < cards.fieldCount(); ++i)
        expressions << cards.field(i).fieldName() + "=" + cards.field(i).defaultExpression();
    // Columns without a default, KARTID and NOTU, leave the expression empty. ORAN passes through
    // both steps: (1.5) becomes ((1.5)) and then ((1,5)).
    EXPECT_EQ(expressions, (QStringList{"KARTID=", "AKTIF=False", "GRUP=GENEL", "ORAN=((1,5))", "ADET=3", "NOTU="}));

    cards.close();
    // Emptied by hand so that a second reading would show: it would bring GENEL back.
    cards.fieldByName("GRUP").setDefaultExpression(QString());
    cards.open();
    EXPECT_EQ(cards.fieldByName("GRUP").defaultExpression(), "") << "read only at the first open";
}
