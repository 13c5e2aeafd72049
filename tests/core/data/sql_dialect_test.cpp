#include "QtPrint.h"
#include "core/data/SqlDialect.h"
#include "core/data/TsqlRewriter.h"

#include <gtest/gtest.h>

using namespace velmora;

namespace {

struct RewriteCase {
    const char* name;
    const char* tsql;
    const char* sqlite;
};

const RewriteCase rewriteCases[] = {
    {"hint after table", "SELECT * FROM [RES] WITH(NOLOCK) WHERE A=1", "SELECT * FROM [RES]  WHERE A=1"},
    {"hint with blank and list", "SELECT * FROM T WITH (NOLOCK, READPAST)", "SELECT * FROM T "},
    {"bare hint", "SELECT SIRANO FROM SAYACLAR (NOLOCK) WHERE X=1", "SELECT SIRANO FROM SAYACLAR  WHERE X=1"},
    {"hint after alias in join", "SELECT * FROM A a WITH(NOLOCK) JOIN B b (NOLOCK) ON a.X=b.X",
     "SELECT * FROM A a  JOIN B b  ON a.X=b.X"},
    {"CTE WITH kept", "WITH X AS (SELECT 1 AS A) SELECT A FROM X", "WITH X AS (SELECT 1 AS A) SELECT A FROM X"},
    {"top", "SELECT TOP 5 * FROM T ORDER BY A", "SELECT * FROM T ORDER BY A LIMIT 5"},
    {"distinct top", "SELECT DISTINCT TOP 3 A FROM T", "SELECT DISTINCT A FROM T LIMIT 3"},
    {"top in parentheses", "SELECT TOP (10) A FROM T", "SELECT A FROM T LIMIT 10"},
    {"top in subquery", "SELECT A FROM T WHERE B IN (SELECT TOP 1 B FROM U ORDER BY C) AND D=1",
     "SELECT A FROM T WHERE B IN (SELECT B FROM U ORDER BY C LIMIT 1) AND D=1"},
    {"top before semicolon", "SELECT TOP 2 A FROM T; SELECT B FROM U", "SELECT A FROM T LIMIT 2; SELECT B FROM U"},
    {"top percent dropped", "SELECT TOP 100 PERCENT A FROM T ORDER BY A", "SELECT A FROM T ORDER BY A"},
    {"column named TOP untouched", "SELECT TOP FROM T", "SELECT TOP FROM T"},
    {"dbo schema", "SELECT * FROM [dbo].[LOG] JOIN dbo.USERD ON 1=1", "SELECT * FROM [LOG] JOIN USERD ON 1=1"},
    {"on primary", "CREATE TABLE [dbo].[X] ([ID] INT NOT NULL) ON [PRIMARY] TEXTIMAGE_ON [PRIMARY]",
     "CREATE TABLE [X] ([ID] INT NOT NULL)  "},
    {"primary key kept", "CREATE TABLE X (ID INT NOT NULL, PRIMARY KEY (ID))",
     "CREATE TABLE X (ID INT NOT NULL, PRIMARY KEY (ID))"},
    {"unicode literal", "SELECT * FROM T WHERE ADI=N'Şişli' AND B=n'x'", "SELECT * FROM T WHERE ADI='Şişli' AND B='x'"},
    {"literals untouched",
     "SELECT 'WITH(NOLOCK) TOP 5 [dbo]. N''x'' ON [PRIMARY]' AS A FROM T",
     "SELECT 'WITH(NOLOCK) TOP 5 [dbo]. N''x'' ON [PRIMARY]' AS A FROM T"},
    {"line comment untouched", "SELECT A -- TOP 5 WITH(NOLOCK) N'x'\nFROM T (NOLOCK)",
     "SELECT A -- TOP 5 WITH(NOLOCK) N'x'\nFROM T "},
    {"block comment untouched", "SELECT /* SELECT TOP 1 [dbo].X (NOLOCK) */ A FROM T",
     "SELECT /* SELECT TOP 1 [dbo].X (NOLOCK) */ A FROM T"},
    {"quoted names untouched", "SELECT \"TOP 5\", [WITH(NOLOCK)] FROM T", "SELECT \"TOP 5\", [WITH(NOLOCK)] FROM T"},
    {"text columns get the collation",
     "CREATE TABLE [dbo].[X] ([ADI] [nvarchar] (50) NULL, KODU VARCHAR(10) COLLATE Turkish_CI_AS, N INT, "
     "NOTU NTEXT, UZUN NVARCHAR(MAX)) ON [PRIMARY]",
     "CREATE TABLE [X] ([ADI] nvarchar (50) COLLATE Turkish_CI_AS NULL, KODU VARCHAR(10) COLLATE Turkish_CI_AS, N INT, "
     "NOTU NTEXT COLLATE Turkish_CI_AS, UZUN NVARCHAR COLLATE Turkish_CI_AS) "},
    {"added text column gets the collation", "ALTER TABLE [RES] ADD [ACIKLAMA] NVarChar (100)",
     "ALTER TABLE [RES] ADD [ACIKLAMA] NVarChar (100) COLLATE Turkish_CI_AS"},
    {"calls SQLite reserves", "SELECT ISNULL(A,0), LEFT(B, 2), RIGHT (B,1) FROM T LEFT JOIN U ON 1=1",
     "SELECT IFNULL(A,0), TSQL_LEFT(B, 2), TSQL_RIGHT (B,1) FROM T LEFT JOIN U ON 1=1"},
    {"added number column unchanged", "ALTER TABLE DEPGGMUH ADD FHESAPID INT", "ALTER TABLE DEPGGMUH ADD FHESAPID INT"},
};

} // namespace

