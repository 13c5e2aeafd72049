#include "core/data/TVelmoraDB.h"
#include "platform/dataset/DataSet.h"
#include "platform/grid/ui/GridView.h"
#include "support/Settle.h"
#include "support/SantralRows.h"
#include "support/SqliteTestDatabase.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QScrollBar>
#include <QSqlError>
#include <QSqlQuery>
#include <gtest/gtest.h>
#include <algorithm>
#include <atomic>
#include <semaphore>

namespace VELMORA_TEST_FILE {

using namespace velmora;
using test::settle;

// Holds the background reader before its read number `held` (1 the first) runs, or with
// `ran` once it ran (its snapshot taken, its rows not yet read); opened on the way out, so a
// failed test never leaves the worker waiting.
struct Gate {
    int held = 0;
    bool ran = false;
    std::atomic<int> reads = 0;
    std::atomic<bool> reached = false;
    std::counting_semaphore<64> pass{0};
    ~Gate() { pass.release(32); }
    void operator()(bool hasRun)
    {
        if (!hasRun)
            ++reads;
        if (hasRun == ran && reads == held && !reached) {
            reached = true;
            pass.acquire();
        }
    }
};

// 5,000 calls (extension 100 + n % 40, KONTUR n % 7) in a view over a list that counts and
// groups on the background reader, with a sum of FIYAT in each group row. Grouped by ICHAT,
// which an index serves, the reads are: 2 its values, 3 the counts of the groups on screen,
// 4 every group's count, 5 their sums, 6 the list's count in its new order.
class GridBackgroundGroupsTest : public ::testing::Test {
protected:
    static constexpr int kRows = 5000;
    virtual void mix() {}

    void SetUp() override
    {
        test::createSantral(data.db(), kRows);
        mix();
        data.db().backgroundReadHook = [this](bool ran) { gate(ran); };
        calls.setConnection(&data.db());
        calls.setUpdateTableName("SANTRAL");
        calls.setCommandText("SELECT * FROM [SANTRAL] ORDER BY TARIH DESC");
        calls.setPaged(true);
        // 50 pages: too few for the reader to keep rows for far pages, so its reads are the
        // count, the groups' counts and their sums alone.
        calls.setPageSize(100, 3);
        calls.setCountInBackground(true);
        calls.open(); // read 1: its count
        view.resize(900, 600);
        view.setDataSet(&calls);
        view.column("FIYAT")->groupKind = SummaryKind::Sum;
        QObject::connect(&view, &GridView::errorShown, [this](const QString& m) { errors.append(m); });
        EXPECT_TRUE(settle([this] { return !calls.countPending(); }));
    }

    double sum(const QString& where) { return data.text("SELECT SUM(FIYAT) FROM SANTRAL WHERE " + where).toDouble(); }

    // The groups shown against SQL's own GROUP BY: the same groups in its order, as the
    // collation tells them apart, with its counts and sums.
    void expectGroupBy()
    {
        const QueryResult sql =
            data.db().execute("SELECT ICHAT, COUNT(*), SUM(FIYAT) FROM SANTRAL GROUP BY ICHAT ORDER BY ICHAT");
        const auto& groups = view.model()->groups();
        ASSERT_EQ(groups.size(), sql.rows.size());
        for (size_t g = 0; g < groups.size(); ++g) {
            const QVector<QVariant>& row = sql.rows[g];
            GridGroup expected;
            expected.values = {row.value(0)};
            EXPECT_EQ(GroupTree::key(groups[g]), GroupTree::key(expected)) << g;
            EXPECT_EQ(groups[g].count, row.value(1).toInt()) << g;
            EXPECT_DOUBLE_EQ(groups[g].summaries.value(0).toDouble(), row.value(2).toDouble()) << g;
        }
    }

