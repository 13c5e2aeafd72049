/*
 * Checks the SQL and bound values for writing and reading one row: a RowChange is filled in, and
 * rowWriteStatement turns it into an insert, update or delete for the given dialect.
 */
#include "core/data/RowStatements.h"

#include <gtest/gtest.h>

using namespace velmora;

TEST(RowStatements, InsertUpdateDeleteWithBoundValues)
{
    const SqlDialect server(true);
    const SqlDialect sqlite(false);

    RowChange insert;
    insert.table = "USER";
    insert.columns = {"KODU", "ADI"};
    insert.values = {"A'B", "x"};
    insert.autoIncrementColumn = "USERID";
    SqlStatement s = rowWriteStatement(insert, server);
    // NOCOUNT keeps the insert's row count out of the results, so the new id comes first. SQLite
    // reads its id with a second statement, which must follow on the same connection.
    EXPECT_EQ(s.sql, "SET NOCOUNT ON;INSERT INTO [USER] ([KODU],[ADI]) VALUES (?,?);SELECT CAST(SCOPE_IDENTITY() AS INT)");
    EXPECT_EQ(s.values, (QVariantList{"A'B", "x"}));
    EXPECT_EQ(rowWriteStatement(insert, sqlite).sql, "INSERT INTO \"USER\" (\"KODU\",\"ADI\") VALUES (?,?)");
    EXPECT_EQ(insertedIdStatement(insert, sqlite).sql, "SELECT \"USERID\" FROM \"USER\" WHERE rowid = last_insert_rowid()");
    // With no columns left, an empty column list would not be valid SQL, hence DEFAULT VALUES.
    insert.columns.clear();
    insert.values.clear();
    insert.autoIncrementColumn.clear();
    EXPECT_EQ(rowWriteStatement(insert, server).sql, "INSERT INTO [USER] DEFAULT VALUES");

    RowChange update;
    update.kind = RowChange::Kind::Update;
    update.table = "[ODALAR]";
    update.columns = {"ODANO"};
    update.values = {"102"};
    update.keyColumns = {"ODAID", "SUBEID"};
    // The null key becomes IS NULL and is not bound, so only 5 follows 102 in the values.
    update.keyValues = {5, QVariant()};
    s = rowWriteStatement(update, server);
    EXPECT_EQ(s.sql, "UPDATE [ODALAR] SET [ODANO]=? WHERE [ODAID]=? AND [SUBEID] IS NULL");
    EXPECT_EQ(s.values, (QVariantList{"102", 5}));

    RowChange remove;
    remove.kind = RowChange::Kind::Delete;
    remove.table = "ODALAR";
    remove.keyColumns = {"ODAID"};
    remove.keyValues = {5};
    EXPECT_EQ(rowWriteStatement(remove, server).sql, "DELETE FROM [ODALAR] WHERE [ODAID]=?");
    EXPECT_EQ(rowReadStatement("ODALAR", {"ODAID"}, {5}, server).sql, "SELECT * FROM [ODALAR] WHERE [ODAID]=?");
}
