/*
 * Turns a list of field names into grouped rows: it reads the groups from the data set with an
 * aggregate query, numbers the grouped columns, puts their fields first in the sort order and
 * hands the groups to the model. Requests arrive through groupBy, which either reads at once or
 * queues background reads whose results come back through groupsRead. Both ways end in
 * commitGrouping, which changes the columns and the order. Later refreshes go through
 * rebuildGroups and keep the columns as they are. Open groups are remembered by value in
 * m_openGroups, so they survive the model's groups being replaced.
 */
#include "platform/grid/ui/GridView.h"

#include "platform/Errors.h"
#include "platform/grid/ui/GridTable.h"
#include "platform/grid/ui/GroupByBox.h"

#include <QSet>
#include <algorithm>
#include <memory>

namespace velmora {

// A column's groupIndex is its level, and a negative one means not grouped. The levels are sorted
// because m_columns keeps its own order: columns A(1), B(-1), C(0) give C, A.
QStringList GridView::groupedFields() const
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

namespace {

// The background reads of one view's groups: their counts, and their summaries.
QString countsSlot(const GridView* view)
{
    // The view's address in hexadecimal keeps the slots of two views on one data set apart, so
    // cancelling one view's reads leaves the other's alone.
    return QStringLiteral("groups-%1").arg(quintptr(view), 0, 16);
}

QString sumsSlot(const GridView* view)
{
    return QStringLiteral("groupsums-%1").arg(quintptr(view), 0, 16);
}

} // namespace

// Unknown names are dropped and repeats are ignored without regard to case, so "city", "City"
// gives one level. With no active data set the levels are still committed, with empty groups. An
// empty list ungroups and needs no query.
void GridView::groupBy(const QStringList& fieldNames)
{
    QStringList fields; // the levels: columns of the view, each once
    for (const QString& name : fieldNames) {
        const GridColumn* c = column(name);
        if (c && !fields.contains(c->fieldName, Qt::CaseInsensitive))
            fields.append(c->fieldName);
    }
    const bool active = m_model && m_dataSet && m_dataSet->isActive();
    // The background path leaves the columns untouched here; they change when the first result
    // reaches groupsRead.
    if (!fields.isEmpty() && active && groupsInBackground()) {
        requestGroups(fields, true);
        return;
    }
    // A direct regrouping replaces whatever is still being read, so an older result cannot arrive
    // later and overwrite it.
    cancelGroupReads();
    // The groups first: a GROUP BY that fails leaves the list as it was.
    std::vector<GridGroup> groups;
    if (!fields.isEmpty() && active && !readGroups(fields, &groups))
        return;
    commitGrouping(fields, std::move(groups), true);
}

// Applies levels whose groups are already read. The order of steps matters: the old state is
// saved, the columns renumbered, the rows reordered, and the groups shown last, because they
// describe runs of rows in the new order.
void GridView::commitGrouping(const QStringList& fields, std::vector<GridGroup> groups, bool withSummaries)
{
    m_pendingGrouping.clear();
    std::vector<int> before;
    for (const GridColumn& c : m_columns)
        before.push_back(c.groupIndex);
    const QStringList groupedBefore = groupedFields();
    const QList<SortTerm> baseBefore = m_baseOrder;
    // The base order is taken when going from ungrouped to grouped. Taking it while grouped would
    // store the grouping fields as if they were the user's own order.
    if (groupedBefore.isEmpty() && m_dataSet)
        m_baseOrder = sortOrder().isEmpty() ? m_dataSet->order() : sortOrder();
    for (GridColumn& c : m_columns)
        c.groupIndex = -1;
    int level = 0;
    for (const QString& name : fields) {
        if (GridColumn* c = column(name))
            c->groupIndex = level++;
    }
    if (fields.isEmpty()) {
        m_openGroups.clear();
        if (m_model)
            m_model->setGroups({});
        // Without an owner that sorts, the saved base order goes back to the data set. A failure
        // is shown, but the columns stay ungrouped.
        if (m_dataSet && m_dataSet->isActive() && !ownerSorts && !groupedBefore.isEmpty()) {
            m_grouping = true;
            try {
                m_dataSet->setOrder(m_baseOrder);
            } catch (const AppError& e) {
                showError(e.message());
            }
            m_grouping = false;
        } else if (ownerSorts && !groupedBefore.isEmpty()) {
            // The owner reads the list in its own order again.
            const QList<SortTerm> order = sortOrder().isEmpty() ? m_baseOrder : sortOrder();
            m_grouping = true;
            emit sortChanged(order);
            m_grouping = false;
        }
        columnsChanged();
        return;
    }
    rememberOpenGroups();
    // Puts back the levels and base order when the data set refuses the new order. The size check
    // on both lists keeps the indexes within range.
    const auto undo = [&] {
        for (size_t c = 0; c < m_columns.size() && c < before.size(); ++c)
            m_columns[c].groupIndex = before[c];
        m_baseOrder = baseBefore;
        columnsChanged();
    };
    // Grouping fields lead, ascending, and the remaining terms follow without repeats. Grouping by
    // City over the order Name, City descending gives City, Name: City's own descending term is
    // dropped.
    QList<SortTerm> full;
    for (const QString& field : fields)
        full.append(SortTerm{field, false});
    const QList<SortTerm> rest = sortOrder().isEmpty() ? m_baseOrder : sortOrder();
    for (const SortTerm& term : rest) {
        if (!std::any_of(full.begin(), full.end(), [&term](const SortTerm& t) { return t.field.compare(term.field, Qt::CaseInsensitive) == 0; }))
            full.append(term);
    }
    m_grouping = true;
    emit sortChanged(full);
    if (m_dataSet && m_dataSet->isActive() && !ownerSorts) {
        try {
            m_dataSet->setOrder(full);
        } catch (const AppError& e) {
            // The flag is lowered before the message is shown, and undo runs before the return, so
            // the new groups are not shown over rows in the old order.
            m_grouping = false;
            showError(e.message());
            undo();
            return;
        }
    }
    m_grouping = false;
    if (m_model)
        showGroups(std::move(groups), withSummaries);
    columnsChanged();
}

// Grouped columns are made visible before groupBy clears their levels, since the levels are what
// identifies them here.
void GridView::ungroup()
{
    for (GridColumn& c : m_columns) {
        if (c.groupIndex >= 0)
            c.visible = true;
    }
    groupBy({});
}

void GridView::addGroupLevel(const QString& fieldName, int position)
{
    const GridColumn* target = column(fieldName);
    if (!target)
        return;
    QStringList fields = groupedFields();
    // A column that is already grouped is taken out first, so this also moves a level. The clamp
    // uses the shortened list: with two levels left, position 5 becomes 2, the end.
    fields.removeIf([&](const QString& f) { return f.compare(target->fieldName, Qt::CaseInsensitive) == 0; });
    fields.insert(std::clamp<qsizetype>(position, 0, fields.size()), target->fieldName);
    groupBy(fields);
}

void GridView::releaseGroupLevel(const QString& fieldName)
{
    GridColumn* released = column(fieldName);
    if (!released || released->groupIndex < 0)
        return;
    QStringList fields = groupedFields();
    fields.removeAll(released->fieldName);
    released->visible = true;
    groupBy(fields);
}

// The buttons are rebuilt only when the fields or their order differ, which spares them on
// unrelated column changes.
void GridView::updateGroupBox()
{
    QStringList fields;
    QStringList captions;
    for (const QString& field : groupedFields()) {
        fields.append(field);
        captions.append(column(field)->caption);
    }
    if (fields != m_groupBox->fields())
        m_groupBox->setLevels(fields, captions);
}

// Measures for the group rows come first, then those for the group footers, and rowMeasures
// receives the size of the first part. Two row measures and one footer measure give three entries
// and rowMeasures 2. A column with both kinds appears twice.
std::vector<GroupMeasure> GridView::groupMeasures(size_t* rowMeasures) const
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

// Reads in the foreground. Returns false after showing the error, and the caller's groups are then
// left unassigned.
bool GridView::readGroups(const QStringList& fields, std::vector<GridGroup>* groups)
{
    size_t rowMeasures = 0;
    const std::vector<GroupMeasure> measures = groupMeasures(&rowMeasures);
    try {
        const QueryResult result = m_dataSet->aggregate(GroupTree::terms(measures), fields);
        *groups = GroupTree::build(result, static_cast<int>(fields.size()), measures, rowMeasures);
    } catch (const AppError& e) {
        showError(e.message());
        return false;
    }
    return true;
}

bool GridView::groupsInBackground() const
{
    return m_dataSet && m_dataSet->countsInBackground() && m_dataSet->statements();
}

// Queues up to two reads: counts alone, then counts with summaries. Call it when
// groupsInBackground holds, since the statement writer is used without a null check. With commit
// the grouping takes effect on the first result; without it the result refreshes the present
// levels.
void GridView::requestGroups(const QStringList& fields, bool commit)
{
    size_t rowMeasures = 0;
    const std::vector<GroupMeasure> measures = groupMeasures(&rowMeasures);
    const PagedStatements* writer = m_dataSet->statements();
    const QString select = m_dataSet->commandText();
    const int levels = static_cast<int>(fields.size());
    // A refresh clears the pending levels, so a result for an earlier request no longer matches
    // them in groupsRead.
    m_pendingGrouping = commit ? fields : QStringList();
    // A failure says so once and leaves the view as it was (a later read of the sums leaves
    // the tree with its counts).
    auto failedOnce = std::make_shared<bool>(false);
    // The flag is shared through a pointer because the callback is copied into both reads and may
    // also run before this method returns.
    const auto failed = [this, failedOnce](const QString& message) {
        *failedOnce = true;
        m_pendingGrouping.clear();
        cancelGroupReads();
        showError(message);
    };
    m_groupCountsPending = !measures.empty();
    m_groupSumsPending = true;
    try {
        // The grouping columns alone are often read from an index, far sooner than the sums.
        if (!measures.empty()) {
            m_dataSet->readInBackground(
                countsSlot(this), writer->aggregateStatement(select, {}, fields), {},
                [this, fields, levels, commit](const QueryResult& result) {
                    m_groupCountsPending = false;
                    groupsRead(fields, GroupTree::build(result, levels, {}, 0), false, commit);
                },
                failed);
        }
        // If the first read has already failed, queuing the second would repeat work that was just
        // cancelled.
        if (*failedOnce)
            return;
        // With no measures this is the single read, and it takes the counts slot.
        m_dataSet->readInBackground(
            measures.empty() ? countsSlot(this) : sumsSlot(this),
            writer->aggregateStatement(select, GroupTree::terms(measures), fields), {},
            [this, fields, levels, measures, rowMeasures, commit](const QueryResult& result) {
                m_groupSumsPending = false;
                groupsRead(fields, GroupTree::build(result, levels, measures, rowMeasures), true, commit);
            },
            failed);
    } catch (const AppError& e) { // the statement could not be written
        failed(e.message());
    }
}

// Takes in either result. The first commits and clears m_pendingGrouping, so the second finds its
// fields already grouped and just replaces the groups. A result whose fields match neither list is
// dropped.
void GridView::groupsRead(const QStringList& fields, std::vector<GridGroup> groups, bool withSummaries, bool commit)
{
    if (!m_model)
        return;
    if (commit && m_pendingGrouping == fields) {
        commitGrouping(fields, std::move(groups), withSummaries);
    } else if (groupedFields() == fields) {
        // Groups may have been opened or closed between the counts and the sums, so their state is
        // taken again before they are replaced.
        rememberOpenGroups();
        showGroups(std::move(groups), withSummaries);
    }
}

void GridView::cancelGroupReads()
{
    m_groupCountsPending = false;
    m_groupSumsPending = false;
    if (m_dataSet) {
        m_dataSet->cancelBackgroundReads(countsSlot(this));
        m_dataSet->cancelBackgroundReads(sumsSlot(this));
    }
}

namespace {

// A group by its values from the first level, to find it again in groups read anew.
QString openKey(const GridGroup& g)
{
    // Null becomes its own mark, distinct from empty text, and upper case makes keys ignore case.
    // The values of the parent levels are part of the key, so equal values under different parents
    // stay apart.
    QStringList parts;
    for (const QVariant& v : g.values)
        parts.append(v.isNull() ? QStringLiteral("\x01") : v.toString().toUpper());
    return parts.join(QChar(0x1F));
}

} // namespace

void GridView::rememberOpenGroups()
{
    // An ungrouped model leaves the remembered set alone. That carries the open groups across the
    // interval in rebuildGroups when the model is emptied while new groups are read.
    if (!m_model || !m_model->isGrouped())
        return;
    m_openGroups.clear();
    for (const GridGroup& g : m_model->groups()) {
        if (g.expanded)
            m_openGroups.insert(openKey(g));
    }
}

void GridView::showGroups(std::vector<GridGroup> groups, bool withSummaries)
{
    // Groups that were open stay open.
    for (GridGroup& g : groups)
        g.expanded = m_openGroups.contains(openKey(g));
    m_model->setGroups(std::move(groups), withSummaries);
    applySpans();
}

// Reads the groups again for the present levels, for rows that have changed.
void GridView::rebuildGroups()
{
    const QStringList fields = groupedFields();
    if (!m_model || !m_dataSet || !m_dataSet->isActive() || fields.isEmpty())
        return;
    // Groups are runs of rows only in a list read by them first; another order shows ungrouped.
    const QList<SortTerm> order = m_dataSet->order();
    // Each level must match the order term at the same place and be ascending. For the level City,
    // the order City, Name passes, while Name, City shows ungrouped. An empty order skips the
    // check.
    for (qsizetype i = 0; !order.isEmpty() && i < fields.size(); ++i) {
        if (i >= order.size() || order.at(i).descending
            || order.at(i).field.compare(fields.at(i), Qt::CaseInsensitive) != 0) {
            cancelGroupReads();
            m_model->setGroups({});
            applySpans();
            return;
        }
    }
    rememberOpenGroups();
    if (groupsInBackground()) {
        // The old groups no longer fit the rows: the rows show ungrouped until the new come.
        m_model->setGroups({});
        applySpans();
        requestGroups(fields, false);
        return;
    }
    std::vector<GridGroup> groups;
    if (readGroups(fields, &groups))
        showGroups(std::move(groups));
}

// Spans belong to row numbers, so they are cleared and set again whenever groups are shown, opened
// or closed.
void GridView::applySpans()
{
    if (!m_model)
        return;
    m_table->clearSpans();
    const int columns = static_cast<int>(m_columns.size());
    const int from = m_model->groupTextColumn();
    // A span needs at least two columns. With 6 columns and text from column 2, each group row
    // spans 4.
    if (columns - from < 2)
        return;
    for (int row : m_model->groupRows())
        m_table->setSpan(row, from, 1, columns - from);
}

void GridView::expandGroup(int group, bool expanded)
{
    if (!m_model)
        return;
    m_model->setExpanded(group, expanded);
    // Storing the state right after the change lets the next read of the groups restore it.
    rememberOpenGroups();
    applySpans();
}

void GridView::expandAll(bool expanded)
{
    if (!m_model)
        return;
    m_model->setAllExpanded(expanded);
    rememberOpenGroups();
    applySpans();
}

} // namespace velmora
