/*
 * Keeps a grid's columns in display order together with their sorting, grouping and summaries.
 * Fields are matched by name without regard to case, through indexOf. Sort ranks and group levels
 * live in the columns themselves; sortOrder() and groupedFields() collect them into ordered lists,
 * while titleClicked and setGroupLevels change them. The summary methods turn the columns'
 * settings into lists for aggregation. Rows are not touched here: the set only says how they are
 * to be sorted, grouped and totalled.
 */
#include "platform/grid/GridColumnSet.h"

#include "platform/dataset/DataSet.h"

#include <algorithm>

namespace velmora {

// The pointer leads into the column list itself, so it must not be kept across sync or move, which
// add, remove or shift columns.
GridColumn* GridColumnSet::find(const QString& fieldName)
{
    const int index = indexOf(fieldName);
    return index < 0 ? nullptr : &m_columns[size_t(index)];
}

const GridColumn* GridColumnSet::find(const QString& fieldName) const
{
    const int index = indexOf(fieldName);
    return index < 0 ? nullptr : &m_columns[size_t(index)];
}

int GridColumnSet::indexOf(const QString& fieldName) const
{
    for (size_t c = 0; c < m_columns.size(); ++c) {
        if (m_columns[c].fieldName.compare(fieldName, Qt::CaseInsensitive) == 0)
            return static_cast<int>(c);
    }
    return -1;
}

// Matches the columns to the dataset's fields. A field already present keeps its column as it is,
// with its width, caption and place; a new one goes to the end with the field's label and
// visibility.
void GridColumnSet::sync(const DataSet& dataSet)
{
    for (int f = 0; f < dataSet.fieldCount(); ++f) {
        const DataField& field = dataSet.field(f);
        if (indexOf(field.fieldName()) >= 0)
            continue;
        GridColumn column;
        column.fieldName = field.fieldName();
        column.caption = field.displayLabel();
        column.visible = field.isVisible();
        if (field.role() != FieldRole::Data)
            column.color = QColor(field.role() == FieldRole::Lookup ? 0xF0F8FF : 0xFFFFF0);
        m_columns.push_back(column);
    }
    // Columns without a field go only when the dataset can be relied on to list its fields.
    // Otherwise a closed dataset with no fields yet would wipe the columns and their settings.
    if (dataSet.isActive() || dataSet.hasPersistentFields()) {
        m_columns.erase(std::remove_if(m_columns.begin(), m_columns.end(),
                                       [&dataSet](const GridColumn& c) { return !dataSet.findField(c.fieldName); }),
                        m_columns.end());
    }
}

// The position counts in the list without the moved column: in A, B, C, D, moving A to 2 gives B,
// C, A, D. Positions out of range go to the nearest end, and an unknown field changes nothing.
void GridColumnSet::move(const QString& fieldName, int position)
{
    const int from = indexOf(fieldName);
    if (from < 0)
        return;
    GridColumn column = m_columns[size_t(from)];
    m_columns.erase(m_columns.begin() + from);
    position = std::clamp(position, 0, static_cast<int>(m_columns.size()));
    m_columns.insert(m_columns.begin() + position, column);
}

// A plain click sorts by this column alone; with shift the other columns keep their sorting and
// this one joins behind them. Returns false, with nothing changed, for an index outside the
// columns.
bool GridColumnSet::titleClicked(int index, bool shift)
{
    if (index < 0 || index >= size())
        return false;
    GridColumn& clicked = m_columns[size_t(index)];
    // Worked out before the reset below, which clears this column too; afterwards a second plain
    // click could no longer turn ascending into descending.
    const SortDirection next =
        clicked.sortOrder == SortDirection::Ascending ? SortDirection::Descending : SortDirection::Ascending;
    if (!shift) {
        for (GridColumn& c : m_columns) {
            c.sortOrder = SortDirection::None;
            c.sortIndex = -1;
        }
    }
    // A column not yet ranked goes behind the highest rank: with ranks 0 and 1 taken it gets 2.
    // One that has a rank keeps it under shift, so just its direction turns.
    if (clicked.sortIndex < 0) {
        int rank = 0;
        for (const GridColumn& c : m_columns)
            rank = std::max(rank, c.sortIndex + 1);
        clicked.sortIndex = rank;
    }
    clicked.sortOrder = next;
    return true;
}

// A column needs both a direction and a rank to count. The order follows the ranks, not the places
// of the columns.
QList<SortTerm> GridColumnSet::sortOrder() const
{
    std::vector<const GridColumn*> sorted;
    for (const GridColumn& c : m_columns) {
        if (c.sortOrder != SortDirection::None && c.sortIndex >= 0)
            sorted.push_back(&c);
    }
    std::sort(sorted.begin(), sorted.end(), [](auto* a, auto* b) { return a->sortIndex < b->sortIndex; });
    QList<SortTerm> out;
    for (const GridColumn* c : sorted)
        out.append(SortTerm{c->fieldName, c->sortOrder == SortDirection::Descending});
    return out;
}

// Puts the group fields in front, ascending, so rows of one group stay together. A later term for
// a field already listed is dropped: CITY grouped, with NAME descending and city descending as the
// rest, gives CITY ascending, NAME descending.
QList<SortTerm> GridColumnSet::groupsFirst(const QStringList& groupedFields, const QList<SortTerm>& rest)
{
    QList<SortTerm> full;
    for (const QString& field : groupedFields)
        full.append(SortTerm{field, false});
    for (const SortTerm& term : rest) {
        if (!std::any_of(full.begin(), full.end(),
                         [&term](const SortTerm& t) { return t.field.compare(term.field, Qt::CaseInsensitive) == 0; }))
            full.append(term);
    }
    return full;
}

QStringList GridColumnSet::groupedFields() const
{
    std::vector<const GridColumn*> grouped;
    for (const GridColumn& c : m_columns) {
        if (c.groupIndex >= 0)
            grouped.push_back(&c);
    }
    std::sort(grouped.begin(), grouped.end(), [](auto* a, auto* b) { return a->groupIndex < b->groupIndex; });
    QStringList out;
    for (const GridColumn* c : grouped)
        out.append(c->fieldName);
    return out;
}

// Numbers the levels from 0 without gaps: names with no column use up no level, and a repeated
// name keeps its first. CITY, an unknown name, city and YEAR give CITY 0 and YEAR 1. Columns not
// named end up ungrouped.
void GridColumnSet::setGroupLevels(const QStringList& fields)
{
    for (GridColumn& c : m_columns)
        c.groupIndex = -1;
    int level = 0;
    for (const QString& name : fields) {
        if (GridColumn* c = find(name); c && c->groupIndex < 0)
            c->groupIndex = level++;
    }
}

std::vector<int> GridColumnSet::groupLevels() const
{
    std::vector<int> levels;
    for (const GridColumn& c : m_columns)
        levels.push_back(c.groupIndex);
    return levels;
}

// Levels go back by position, not by name, so the columns must stand in the same order as when
// groupLevels() was called. Columns past the end of the saved list keep their level.
void GridColumnSet::restoreGroupLevels(const std::vector<int>& levels)
{
    for (size_t c = 0; c < m_columns.size() && c < levels.size(); ++c)
        m_columns[c].groupIndex = levels[c];
}

QList<AggregateTerm> GridColumnSet::footerTerms(std::vector<int>* columns) const
{
    QList<AggregateTerm> terms;
    for (size_t c = 0; c < m_columns.size(); ++c) {
        const GridColumn& column = m_columns[c];
        if (column.footerKind == SummaryKind::None)
            continue;
        // The subtraction skips None, so Sum (1) becomes 0 and Average (5) becomes 4; the cast
        // relies on AggregateKind having the same order. A count carries no field name.
        terms.append(AggregateTerm{static_cast<AggregateKind>(static_cast<int>(column.footerKind) - 1),
                                   column.footerKind == SummaryKind::Count ? QString() : column.fieldName});
        // Appended alongside each term, so if the list came in empty, entry n is the column that
        // term n belongs to.
        columns->push_back(static_cast<int>(c));
    }
    return terms;
}

// Measures of the group rows come first, then those of the group footers, and rowMeasures receives
// the count of the first part as the dividing point. A column with both kinds appears once in each
// part.
std::vector<GroupMeasure> GridColumnSet::groupMeasures(size_t* rowMeasures) const
{
    std::vector<GroupMeasure> measures;
    for (const GridColumn& c : m_columns) {
        if (c.groupKind != SummaryKind::None)
            measures.push_back({c.groupKind, c.fieldName});
    }
    *rowMeasures = measures.size();
    for (const GridColumn& c : m_columns) {
        if (c.groupFooterKind != SummaryKind::None)
            measures.push_back({c.groupFooterKind, c.fieldName});
    }
    return measures;
}

} // namespace velmora
