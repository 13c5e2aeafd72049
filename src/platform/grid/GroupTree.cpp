/*
 * Turns the rows of one GROUP BY into a flat list of nested groups and maps between screen rows
 * and dataset rows. build() reads the rows in order, keeps one open group per level and adds each
 * row to all of them, so higher levels need no query of their own. assign() takes the groups over
 * and layout() cuts the screen into segments, each a group row, a footer or a run of data rows.
 * Changing the expanded state or the footers rebuilds the segments, and lookups search them by
 * their starting rows.
 */
#include "platform/grid/GroupTree.h"

#include "platform/dataset/DataConnection.h"

#include <QStringList>
#include <algorithm>

namespace velmora {
namespace {

bool isText(const QVariant& v)
{
    return v.typeId() == QMetaType::QString;
}

bool isIntegral(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}

// A grouping text as the database's case-insensitive Turkish collation tells groups apart:
// trailing blanks dropped, i/İ and ı/I as two letter pairs.
QString groupKey(const QVariant& v)
{
    QString text = v.toString();
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1) == QLatin1Char(' '))
        --end;
    text.truncate(end);
    for (QChar& c : text) {
        if (c == QLatin1Char('i'))
            c = QChar(0x130);
        else if (c == QChar(0x131))
            c = QLatin1Char('I');
    }
    return text.toUpper();
}

// Two grouping values of one group.
bool sameGroup(const QVariant& a, const QVariant& b)
{
    // Null groups only with null, never with an empty text.
    if (a.isNull() || b.isNull())
        return a.isNull() && b.isNull();
    if (isText(a) || isText(b))
        return groupKey(a) == groupKey(b);
    return a == b;
}

// Orders two summary values: numbers by value, others as text without case.
int compareValues(const QVariant& a, const QVariant& b)
{
    bool numericA = false;
    bool numericB = false;
    // Texts are never read as numbers, so "10" sorts before "9" when both are texts.
    if (!isText(a) && !isText(b)) {
        const double x = a.toDouble(&numericA);
        const double y = b.toDouble(&numericB);
        if (numericA && numericB)
            return x < y ? -1 : (x > y ? 1 : 0);
    }
    return QString::compare(a.toString(), b.toString(), Qt::CaseInsensitive);
}

// A summary being added up over subgroups.
struct Accumulator {
    SummaryKind kind = SummaryKind::None;
    bool any = false;
    bool integral = true;
    qint64 whole = 0;   // a sum of integers, a count, an average's count
    double sum = 0;     // a sum of other numbers, an average's sum
    QVariant extreme;   // the least or greatest

    // Stays in 64-bit integers until the first other number, then carries the total over to
    // floating point for good: 2 and 3 give 5, and a following 0.5 gives 5.5. Nulls are skipped,
    // so a sum of nulls alone is null.
    void addSum(const QVariant& v)
    {
        if (v.isNull())
            return;
        any = true;
        if (integral && isIntegral(v)) {
            whole += v.toLongLong();
            return;
        }
        if (integral) {
            sum = double(whole);
            integral = false;
        }
        sum += v.toDouble();
    }

    // The measure's values of one row of the GROUP BY, from `at`.
    void add(const QVector<QVariant>& row, qsizetype at)
    {
        const QVariant v = row.value(at);
        switch (kind) {
        case SummaryKind::Sum:
            addSum(v);
            break;
        case SummaryKind::Min:
        case SummaryKind::Max:
            // The first value that is not null is taken as it is. After that the comparison must
            // come out below for a minimum and not below for a maximum.
            if (!v.isNull() && (!any || (compareValues(v, extreme) < 0) == (kind == SummaryKind::Min)))
                extreme = v;
            any = any || !v.isNull();
            break;
        case SummaryKind::Count:
            whole += v.toLongLong();
            any = true;
            break;
        case SummaryKind::Average:
            if (!row.value(at).isNull()) {
                integral = false;
                sum += row.value(at).toDouble();
            }
            // Sum and count are added up apart, so that subgroups weigh by their size: 10 over 2
            // values and 60 over 3 give 70 / 5 = 14, not the mean of 5 and 20.
            whole += row.value(at + 1).toLongLong();
            break;
        case SummaryKind::None:
            break;
        }
    }

