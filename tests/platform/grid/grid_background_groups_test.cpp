#include "core/data/TVelmoraDB.h"
#include "platform/dataset/DataSet.h"
#include "platform/grid/ui/GridView.h"
#include "support/Settle.h"
#include "support/SantralRows.h"
#include "support/SqliteTestDatabase.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <gtest/gtest.h>
#include <atomic>
#include <semaphore>

namespace VELMORA_TEST_FILE {

using namespace velmora;
using test::settle;

// Holds the background reader before its read number `held` (1 the first) runs; opened on
// the way out, so a failed test never leaves the worker waiting.
struct Gate {
    int held = 0;
    std::atomic<int> reads = 0;
    std::atomic<bool> reached = false;
    std::counting_semaphore<64> pass{0};
    ~Gate() { pass.release(32); }
    void operator()(bool ran)
    {
        if (!ran && ++reads == held) {
            reached = true;
            pass.acquire();
        }
    }
};

// 5,000 calls (extension 100 + n % 40, KONTUR n % 7) in a view over a list that counts and
// groups on the background reader, with a sum of FIYAT in each group row.
class GridBackgroundGroupsTest : public ::testing::Test {
protected:
    static constexpr int kRows = 5000;

    void SetUp() override
    {
        test::createSantral(data.db(), kRows);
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

    Gate gate;
    test::SqliteTestDatabase data;
    DataSet calls;
    GridView view;
    QStringList errors;
};

TEST_F(GridBackgroundGroupsTest, TheTreeShowsWithItsCountsFirstAndItsSumsWhenTheyCome)
{
    gate.held = 3; // the sums, after the counts (read 2)
    view.groupBy({"ICHAT"});
    // Nothing waits on the reader: the list is as it was until the groups come.
    EXPECT_TRUE(view.groupsPending());
    ASSERT_TRUE(settle([this] { return gate.reached.load(); }));
    ASSERT_TRUE(settle([this] { return view.model()->groups().size() == 40u; }));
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
    gate.held = 2; // the counts by ICHAT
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
    gate.held = gate.reads + 2; // the counts of the filtered list's groups, after its count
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

} // namespace
