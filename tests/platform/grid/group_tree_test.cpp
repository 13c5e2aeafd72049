#include "platform/dataset/DataConnection.h"
#include "platform/grid/GroupTree.h"

#include <gtest/gtest.h>

namespace VELMORA_TEST_FILE {

using namespace velmora;

// GROUP BY rows of two levels: grouping values, COUNT(*), then SUM(V), COUNT(V) (an
// average) and MAX(V). The second first-level value differs from the first only in case,
// as a case-insensitive column groups them.
GroupTree threeRuns()
{
    QueryResult result;
    result.rows = {
        {"a", 1, 2, 10.0, 2, 6.0},    // rows 0-1
        {"A", 2, 3, 3.0, 3, 1.0},     // rows 2-4
        {"b", 1, 1, QVariant(), 0, QVariant()}, // row 5, V NULL
    };
    const std::vector<GroupMeasure> measures{{SummaryKind::Average, "V"}, {SummaryKind::Max, "V"}};
    GroupTree tree;
    tree.assign(GroupTree::build(result, 2, measures, 1));
    return tree;
}

TEST(GroupTreeTest, HigherLevelsAddUpTheirSubgroupsAndAverageBySumOverCount)
{
    const GroupTree tree = threeRuns();
    const auto& g = tree.groups();
    ASSERT_EQ(g.size(), 5u); // a (a/1, a/2), b (b/1)
    EXPECT_EQ(g[0].values, QVariantList{"a"});
    EXPECT_EQ(g[0].count, 5);
    EXPECT_EQ(g[0].end, 3);
    EXPECT_EQ(g[2].parent, 0);
    EXPECT_EQ(g[2].firstRow, 2);
    EXPECT_EQ(g[2].values, (QVariantList{"A", 2}));
    // 13 over 5 rows, not the mean of 5 and 1.
    EXPECT_DOUBLE_EQ(g[0].summaries.value(0).toDouble(), 13.0 / 5);
    EXPECT_DOUBLE_EQ(g[1].summaries.value(0).toDouble(), 5.0);
    EXPECT_DOUBLE_EQ(g[0].footerSummaries.value(0).toDouble(), 6.0);
    EXPECT_EQ(g[3].firstRow, 5);
    EXPECT_TRUE(g[3].summaries.value(0).isNull()); // no value: no average
    EXPECT_TRUE(g[3].footerSummaries.value(0).isNull());
    EXPECT_EQ(tree.dataRowCount(), 6);
}

TEST(GroupTreeTest, ViewRowsFollowExpandingAndFooters)
{
    GroupTree tree = threeRuns();
    using K = GroupTree::RowKind;
    EXPECT_EQ(tree.rowCount(), 2);
    EXPECT_EQ(tree.viewRow(3), 0); // in collapsed "a"
    tree.setExpanded(2, true);      // hidden under collapsed "a": still two rows
    EXPECT_EQ(tree.rowCount(), 2);
    tree.setExpanded(0, true);
    // a, a/1, a/2, rows 2-4, b
    EXPECT_EQ(tree.rowCount(), 7);
    EXPECT_EQ(tree.viewRow(0), 1); // in collapsed a/1
    EXPECT_EQ(tree.viewRow(4), 5);
    EXPECT_EQ(tree.viewRow(5), 6);
    EXPECT_EQ(tree.row(4).kind, K::Data);
    EXPECT_EQ(tree.row(4).dataRow, 3);
    EXPECT_EQ(tree.row(6).group, 3);
    EXPECT_EQ(tree.groupRows(), (std::vector<int>{0, 1, 2, 6}));
    tree.setFooters(true);
    // a, a/1, [a/1], a/2, rows 2-4, [a/2], [a], b, [b]
    EXPECT_EQ(tree.rowCount(), 11);
    EXPECT_EQ(tree.contentRows(0), 7);
    const std::vector<std::pair<int, K>> rows{{2, K::Footer}, {3, K::Group}, {7, K::Footer}, {8, K::Footer}, {10, K::Footer}};
    for (const auto& [row, kind] : rows)
        EXPECT_EQ(tree.row(row).kind, kind) << row;
    EXPECT_EQ(tree.row(8).group, 0);
    EXPECT_EQ(tree.viewRow(2), 4);
    EXPECT_EQ(tree.row(-1).group, -1);
    EXPECT_EQ(tree.row(11).group, -1);
    tree.setExpanded(0, false);
    EXPECT_EQ(tree.rowCount(), 4);
    EXPECT_EQ(tree.viewRow(4), 0);
}

TEST(GroupTreeTest, FirstLevelValuesAreOneGroupAsTheCollationComparesThem)
{
    // Two second-level groups under first-level values a and b: one first-level group or two.
    struct Case {
        QVariant a, b;
        bool same;
    };
    const Case cases[] = {
        {"oda", "ODA", true},
        {"istanbul", "İSTANBUL", true},
        {"ısparta", "ISPARTA", true},
        {"i", "I", false},
        {"ab  ", "AB", true},
        {QVariant(), QVariant(), true},
        {QVariant(), "", false},
        {7, 7, true},
        {7, 8, false},
    };
    for (const Case& c : cases) {
        QueryResult result;
        result.rows = {{c.a, 1, 1}, {c.b, 2, 1}};
        const std::vector<GridGroup> groups = GroupTree::build(result, 2, {}, 0);
        EXPECT_EQ(groups.size(), c.same ? 3u : 4u) << c.a.toString().toStdString() << " / " << c.b.toString().toStdString();
        // Groups read anew are found again by their key alike.
        GridGroup a, b;
        a.values = {c.a};
        b.values = {c.b};
        EXPECT_EQ(GroupTree::key(a) == GroupTree::key(b), c.same) << c.a.toString().toStdString();
    }
}

TEST(GroupTreeTest, GroupsFromTheirValuesShowGroupRowsAloneUntilCounted)
{
    QueryResult values;
    values.rows = {{QVariant()}, {"a"}, {"b"}};
    GroupTree tree;
    tree.assign(GroupTree::fromValues(values), 2); // the first of two levels
    EXPECT_FALSE(tree.counted());
    EXPECT_EQ(tree.levels(), 2);
    EXPECT_EQ(tree.rowCount(), 3);
    tree.setExpanded(1, true); // kept, shown once counted
    tree.setFooters(true);
    EXPECT_EQ(tree.rowCount(), 6);
    EXPECT_EQ(tree.row(1).kind, GroupTree::RowKind::Footer);
    EXPECT_EQ(tree.groupRows(), (std::vector<int>{0, 2, 4}));
    EXPECT_EQ(tree.viewRow(0), -1);
    tree.setCount(1, 5);
    EXPECT_EQ(tree.groups()[1].count, 5);
    EXPECT_FALSE(tree.counted());
    EXPECT_EQ(tree.rowCount(), 6);
    EXPECT_EQ(tree.dataRowCount(), 5);
}

} // namespace