    QVariant value() const
    {
        switch (kind) {
        case SummaryKind::Sum:
            return !any ? QVariant() : integral ? QVariant(whole) : QVariant(sum);
        case SummaryKind::Min:
        case SummaryKind::Max:
            return extreme;
        case SummaryKind::Count:
            return QVariant(whole);
        case SummaryKind::Average:
            // A group without values has no average, so the result is null instead of a division
            // by zero.
            return whole == 0 ? QVariant() : QVariant(sum / double(whole));
        case SummaryKind::None:
            break;
        }
        return {};
    }
};

// How many columns a measure takes in a result row. It must agree with terms(), or build() reads
// the measures after it from the wrong place.
int termCount(SummaryKind kind)
{
    return kind == SummaryKind::Average ? 2 : kind == SummaryKind::None ? 0 : 1;
}

} // namespace

// The order of the terms is the order build() expects after the grouping values and the row count.
// An average gives two terms, sum first, and a measure of kind None gives none.
QList<AggregateTerm> GroupTree::terms(const std::vector<GroupMeasure>& measures)
{
    QList<AggregateTerm> out;
    for (const GroupMeasure& m : measures) {
        switch (m.kind) {
        case SummaryKind::Sum:
            out.append({AggregateKind::Sum, m.field});
            break;
        case SummaryKind::Min:
            out.append({AggregateKind::Min, m.field});
            break;
        case SummaryKind::Max:
            out.append({AggregateKind::Max, m.field});
            break;
        case SummaryKind::Count:
            out.append({AggregateKind::Count, QString()});
            break;
        case SummaryKind::Average:
            out.append({AggregateKind::FloatSum, m.field});
            out.append({AggregateKind::Count, m.field});
            break;
        case SummaryKind::None:
            break;
        }
    }
    return out;
}

// Rows (A, x, 3), (A, y, 2), (B, x, 4) give the groups A, A/x, A/y, B, B/x. A has count 5, first
// row 0 and end 3; A/y has first row 3; B has first row 5 and end 5. The rows must come in
// grouping order, since a value that returns later starts a new group.
std::vector<GridGroup> GroupTree::build(const QueryResult& result, int levels, const std::vector<GroupMeasure>& measures,
                                        size_t rowMeasures)
{
    std::vector<GridGroup> groups;
    if (levels <= 0)
        return groups;
    std::vector<qsizetype> offsets; // of each measure's first term in a row
    // With 2 levels the row count is in column 2 and the terms begin at 3. A sum, an average and a
    // count then start at 3, 4 and 6.
    qsizetype at = levels + 1;
    for (const GroupMeasure& m : measures) {
        offsets.push_back(at);
        at += termCount(m.kind);
    }
    struct Open {
        int group = -1;
        std::vector<Accumulator> sums;
    };
    std::vector<Open> open(static_cast<size_t>(levels)); // the groups being read, one per level
    // Ends the open group of a level: its subtree reaches to the present end of the list, and its
    // totals become summaries. A level with nothing open, as before the first row, is left alone.
    const auto close = [&](int level) {
        Open& o = open[size_t(level)];
        if (o.group < 0)
            return;
        GridGroup& g = groups[size_t(o.group)];
        g.end = static_cast<int>(groups.size());
        for (size_t m = 0; m < measures.size(); ++m)
            (m < rowMeasures ? g.summaries : g.footerSummaries).append(o.sums[m].value());
        o.group = -1;
    };
    int firstRow = 0;
    for (const QVector<QVariant>& row : result.rows) {
        // The first level whose value differs from the open group's starts new groups there.
        int from = 0;
        // Comparing each level's own value is enough, because the levels above have already
        // matched.
        while (from < levels && open[size_t(from)].group >= 0
               && sameGroup(groups[size_t(open[size_t(from)].group)].values.back(), row.value(from)))
            ++from;
        // (The same values twice stay one group.)
        for (int level = levels - 1; level >= from; --level)
            close(level);
        for (int level = from; level < levels; ++level) {
            GridGroup g;
            g.level = level;
            g.parent = level > 0 ? open[size_t(level - 1)].group : -1;
            // The running position is still that of this row's first record here; it moves on only
            // after the new groups have taken it.
            g.firstRow = firstRow;
            for (int v = 0; v <= level; ++v)
                g.values.append(row.value(v));
            Open& o = open[size_t(level)];
            // The index is taken before the push, so it is the place the group is about to get.
            // Indexes are kept because references would not survive the vector growing.
            o.group = static_cast<int>(groups.size());
            o.sums.assign(measures.size(), Accumulator());
            for (size_t m = 0; m < measures.size(); ++m)
                o.sums[m].kind = measures[m].kind;
            groups.push_back(std::move(g));
        }
        const int count = row.value(levels).toInt();
        firstRow += count;
        // Every level has an open group by now, so one row counts for its deepest group and all
        // groups above it.
        for (Open& o : open) {
            groups[size_t(o.group)].count += count;
            for (size_t m = 0; m < measures.size(); ++m)
                o.sums[m].add(row, offsets[m]);
        }
    }
    // No later row closes the last groups, so they are closed here.
    for (int level = levels - 1; level >= 0; --level)
        close(level);
    return groups;
}

