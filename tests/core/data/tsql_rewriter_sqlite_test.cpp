/*
 * Checks the rewriting of T-SQL for SQLite first as text, character for character, then by its
 * effect. The second test runs SQL Server forms against the fixture's database, opens the created
 * table as a data set and reads its field kinds, then queries the rows it inserted.
 */
#include "QtPrint.h"
#include "TDDSetFixture.h"

#include "core/data/TsqlRewriter.h"

using namespace velmora;
using test::TDDSetFixture;

TEST(TsqlRewriterForms, BracketedTypesAndTextJoins)
{
    struct Case {
        const char* tsql;
        const char* sqlite;
    };
    // Spacing counts: the three blanks before nvarchar(10) and the one left where ON [PRIMARY]
    // stood are expected. A plus turns into || beside a text literal, while A + B and SIRANO+1
    // stay.
    const Case cases[] = {
        {"CREATE TABLE [dbo].[SANTRALCIN]([KNO] [int] NOT NULL,[ODANO] [nvarchar](15) NULL,[MADI] [nvarchar](50) "
         "NULL,[UYRUK]   nvarchar(10) NULL ) ON [PRIMARY]",
         "CREATE TABLE [SANTRALCIN]([KNO] int NOT NULL,[ODANO] nvarchar(15) COLLATE Turkish_CI_AS NULL,[MADI] "
         "nvarchar(50) COLLATE Turkish_CI_AS NULL,[UYRUK]   nvarchar(10) COLLATE Turkish_CI_AS NULL ) "},
        {"ALTER TABLE [RES] ADD [SCIN] [smallint]", "ALTER TABLE [RES] ADD [SCIN] smallint"},
        {"SELECT [int] FROM T", "SELECT [int] FROM T"},
        {"SELECT ULKEKODU FROM TELTARIFE WHERE '0090212' LIKE ULKEKODU+'%'",
         "SELECT ULKEKODU FROM TELTARIFE WHERE '0090212' LIKE ULKEKODU||'%'"},
        {"UPDATE SANTRAL SET SACIKLAMA='Kno:'+'1',AKTARILDI='1' WHERE  NO='1'",
         "UPDATE SANTRAL SET SACIKLAMA='Kno:'||'1',AKTARILDI='1' WHERE  NO='1'"},
        {"SELECT N'a' + ADI, A + B, SIRANO+1, '+' FROM T", "SELECT 'a' || ADI, A + B, SIRANO+1, '+' FROM T"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rewriteTsqlForSqlite(c.tsql), QString::fromUtf8(c.sqlite));
}

TEST_F(TDDSetFixture, TheProgramsCheckInTableAndTariffLookupRunOnSqlite)
{
    data.run({"CREATE TABLE [dbo].[SANTRALCIN]([KNO] [int] NOT NULL,[ODANO] [nvarchar](15) NULL,[MADI] [nvarchar](50) "
              "NULL,[UYRUK]   nvarchar(10) NULL ) ON [PRIMARY]",
              "INSERT INTO SANTRALCIN (KNO,ODANO,MADI,UYRUK) VALUES(1,'101','AYSE','TC')",
              "CREATE TABLE TELTARIFE (TARIFEID INT, ULKEKODU NVARCHAR(10), FIYAT FLOAT)",
              "INSERT INTO TELTARIFE VALUES (1, '0090', 2.5)"});
    TDDSet announced(&db());
    announced.eTableName = "SANTRALCIN";
    announced.open();
    EXPECT_EQ(announced.fieldByName("KNO").kind(), FieldKind::Integer);
    EXPECT_EQ(announced.fieldByName("ODANO").kind(), FieldKind::WideString);
    EXPECT_EQ(announced.fieldByName("ODANO").size(), 15);
    // The stored values are '101' and 'AYSE', so a count of 1 needs a comparison that ignores
    // trailing blanks and case.
    EXPECT_EQ(rows("SELECT COUNT(*) FROM SANTRALCIN WHERE ODANO = '101 ' AND MADI = 'ayse'"), QStringList{"1"});
    // '0090'+'%' must join to '0090%'; SQLite's own + would add numbers and match nothing.
    EXPECT_EQ(rows("SELECT TOP 1 FIYAT FROM TELTARIFE WHERE '0090212' LIKE ULKEKODU+'%'"), QStringList{"2.5"});
}
