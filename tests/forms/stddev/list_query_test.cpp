/*
 * Tests how a list's grid, date, tab and extra filters become a query. The same ListQuery can feed
 * a dataset with separate restrictions through requery(), or produce a whole SELECT for
 * reopenWith(); both leave the dataset alone when nothing has changed. The first tests compare
 * text only, while the fixture runs the results against three SANTRAL rows.
 */
#include "forms/stddev/ListQuery.h"

#include "core/data/TDDSet.h"
#include "platform/Errors.h"
#include "support/FsdmTestEnvironment.h"

#include <gtest/gtest.h>

namespace velmora {
namespace VELMORA_TEST_FILE {

// What each form asks of the query for each mix of restrictions.
TEST(ListQuery, ConditionsRowLimitAndWhere)
{
    struct Case {
        const char* grid;
        const char* date;
        const char* tab;
        const char* extra;
        const char* condition;
        const char* top;
        const char* where; // over the dataset's own filter "AKTARILDI=0"
    };
    // Grid, date and tab filters are joined with AND, in that order, into the user condition, and
    // one of them is enough to lift the row limit. The extra filter appears only in the WHERE
    // text, after the others.
    const Case cases[] = {
        {"", "", "", "", "", "1000", "AKTARILDI=0"},
        {"[ICHAT]  LIKE '1%'", "", "", "", "[ICHAT]  LIKE '1%'", "", "AKTARILDI=0 AND [ICHAT]  LIKE '1%'"},
        {"", "(TARIH BETWEEN '20240301' AND '20240331')", "ICHAT='101'", "",
         "(TARIH BETWEEN '20240301' AND '20240331') AND ICHAT='101'", "",
         "AKTARILDI=0 AND (TARIH BETWEEN '20240301' AND '20240331') AND ICHAT='101'"},
        {"A=1", "(D)", "T=2", "FIYAT>5", "A=1 AND (D) AND T=2", "", "AKTARILDI=0 AND A=1 AND (D) AND T=2 AND FIYAT>5"},
        // The extra filter restricts but keeps the row limit.
        {"", "", "", "FIYAT>5", "", "1000", "AKTARILDI=0 AND FIYAT>5"},
        {"  ", "", "", "", "  ", "1000", "AKTARILDI=0 AND   "},
    };
    for (const Case& c : cases) {
        ListQuery query;
        query.gridFilter = QString::fromUtf8(c.grid);
        query.dateFilter = QString::fromUtf8(c.date);
        query.tabFilter = QString::fromUtf8(c.tab);
        query.extraFilter = QString::fromUtf8(c.extra);
        query.maxRecords = QStringLiteral("1000");
        EXPECT_EQ(query.userCondition(), QString::fromUtf8(c.condition)) << c.where;
        EXPECT_EQ(query.top(), QString::fromUtf8(c.top)) << c.where;
        EXPECT_EQ(query.whereText(QStringLiteral("AKTARILDI=0")), QString::fromUtf8(c.where));
        // A form may use the single getters or the combined restrictions, so both must give the
        // same answer.
        EXPECT_EQ(query.restrictions({}).userCondition, query.userCondition());
        EXPECT_EQ(query.restrictions({}).top, query.top());
    }
}

TEST(ListQuery, TabThatDoesNotFitKeepsTheOldCondition)
{
    ListQuery query;
    // The shortcut and number before the caption are dropped, and the apostrophe is doubled for
    // SQL.
    query.selectTab(QStringLiteral("&1 O'Neil"), QStringLiteral("SEHIR"));
    EXPECT_EQ(query.tabFilter, QStringLiteral("SEHIR='O''Neil'"));
    // TARIH takes only dates and Mart is none. The error must come before tabFilter is assigned,
    // or the old condition would be lost.
    EXPECT_THROW(query.selectTab(QStringLiteral("&2 Mart"), QStringLiteral("TARIH")), AppError);
    EXPECT_EQ(query.tabFilter, QStringLiteral("SEHIR='O''Neil'"));
    // The HEPSI tab stands for all rows, so it clears the condition.
    query.selectTab(QStringLiteral("&0 HEPSI"), QStringLiteral("SEHIR"));
    EXPECT_EQ(query.tabFilter, QString());

    query.setDateRange(QStringLiteral("TARIH"), {QDate(2024, 3, 1), QDate(2024, 3, 31)});
    // The tab filter is empty by now, so the date range stands alone without an AND.
    EXPECT_EQ(query.userCondition(), QStringLiteral("(TARIH BETWEEN '20240301' AND '20240331')"));
}

TEST(ListQuery, BranchBoxWinsOverTheAllowedBranches)
{
    ListBranchScope scope;
    // Branch codes come fenced in commas: ",A," becomes ('A') in the condition.
    scope.allowedBranches = QStringLiteral(",A,");
    scope.hasSubeid = true;
    scope.subeZorunlu = true;
    const ListQuery query;
    EXPECT_TRUE(query.restrictions(scope).branchCondition.contains(QLatin1String("('A')")));
    // The visible box's value takes the place of the allowed branches; it is not added to them.
    scope.boxVisible = true;
    scope.boxValue = QStringLiteral(",B,");
    EXPECT_TRUE(query.restrictions(scope).branchCondition.contains(QLatin1String("('B')")));
    // A hidden box's value restricts nothing.
    scope.boxVisible = false;
    EXPECT_TRUE(query.restrictions(scope).branchCondition.contains(QLatin1String("('A')")));
}

class ListQueryOnLocalFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Rows are chosen to be told apart: two of the three have AKTARILDI=0, one of those costs
        // less than 15, and one ICHAT contains an apostrophe to test quoting.
        env.run({"INSERT INTO SANTRAL (TARIH, SAAT, ICHAT, FIYAT, AKTARILDI) VALUES "
                 "('2024-03-12 08:15:00', '1899-12-30 08:15:00', '101', 12.5, 1)",
                 "INSERT INTO SANTRAL (TARIH, SAAT, ICHAT, FIYAT, AKTARILDI) VALUES "
                 "('2024-03-12 23:59:00', '1899-12-30 23:59:00', 'O''B', 20, 0)",
                 "INSERT INTO SANTRAL (TARIH, SAAT, ICHAT, FIYAT, AKTARILDI) VALUES "
                 "('2024-03-13 00:00:00', '1899-12-30 00:00:00', '201', 3.75, 0)"});
        env.db().open();
        // Only the table and the order are set. The list stays closed until a test's first query
        // opens it.
        list.eTableName = QStringLiteral("SANTRAL");
        list.eOrder = QStringLiteral("TARIH");
    }
    test::FsdmTestEnvironment env;
    TDDSet list{&env.db()};
};