TEST(TsqlRewriter, RewritesTsqlFormsAndLeavesLiteralsAndCommentsAlone)
{
    for (const RewriteCase& c : rewriteCases)
        EXPECT_EQ(rewriteTsqlForSqlite(QString::fromUtf8(c.tsql)).toStdString(), std::string(c.sqlite)) << c.name;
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
    EXPECT_EQ(sqlite.limitClause("50 PERCENT"), "");
    EXPECT_EQ(server.quoteIdentifier("a]b"), "[a]]b]");
    EXPECT_EQ(sqlite.quoteIdentifier("a\"b"), "\"a\"\"b\"");
    EXPECT_EQ(SqlDialect::quoteText("O'NEIL"), "'O''NEIL'");
    EXPECT_EQ(SqlDialect::quoteText(""), "''");
    // A server literal that no server language reads as another day.
    EXPECT_EQ(server.dateLiteral(QDate(2024, 3, 5)), "'20240305'");
    EXPECT_EQ(sqlite.dateLiteral(QDate(2024, 3, 5)), "'2024-03-05 00:00:00'");
    EXPECT_EQ(server.dateTimeLiteral(QDateTime(QDate(2024, 3, 5), QTime(7, 8, 9))), "'2024-03-05T07:08:09'");
    EXPECT_EQ(sqlite.dateTimeLiteral(QDateTime(QDate(2024, 3, 5), QTime(7, 8, 9))), "'2024-03-05 07:08:09'");
    EXPECT_EQ(server.textColumnType(30), "NVARCHAR(30)");
    EXPECT_EQ(sqlite.textColumnType(30), "NVARCHAR(30) COLLATE Turkish_CI_AS");
    EXPECT_EQ(server.identityColumnType(true), " INT IDENTITY(1,1) NOT NULL ");
    EXPECT_EQ(sqlite.identityColumnType(true), "INTEGER PRIMARY KEY AUTOINCREMENT");
}

TEST(SqlDialect, SqliteBindsDatesAsTextAndBooleansAsNumbers)
{
    const SqlDialect sqlite(false);
    EXPECT_EQ(sqlite.bindValue(QDate(2024, 1, 2)), QVariant("2024-01-02 00:00:00"));
    EXPECT_EQ(sqlite.bindValue(QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5))), QVariant("2024-01-02 03:04:05"));
    EXPECT_EQ(sqlite.bindValue(true), QVariant(1));
    const SqlDialect server(true);
    EXPECT_EQ(server.bindValue(QDate(2024, 1, 2)), QVariant(QDateTime(QDate(2024, 1, 2), QTime(0, 0))));
}
