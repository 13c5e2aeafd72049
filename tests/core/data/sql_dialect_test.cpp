/*
 * Checks the pieces of SQL that differ between SQL Server, SqlDialect(true), and SQLite,
 * SqlDialect(false). The row limit has two places, topClause before the columns and limitClause at
 * the end; for a valid count each dialect fills its own and leaves the other empty, so a caller
 * can write both. Dates, names, column types and table creation are held against exact text,
 * blanks included, since the pieces are joined as they are.
 */
#include "core/data/SqlDialect.h"
#include "platform/Errors.h"

#include <gtest/gtest.h>

using namespace velmora;

// A row limit read from a design file or a setting is a count or nothing: other text never
// reaches the statement.
TEST(SqlDialect, RowLimitsAreCountsOrRefused)
{
    const SqlDialect server(true);
    const SqlDialect sqlite(false);
    // Brackets and outer blanks are taken off; the blank at the end lets the column list follow
    // directly.
    EXPECT_EQ(server.topClause(" (25) "), "TOP 25 ");
    EXPECT_EQ(server.topClause("10 percent"), "TOP 10 PERCENT ");
    EXPECT_EQ(server.topClause(""), "");
    // The last text starts as a valid limit and goes on after it, so the whole text has to match,
    // not just its beginning.
    for (const char* bad : {"1 * FROM SANTRAL; DELETE FROM X; SELECT TOP 5", "-1", "1e3", "abc", "5 PERCENT 5"}) {
        EXPECT_FALSE(IsRowLimit(bad)) << bad;
        EXPECT_THROW(server.topClause(bad), AppError) << bad;
        EXPECT_THROW(sqlite.limitClause(bad), AppError) << bad;
    }
}

TEST(SqlDialect, ServerFormsAndSqliteForms)
{
    const SqlDialect server(true);
    const SqlDialect sqlite(false);
    EXPECT_EQ(server.readHint(), " WITH(NOLOCK) ");
    EXPECT_EQ(sqlite.readHint(), "");
    EXPECT_EQ(server.topClause("10"), "TOP 10 ");
    EXPECT_EQ(server.limitClause("10"), "");
    EXPECT_EQ(sqlite.topClause("10"), "");
    EXPECT_EQ(sqlite.limitClause("10"), " LIMIT 10");
    // LIMIT has no percent form, so a valid percentage gives no clause instead of an error.
    EXPECT_EQ(sqlite.limitClause("50 PERCENT"), "");
    // Only the closing mark is doubled, as a single ] would end the name after a.
    EXPECT_EQ(server.quoteIdentifier("a]b"), "[a]]b]");
    EXPECT_EQ(sqlite.quoteIdentifier("a\"b"), "\"a\"\"b\"");
    EXPECT_EQ(SqlDialect::quoteText("O'NEIL"), "'O''NEIL'");
    EXPECT_EQ(SqlDialect::quoteText(""), "''");
    // A server literal that no server language reads as another day.
    EXPECT_EQ(server.dateLiteral(QDate(2024, 3, 5)), "'20240305'");
    // SQLite compares these as text, so a day carries its midnight to sort correctly against
    // values with a time.
    EXPECT_EQ(sqlite.dateLiteral(QDate(2024, 3, 5)), "'2024-03-05 00:00:00'");
    EXPECT_EQ(server.dateTimeLiteral(QDateTime(QDate(2024, 3, 5), QTime(7, 8, 9))), "'2024-03-05T07:08:09'");
    EXPECT_EQ(sqlite.dateTimeLiteral(QDateTime(QDate(2024, 3, 5), QTime(7, 8, 9))), "'2024-03-05 07:08:09'");
    EXPECT_EQ(server.textColumnType(30), "NVARCHAR(30)");
    EXPECT_EQ(sqlite.textColumnType(30), "NVARCHAR(30) COLLATE Turkish_CI_AS");
    EXPECT_EQ(server.identityColumnType(true), " INT IDENTITY(1,1) NOT NULL ");
    // SQLite allows AUTOINCREMENT only on an INTEGER PRIMARY KEY, so the type brings the key with
    // it.
    EXPECT_EQ(sqlite.identityColumnType(true), "INTEGER PRIMARY KEY AUTOINCREMENT");
}

TEST(SqlDialect, SqliteBindsDatesAsTextAndBooleansAsNumbers)
{
    const SqlDialect sqlite(false);
    EXPECT_EQ(sqlite.bindValue(QDate(2024, 1, 2)), QVariant("2024-01-02 00:00:00"));
    EXPECT_EQ(sqlite.bindValue(QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5))), QVariant("2024-01-02 03:04:05"));
    EXPECT_EQ(sqlite.bindValue(true), QVariant(1));
    const SqlDialect server(true);
    // The server gets a date-time value at midnight, not text, so no date format has to be read.
    EXPECT_EQ(server.bindValue(QDate(2024, 1, 2)), QVariant(QDateTime(QDate(2024, 1, 2), QTime(0, 0))));
}

TEST(SqlDialect, TableIfMissingTakesItsKeyInEachDialect)
{
    // The definitions bring their own closing bracket. The server adds the key in a second
    // statement, guarded by the index name so that running it again does nothing. SQLite cannot
    // add a primary key to an existing table, so the constraint goes in before that bracket.
    EXPECT_EQ(SqlDialect(true).createTableIfMissingStatements("ERISIM", "ERISIMID", "[ERISIMID] [int] NOT NULL ) ON [PRIMARY]"),
              (QStringList{
                  "if not exists (select * from sysobjects where id = object_id(N'[dbo].[ERISIM]') and "
                  "OBJECTPROPERTY(id, N'IsUserTable') = 1) CREATE TABLE [dbo].[ERISIM] ( [ERISIMID] [int] NOT NULL ) ON "
                  "[PRIMARY]",
                  "IF  NOT EXISTS (SELECT * FROM sys.indexes WHERE object_id = OBJECT_ID(N'[dbo].[ERISIM]') AND name = "
                  "N'PK_ERISIM') ALTER TABLE [dbo].[ERISIM] WITH NOCHECK ADD CONSTRAINT [PK_ERISIM] PRIMARY KEY  "
                  "CLUSTERED ( [ERISIMID] ) ON [PRIMARY], CONSTRAINT [IX_ERISIM] UNIQUE  NONCLUSTERED ( [ERISIMID] ) ON "
                  "[PRIMARY]"}));
    EXPECT_EQ(SqlDialect(false).createTableIfMissingStatements("ERISIM", "ERISIMID",
                                                               "[ERISIMID] [int] NOT NULL ) ON [PRIMARY]"),
              QStringList{"CREATE TABLE IF NOT EXISTS \"ERISIM\" ( [ERISIMID] [int] NOT NULL , CONSTRAINT "
                          "\"PK_ERISIM\" PRIMARY KEY (\"ERISIMID\")) ON [PRIMARY]"});
    EXPECT_EQ(SqlDialect(false).createTableIfMissingStatements("SIRA", "ID", "ID INTEGER PRIMARY KEY, A INT)"),
              QStringList{"CREATE TABLE IF NOT EXISTS \"SIRA\" ( ID INTEGER PRIMARY KEY, A INT)"})
        << "a key the definitions name is not given twice";
}
