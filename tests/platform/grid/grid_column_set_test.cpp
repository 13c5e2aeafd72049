/*
 * Checks the grid's set of columns mostly without a data set or a view: the sort order made by
 * title clicks, the grouping levels, the aggregates asked for by footers and groups, and the
 * matching of columns to fields. Most tests start from the same three columns, change them and
 * compare the resulting lists, whose order matters as much as their content. The last one opens a
 * small table and syncs the set with its fields.
 */
#include "platform/dataset/DataSet.h"
#include "platform/grid/GridColumnSet.h"
#include "support/SantralRows.h"
#include "support/SqliteTestDatabase.h"

#include <gtest/gtest.h>

using namespace velmora;

namespace VELMORA_TEST_FILE {

// The tests refer to these by position: 0 is TARIH, 1 ICHAT and 2 FIYAT.
GridColumnSet threeColumns()
{
    GridColumnSet set;
    for (const char* name : {"TARIH", "ICHAT", "FIYAT"}) {
        GridColumn c;
        c.fieldName = QString::fromLatin1(name);
        c.caption = c.fieldName.toLower();
        set.all().push_back(c);
    }
    return set;
}

// Keeps each field's spelling, so a test also sees whether "fiyat" or "FIYAT" came through; an
// empty order gives an empty text.
QString orderText(const QList<SortTerm>& order)
{
    QStringList parts;
    for (const SortTerm& t : order)
        parts.append(t.field + (t.descending ? " DESC" : ""));
    return parts.join(", ");
}


TEST(GridColumnSetTest, TitleClicksMakeTheOrder)
{
    struct Click {
        int column;
        bool shift;
    };
    // A plain click leaves its column as the sole term, and shift adds to the order. Clicking a
    // column already in it flips its direction in place: TARIH, shift ICHAT, shift TARIH gives
    // "TARIH DESC, ICHAT". Columns 3 and -1 do not exist and change nothing.
    const struct {
        std::vector<Click> clicks;
        QString order;
    } cases[] = {
        {{{0, false}}, "TARIH"},
        {{{0, false}, {0, false}}, "TARIH DESC"},
        {{{0, false}, {0, false}, {0, false}}, "TARIH"},
        {{{0, false}, {1, false}}, "ICHAT"},
        {{{0, false}, {1, true}}, "TARIH, ICHAT"},
        {{{0, false}, {1, true}, {0, true}}, "TARIH DESC, ICHAT"},
        {{{0, false}, {1, true}, {2, false}}, "FIYAT"},
        {{{2, true}, {0, true}, {2, true}}, "FIYAT DESC, TARIH"},
        {{{3, false}}, ""},
        {{{-1, true}}, ""},
    };
    for (const auto& c : cases) {
        GridColumnSet set = threeColumns();
        for (const Click& click : c.clicks)
            set.titleClicked(click.column, click.shift);
        EXPECT_EQ(orderText(set.sortOrder()), c.order) << c.order.toStdString();
    }
}

TEST(GridColumnSetTest, GroupedFieldsComeFirstInTheOrderAndOnlyOnce)
{
    // "fiyat" matches the grouped FIYAT whatever its case, so its term is dropped along with its
    // DESC, and the group fields lead in ascending order.
    const QList<SortTerm> rest{{"fiyat", true}, {"ICHAT", true}, {"TARIH", false}};
    EXPECT_EQ(orderText(GridColumnSet::groupsFirst({"ICHAT", "FIYAT"}, rest)), "ICHAT, FIYAT, TARIH");
    EXPECT_EQ(orderText(GridColumnSet::groupsFirst({}, rest)), "fiyat DESC, ICHAT DESC, TARIH");
    EXPECT_EQ(orderText(GridColumnSet::groupsFirst({"TARIH"}, {})), "TARIH");
}

TEST(GridColumnSetTest, GroupLevelsFollowTheFieldsGivenAndCanBeRestored)
{
    GridColumnSet set = threeColumns();
    // Of four names two levels remain: "fiyat" takes the column's spelling, NOPE has no column,
    // and the second FIYAT repeats the first.
    set.setGroupLevels({"fiyat", "TARIH", "NOPE", "FIYAT"});
    EXPECT_EQ(set.groupedFields(), (QStringList{"FIYAT", "TARIH"}));
    const std::vector<int> saved = set.groupLevels();
    set.setGroupLevels({"ICHAT"});
    EXPECT_EQ(set.groupedFields(), QStringList{"ICHAT"});
    set.restoreGroupLevels(saved);
    EXPECT_EQ(set.groupedFields(), (QStringList{"FIYAT", "TARIH"}));
    set.setGroupLevels({});
    EXPECT_TRUE(set.groupedFields().isEmpty());
}

TEST(GridColumnSetTest, SummariesAskForTheirAggregatesInColumnOrder)
{
    GridColumnSet set = threeColumns();
    // Set out of column order on purpose: the footer terms must still come as column 0, then 2.
    set.at(2).footerKind = SummaryKind::Sum;
    set.at(0).footerKind = SummaryKind::Count;
    set.at(2).groupKind = SummaryKind::Average;
    set.at(1).groupFooterKind = SummaryKind::Max;
    set.at(0).groupKind = SummaryKind::Min;
    std::vector<int> columns;
    const QList<AggregateTerm> terms = set.footerTerms(&columns);
    ASSERT_EQ(terms.size(), 2);
    // Runs parallel to the terms: the first belongs to column 0, the second to column 2.
    EXPECT_EQ(columns, (std::vector<int>{0, 2}));
    EXPECT_EQ(terms[0].kind, AggregateKind::Count);
    EXPECT_TRUE(terms[0].field.isEmpty());
    EXPECT_EQ(terms[1].kind, AggregateKind::Sum);
    EXPECT_EQ(terms[1].field, "FIYAT");
    size_t rowMeasures = 0;
    const std::vector<GroupMeasure> measures = set.groupMeasures(&rowMeasures);
    ASSERT_EQ(measures.size(), 3u);
    // The first two measures, TARIH and FIYAT, belong to group rows and the rest to group footers;
    // this count marks the split, which is why ICHAT comes last despite being column 1.
    EXPECT_EQ(rowMeasures, 2u);
    EXPECT_EQ(measures[0].field, "TARIH");
    EXPECT_EQ(measures[1].kind, SummaryKind::Average);
    EXPECT_EQ(measures[2].field, "ICHAT");
}

TEST(GridColumnSetTest, SyncAddsAColumnPerFieldAndDropsThoseWithoutOne)
{
    test::SqliteTestDatabase data;
    test::createSantral(data.db(), 3);
    DataSet calls;
    calls.setConnection(&data.db());
    calls.setCommandText("SELECT NO, ICHAT, FIYAT FROM SANTRAL");
    calls.open();
    GridColumnSet set = threeColumns();
    set.at(1).width = 140;
    set.sync(calls);
    QStringList names;
    for (const GridColumn& c : set.all())
        names.append(c.fieldName);
    // TARIH is not selected and goes; ICHAT and FIYAT keep their places, and NO is added at the
    // end although the query names it first.
    EXPECT_EQ(names, (QStringList{"ICHAT", "FIYAT", "NO"}));
    EXPECT_EQ(set.find("ichat")->width, 140) << "a column kept keeps its settings";
    set.move("NO", 0);
    // A position past the end means the last place, here 2.
    set.move("FIYAT", 99);
    EXPECT_EQ(set.indexOf("no"), 0);
    EXPECT_EQ(set.indexOf("FIYAT"), 2);
    EXPECT_EQ(set.find("TARIH"), nullptr);
}

} // namespace VELMORA_TEST_FILE