std::vector<GridGroup> GroupTree::fromValues(const QueryResult& values)
{
    std::vector<GridGroup> groups;
    groups.reserve(values.rows.size());
    for (const QVector<QVariant>& row : values.rows) {
        GridGroup g;
        g.values = {row.value(0)};
        g.count = -1;
        g.firstRow = -1;
        // Each group ends right after itself, as it has no subgroups yet, which lets the loops
        // that jump by `end` step through them.
        g.end = static_cast<int>(groups.size()) + 1;
        groups.push_back(std::move(g));
    }
    return groups;
}

QString GroupTree::key(const GridGroup& group)
{
    QStringList parts;
    // Null gets a mark of its own to stay apart from an empty text, and the separator keeps the
    // values "a", "b" distinct from "ab".
    for (const QVariant& v : group.values)
        parts.append(v.isNull() ? QStringLiteral("\x01") : isText(v) ? groupKey(v) : v.toString());
    return parts.join(QChar(0x1F));
}

void GroupTree::assign(std::vector<GridGroup> groups, int levels)
{
    m_groups = std::move(groups);
    m_levels = levels;
    m_leaves.clear();
    // An empty list counts as counted; a single group with count -1 makes the whole tree
    // uncounted.
    m_counted = true;
    for (const GridGroup& g : m_groups) {
        m_levels = std::max(m_levels, g.level + 1);
        m_counted = m_counted && g.count >= 0;
    }
    for (size_t g = 0; g < m_groups.size(); ++g) {
        // Only groups at the deepest level own dataset rows. When `levels` is deeper than the
        // groups given, no group is a leaf.
        if (m_groups[g].level == m_levels - 1)
            m_leaves.push_back(static_cast<int>(g));
    }
    layout();
}

int GroupTree::dataRowCount() const
{
    int total = 0;
    // Jumping to `end` visits first-level groups alone, so rows are not added again for the
    // subgroups; -1 counts as none.
    for (size_t g = 0; g < m_groups.size(); g = size_t(m_groups[g].end))
        total += std::max(0, m_groups[g].count);
    return total;
}

// Works only while the tree is uncounted. No new layout is needed, since data rows stay off the
// screen until then.
void GroupTree::setCount(int group, int count)
{
    if (group < 0 || group >= static_cast<int>(m_groups.size()) || m_counted)
        return;
    m_groups[size_t(group)].count = count;
}

void GroupTree::setFooters(bool shown)
{
    if (m_footers == shown)
        return;
    m_footers = shown;
    layout();
}

// Must count as place() lays out: one row per child, its content if expanded, and a footer even
// when it is collapsed. Whether the group itself is expanded is not looked at.
int GroupTree::contentRows(int group) const
{
    const GridGroup& g = m_groups.at(size_t(group));
    if (g.level == m_levels - 1)
        return m_counted ? g.count : 0;
    int rows = 0;
    for (int child = group + 1; child < g.end; child = m_groups[size_t(child)].end)
        rows += 1 + (m_groups[size_t(child)].expanded ? contentRows(child) : 0) + (m_footers ? 1 : 0);
    return rows;
}

// The state of the subgroups is kept, so they reappear as they were when a collapsed parent is
// opened again.
void GroupTree::setExpanded(int group, bool expanded)
{
    if (group < 0 || group >= static_cast<int>(m_groups.size()) || m_groups[size_t(group)].expanded == expanded)
        return;
    m_groups[size_t(group)].expanded = expanded;
    layout();
}

