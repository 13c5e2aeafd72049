#pragma once

#include "platform/dataset/PagedStatements.h"
#include "platform/grid/GridColumn.h"

#include <QVariantList>
#include <vector>

namespace velmora {

struct QueryResult;

// A group of a grouped view: the rows of the dataset that hold one value of its level's
// grouping column under its parent's values. The list is ordered by the grouping columns
// first, so a group is a run of rows. Groups are kept in tree order (a group, then its
// subtree), each subtree ending before `end`. Groups read from their values alone, before
// their counts, have a count and first row of -1 and no subgroups yet.
struct GridGroup {
    QVariantList values;          // of the grouping columns from the first level to its own
    int level = 0;
    int parent = -1;
    int end = 0;                  // one past the last group of its subtree
    int count = 0;                // -1 until counted
    QVariantList summaries;       // group-row summaries, in the order of the columns that have one
    QVariantList footerSummaries; // group-footer summaries, likewise
    int firstRow = 0;             // the dataset position of its first row; -1 until counted
    bool expanded = false;
};

// A summary that groups show: its kind and field (a count counts rows).
struct GroupMeasure {
    SummaryKind kind = SummaryKind::None;
    QString field;
};

// The groups of a grouped view and the rows they put on screen: for each shown group its
// group row, when expanded its subgroups (the deepest level: its run of dataset rows), and
// with group footers on a footer row. Mapping a view row to a dataset row and back costs a
// binary search over the groups, never a pass over the rows.
class GroupTree {
public:
    enum class RowKind { Data, Group, Footer };
    struct Row {
        RowKind kind = RowKind::Data;
        int group = -1;   // the group of a group or footer row; the deepest group of a data row
        int dataRow = -1; // the dataset position of a data row
    };

    // The terms of one GROUP BY over every grouping column that build() rolls up: a sum, the
    // least, the greatest and a count as they are, an average as its sum (in floating point)
    // and the count of its values.
    static QList<AggregateTerm> terms(const std::vector<GroupMeasure>& measures);
    // The groups of `levels` levels from that GROUP BY's rows (the grouping values, the count
    // of rows, then the terms), in the list's order. Higher levels add up their subgroups;
    // their averages are their sums over their counts. The first `rowMeasures` measures are
    // the group-row summaries, the others the group-footer summaries.
    static std::vector<GridGroup> build(const QueryResult& result, int levels,
                                        const std::vector<GroupMeasure>& measures, size_t rowMeasures);

    // Groups of the first level from the values of its column (a row each, in order), not
    // yet counted.
    static std::vector<GridGroup> fromValues(const QueryResult& values);
    // A group's values as the database's collation tells groups apart (case, Turkish i and
    // trailing blanks aside), to find it again among groups read anew.
    static QString key(const GridGroup& group);

    // `levels` of grouping (0: as deep as the groups go). Until every group is counted the
    // tree shows group rows alone: an expanded group shows its rows once they are counted.
    void assign(std::vector<GridGroup> groups, int levels = 0);
    void clear() { assign({}); }
    bool counted() const { return m_counted; }
    // Counts one group read before the others.
    void setCount(int group, int count);
    bool isEmpty() const { return m_groups.empty(); }
    const std::vector<GridGroup>& groups() const { return m_groups; }
    int levels() const { return m_levels; }
    // Rows of every group, the total of the first level (of those counted).
    int dataRowCount() const;

    bool footers() const { return m_footers; }
    void setFooters(bool shown);
    // Rows an expanded group shows between its group row and its footer.
    int contentRows(int group) const;
    void setExpanded(int group, bool expanded);
    void setAllExpanded(bool expanded);

    int rowCount() const { return m_rowCount; }
    Row row(int viewRow) const;
    // The view row of a group's row, -1 while a collapsed group above hides it.
    int groupRow(int group) const;
    // The view row of a dataset row: its own, or the row of the collapsed group that holds it.
    int viewRow(int dataRow) const;
    // The view rows of the group rows on screen, in order.
    std::vector<int> groupRows() const;

private:
    struct Segment {
        int start = 0;
        RowKind kind = RowKind::Data;
        int group = -1;
    };
    void layout();
    void place(int group, int& row);

    std::vector<GridGroup> m_groups;
    std::vector<int> m_leaves; // the deepest groups, by first row
    std::vector<Segment> m_segments;
    std::vector<int> m_groupSegment; // of each group's row, -1 when not shown
    std::vector<int> m_dataSegment;  // of each deepest group's rows, -1 when not shown
    int m_levels = 0;
    int m_rowCount = 0;
    bool m_counted = true;
    bool m_footers = false;
};

} // namespace velmora
