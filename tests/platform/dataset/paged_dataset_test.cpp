#include "core/data/TVelmoraDB.h"
#include "platform/Errors.h"
#include "platform/dataset/DataSet.h"
#include "support/SantralRows.h"
#include "support/SqliteTestDatabase.h"
#include "support/StatementLog.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

namespace VELMORA_TEST_FILE {

using namespace velmora;

using test::StatementLog;

class ReadFailures : public DataSetObserver {
public:
    void readFailed(const QString& message) override { messages.append(message); }
    QStringList messages;
};

class PagedDataSetTest : public ::testing::Test {
protected:
    static constexpr int kRows = 1000;

    void SetUp() override
    {
        test::createSantral(data.db(), kRows);
        calls.setConnection(&data.db());
        calls.setUpdateTableName(QStringLiteral("SANTRAL"));
        calls.setCommandText(QStringLiteral("SELECT * FROM [SANTRAL] ORDER BY TARIH DESC"));
        calls.setPaged(true);
        calls.setPageSize(50, 3);
        data.db().addObserver(&log);
    }
    void TearDown() override { data.db().removeObserver(&log); }

    // NO of the row at a 0-based position of the list, by SQL.
    int numberAt(int position)
    {
        return data.text(QStringLiteral("SELECT NO FROM SANTRAL ORDER BY TARIH DESC, NO DESC LIMIT 1 OFFSET %1")
                             .arg(position))
            .toInt();
    }
    int no() { return calls.fieldByName("NO").asInteger(); }