void GroupTree::setAllExpanded(bool expanded)
{
    for (GridGroup& g : m_groups)
        g.expanded = expanded;
    layout();
}

// Rebuilds everything from the groups. The segments come out with rising starts, which row()
// relies on for its search, and groups not reached keep -1.
void GroupTree::layout()
{
    m_segments.clear();
    m_groupSegment.assign(m_groups.size(), -1);
    m_dataSegment.assign(m_groups.size(), -1);
    int row = 0;
    for (size_t g = 0; g < m_groups.size(); g = size_t(m_groups[g].end))
        place(static_cast<int>(g), row);
    m_rowCount = row;
}

// Writes the group and what it shows from `row` on and leaves `row` at the next free screen row.
// Expanded children are placed by recursion, one call deep per level.
void GroupTree::place(int group, int& row)
{
    const GridGroup& g = m_groups[size_t(group)];
    m_groupSegment[size_t(group)] = static_cast<int>(m_segments.size());
    m_segments.push_back({row++, RowKind::Group, group});
    if (g.expanded) {
        if (g.level == m_levels - 1) {
            // A run of data rows is one segment whatever its length. An empty group gets none, as
            // two segments would then share a start.
            if (m_counted && g.count > 0) {
                m_dataSegment[size_t(group)] = static_cast<int>(m_segments.size());
                m_segments.push_back({row, RowKind::Data, group});
                row += g.count;
            }
        } else {
            for (int child = group + 1; child < g.end; child = m_groups[size_t(child)].end)
                place(child, row);
        }
    }
    if (m_footers)
        m_segments.push_back({row++, RowKind::Footer, group});
}

// Finds the last segment that starts at or before the row. If a data segment starts at view row 3
// and its group at dataset row 3, view row 4 is dataset row 4. Out of range gives a data row with
// -1 for both indexes.
GroupTree::Row GroupTree::row(int viewRow) const
{
    if (viewRow < 0 || viewRow >= m_rowCount)
        return {RowKind::Data, -1, -1};
    const auto it = std::upper_bound(m_segments.begin(), m_segments.end(), viewRow,
                                     [](int r, const Segment& s) { return r < s.start; });
    const Segment& s = *(it - 1);
    if (s.kind != RowKind::Data)
        return {s.kind, s.group, -1};
    return {RowKind::Data, s.group, m_groups[size_t(s.group)].firstRow + (viewRow - s.start)};
}

int GroupTree::groupRow(int group) const
{
    if (group < 0 || group >= static_cast<int>(m_groups.size()) || m_groupSegment[size_t(group)] < 0)
        return -1;
    return m_segments[size_t(m_groupSegment[size_t(group)])].start;
}

// The reverse of row(): finds the last leaf starting at or before the dataset row, then its place
// on screen. It returns -1 for a row outside all groups and while the tree is uncounted.
int GroupTree::viewRow(int dataRow) const
{
    if (!m_counted)
        return -1;
    const auto it = std::upper_bound(m_leaves.begin(), m_leaves.end(), dataRow,
                                     [this](int r, int leaf) { return r < m_groups[size_t(leaf)].firstRow; });
    if (it == m_leaves.begin())
        return -1;
    const int leaf = *(it - 1);
    const GridGroup& g = m_groups[size_t(leaf)];
    if (dataRow >= g.firstRow + g.count)
        return -1;
    if (m_dataSegment[size_t(leaf)] >= 0)
        return m_segments[size_t(m_dataSegment[size_t(leaf)])].start + (dataRow - g.firstRow);
    // The highest collapsed group above it shows it.
    int path[64];
    int depth = 0;
    for (int at = leaf; at >= 0 && depth < 64; at = m_groups[size_t(at)].parent)
        path[depth++] = at;
    // The path runs from the leaf upward, so reading it backwards meets the topmost collapsed
    // group first. Those below it have no row on screen.
    for (int i = depth - 1; i >= 0; --i) {
        if (!m_groups[size_t(path[i])].expanded)
            return groupRow(path[i]);
    }
    return -1;
}

std::vector<int> GroupTree::groupRows() const
{
    std::vector<int> out;
    for (const Segment& s : m_segments) {
        if (s.kind == RowKind::Group)
            out.push_back(s.start);
    }
    return out;
}

} // namespace velmora
