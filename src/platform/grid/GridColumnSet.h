#pragma once

#include "platform/dataset/PagedStatements.h"
#include "platform/grid/GridColumn.h"
#include "platform/grid/GroupTree.h"

#include <QList>
#include <QStringList>
#include <vector>

namespace velmora {

class DataSet;

// A grid's columns in their order, with what follows from them alone: the sort order of
// their title clicks, their group levels, and the summaries their footers and groups ask for.
class GridColumnSet {
public:
    std::vector<GridColumn>& all() { return m_columns; }
    const std::vector<GridColumn>& all() const { return m_columns; }
    int size() const { return static_cast<int>(m_columns.size()); }
    GridColumn& at(int index) { return m_columns[size_t(index)]; }
    const GridColumn& at(int index) const { return m_columns[size_t(index)]; }

    // By field name, whatever its case; null or -1 for none.
    GridColumn* find(const QString& fieldName);
    const GridColumn* find(const QString& fieldName) const;
    int indexOf(const QString& fieldName) const;

    // A column for each field of the dataset that has none (captions from the fields' labels);
    // once the dataset knows its fields, the columns of fields it lacks go.
    void sync(const DataSet& dataSet);
    // Moves a column to a position (clamped).
    void move(const QString& fieldName, int position);

    // A title click: the column sorts ascending, or turns when sorted already; without Shift
    // it becomes the only sorted column, with Shift the last of the order. False for no column.
    bool titleClicked(int index, bool shift);
    QList<SortTerm> sortOrder() const;
    // The grouped fields, ascending, then `rest` without them.
    static QList<SortTerm> groupsFirst(const QStringList& groupedFields, const QList<SortTerm>& rest);

    // The fields of the grouped columns in the order of their levels.
    QStringList groupedFields() const;
    // Gives the columns of `fields` their levels in that order; the others none.
    void setGroupLevels(const QStringList& fields);
    std::vector<int> groupLevels() const;
    void restoreGroupLevels(const std::vector<int>& levels);

    // The footer summaries as SQL aggregates and the columns they belong to, in order.
    QList<AggregateTerm> footerTerms(std::vector<int>* columns) const;
    // The group-row summaries, then the group-footer ones (`rowMeasures` says how many of the
    // first).
    std::vector<GroupMeasure> groupMeasures(size_t* rowMeasures) const;

private:
    std::vector<GridColumn> m_columns;
};

} // namespace velmora
