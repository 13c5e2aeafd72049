/*
 * Checks the two things a list's grid contributes to its query: the sort column, kept as a marker
 * on the grid's columns, and the condition built from the filter boxes. Both look the column up
 * among the known fields first, so the tests share one set of fields that leaves out YOK. No
 * widget and no database take part.
 */
#include "forms/stdado/StdAdoListFilter.h"

#include <gtest/gtest.h>

namespace velmora {
namespace VELMORA_TEST_FILE {

const QColor kMarker(0xFF, 0xFF, 0xBB);
// Put on the ODA column to show that moving the sort marker does not wipe a colour the column
// already had.
const QColor kLookup(0xFF, 0xFF, 0x80);

// Fills in nothing but the field name; the other members of each column keep their defaults.
std::vector<GridColumn> columns(const QStringList& names)
{
    std::vector<GridColumn> result;
    for (const QString& name : names) {
        GridColumn column;
        column.fieldName = name;
        result.push_back(column);
    }
    return result;
}

// One field for each case that matters to sorting: plain text, a number, a lookup, and the
// calculated HESAPKODU, which sorts although it is not stored data.
QHash<QString, BoxField> fields()
{
    QHash<QString, BoxField> known;
    known.insert("ICHAT", BoxField{"ICHAT", FieldKind::WideString, FieldRole::Data, {}, {}, {}, {}});
    known.insert("FIYAT", BoxField{"FIYAT", FieldKind::Float, FieldRole::Data, {}, {}, {}, {}});
    known.insert("ODA", BoxField{"ODA", FieldKind::WideString, FieldRole::Lookup, "ICHAT", "KODU", "ICHAT", "YERI"});
    known.insert("HESAPKODU", BoxField{"HESAPKODU", FieldKind::WideString, FieldRole::Calculated, {}, {}, {}, {}});
    return known;
}

TEST(StdAdoListFilter, TitleClicksMoveTheSortMarker)
{
    const struct {
        const char* what;
        QStringList clicks; // in order
        // What the last click returned. Dropping the sorting returns true as well, with no sort
        // field left, so true means the order changed and not that a column is sorted.
        bool lastSorts;
        QString sorted;
    } cases[] = {
        {"a data column sorts", {"FIYAT"}, true, "FIYAT"},
        {"a second click drops the sorting", {"FIYAT", "FIYAT"}, true, ""},
        {"another column takes the marker", {"FIYAT", "ICHAT"}, true, "ICHAT"},
        {"a lookup column does not sort", {"FIYAT", "ODA"}, false, "FIYAT"},
        {"HESAPKODU sorts by KODU", {"HESAPKODU"}, true, "KODU"},
        {"an unknown column does not sort", {"YOK"}, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<GridColumn> grid = columns({"ICHAT", "FIYAT", "ODA", "HESAPKODU", "YOK"});
        grid[2].color = kLookup;
        bool sorts = false;
        for (const QString& click : c.clicks) {
            int index = 0;
            // There is no end check: every name in clicks has to be among the grid's columns
            // above.
            while (grid[size_t(index)].fieldName != click)
                ++index;
            sorts = StdAdoListFilter::toggleSort(grid, index, fields());
        }
        EXPECT_EQ(sorts, c.lastSorts);
        EXPECT_EQ(StdAdoListFilter::sortField(grid), c.sorted);
        EXPECT_EQ(grid[2].color, kLookup); // the lookup colour stays
    }
    // With one column, index 1 is just past the end and -1 is before the start; both must be
    // refused without touching the vector.
    std::vector<GridColumn> grid = columns({"ICHAT"});
    EXPECT_FALSE(StdAdoListFilter::toggleSort(grid, 1, fields()));
    EXPECT_FALSE(StdAdoListFilter::toggleSort(grid, -1, fields()));
}

TEST(StdAdoListFilter, BoxConditionsJoinTheKnownColumnsBoxes)
{
    const QHash<QString, QString> boxes{{"ICHAT", "10"}, {"FIYAT", ">5"}, {"KODU", "12"}, {"YOK", "x"}};
    // No box at all is nullopt, which is not the same as a box that is empty.
    const auto boxText = [&boxes](const QString& field) -> std::optional<QString> {
        return boxes.contains(field) ? std::optional<QString>(boxes.value(field)) : std::nullopt;
    };
    // Text becomes a prefix search, so 10 gives LIKE '10%', while >5 on a number keeps its
    // operator. The parts are joined by AND in grid order. YOK has a box but no field, ODA a field
    // but no box, and both add nothing.
    const struct {
        QStringList grid;
        QString where;
    } cases[] = {
        {{}, ""},
        {{"ICHAT"}, "[ICHAT]  LIKE '10%'"},
        {{"ICHAT", "FIYAT"}, "[ICHAT]  LIKE '10%' AND [FIYAT]  > 5"},
        {{"YOK", "ODA"}, ""}, // no field, no box
    };
    for (const auto& c : cases)
        EXPECT_EQ(StdAdoListFilter::boxConditions(columns(c.grid), boxText, fields(), BoxContext{}), c.where)
            << c.grid.join(',').toStdString();
}

} // namespace
} // namespace velmora