    // Grouped by ICHAT, the list stands on the first row of its new order, and the first group,
    // opened, shows its rows in that order past its first page.
    void expectListInGroupedOrder()
    {
        view.groupBy({"ICHAT"});
        ASSERT_TRUE(settle([this] { return !view.groupsPending() && !calls.countPending(); }));
        const std::vector<int> expected = test::santralNumbersInOrder(data.db(), "ICHAT, TARIH DESC");
        EXPECT_EQ(calls.fieldByName("NO").asInteger(), expected.front());
        view.expandGroup(0, true);
        const GridModel& model = *view.model();
        const int no = calls.fieldByName("NO").index();
        const int shown = std::min(model.groups()[0].count, 150);
        ASSERT_GT(shown, 100);
        for (int r = 0; r < shown; ++r)
            ASSERT_EQ(calls.rowValue(model.dataRow(1 + r), no).toInt(), expected[size_t(r)]) << r;
        EXPECT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
    }

    std::vector<QString> shownKeys() const
    {
        std::vector<QString> keys;
        for (const GridGroup& g : view.model()->groups())
            keys.push_back(GroupTree::key(g));
        return keys;
    }

    Gate gate;
    test::SqliteTestDatabase data;
    DataSet calls;
    GridView view;
    QStringList errors;
};

TEST_F(GridBackgroundGroupsTest, TheTreeShowsWithItsCountsFirstAndItsSumsWhenTheyCome)
{
    gate.held = 5; // the sums
    view.groupBy({"ICHAT"});
    // Nothing waits on the reader: the list is as it was until the groups come.
    EXPECT_TRUE(view.groupsPending());
    ASSERT_TRUE(settle([this] { return gate.reached.load(); }));
    ASSERT_TRUE(settle([this] { return view.model()->groupsCounted() && view.model()->groups().size() == 40u; }));
    EXPECT_EQ(view.groupedFields(), QStringList{"ICHAT"});
    EXPECT_EQ(calls.order().value(0).field, "ICHAT");
    const GridGroup& first = view.model()->groups()[0];
    EXPECT_EQ(first.values.value(0).toString(), "100");
    EXPECT_EQ(first.count, kRows / 40);
    EXPECT_TRUE(first.summaries.isEmpty());
    EXPECT_FALSE(view.model()->groupText(0).contains("Fiyat", Qt::CaseInsensitive))
        << view.model()->groupText(0).toStdString();
    EXPECT_TRUE(view.groupsPending());
    gate.pass.release();
    ASSERT_TRUE(settle([this] { return !view.groupsPending(); }));
    const auto& groups = view.model()->groups();
    ASSERT_EQ(groups.size(), 40u);
    EXPECT_DOUBLE_EQ(groups[0].summaries.value(0).toDouble(), sum("ICHAT = '100'"));
    EXPECT_DOUBLE_EQ(groups[39].summaries.value(0).toDouble(), sum("ICHAT = '139'"));
    EXPECT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
}

TEST_F(GridBackgroundGroupsTest, ANewerGroupingCancelsTheOlderWhoseGroupsNeverShow)
{
    gate.held = 2; // the values of ICHAT
    view.groupBy({"ICHAT"});
    ASSERT_TRUE(settle([this] { return gate.reached.load(); }));
    std::vector<size_t> shown;
    QObject::connect(view.model(), &QAbstractItemModel::modelReset,
                     [this, &shown] { shown.push_back(view.model()->groups().size()); });
    view.groupBy({"KONTUR"});
    gate.pass.release();
    ASSERT_TRUE(settle([this] { return !view.groupsPending(); }));
    QApplication::processEvents();
    EXPECT_EQ(view.groupedFields(), QStringList{"KONTUR"});
    ASSERT_EQ(view.model()->groups().size(), 7u);
    EXPECT_DOUBLE_EQ(view.model()->groups()[3].summaries.value(0).toDouble(), sum("KONTUR = 3"));
    EXPECT_EQ(std::count(shown.begin(), shown.end(), 40u), 0);
    EXPECT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
}

TEST_F(GridBackgroundGroupsTest, AFilterReadWhileTheGroupsAreReadGroupsItsOwnRows)
{
    view.groupBy({"ICHAT"});
    ASSERT_TRUE(settle([this] { return !view.groupsPending() && !calls.countPending(); }));
    view.expandGroup(1, true);
    gate.held = gate.reads + 2; // the values of the filtered list's groups, after its count
    calls.close();
    calls.setCommandText("SELECT * FROM [SANTRAL] WHERE KONTUR > 0 ORDER BY [ICHAT], [TARIH] DESC");
    calls.open();
    ASSERT_TRUE(settle([this] { return gate.reached.load(); }));
    QApplication::processEvents();
    // The old groups no longer fit the rows: none are shown meanwhile.
    EXPECT_TRUE(view.model()->groups().empty());
    gate.pass.release();
    ASSERT_TRUE(settle([this] { return !view.groupsPending() && !view.model()->groups().empty(); }));
    const auto& groups = view.model()->groups();
    ASSERT_EQ(groups.size(), 40u);
    EXPECT_EQ(groups[1].count, data.text("SELECT COUNT(*) FROM SANTRAL WHERE KONTUR > 0 AND ICHAT = '101'").toInt());
    EXPECT_DOUBLE_EQ(groups[1].summaries.value(0).toDouble(), sum("KONTUR > 0 AND ICHAT = '101'"));
    EXPECT_TRUE(groups[1].expanded);
    EXPECT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
}

TEST_F(GridBackgroundGroupsTest, AFailingReadLeavesTheListAsItWasAndSaysSoOnce)
{
    const QString text = calls.commandText();
    const int rows = view.model()->rowCount();
    QSqlQuery rename(data.db().database());
    ASSERT_TRUE(rename.exec("ALTER TABLE SANTRAL RENAME TO SANTRAL_ESKI")) << rename.lastError().text().toStdString();
    view.groupBy({"ICHAT"});
    ASSERT_TRUE(settle([this] { return !view.groupsPending(); }));
    QApplication::processEvents();
    ASSERT_EQ(errors.size(), 1) << errors.join("\n").toStdString();
    EXPECT_TRUE(errors.front().contains("SANTRAL")) << errors.front().toStdString();
    EXPECT_TRUE(view.groupedFields().isEmpty());
    EXPECT_TRUE(view.model()->groups().empty());
    EXPECT_EQ(view.model()->rowCount(), rows);
    EXPECT_EQ(calls.commandText(), text);
}

TEST_F(GridBackgroundGroupsTest, CountsAndSumsComeInPlaceKeepingTheCurrentRowOpenGroupsAndScrollPlace)
{
    gate.held = 4; // every group's count
    view.groupBy({"ICHAT"});
    GridModel& model = *view.model();
    // The group rows from the values, those on screen counted first, the others not yet.
    ASSERT_TRUE(settle([&] { return gate.reached.load() && !model.groups().empty() && model.groups()[0].count >= 0; }));
    ASSERT_EQ(model.groups().size(), 40u);
    EXPECT_FALSE(model.groupsCounted());
    EXPECT_EQ(model.groups()[0].count, kRows / 40);
    EXPECT_TRUE(model.groupText(0).endsWith("(125)")) << model.groupText(0).toStdString();
    EXPECT_LT(model.groups()[39].count, 0);
    EXPECT_FALSE(model.groupText(39).contains('(')) << model.groupText(39).toStdString();
    // The user opens a group, stands on another and scrolls, while the rest is read.
    view.expandGroup(30, true);
    EXPECT_EQ(model.rowCount(), 40) << "its rows show once counted";
    view.table()->setCurrentIndex(model.index(20, model.groupTextColumn()));
    QScrollBar* bar = view.table()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 3);
    bar->setValue(3);
    int resets = 0;
    QObject::connect(&model, &QAbstractItemModel::modelReset, [&resets] { ++resets; });
    int shownAgain = 0; // rows past those read before the list's count come
    QObject::connect(&model, &QAbstractItemModel::dataChanged,
                     [&](const QModelIndex& from, const QModelIndex& to) { shownAgain += from.row() <= 31 && to.row() >= 31; });
    gate.pass.release();
    ASSERT_TRUE(settle([this] { return !view.groupsPending() && !calls.countPending(); }));
    QApplication::processEvents();
    EXPECT_EQ(resets, 0);
    EXPECT_EQ(model.groupAt(view.table()->currentIndex().row()), 20);
    EXPECT_EQ(bar->value(), 3);
    ASSERT_TRUE(model.groupsCounted());
    EXPECT_TRUE(model.groups()[30].expanded);
    EXPECT_EQ(model.rowCount(), 40 + model.groups()[30].count);
    const int ichat = calls.fieldByName("ICHAT").index();
    EXPECT_EQ(calls.rowValue(model.dataRow(31), ichat).toString(), "130");
    EXPECT_GT(shownAgain, 0);
    expectGroupBy();
    EXPECT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
}