    test::SqliteTestDatabase data;
    DataSet calls;
    StatementLog log;
};

TEST_F(PagedDataSetTest, OpenReadsTheFirstPageAndTheCountThenPagesAsWanted)
{
    const int expected[] = {numberAt(0), numberAt(49), numberAt(50), numberAt(620)};
    log.statements.clear();
    calls.open();
    ASSERT_TRUE(calls.readsInPages());
    EXPECT_EQ(log.statements.size(), 2) << log.statements.join("\n").toStdString();
    EXPECT_EQ(calls.recordCount(), kRows);
    EXPECT_EQ(no(), expected[0]);
    EXPECT_EQ(calls.rowValue(49, 0).toInt(), expected[1]);
    EXPECT_EQ(log.statements.size(), 2);
    EXPECT_EQ(calls.rowValue(50, 0).toInt(), expected[2]);
    // Far from the pages in memory: the order values of the row before it, counted from the
    // end, then the page from them.
    EXPECT_EQ(calls.rowValue(620, 0).toInt(), expected[3]);
    EXPECT_EQ(log.statements.size(), 5);
    calls.last();
    EXPECT_EQ(calls.recNo(), kRows);
    EXPECT_EQ(no(), numberAt(kRows - 1));
}

TEST_F(PagedDataSetTest, AnEditedRowIsOneUpdateByKeyAndKeepsItsPlace)
{
    calls.open();
    calls.setRecNo(600);
    const int number = no();
    log.statements.clear();
    calls.edit();
    calls.fieldByName("TARIH").setValue(QDateTime(QDate(2030, 1, 1), QTime(0, 0))); // first in SQL's order now
    calls.post();
    ASSERT_EQ(log.statements.size(), 1);
    EXPECT_TRUE(log.statements.front().startsWith("UPDATE")) << log.statements.front().toStdString();
    EXPECT_TRUE(log.statements.front().contains("NO")) << log.statements.front().toStdString();
    EXPECT_EQ(data.text(QStringLiteral("SELECT NO FROM SANTRAL WHERE TARIH >= '2030-01-01'")).toInt(), number);
    // Other pages come and go; the edited one stays until the next read.
    for (int row = 0; row < kRows; row += 50)
        calls.rowValue(row, 0);
    EXPECT_EQ(calls.rowValue(599, 0).toInt(), number);
    calls.refresh();
    EXPECT_EQ(calls.rowValue(0, 0).toInt(), number);
}

TEST_F(PagedDataSetTest, InsertShowsWhereMadeAndDeleteShiftsLaterPages)
{
    calls.open();
    calls.setRecNo(10);
    calls.insert();
    calls.fieldByName("ICHAT").setValue("999");
    calls.fieldByName("TARIH").setValue(QDateTime(QDate(2020, 1, 1), QTime(0, 0)));
    calls.post();
    EXPECT_EQ(calls.recNo(), 10);
    EXPECT_EQ(calls.rowValue(9, calls.fieldByName("ICHAT").index()).toString(), "999");
    EXPECT_EQ(calls.recordCount(), kRows + 1);
    // A delete on the first page: rows of unread pages still come in order, none skipped.
    calls.setRecNo(3);
    calls.deleteRecord();
    EXPECT_EQ(calls.recordCount(), kRows);
    EXPECT_EQ(data.text("SELECT COUNT(*) FROM SANTRAL").toInt(), kRows);
    // The first page holds the inserted row (last in SQL's order) and lost the deleted one,
    // so the list's position p after it is SQL's p - 1.
    for (int row : {50, 51, 300, 700, 998})
        EXPECT_EQ(calls.rowValue(row, 0).toInt(), numberAt(row - 1)) << row;
}

TEST_F(PagedDataSetTest, LocateAndBookmarksFindRowsOfPagesNotInMemory)
{
    calls.open();
    const int target = numberAt(777);
    EXPECT_TRUE(calls.locate("NO", {target}));
    EXPECT_EQ(calls.recNo(), 778);
    const QByteArray mark = calls.bookmark();
    calls.first();
    for (int row = 0; row < 400; row += 50)
        calls.rowValue(row, 0); // the page of the mark leaves memory
    calls.gotoBookmark(mark);
    EXPECT_EQ(no(), target);
    // Not a key: the first of the rows that hold the value, in the list's order.
    EXPECT_TRUE(calls.locate("ICHAT", {"117"}));
    EXPECT_EQ(calls.fieldByName("ICHAT").asString(), "117");
    EXPECT_EQ(no(), data.text("SELECT NO FROM SANTRAL WHERE ICHAT = '117' ORDER BY TARIH DESC, NO DESC LIMIT 1").toInt());
    EXPECT_FALSE(calls.locate("ICHAT", {"5"}));
    // Options other than exact match go page by page.
    EXPECT_TRUE(calls.locate("ICHAT", {"13"}, LocatePartialKey));
    EXPECT_EQ(calls.fieldByName("ICHAT").asString(), "130");
}

TEST_F(PagedDataSetTest, AFailingPageLeavesTheRowsAndIsReportedOnce)
{
    ReadFailures failures;
    calls.addObserver(&failures);
    calls.open();
    const QVariant first = calls.rowValue(0, 0);
    data.run({QStringLiteral("DROP TABLE SANTRAL")});
    EXPECT_TRUE(calls.rowValue(500, 0).isNull());
    EXPECT_TRUE(calls.rowValue(501, 0).isNull());
    EXPECT_EQ(failures.messages.size(), 1);
    EXPECT_EQ(calls.recordCount(), kRows);
    EXPECT_EQ(calls.rowValue(0, 0), first);
    calls.removeObserver(&failures);
}

TEST_F(PagedDataSetTest, ReadsEveryRowWithoutAKeyOrWithCachedUpdates)
{
    calls.setCommandText(QStringLiteral("SELECT ICHAT, FIYAT FROM SANTRAL ORDER BY ICHAT"));
    calls.open();
    EXPECT_FALSE(calls.readsInPages());
    EXPECT_EQ(calls.recordCount(), kRows);
    calls.close();
    calls.setCommandText(QStringLiteral("SELECT * FROM SANTRAL"));
    calls.setUpdateTableName(QString()); // no key table: the auto-increment column orders
    calls.open();
    EXPECT_TRUE(calls.readsInPages());
    calls.close();
    calls.setCachedUpdates(true);
    calls.open();
    EXPECT_FALSE(calls.readsInPages());
    calls.close();
    calls.setCachedUpdates(false);
    // A client filter sees every row.
    calls.events.filterRecord = [](DataSet& d) { return d.fieldByName("KONTUR").asInteger() == 0; };
    calls.setFiltered(true);
    calls.open();
    EXPECT_FALSE(calls.readsInPages());
    EXPECT_EQ(calls.recordCount(), data.text("SELECT COUNT(*) FROM SANTRAL WHERE KONTUR = 0").toInt());
}

TEST_F(PagedDataSetTest, SummariesAndOrderComeFromSql)
{
    calls.open();
    const QueryResult sums = calls.aggregate({{AggregateKind::Sum, "FIYAT"}, {AggregateKind::Count, ""}});
    EXPECT_DOUBLE_EQ(sums.rows.at(0).value(0).toDouble(), data.text("SELECT SUM(FIYAT) FROM SANTRAL").toDouble());
    EXPECT_EQ(sums.rows.at(0).value(1).toInt(), kRows);
    EXPECT_EQ(calls.order(), (QList<SortTerm>{{"TARIH", true}}));
    calls.setOrder({{"KONTUR", false}, {"NO", true}});
    EXPECT_EQ(no(), data.text("SELECT NO FROM SANTRAL ORDER BY KONTUR, NO DESC LIMIT 1").toInt());
    EXPECT_EQ(calls.recordCount(), kRows);
}

// A new order whose first row's value of its first term is known (a grouping's first group)
// reads its first page from that value's rows where they fill one, else from the start: the
// rows, their values and the pages after them are the order's either way. Pages of 200 rows
// over the calls with NULLs and letters the collation takes as equal: 166 NULL ICHAT, 333 of
// "i" and "İ", 333 NULL KONTUR.
TEST_F(PagedDataSetTest, ANewOrdersFirstPageReadFromItsFirstValueIsTheOrdersFirstPage)
{
    test::mixSantralOrderValues(data.db());
    calls.setPageSize(200, 3);
    calls.open();
    const struct {
        QList<SortTerm> order;
        QString sql;
        QVariant firstValue;
        bool fromValue; // the value's rows fill the first page
    } cases[] = {
        {{{"ICHAT", false}, {"TARIH", true}}, "ICHAT, TARIH DESC", QVariant(), false},
        {{{"ICHAT", true}, {"TARIH", false}}, "ICHAT DESC, TARIH", QStringLiteral("İ"), true},
        {{{"KONTUR", false}, {"TARIH", true}}, "KONTUR, TARIH DESC", QVariant(), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql.toStdString());
        log.statements.clear();
        calls.setOrder(c.order, c.firstValue);
        const QStringList valueReads = log.statements.filter(QStringLiteral("VELMORA_Q WHERE [") + c.order.front().field);
        EXPECT_EQ(valueReads.size(), 1);
        EXPECT_EQ(log.statements.filter(QStringLiteral(" OFFSET 0")).size(), c.fromValue ? 0 : 1);
        QVariantList first;
        for (int f = 0; f < calls.fieldCount(); ++f)
            first.append(calls.field(f).value());
        const std::vector<int> expected = test::santralNumbersInOrder(data.db(), c.sql);
        for (int row = 0; row < 450; ++row) {
            calls.setRecNo(row + 1);
            ASSERT_EQ(no(), expected[size_t(row)]) << row;
        }
        // The same row, field by field, as the order read from its start holds it.
        calls.setOrder(c.order);
        for (int f = 0; f < calls.fieldCount(); ++f)
            EXPECT_EQ(calls.field(f).value(), first.value(f)) << calls.field(f).fieldName().toStdString();
        EXPECT_EQ(calls.recordCount(), kRows);
    }
}

// A list sorted by an index's first column reads each page as a range of that index, its ties
// broken by the index's next column, then the key: over NULLs, ties and letters the collation
// takes as equal (ICHAT "i" and "İ"; NULL TARIH within a value), every row in that order, near
// pages and far ones, read from either end, in both directions.
TEST_F(PagedDataSetTest, AListSortedByAnIndexsFirstColumnReadsPagesInTheIndexsOrder)
{
    test::mixSantralOrderValues(data.db());
    for (const char* way : {"", " DESC"}) {
        SCOPED_TRACE(way);
        std::vector<int> expected;
        for (const QVector<QVariant>& row :
             data.db().execute(QStringLiteral("SELECT NO FROM SANTRAL ORDER BY ICHAT%1, TARIH%1, NO%1").arg(QLatin1String(way))).rows)
            expected.push_back(row.value(0).toInt());
        calls.close();
        calls.setCommandText(QStringLiteral("SELECT * FROM [SANTRAL] ORDER BY ICHAT") + QLatin1String(way));
        calls.setPageSize(30, 3);
        log.statements.clear();
        calls.open();
        ASSERT_TRUE(calls.readsInPages());
        ASSERT_EQ(calls.fieldByName("NO").index(), 0);
        // The first page sorts nothing: SQLite reads it from the index.
        QSqlQuery plan(data.db().database());
        ASSERT_TRUE(plan.exec(QStringLiteral("EXPLAIN QUERY PLAN ") + data.db().sqliteText(log.statements.front()).front()));
        QStringList steps;
        while (plan.next())
            steps.append(plan.value(3).toString());
        EXPECT_FALSE(steps.join(' ').contains("TEMP B-TREE")) << steps.join('\n').toStdString();
        for (int row : {0, 29, 30, 31, 500, 999, 998, 470, 60})
            ASSERT_EQ(calls.rowValue(row, 0).toInt(), expected[size_t(row)]) << row;
        int row = 0;
        for (calls.first(); !calls.eof(); calls.next())
            ASSERT_EQ(no(), expected[size_t(row++)]) << row;
        EXPECT_EQ(row, kRows);
    }
}

TEST_F(PagedDataSetTest, CalculatedAndLookupFieldsAreFilledAsPagesAreRead)
{
    data.run({QStringLiteral("CREATE TABLE DAHILI (ICHAT NVARCHAR(10) PRIMARY KEY, ODANO NVARCHAR(10))"),
              QStringLiteral("INSERT INTO DAHILI VALUES ('117', '1017'), ('118', '1018')")});
    DataSet extensions;
    extensions.setConnection(&data.db());
    extensions.setCommandText(QStringLiteral("SELECT * FROM DAHILI"));
    extensions.open();
    calls.setCommandText(QStringLiteral("SELECT NO, ICHAT, KONTUR, FIYAT FROM SANTRAL ORDER BY NO"));
    calls.addField("NO", FieldKind::AutoInc);
    calls.addField("ICHAT", FieldKind::WideString, 10);
    calls.addField("KONTUR", FieldKind::Integer);
    calls.addField("FIYAT", FieldKind::Float);
    calls.addField("TUTAR", FieldKind::Float, 0, FieldRole::Calculated);
    DataField& room = calls.addField("ODANO", FieldKind::WideString, 10, FieldRole::Lookup);
    room.lookupDataSet = &extensions;
    room.keyFields = "ICHAT";
    room.lookupKeyFields = "ICHAT";
    room.lookupResultField = "ODANO";
    calls.events.onCalcFields = [](DataSet& ds) {
        ds.fieldByName("TUTAR").setValue(ds.fieldByName("KONTUR").asInteger() * ds.fieldByName("FIYAT").asFloat());
    };
    calls.open();
    ASSERT_TRUE(calls.readsInPages());
    // Row 418 (NO 418 is call 417): extension 100 + 417 % 40 = 117, KONTUR 417 % 7 = 4, FIYAT 8.5.
    EXPECT_EQ(calls.rowValue(417, room.index()).toString(), "1017");
    EXPECT_DOUBLE_EQ(calls.rowValue(417, calls.fieldByName("TUTAR").index()).toDouble(), 34.0);
    EXPECT_TRUE(calls.rowValue(416, room.index()).isNull());
    calls.setRecNo(418);
    calls.edit();
    calls.fieldByName("KONTUR").setValue(2);
    calls.post();
    EXPECT_DOUBLE_EQ(calls.fieldByName("TUTAR").asFloat(), 17.0);
}

TEST_F(PagedDataSetTest, PagesSoughtFromARowNextToThemEqualTheCountedPages)
{
    test::mixSantralOrderValues(data.db());
    const int noField = 0;
    for (const char* order : {"ICHAT, KONTUR DESC", "KONTUR DESC, NOTE", "NOTE DESC, ICHAT DESC", "TARIH DESC"}) {
        SCOPED_TRACE(order);
        const std::vector<int> expected = test::santralNumbersInOrder(data.db(), QString::fromLatin1(order));
        ASSERT_EQ(expected.size(), size_t(kRows));
        calls.close();
        calls.setCommandText(QStringLiteral("SELECT * FROM [SANTRAL] ORDER BY %1").arg(order));
        calls.setPageSize(30, 3);
        const auto sought = [this] {
            const auto n = std::count_if(log.statements.begin(), log.statements.end(),
                                         [](const QString& sql) { return sql.contains("VELMORA_Q WHERE"); });
            log.statements.clear();
            return n;
        };
        const auto readAt = [&](int row) {
            ASSERT_EQ(calls.rowValue(row, noField).toInt(), expected[size_t(row)]) << row;
        };
        calls.open();
        ASSERT_EQ(calls.fieldByName("NO").index(), noField);
        log.statements.clear();
        for (int row = 0; row < kRows; ++row)
            readAt(row);
        EXPECT_EQ(sought(), 33) << "every page after the first from the one before it";
        calls.refresh();
        readAt(kRows - 1);
        log.statements.clear();
        for (int row = kRows - 1; row >= 0; --row)
            readAt(row);
        EXPECT_EQ(sought(), 33) << "every page before the last from the one after it";
        // Jumps: from a row some pages away, past the rows between.
        calls.refresh();
        for (int row : {400, 130, 999, 560, 29, 30, 731, 0})
            readAt(row);
    }
}

} // namespace
