// The workbench's statement rules: refusals, the program-date token, the paged read and the
// table structure names.

#include "platform/dataset/FieldKind.h"
#include "reports/classic/WorkbenchStatement.h"

#include <gtest/gtest.h>

namespace velmora::test {
namespace VELMORA_TEST_FILE {

// Pins down the text rules that a statement passes through, as plain string functions that need no
// database. IsRefused decides whether a statement may run, Prepare puts the program date in place
// of its token, ReadsInPages tells whether the result can be fetched piece by piece, and TypeName
// gives the words used in a table structure listing.
TEST(WorkbenchStatementTest, RefusesUsersSettingsAndChangesOfFolioTransactions)
{
    // CONFIG and USER are refused even for reading, with or without brackets. FOLYOISL may be read
    // but not changed, and letter case makes no difference.
    const struct {
        const char* statement;
        bool refused;
    } cases[] = {
        {"delete from FOLYOISL", true},
        {"UPDATE folyoisl SET TUTAR=0", true},
        {"SELECT * FROM [USER]", true},
        {"select * from config", true},
        {"SELECT * FROM FOLYOISL", false},
        {"DELETE FROM STOK", false},
        {"SELECT * FROM STOK", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WorkbenchStatement::IsRefused(QString::fromUtf8(c.statement)), c.refused) << c.statement;
}

TEST(WorkbenchStatementTest, ReplacesBugunOnlyInItsFourForms)
{
    // The caller passes the date with its quotes, as Prepare inserts it unchanged.
    const QString date = QStringLiteral("'20240305'");
    const struct {
        const char* statement;
        // Prepare ends a statement with a blank and also adds one after each date, hence two
        // blanks after a date at the end. "=BUGUN)" is replaced, but ">BUGUN)" and "<BUGUN" are
        // not and reach the database as they stand.
        const char* prepared;
    } cases[] = {
        {"SELECT * FROM T WHERE D=BUGUN", "SELECT * FROM T WHERE D='20240305'  "},
        {"SELECT * FROM T WHERE D>BUGUN", "SELECT * FROM T WHERE D>'20240305'  "},
        {"SELECT * FROM T WHERE D >= BUGUN AND E=BUGUN)", "SELECT * FROM T WHERE D >= '20240305'  AND E='20240305' ) "},
        {"SELECT * FROM T WHERE D<BUGUN", "SELECT * FROM T WHERE D<BUGUN "},
        {"SELECT * FROM T WHERE (BUGUN=D)", "SELECT * FROM T WHERE (BUGUN=D) "},
        {"SELECT * FROM T WHERE D>BUGUN)", "SELECT * FROM T WHERE D>BUGUN) "},
        {"SELECT BUGUN2 FROM T", "SELECT BUGUN2 FROM T "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WorkbenchStatement::Prepare(QString::fromUtf8(c.statement), date), QString::fromUtf8(c.prepared))
            << c.statement;
}

TEST(WorkbenchStatementTest, ReadsInPagesOnlyOverOneTable)
{
    // A filter and an order are allowed, and so is the trailing blank that Prepare leaves.
    EXPECT_TRUE(WorkbenchStatement::ReadsInPages(QStringLiteral("SELECT * FROM STOK WHERE A=1 ORDER BY B ")));
    for (const char* statement : {"SELECT * FROM A JOIN B ON A.X=B.X", "SELECT * FROM A, B", "SELECT X FROM A GROUP BY X",
                                  "SELECT DISTINCT X FROM A", "SELECT * FROM (SELECT 1 AS X) T", "SELECT 1"})
        EXPECT_FALSE(WorkbenchStatement::ReadsInPages(QString::fromUtf8(statement))) << statement;
}

TEST(WorkbenchStatementTest, NamesEveryFieldKind)
{
    // The size matters for the two string kinds alone. Date, Time and DateTime share one name, and
    // Currency and Bcd have none of their own.
    const struct {
        FieldKind kind;
        int size;
        const char* name;
    } cases[] = {
        {FieldKind::String, 10, "String(10)"}, {FieldKind::WideString, 30, "String(30)"},
        {FieldKind::SmallInt, 0, "SmallInt"},  {FieldKind::Integer, 0, "Integer"},
        {FieldKind::Word, 0, "Word"},          {FieldKind::Boolean, 0, "Boolean"},
        {FieldKind::Float, 0, "Float"},        {FieldKind::Date, 0, "Date"},
        {FieldKind::Time, 0, "Date"},          {FieldKind::DateTime, 0, "Date"},
        {FieldKind::Blob, 0, "Byte"},          {FieldKind::AutoInc, 0, "AutoNumber"},
        {FieldKind::Memo, 0, "Memo"},          {FieldKind::LargeInt, 0, "LargeInt"},
        {FieldKind::Currency, 0, "UnKnown"},   {FieldKind::Bcd, 0, "UnKnown"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WorkbenchStatement::TypeName(c.kind, c.size), QString::fromUtf8(c.name)) << FieldKinds::name(c.kind).toStdString();
}

} // namespace
} // namespace velmora::test
