/*
 * Checks how TDDSet turns its properties into a SELECT and when that text is built, used and
 * dropped. The first tests need no connection: they compare the generated text for two dialects
 * and the table name found in a command text. The TDDSetOpen tests then run the text on a small
 * ODALAR table, where open() builds it after the beforeOpen handler and close() clears it unless
 * eNotClrCT is set. A data set without a connection asks the default connection provider, which is
 * global state that a test must reset.
 */
#include "TDDSetFixture.h"

#include "core/data/DefaultConnection.h"
#include "platform/Errors.h"

namespace VELMORA_TEST_FILE {

using namespace velmora;
using test::TDDSetFixture;

struct SelectCase {
    const char* name;
    std::function<void(TDDSet&)> setUp;
    const char* sqlServer;
    const char* sqlite;
};

TEST(TDDSetSelect, GeneratedTextOnSqlServerAndSqlite)
{
    // The texts are compared to the last blank, double ones included. A table name of up to 30
    // characters is put in brackets; the join below has 32 and is left as it is, since brackets
    // would make one name of it.
    const std::vector<SelectCase> cases = {
        {"table only", [](TDDSet& d) { d.eTableName = "ODALAR"; }, "SELECT  * FROM [ODALAR] WITH(NOLOCK) ",
         "SELECT  * FROM [ODALAR]"},
        {"over 30 characters without brackets",
         [](TDDSet& d) { d.eTableName = "ODALAR O JOIN RES R ON R.ODA=O.N"; },
         "SELECT  * FROM ODALAR O JOIN RES R ON R.ODA=O.N WITH(NOLOCK) ", "SELECT  * FROM ODALAR O JOIN RES R ON R.ODA=O.N"},
        {"30 characters in brackets", [](TDDSet& d) { d.eTableName = QString(30, 'A'); },
         "SELECT  * FROM [AAAAAAAAAAAAAAAAAAAAAAAAAAAAAA] WITH(NOLOCK) ",
         "SELECT  * FROM [AAAAAAAAAAAAAAAAAAAAAAAAAAAAAA]"},
        {"no read hint",
         [](TDDSet& d) {
             d.eTableName = "T";
             d.eNotUseWithNoLock = true;
         },
         "SELECT  * FROM [T]", "SELECT  * FROM [T]"},
        {"all four filters in order",
         [](TDDSet& d) {
             d.eTableName = "T";
             d.eMasterDetayFilter = "RESID=:RESID";
             d.eFilter = "A=1";
             // The leading blank is kept in the result: a filter part is put in parentheses
             // without being trimmed.
             d.eFilterUser = " U=2";
             d.eFilterSube = "SUBEID=3";
         },
         "SELECT  * FROM [T] WITH(NOLOCK)  WHERE ( (RESID=:RESID)  AND  (A=1)  AND  ( U=2)  AND  (SUBEID=3) )",
         "SELECT  * FROM [T] WHERE ( (RESID=:RESID)  AND  (A=1)  AND  ( U=2)  AND  (SUBEID=3) )"},
        {"blank part leaves no trace",
         [](TDDSet& d) {
             d.eTableName = "T";
             // Three blanks count as no filter; otherwise an empty pair of parentheses would break
             // the WHERE.
             d.eFilter = "   ";
             d.eFilterUser = "U=2";
         },
         "SELECT  * FROM [T] WITH(NOLOCK)  WHERE ( (U=2) )", "SELECT  * FROM [T] WHERE ( (U=2) )"},
        {"filter options leave parts out, even 1=0",
         [](TDDSet& d) {
             d.eTableName = "T";
             d.eFilter = "1=0";
             d.eFilterUser = "U=2";
             d.eFilterSube = "S=3";
             // Drops eFilter and eFilterSube and leaves eFilterUser. Without its 1=0 the select
             // can return rows again.
             d.eFilterOptions = TeFilterOption(foNotUseFilter | foNotUseSubeFilter);
         },
         "SELECT  * FROM [T] WITH(NOLOCK)  WHERE ( (U=2) )", "SELECT  * FROM [T] WHERE ( (U=2) )"},
        {"distinct, top, columns and order",
         [](TDDSet& d) {
             d.eTableName = "T";
             d.eDistinct = true;
             // The row limit moves with the dialect: TOP 5 after DISTINCT on SQL Server, LIMIT 5
             // after the order on SQLite.
             d.eTop = "5";
             d.eColumns = "A,B";
             d.eFilter = "X=1";
             d.eOrder = "A DESC";
         },
         "SELECT DISTINCT TOP 5 A,B FROM [T] WITH(NOLOCK)  WHERE ( (X=1) ) ORDER BY A DESC ",
         "SELECT DISTINCT A,B FROM [T] WHERE ( (X=1) ) ORDER BY A DESC  LIMIT 5"},
    };
    for (const SelectCase& c : cases) {
        TDDSet d;
        c.setUp(d);
        EXPECT_EQ(d.buildSelect(SqlDialect(true)), QString::fromUtf8(c.sqlServer)) << c.name;
        EXPECT_EQ(d.buildSelect(SqlDialect(false)), QString::fromUtf8(c.sqlite)) << c.name;
    }
}

TEST(TDDSetSelect, TableNameFind)
{
    TDDSet d;
    EXPECT_EQ(d.TableNameFind(), "");
    // Without eTableName the name is the word after "FROM ", in either letter case, ending at a
    // blank or at the end of the text; brackets stay part of it.
    d.setCommandText("select * from LANGSENT WHERE X=1");
    EXPECT_EQ(d.TableNameFind(), "LANGSENT");
    d.setCommandText("SELECT A FROM [Oda]");
    EXPECT_EQ(d.TableNameFind(), "[Oda]");
    d.setCommandText("SELECT 1 AS FROMX");
    EXPECT_EQ(d.TableNameFind(), "") << "\"FROM\" needs its blank";
    d.setCommandText("SELECT * FROM RES");
    EXPECT_EQ(d.TableNameFind(), "RES");
    // eTableName wins over the command text, which still names RES.
    d.eTableName = "ODALAR";
    EXPECT_EQ(d.TableNameFind(), "ODALAR");
}

class TDDSetOpen : public TDDSetFixture {
protected:
    void SetUp() override
    {
        data.run({QStringLiteral("CREATE TABLE ODALAR (ODAID INT PRIMARY KEY, ODANO NVARCHAR(10), KAT INT)"),
                  QStringLiteral("INSERT INTO ODALAR VALUES (1,'101',1),(2,'102',1),(3,'201',2)")});
    }
};

TEST_F(TDDSetOpen, OpensTheGeneratedSelectAndBuildsItAgainAfterClose)
{
    TDDSet d(&db());
    d.eTableName = "ODALAR";
    d.eFilter = "KAT=1";
    d.eOrder = "ODAID";
    d.eTop = "1";
    d.open();
    EXPECT_EQ(d.commandText(), "SELECT  * FROM [ODALAR] WHERE ( (KAT=1) ) ORDER BY ODAID  LIMIT 1");
    EXPECT_EQ(d.recordCount(), 1);
    // Two rooms have KAT=1 and the limit cut them to one. The new filter also yields one row, so
    // the room number 201, not the count, proves that CloseOpen built the text again.
    d.eTop.clear();
    d.eFilter = "KAT=2";
    EXPECT_TRUE(d.CloseOpen());
    EXPECT_EQ(d.recordCount(), 1);
    EXPECT_EQ(d.fieldByName("ODANO").asString(), "201");
    d.close();
    EXPECT_EQ(d.commandText(), "");
}

TEST_F(TDDSetOpen, APagedDataSetWithItsOwnRowLimitReadsTheLimitedRows)
{
    // The local file writes the limit at the end ("... LIMIT n"), after the order or without
    // one; either is read whole, as a TOP is, instead of failing as a page statement.
    for (const char* order : {"ODANO DESC", ""}) {
        TDDSet d(&db());
        d.setPaged(true);
        d.eTableName = "ODALAR";
        d.eOrder = order;
        d.eTop = "2";
        ASSERT_NO_THROW(d.open()) << order;
        EXPECT_EQ(d.recordCount(), 2) << order;
        // Without an order the database may return the rows in a different sequence, so the first
        // room is checked for the ordered case alone.
        if (*order) {
            EXPECT_EQ(d.fieldByName("ODANO").asString(), "201");
        }
        d.close();
    }
}

TEST_F(TDDSetOpen, ACommandTextSetByCodeIsUsedAndKeptOnlyWithNotClrCT)
{
    TDDSet d(&db());
    // No table of this name exists, so an open that used it would fail.
    d.eTableName = "YOK"; // ignored while a command text is set
    d.setCommandText("SELECT ODANO FROM ODALAR WHERE ODAID=2");
    d.open();
    EXPECT_EQ(d.fieldByName("ODANO").asString(), "102");
    d.close();
    EXPECT_EQ(d.commandText(), "");
    d.eNotClrCT = true;
    d.setCommandText("SELECT ODANO FROM ODALAR WHERE ODAID=3");
    d.open();
    d.close();
    EXPECT_EQ(d.commandText(), "SELECT ODANO FROM ODALAR WHERE ODAID=3");
}

TEST_F(TDDSetOpen, TheFormsBeforeOpenHandlerMayStillChangeTheFilter)
{
    TDDSet d(&db());
    d.eTableName = "ODALAR";
    // Starts as true so that the false expected below also proves that the handler ran.
    bool hadFields = true;
    d.events.beforeOpen = [&](DataSet& self) {
        hadFields = static_cast<TDDSet&>(self).designtimefieldexists;
        // One record instead of three shows that the select is built after this handler returns.
        static_cast<TDDSet&>(self).eFilter = "ODAID=3";
    };
    d.open();
    EXPECT_FALSE(hadFields);
    EXPECT_EQ(d.recordCount(), 1);
    d.close();
    d.addField("ODANO", FieldKind::WideString, 10);
    d.open();
    EXPECT_TRUE(d.designtimefieldexists);
}

TEST_F(TDDSetOpen, ADataSetWithoutConnectionTakesTheMainOne)
{
    TDDSet d;
    d.eTableName = "ODALAR";
    // Clears the provider first, so that the failure and its notice do not depend on what ran
    // before.
    setDefaultConnectionProvider(nullptr);
    EXPECT_THROW(d.open(), AppError);
    EXPECT_EQ(notices(), QStringList{"Ana veritabanı bağlantısı (FSDM.DB) bulunamadı."});
    setDefaultConnectionProvider([this] { return &db(); });
    d.open();
    EXPECT_EQ(d.db(), &db());
    EXPECT_EQ(d.recordCount(), 3);
    // The provider outlives the test and its lambda holds this fixture, so it must be removed
    // before the fixture is destroyed.
    setDefaultConnectionProvider(nullptr);
}

} // namespace