TEST_F(GridBackgroundGroupsTest, TheListStandsOnItsFirstRowInTheGroupedOrder)
{
    expectListInGroupedOrder();
}

TEST_F(GridBackgroundGroupsTest, RowsPostedWhileTheGroupsAreReadAreCounted)
{
    // Held once every group's count has its snapshot: the rows posted now come after it.
    gate.held = 4;
    gate.ran = true;
    view.groupBy({"ICHAT"});
    ASSERT_TRUE(settle([this] { return gate.reached.load() && !view.model()->groups().empty(); }));
    const auto add = [this](const QString& extension, double price) {
        calls.append();
        calls.fieldByName("TARIH").setValue(QDateTime(QDate(2026, 12, 2), QTime(0, 0)));
        calls.fieldByName("ICHAT").setValue(extension);
        calls.fieldByName("FIYAT").setValue(price);
        calls.post();
    };
    add("777", 4.5); // a group of its own
    add("105", 1000);
    calls.first(); // a call of 100 moves to 102
    calls.edit();
    calls.fieldByName("ICHAT").setValue("102");
    calls.post();
    gate.pass.release();
    ASSERT_TRUE(settle([this] { return !view.groupsPending(); }));
    QApplication::processEvents();
    ASSERT_EQ(view.model()->groups().size(), 41u);
    expectGroupBy();
    EXPECT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
}