// The standard form's dataset takes the parts and is queried again only when they change.
TEST_F(ListQueryOnLocalFile, RequeryOnlyWhenTheRestrictionsChange)
{
    ListQuery query;
    query.maxRecords = QStringLiteral("2");
    query.requery(list, {});
    // Three rows exist, so 2 shows that the limit reached the database.
    EXPECT_EQ(list.recordCount(), 2);
    query.maxRecords.clear();
    query.tabFilter = QStringLiteral("AKTARILDI=0");
    query.requery(list, {});
    EXPECT_EQ(list.recordCount(), env.count("SELECT COUNT(*) FROM SANTRAL WHERE AKTARILDI=0"));

    // A row added meanwhile shows only after a change of the restrictions.
    env.run({"INSERT INTO SANTRAL (TARIH, ICHAT, FIYAT, AKTARILDI) VALUES ('2024-03-14 00:00:00', '301', 1, 0)"});
    query.requery(list, {});
    // Three rows match by now, so 2 proves that unchanged restrictions did not query again.
    EXPECT_EQ(list.recordCount(), 2);
    query.gridFilter = QStringLiteral("FIYAT < 15");
    query.requery(list, {});
    // The count is 2 again but the rows differ: O'B at 20 drops out, and the added 301 at a price
    // of 1 comes in beside 201.
    EXPECT_EQ(list.recordCount(), env.count("SELECT COUNT(*) FROM SANTRAL WHERE AKTARILDI=0 AND FIYAT < 15"));
}

// The older form's statement: its rows are those SQL names, and a statement the database
// refuses keeps the list that was shown.
TEST_F(ListQueryOnLocalFile, StatementOpensOnceAndARefusedOneKeepsTheList)
{
    // The dataset's own filter comes first in the WHERE text and does not lift the row limit.
    list.eFilter = QStringLiteral("AKTARILDI=0");
    ListQuery query;
    query.maxRecords = QStringLiteral("1000");
    query.gridFilter = QStringLiteral("[ICHAT]  LIKE 'O''%'");
    // Besides returning the statement, this sets the dataset's eTop to match. The order passed in
    // replaces eOrder; an empty one falls back on it, as the last statement of this test shows.
    const QString statement = query.selectText(list, QStringLiteral("FIYAT"));
    EXPECT_EQ(list.eTop, QString());
    EXPECT_EQ(statement, "SELECT  * FROM [SANTRAL] WHERE AKTARILDI=0 AND [ICHAT]  LIKE 'O''%' ORDER BY FIYAT ");
    // True means that the statement was opened. Repeating the same one returns false and leaves
    // the open rows alone.
    EXPECT_TRUE(ListQuery::reopenWith(list, statement));
    ASSERT_EQ(list.recordCount(), 1);
    EXPECT_EQ(list.fieldByName(QStringLiteral("ICHAT")).asString(), QStringLiteral("O'B"));
    EXPECT_FALSE(ListQuery::reopenWith(list, statement));

    query.gridFilter = QStringLiteral("[NOSUCH] = 1");
    // No such column exists, so the database refuses the statement. The error reaches the caller,
    // but only after the former statement and its row are in place again.
    EXPECT_ANY_THROW(ListQuery::reopenWith(list, query.selectText(list, QString())));
    ASSERT_TRUE(list.isActive());
    EXPECT_EQ(list.commandText(), statement);
    EXPECT_EQ(list.recordCount(), 1);

    query.gridFilter.clear();
    EXPECT_EQ(query.selectText(list, QString()), "SELECT TOP 1000  * FROM [SANTRAL] WHERE AKTARILDI=0 ORDER BY TARIH ");
    EXPECT_EQ(list.eTop, QStringLiteral("1000"));
}

TEST_F(ListQueryOnLocalFile, TabCaptionsComeFromTheStatementOrTheLines)
{
    // A statement takes precedence over the fixed lines: when it finds no values the result is
    // empty and X is not used instead. Values from a statement are numbered, fixed lines are taken
    // as written, and both kinds get the HEPSI tab in front.
    const struct {
        const char* sql;
        const char* tabs;
        QStringList captions;
    } cases[] = {
        {"SELECT DISTINCT ICHAT FROM SANTRAL ORDER BY ICHAT", "X", {"&0 HEPSI", "&1 101", "&2 201", "&3 O'B"}},
        {"SELECT ICHAT FROM SANTRAL WHERE 1=0", "X", {}}, // no values: no bar
        {"", "Açık\r\nKapalı\n", {"&0 HEPSI", "Açık", "Kapalı"}},
        {"", "", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ListQuery::tabCaptions(QString::fromUtf8(c.sql), QString::fromUtf8(c.tabs)), c.captions) << c.sql;
}

} // namespace
} // namespace velmora
