/*
 * Tests grouping by its parts, with no view: a paged dataset, a column set, a GridModel and the
 * GridGrouping that joins them. A successful groupBy() reads the groups, puts the levels at the
 * head of the order and hands the groups to the model, while the host callbacks record orders,
 * column changes and errors in the fixture. A test calls open() before it groups, because open()
 * creates the model. With background counting the groups arrive through the event loop, so such a
 * test waits until pending() is false.
 */
#include "platform/dataset/DataSet.h"
#include "platform/grid/GridColumnSet.h"
#include "platform/grid/GridGrouping.h"
#include "platform/grid/GridModel.h"
#include "support/SantralRows.h"
#include "support/Settle.h"
#include "support/SqliteTestDatabase.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace velmora;
using test::settle;

namespace VELMORA_TEST_FILE {

// The grouping of 2,000 calls (extension 100 + n % 40) without a window: a dataset, its model
// and the columns, with a sum of FIYAT in each group row.
class GridGroupingPartsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::createSantral(data.db(), 2000);
        calls.setConnection(&data.db());
        calls.setCommandText("SELECT * FROM [SANTRAL] ORDER BY TARIH DESC");
        calls.setPaged(true);
        calls.setPageSize(50, 3);
    }

    // Kept out of SetUp so that a test can choose background counting and set ownerSorts first.
    // The columns are filled before the model is built on them, and the count is waited for, so it
    // is not still running when grouping starts.
    void open(bool background)
    {
        calls.setCountInBackground(background);
        calls.open();
        columns.sync(calls);
        columns.find("FIYAT")->groupKind = SummaryKind::Sum;
        model = std::make_unique<GridModel>(calls, columns.all());
        grouping.setDataSet(&calls, model.get());
        ASSERT_TRUE(settle([this] { return !calls.countPending(); }));
    }

    double sum(const QString& where) { return data.text("SELECT SUM(FIYAT) FROM SANTRAL WHERE " + where).toDouble(); }

    test::SqliteTestDatabase data;
    DataSet calls;
    GridColumnSet columns;
    std::unique_ptr<GridModel> model;
    QList<QList<SortTerm>> orders;
    int columnChanges = 0;
    QStringList errors;
    bool ownerSorts = false;
    // The last member, so it goes before the model, columns and lists that it and its callbacks
    // use.
    GridGrouping grouping{columns, GridGrouping::Host{
                                       [this](const QList<SortTerm>& order) { orders.append(order); },
                                       [this] { ++columnChanges; },
                                       [] {},
                                       [this](const QString& m) { errors.append(m); },
                                       [this] { return ownerSorts; },
                                       [] { return 30; },
                                   }};
};


TEST_F(GridGroupingPartsTest, GroupsReadTheListByTheirLevelsFirstAndCountAsGroupBy)
{
    open(false);
    // The same field twice in different case makes one level, under the field's own spelling.
    grouping.groupBy({"ichat", "ICHAT"});
    EXPECT_EQ(columns.groupedFields(), QStringList{"ICHAT"});
    ASSERT_EQ(orders.size(), 1);
    EXPECT_EQ(orders.front(), (QList<SortTerm>{{"ICHAT", false}, {"TARIH", true}}));
    EXPECT_EQ(calls.order(), orders.front());
    const auto& groups = model->groups();
    ASSERT_EQ(groups.size(), 40u);
    // The groups come in ICHAT order from 100, so index 5 is 105; 2,000 calls over 40 extensions
    // make 50 for each.
    EXPECT_EQ(groups[5].values.value(0).toString(), "105");
    EXPECT_EQ(groups[5].count, 50);
    EXPECT_DOUBLE_EQ(groups[5].summaries.value(0).toDouble(), sum("ICHAT = '105'"));
    grouping.groupBy({});
    EXPECT_TRUE(columns.groupedFields().isEmpty());
    EXPECT_TRUE(model->groups().empty());
    EXPECT_EQ(calls.order(), (QList<SortTerm>{{"TARIH", true}})) << "the order before grouping";
    EXPECT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
}

TEST_F(GridGroupingPartsTest, OpenGroupsStayOpenWhenTheGroupsAreReadAgain)
{
    open(false);
    grouping.groupBy({"ICHAT"});
    grouping.expandGroup(3, true);
    grouping.expandGroup(7, true);
    grouping.rebuild();
    ASSERT_EQ(model->groups().size(), 40u);
    for (size_t g = 0; g < 40; ++g)
        EXPECT_EQ(model->groups()[g].expanded, g == 3 || g == 7) << g;
    // Closed groups have to stay closed over a rebuild as well, even those that were open before.
    grouping.expandAll(false);
    grouping.rebuild();
    EXPECT_FALSE(model->groups()[3].expanded);
}

TEST_F(GridGroupingPartsTest, AnOrderNotStartingWithTheLevelsShowsTheRowsUngrouped)
{
    open(false);
    grouping.groupBy({"ICHAT"});
    // The level stays set while the rows show ungrouped, so an order that starts with ICHAT brings
    // the groups back without a new groupBy().
    grouping.reorder({{"FIYAT", false}});
    EXPECT_TRUE(model->groups().empty());
    EXPECT_EQ(columns.groupedFields(), QStringList{"ICHAT"});
    grouping.reorder({{"ICHAT", false}, {"FIYAT", true}});
    EXPECT_EQ(model->groups().size(), 40u);
}

TEST_F(GridGroupingPartsTest, InTheBackgroundTheLevelsHoldOnceTheGroupsComeAndSumsFollow)
{
    open(true);
    grouping.groupBy({"ICHAT"});
    EXPECT_TRUE(grouping.pending());
    EXPECT_TRUE(columns.groupedFields().isEmpty()) << "nothing changes before the groups come";
    ASSERT_TRUE(settle([this] { return !grouping.pending(); }));
    EXPECT_EQ(columns.groupedFields(), QStringList{"ICHAT"});
    ASSERT_EQ(model->groups().size(), 40u);
    EXPECT_DOUBLE_EQ(model->groups()[39].summaries.value(0).toDouble(), sum("ICHAT = '139'"));
    EXPECT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
}

TEST_F(GridGroupingPartsTest, AFailedGroupByLeavesTheLevelsAsTheyWereAndIsToldOnce)
{
    open(false);
    QSqlQuery rename(data.db().database());
    // With the table gone under this name the GROUP BY fails, and it has to fail before an order
    // is set or handed out.
    ASSERT_TRUE(rename.exec("ALTER TABLE SANTRAL RENAME TO SANTRAL_ESKI"));
    grouping.groupBy({"ICHAT"});
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(columns.groupedFields().isEmpty());
    EXPECT_TRUE(orders.isEmpty());
    EXPECT_EQ(calls.order(), (QList<SortTerm>{{"TARIH", true}}));
}

TEST_F(GridGroupingPartsTest, AnOwnerThatSortsIsHandedTheOrderAndTheListIsLeftToIt)
{
    ownerSorts = true;
    open(false);
    grouping.groupBy({"KONTUR"});
    ASSERT_EQ(orders.size(), 1);
    EXPECT_EQ(orders.front().value(0), (SortTerm{"KONTUR", false}));
    // The dataset keeps its own order: with ownerSorts true the new one goes to the callback
    // alone.
    EXPECT_EQ(calls.order(), (QList<SortTerm>{{"TARIH", true}}));
    grouping.groupBy({});
    ASSERT_EQ(orders.size(), 2);
    EXPECT_EQ(orders.back(), (QList<SortTerm>{{"TARIH", true}}));
}

} // namespace VELMORA_TEST_FILE