// The same calls with NULLs, ties and letters the collation takes as equal in ICHAT: NULL,
// "i" and "İ", "101", "ABC", "abc" and "abc  ".
class GridBackgroundMixedGroupsTest : public GridBackgroundGroupsTest {
protected:
    void mix() override
    {
        test::mixSantralOrderValues(data.db());
        data.db().executeStatement("UPDATE SANTRAL SET ICHAT = 'abc  ' WHERE NO % 12 = 5");
    }
};

TEST_F(GridBackgroundMixedGroupsTest, GroupRowsFromTheValuesAreTheGroupsAndOrderOfTheGroupBy)
{
    gate.held = 4; // every group's count
    view.groupBy({"ICHAT"});
    ASSERT_TRUE(settle([this] { return gate.reached.load() && !view.model()->groups().empty(); }));
    const std::vector<QString> first = shownKeys();
    ASSERT_EQ(first.size(), 4u) << "NULL, 101, abc, i";
    EXPECT_TRUE(view.model()->groups()[0].values.value(0).isNull());
    gate.pass.release();
    ASSERT_TRUE(settle([this] { return !view.groupsPending(); }));
    EXPECT_EQ(shownKeys(), first);
    expectGroupBy();
    EXPECT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
}


TEST_F(GridBackgroundMixedGroupsTest, TheListStandsOnItsFirstRowInTheGroupedOrderFromTheNullGroup)
{
    expectListInGroupedOrder();
}

} // namespace
