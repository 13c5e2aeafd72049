/*
 * Checks, as exact text, the statements PagedSql derives from a report's SELECT: pages by offset,
 * counts, aggregates, row positions and pages sought from a row's values. The writer takes one
 * flag, false for the local file's LIMIT form and true for the server's OFFSET and FETCH form, and
 * no database is needed since only strings are compared. The row position and seek statements also
 * fill a list with the column behind each ? mark, in the order of the marks, and the tests hold
 * that list against the text.
 */
#include "core/data/PagedSql.h"
#include "platform/Errors.h"

#include <gtest/gtest.h>

namespace VELMORA_TEST_FILE {

using namespace velmora;

// One case of the page table: the statement and dialect go in, fromEnd asks for a page counted
// from the last row, and expected is the whole text that must come out.
struct PageCase {
    const char* select;
    bool sqlServer;
    bool fromEnd;
    const char* expected;
};

// Each case skips 100 rows and reads 50. Rows with equal TARIH have no fixed order among
// themselves, so without the key two pages could repeat one row and miss another.
TEST(PagedSqlTest, PagesKeepTheOrderCompletedByTheKeyInEachDialect)
{
    const QStringList key{QStringLiteral("NO")};
    // Reading from the end turns the direction of the whole order, key included: TARIH DESC
    // becomes TARIH, and ISNULL(FIYAT, 0) ASC becomes DESC. Terms of the statement otherwise keep
    // their own spelling, while the added key is put in brackets.
    const PageCase cases[] = {
        // The key runs as the last term does, so that an index on (TARIH, NO) serves the page.
        {"SELECT * FROM [SANTRAL] ORDER BY TARIH DESC", false, false,
         "SELECT * FROM [SANTRAL] ORDER BY TARIH DESC, [NO] DESC LIMIT 50 OFFSET 100"},
        {"SELECT * FROM [SANTRAL] ORDER BY TARIH DESC", true, false,
         "SELECT * FROM [SANTRAL] ORDER BY TARIH DESC, [NO] DESC OFFSET 100 ROWS FETCH NEXT 50 ROWS ONLY"},
        {"SELECT * FROM [SANTRAL] ORDER BY TARIH DESC", false, true,
         "SELECT * FROM [SANTRAL] ORDER BY TARIH, [NO] LIMIT 50 OFFSET 100"},
        {"SELECT * FROM [SANTRAL] ORDER BY ICHAT DESC, TARIH", false, false,
         "SELECT * FROM [SANTRAL] ORDER BY ICHAT DESC, TARIH, [NO] LIMIT 50 OFFSET 100"},
        // The key in the order already is not added again; S.NO counts as NO.
        {"SELECT S.* FROM SANTRAL S ORDER BY S.ICHAT, S.NO DESC;", false, false,
         "SELECT S.* FROM SANTRAL S ORDER BY S.ICHAT, S.NO DESC LIMIT 50 OFFSET 100"},
        // ORDER BY inside a literal or a sub-query is not the statement's order.
        {"SELECT * FROM SANTRAL WHERE NOTE <> 'ORDER BY X' AND NO IN (SELECT TOP 5 NO FROM SANTRAL ORDER BY FIYAT)",
         false, false,
         "SELECT * FROM SANTRAL WHERE NOTE <> 'ORDER BY X' AND NO IN (SELECT TOP 5 NO FROM SANTRAL ORDER BY FIYAT) "
         "ORDER BY [NO] LIMIT 50 OFFSET 100"},
        {"SELECT * FROM SANTRAL ORDER BY ISNULL(FIYAT, 0) ASC", true, true,
         "SELECT * FROM SANTRAL ORDER BY ISNULL(FIYAT, 0) DESC, [NO] DESC OFFSET 100 ROWS FETCH NEXT 50 ROWS ONLY"},
    };
    for (const PageCase& c : cases) {
        const PagedSql writer(c.sqlServer);
        // EXPECT lets the other cases run after a mismatch, and the streamed statement tells which
        // one failed.
        EXPECT_EQ(writer.pageStatement(QString::fromUtf8(c.select), key, 100, 50, c.fromEnd), QString::fromUtf8(c.expected))
            << c.select;
    }
}

TEST(PagedSqlTest, AStatementWithoutOrderOrKeyIsPagedAsItsRowsCome)
{
    const QString select = QStringLiteral("SELECT ADI, SUM(TUTAR) AS T FROM SATIS GROUP BY ADI");
    EXPECT_EQ(PagedSql(false).pageStatement(select, {}, 100, 50, false), select + QStringLiteral(" LIMIT 50 OFFSET 100"));
    // T-SQL accepts OFFSET only after an ORDER BY, so ORDER BY (SELECT NULL) fills that place
    // without sorting by anything. LIMIT has no such need.
    EXPECT_EQ(PagedSql(true).pageStatement(select, {}, 100, 50, false),
              select + QStringLiteral(" ORDER BY (SELECT NULL) OFFSET 100 ROWS FETCH NEXT 50 ROWS ONLY"));
}

// TOP 100 PERCENT cuts no rows, so it can be dropped with the order and the same rows are still
// read. TOP 50 PERCENT and TOP 100 look much like it but do cut, and must be refused.
TEST(PagedSqlTest, TopHundredPercentWrapsAStatementWithoutLimitingIt)
{
    // The wrapping a report's filter and sort get: every row, read in pages like any other.
    const QString wrapped = QStringLiteral("SELECT TOP 100 PERCENT * FROM (SELECT TOP (100) PERCENT * FROM SATIS) T "
                                           "WHERE 1=1 AND (ADI LIKE 'A%') ORDER BY ADI");
    // Only the outermost TOP and ORDER BY are gone; the TOP (100) PERCENT inside the brackets
    // stays as written.
    const QString body = QStringLiteral("SELECT * FROM (SELECT TOP (100) PERCENT * FROM SATIS) T WHERE 1=1 AND (ADI LIKE 'A%')");
    for (const bool sqlServer : {false, true}) {
        const PagedSql writer(sqlServer);
        EXPECT_TRUE(writer.canPage(wrapped));
        // The order has to go along with the TOP: SQL Server rejects an ORDER BY in a derived
        // table that has no TOP or OFFSET, and a count does not depend on it.
        EXPECT_EQ(writer.countStatement(wrapped), "SELECT COUNT(*) FROM (" + body + ") AS VELMORA_Q");
        EXPECT_EQ(writer.orderOf(wrapped), (QList<SortTerm>{{"ADI", false}}));
        EXPECT_FALSE(writer.canPage(QStringLiteral("SELECT TOP 50 PERCENT * FROM SATIS")));
        EXPECT_FALSE(writer.canPage(QStringLiteral("SELECT TOP 100 * FROM SATIS")));
    }
    // The first page still says OFFSET 0 ROWS, because FETCH cannot stand without OFFSET.
    EXPECT_EQ(PagedSql(true).pageStatement(wrapped, {"ID"}, 0, 50, false),
              body + " ORDER BY ADI, [ID] OFFSET 0 ROWS FETCH NEXT 50 ROWS ONLY");
}

// Wrapping keeps the WHERE and its :ICHAT parameter inside the derived table, so the value bound
// for the rows serves the count and the aggregates as well.
TEST(PagedSqlTest, CountOrderAndAggregatesWrapTheStatement)
{
    const PagedSql writer(false);
    const QString select = QStringLiteral("SELECT * FROM SANTRAL WHERE ICHAT = :ICHAT ORDER BY TARIH DESC");
    EXPECT_EQ(writer.countStatement(select),
              "SELECT COUNT(*) FROM (SELECT * FROM SANTRAL WHERE ICHAT = :ICHAT) AS VELMORA_Q");
    // The given terms replace TARIH DESC instead of following it, and an empty list just takes the
    // order off.
    EXPECT_EQ(writer.orderedStatement(select, {{"ICHAT", false}, {"FIYAT", true}}),
              "SELECT * FROM SANTRAL WHERE ICHAT = :ICHAT ORDER BY [ICHAT], [FIYAT] DESC");
    EXPECT_EQ(writer.orderedStatement(select, {}), "SELECT * FROM SANTRAL WHERE ICHAT = :ICHAT");
    EXPECT_EQ(writer.orderOf(select), (QList<SortTerm>{{"TARIH", true}}));
    // One term that is not a plain column empties the whole answer. Giving back TARIH alone would
    // pass a partial order off as the full one.
    EXPECT_TRUE(writer.orderOf(QStringLiteral("SELECT * FROM SANTRAL ORDER BY TARIH, 1 + KONTUR")).isEmpty());
    // Count needs no column, so its name is empty and it is written COUNT(*). Without a group, the
    // result holds just the aggregates asked for.
    EXPECT_EQ(writer.aggregateStatement(select, {{AggregateKind::Sum, "FIYAT"}, {AggregateKind::Count, ""}}, {}),
              "SELECT SUM([FIYAT]), COUNT(*) FROM (SELECT * FROM SANTRAL WHERE ICHAT = :ICHAT) AS VELMORA_Q");
    // With a group, the result is the group value, the row count, then the aggregates in the order
    // asked, so the first aggregate is at index 2. Both kinds here cast each value to FLOAT before
    // adding, so the sum is not made in the column's own type.
    EXPECT_EQ(writer.aggregateStatement(select, {{AggregateKind::Average, "FIYAT"}, {AggregateKind::FloatSum, "NO"}},
                                        {"ICHAT"}),
              "SELECT [ICHAT], COUNT(*), AVG(CAST([FIYAT] AS FLOAT)), SUM(CAST([NO] AS FLOAT)) FROM (SELECT * FROM "
              "SANTRAL WHERE ICHAT = :ICHAT) AS VELMORA_Q GROUP BY TSQL_SORTKEY([ICHAT]) ORDER BY TSQL_SORTKEY([ICHAT])");
    // Counts alone group by the column (its index), as the server does sums too.
    EXPECT_EQ(writer.aggregateStatement(select, {}, {"ICHAT"}),
              "SELECT [ICHAT], COUNT(*) FROM (SELECT * FROM SANTRAL WHERE ICHAT = :ICHAT) AS VELMORA_Q "
              "GROUP BY [ICHAT] ORDER BY [ICHAT]");
    EXPECT_EQ(PagedSql(true).aggregateStatement(select, {{AggregateKind::Sum, "FIYAT"}}, {"ICHAT"}),
              "SELECT [ICHAT], COUNT(*), SUM([FIYAT]) FROM (SELECT * FROM SANTRAL WHERE ICHAT = :ICHAT) AS VELMORA_Q "
              "GROUP BY [ICHAT] ORDER BY [ICHAT]");
    // A row limit stays with its order inside, and such a statement is read whole.
    const QString top = QStringLiteral("SELECT TOP 10 * FROM SANTRAL ORDER BY FIYAT DESC");
    // Without its order, TOP 10 could take any ten rows and the maximum could be a different one.
    EXPECT_EQ(writer.aggregateStatement(top, {{AggregateKind::Max, "FIYAT"}}, {}),
              "SELECT MAX([FIYAT]) FROM (SELECT TOP 10 * FROM SANTRAL ORDER BY FIYAT DESC) AS VELMORA_Q");
    EXPECT_FALSE(writer.canPage(top));
    // The local file's limit at the end is a row limit too; the order before it stays the order.
    const QString limited = QStringLiteral("SELECT * FROM SANTRAL ORDER BY TARIH DESC LIMIT 1000");
    EXPECT_FALSE(writer.canPage(limited));
    EXPECT_FALSE(writer.canPage(QStringLiteral("SELECT * FROM SANTRAL LIMIT 1000")));
    EXPECT_EQ(writer.orderOf(limited), (QList<SortTerm>{{"TARIH", true}}));
    // LIMIT 5 here cuts the list NO is compared with, not the rows of the statement itself, so
    // paging stays possible.
    EXPECT_TRUE(writer.canPage(QStringLiteral("SELECT * FROM SANTRAL WHERE NO IN (SELECT NO FROM S LIMIT 5)")));
    // A procedure call cannot stand inside FROM ( ), so there is nothing to wrap.
    EXPECT_FALSE(writer.canPage(QStringLiteral("EXEC SPREADID2 'X'")));
    // With a quote left open, it cannot be told which words are SQL and which are literal text.
    EXPECT_FALSE(writer.canPage(QStringLiteral("SELECT 'unclosed")));
    EXPECT_TRUE(writer.canPage(select));
}

// The count of rows before a row is its index in the ordered result. It is a sum with one part for
// each way to come earlier: for a row with NO 7 under TARIH DESC, NO DESC, the later days, then
// the same day with NO above 7. Both dialects sort nulls lowest, so a descending term has no nulls
// ahead of a row that has a value.
TEST(PagedSqlTest, RowsBeforeARowFollowTheOrderWithNullsWhereTheyAreSorted)
{
    const PagedSql writer(false);
    QStringList bound;
    EXPECT_EQ(writer.rowsBeforeStatement(QStringLiteral("SELECT * FROM SANTRAL ORDER BY TARIH DESC"), {"NO"}, &bound),
              "SELECT (SELECT COUNT(*) FROM (SELECT * FROM SANTRAL) AS VELMORA_Q WHERE [TARIH] > ?) + "
              "(SELECT COUNT(*) FROM (SELECT * FROM SANTRAL) AS VELMORA_Q WHERE [TARIH] = ? AND [NO] > ?)");
    // TARIH is named twice because it stands in both counts; values must be bound in this order.
    EXPECT_EQ(bound, (QStringList{"TARIH", "TARIH", "NO"}));
    bound.clear();
    // NO now ascends, so rows of the same day without a NO come first. [NO] < ? is never true for
    // a null, hence their own count, and TARIH is bound three times.
    EXPECT_EQ(writer.rowsBeforeStatement(QStringLiteral("SELECT * FROM SANTRAL ORDER BY TARIH DESC, NO"), {"NO"}, &bound),
              "SELECT (SELECT COUNT(*) FROM (SELECT * FROM SANTRAL) AS VELMORA_Q WHERE [TARIH] > ?) + "
              "(SELECT COUNT(*) FROM (SELECT * FROM SANTRAL) AS VELMORA_Q WHERE [TARIH] = ? AND [NO] IS NULL) + "
              "(SELECT COUNT(*) FROM (SELECT * FROM SANTRAL) AS VELMORA_Q WHERE [TARIH] = ? AND [NO] < ?)");
    EXPECT_EQ(bound, (QStringList{"TARIH", "TARIH", "TARIH", "NO"}));
    bound.clear();
    // A row carries no column holding LEN(ICHAT), so there is no value to compare with and the
    // text comes back empty.
    EXPECT_TRUE(writer.rowsBeforeStatement(QStringLiteral("SELECT * FROM SANTRAL ORDER BY LEN(ICHAT)"), {"NO"}, &bound)
                    .isEmpty());
    // The flags run beside the columns: true marks a null, written IS NULL because = does not
    // match nulls, and it takes no ? mark.
    EXPECT_EQ(writer.firstMatchStatement(QStringLiteral("SELECT * FROM SANTRAL ORDER BY ICHAT"), {"NO"},
                                         {"ICHAT", "NOTE"}, {false, true}, 1),
              "SELECT TOP 1 * FROM (SELECT * FROM SANTRAL) AS VELMORA_Q WHERE [ICHAT] = ? AND [NOTE] IS NULL "
              "ORDER BY [ICHAT], [NO]");
    EXPECT_EQ(writer.firstMatchStatement(QStringLiteral("SELECT * FROM SANTRAL ORDER BY ICHAT, TARIH DESC"), {"NO"},
                                         {"ICHAT"}, {false}, 200),
              "SELECT TOP 200 * FROM (SELECT * FROM SANTRAL) AS VELMORA_Q WHERE [ICHAT] = ? "
              "ORDER BY [ICHAT], [TARIH] DESC, [NO] DESC");
}

// Each branch of the union covers one run of the first term: the same value, the values past it,
// or the nulls. The runs do not overlap, so UNION ALL repeats no row, and the one ORDER BY at the
// end sorts them all.
TEST(PagedSqlTest, RowsPastARowAreSoughtByItsValuesInRunsOfTheFirstTerm)
{
    const QString select = QStringLiteral("SELECT * FROM SANTRAL ORDER BY TARIH DESC");
    const QString q = QStringLiteral("SELECT * FROM (SELECT * FROM SANTRAL) AS VELMORA_Q WHERE ");
    const PagedSql local(false);
    EXPECT_EQ(local.pageOrder(select, {"NO"}), (QList<SortTerm>{{"TARIH", true}, {"NO", true}}));
    // Terms in both directions, as "ORDER BY TARIH DESC, NO" gives them.
    const QList<SortTerm> order{{"TARIH", true}, {"NO", false}};
    EXPECT_TRUE(local.pageOrder(QStringLiteral("SELECT * FROM SANTRAL ORDER BY LEN(ICHAT)"), {"NO"}).isEmpty());
    // isNull has one flag for each order term of the starting row. A null term is tested with IS
    // NULL or IS NOT NULL, so bound does not name it.
    struct Case {
        bool sqlServer;
        QList<bool> isNull;
        bool before;
        QString expected;
        QStringList bound;
    };
    // Read backwards, NO descends and its nulls come last, so they still lie ahead of the row;
    // [NO] < ? alone would lose them.
    const Case cases[] = {
        // After a row: its day with a later number, earlier days, then the days not given.
        {false, {false, false}, false,
         q + "[TARIH] = ? AND [NO] > ? UNION ALL " + q + "[TARIH] < ? UNION ALL " + q
             + "[TARIH] IS NULL ORDER BY [TARIH] DESC, [NO] LIMIT 20 OFFSET 5",
         {"TARIH", "NO", "TARIH"}},
        // Before a row: read backwards, nearest first.
        {true, {false, false}, true,
         q + "[TARIH] = ? AND ([NO] < ? OR [NO] IS NULL) UNION ALL " + q
             + "[TARIH] > ? ORDER BY [TARIH], [NO] DESC OFFSET 5 ROWS FETCH NEXT 20 ROWS ONLY",
         {"TARIH", "NO", "TARIH"}},
        // A row without a day: only later numbers among the days not given follow it.
        {false, {true, false}, false, q + "[TARIH] IS NULL AND [NO] > ? ORDER BY [TARIH] DESC, [NO] LIMIT 20 OFFSET 5",
         {"NO"}},
        {false, {true, false}, true,
         q + "[TARIH] IS NULL AND ([NO] < ? OR [NO] IS NULL) UNION ALL " + q
             + "[TARIH] IS NOT NULL ORDER BY [TARIH], [NO] DESC LIMIT 20 OFFSET 5",
         {"NO"}},
    };
    for (const Case& c : cases) {
        QStringList bound;
        // The first flag says there is a row to start from, 5 rows are skipped and 20 read, and
        // the last flag would ask for the order columns alone.
        const PagedStatements::Seek seek{order, true, c.isNull, c.before, 5, 20, false};
        EXPECT_EQ(PagedSql(c.sqlServer).seekStatement(select, seek, &bound), c.expected);
        EXPECT_EQ(bound, c.bound) << c.expected.toStdString();
    }
    // The order values of the row 5 rows on from the last, without a row to start from.
    QStringList bound;
    // With no starting row, reading backwards begins at the last row: both terms turn, and
    // skipping 5 to read 1 gives the sixth row from the end. Nothing is compared, so there is no
    // WHERE, no union and no bound name.
    EXPECT_EQ(local.seekStatement(select, {order, false, {}, true, 5, 1, true}, &bound),
              "SELECT [TARIH], [NO] FROM (SELECT * FROM SANTRAL) AS VELMORA_Q ORDER BY [TARIH], [NO] DESC LIMIT 1 OFFSET 5");
    EXPECT_TRUE(bound.isEmpty());
}

} // namespace
