/*
 * Turns a list of field names into grouping levels: the groups are read by GROUP BY, the list is
 * put in an order that starts with the levels, and the model receives the groups. A request goes
 * through groupBy, which either reads at once and calls commit, or calls request, whose callbacks
 * pass through valuesRead, requestCounts and groupsRead before they reach commit. The levels on
 * show live in the column set, while m_pendingGrouping holds levels whose groups are still being
 * read, and a late answer that matches neither is dropped. m_settingOrder is raised around order
 * changes made here, so that the resets they cause do not start another grouping.
 */
#include "platform/grid/GridGrouping.h"

#include "platform/Errors.h"
#include "platform/dataset/DataConnection.h"
#include "platform/dataset/DataField.h"
#include "platform/dataset/DataSet.h"
#include "platform/grid/GridColumnSet.h"
#include "platform/grid/GridModel.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>

namespace velmora {

GridGrouping::GridGrouping(GridColumnSet& columns, Host host)
    : m_columns(columns)
    , m_host(std::move(host))
{
}

GridGrouping::~GridGrouping()
{
    // The callbacks of queued reads hold this object's pointer, so the reads must go before the
    // object does.
    cancelReads();
}

QString GridGrouping::slot(const char* kind) const
{
    // The object's address in hex keeps two groupings on one dataset apart: each cancels its own
    // "values-..." read and leaves the other's alone.
    return QStringLiteral("%1-%2").arg(QLatin1String(kind)).arg(quintptr(this), 0, 16);
}

void GridGrouping::setDataSet(DataSet* dataSet, GridModel* model)
{
    // Must come before m_dataSet changes, because cancelReads speaks to the dataset held at that
    // moment.
    cancelReads();
    m_pendingGrouping.clear();
    m_dataSet = dataSet;
    m_model = model;
}

void GridGrouping::groupBy(const QStringList& fieldNames)
{
    QStringList fields; // the levels: columns of the view, each once
    for (const QString& name : fieldNames) {
        const GridColumn* c = m_columns.find(name);
        // Unknown names are dropped, and two names that find the same column give one level, at
        // the place of the first.
        if (c && !fields.contains(c->fieldName, Qt::CaseInsensitive))
            fields.append(c->fieldName);
    }
    const bool active = m_model && m_dataSet && m_dataSet->isActive();
    // Returns with the view unchanged; the levels are taken later, when an answer reaches commit.
    // Releasing the levels needs no read and goes straight on below.
    if (!fields.isEmpty() && active && inBackground()) {
        request(fields, true);
        return;
    }
    cancelReads();
    // Noted before the read, so that commit can tell whether a row changed between the reading of
    // the groups and their use.
    m_changesAsked = m_model ? m_model->rowChanges() : 0;
    // The groups first: a GROUP BY that fails leaves the list as it was.
    std::vector<GridGroup> groups;
    // With no levels, or with the list closed, nothing is read and commit runs with no groups: it
    // releases the levels or just records them in the columns.
    if (!fields.isEmpty() && active && !readGroups(fields, &groups))
        return;
    commit(fields, std::move(groups), true);
}

void GridGrouping::addLevel(const QString& fieldName, int position)
{
    const GridColumn* target = m_columns.find(fieldName);
    if (!target)
        return;
    // The field is taken out before the position is clamped, so a level that is already there
    // moves. With levels A, B, C, adding A at 3 first leaves B, C, then clamps 3 to 2 and gives B,
    // C, A. A negative position means the front.
    QStringList fields = m_columns.groupedFields();
    fields.removeIf([&](const QString& f) { return f.compare(target->fieldName, Qt::CaseInsensitive) == 0; });
    fields.insert(std::clamp<qsizetype>(position, 0, fields.size()), target->fieldName);
    groupBy(fields);
}

void GridGrouping::releaseLevel(const QString& fieldName)
{
    GridColumn* released = m_columns.find(fieldName);
    if (!released || released->groupIndex < 0)
        return;
    QStringList fields = m_columns.groupedFields();
    fields.removeAll(released->fieldName);
    // Set before the regrouping, so that the columnsChanged told from commit finds the column
    // shown.
    released->visible = true;
    groupBy(fields);
}

// The last part of commit when no levels remain; the columns have already given theirs up. An
// empty groupedBefore means nothing was grouped, and then the order is left alone. Otherwise
// either the dataset gets back the order kept from before the grouping, or an owner that sorts by
// itself is told which order to read.
void GridGrouping::release(const QStringList& groupedBefore)
{
    m_openGroups.clear();
    if (m_model)
        m_model->setGroups({});
    if (m_dataSet && m_dataSet->isActive() && !m_host.ownerSorts() && !groupedBefore.isEmpty()) {
        // While this is set, resetWantsRegroup answers false and afterReset repeats no request, so
        // a reset caused by setOrder stays without consequence here. It must be lowered on the
        // error path too.
        m_settingOrder = true;
        try {
            m_dataSet->setOrder(m_baseOrder);
        } catch (const AppError& e) {
            m_host.failed(e.message());
        }
        m_settingOrder = false;
    } else if (m_host.ownerSorts() && !groupedBefore.isEmpty()) {
        // The owner reads the list in its own order again.
        const QList<SortTerm> order = m_columns.sortOrder().isEmpty() ? m_baseOrder : m_columns.sortOrder();
        m_settingOrder = true;
        m_host.orderChanged(order);
        m_settingOrder = false;
    }
    m_host.columnsChanged();
}

// Takes the levels in a fixed order: columns, remembered open groups, list order, then the model.
// The model comes last because its groups are runs of rows and fit only a list already in the new
// order. Until setOrder has succeeded the model keeps its old groups, so a failure needs to put
// back just the levels and the base order.
void GridGrouping::commit(const QStringList& fields, std::vector<GridGroup> groups, bool withSummaries)
{
    m_pendingGrouping.clear();
    const std::vector<int> before = m_columns.groupLevels();
    const QStringList groupedBefore = m_columns.groupedFields();
    const QList<SortTerm> baseBefore = m_baseOrder;
    // Taken only while nothing is grouped. When one grouping replaces another, the dataset's order
    // already starts with the old levels, and keeping that would bring them back on release.
    if (groupedBefore.isEmpty() && m_dataSet)
        m_baseOrder = m_columns.sortOrder().isEmpty() ? m_dataSet->order() : m_columns.sortOrder();
    m_columns.setGroupLevels(fields);
    if (fields.isEmpty()) {
        release(groupedBefore);
        return;
    }
    // Read from the model while it still holds the old groups; show applies the set to the new
    // ones.
    rememberOpenGroups();
    const QList<SortTerm> full =
        GridColumnSet::groupsFirst(fields, m_columns.sortOrder().isEmpty() ? m_baseOrder : m_columns.sortOrder());
    m_settingOrder = true;
    m_host.orderChanged(full);
    if (m_dataSet && m_dataSet->isActive() && !m_host.ownerSorts()) {
        // The first group's value is the first row's in the new order, unless rows changed
        // here since the groups were asked for.
        std::optional<QVariant> firstValue;
        // Stays without a value when there are no groups or a row changed meanwhile. A first group
        // of nulls gives an optional that holds a null QVariant, which differs from an empty
        // optional.
        if (!groups.empty() && m_model && m_model->rowChanges() == m_changesAsked)
            firstValue = groups.front().values.value(0);
        try {
            m_dataSet->setOrder(full, firstValue);
        } catch (const AppError& e) {
            m_settingOrder = false;
            m_host.failed(e.message());
            m_columns.restoreGroupLevels(before);
            m_baseOrder = baseBefore;
            m_host.columnsChanged();
            return;
        }
    }
    m_settingOrder = false;
    if (m_model)
        show(std::move(groups), withSummaries);
    m_host.columnsChanged();
}

// Reads the groups at once, in the calling thread. The same measures write the statement and take
// its result apart, so both must come from one groupMeasures call. On an error the host is told,
// the result is false and the caller's groups are untouched.
bool GridGrouping::readGroups(const QStringList& fields, std::vector<GridGroup>* groups)
{
    size_t rowMeasures = 0;
    const std::vector<GroupMeasure> measures = m_columns.groupMeasures(&rowMeasures);
    try {
        const QueryResult result = m_dataSet->aggregate(GroupTree::terms(measures), fields);
        *groups = GroupTree::build(result, static_cast<int>(fields.size()), measures, rowMeasures);
    } catch (const AppError& e) {
        m_host.failed(e.message());
        return false;
    }
    return true;
}

bool GridGrouping::inBackground() const
{
    // The later steps use statements() without a check, so a dataset that has none must be refused
    // here.
    return m_dataSet && m_dataSet->countsInBackground() && m_dataSet->statements();
}

// Starts the chain of background reads, replacing the one in progress. With commit true the levels
// are new and are taken when the first usable answer comes; with false they are already on show
// and are just read again. The values of the first level are tried first, and whatever prevents
// that leads to requestCounts.
void GridGrouping::request(const QStringList& fields, bool commit)
{
    cancelReads();
    // afterReset passes m_pendingGrouping itself as fields, so nothing above may clear it;
    // cancelReads leaves it as it is for that reason.
    m_pendingGrouping = commit ? fields : QStringList();
    m_changesAsked = m_model ? m_model->rowChanges() : 0;
    const QString values = valuesStatement(fields);
    if (values.isEmpty()) {
        requestCounts(fields, commit);
        return;
    }
    // Raised before the call, since a callback that ran inside it would lower the flag first and
    // pending() would then stay true.
    m_valuesPending = true;
    try {
        m_dataSet->readInBackground(
            slot("values"), values, {},
            [this, fields, commit](const QueryResult& result) {
                m_valuesPending = false;
                valuesRead(fields, result, commit);
            },
            [this, fields, commit](const QString&) {
                // The counts read tells what is wrong, if anything.
                m_valuesPending = false;
                requestCounts(fields, commit);
            });
    } catch (const AppError&) {
        m_valuesPending = false;
        requestCounts(fields, commit);
    }
}

// An empty string means that the values cannot come first, and request goes on to the counts. That
// covers a missing connection, a statement that cannot be written, one that would not read by
// seeks, and an error on the way.
QString GridGrouping::valuesStatement(const QStringList& fields) const
{
    DataConnection* connection = m_dataSet->connection();
    if (!connection || fields.isEmpty())
        return {};
    try {
        const QString sql = m_dataSet->statements()->groupValuesStatement(m_dataSet->commandText(), fields.front(), kMostValues);
        // Without an index each value would cost a pass over the rows.
        return !sql.isEmpty() && connection->readsBySeeks(sql) ? sql : QString();
    } catch (const AppError&) {
        return {};
    }
}

void GridGrouping::valuesRead(const QStringList& fields, const QueryResult& result, bool commitLevels)
{
    const auto values = static_cast<int>(
        std::count_if(result.rows.begin(), result.rows.end(), [](const QVector<QVariant>& r) { return !r.value(0).isNull(); }));
    // A read that reached the limit may have stopped short of the last value, and groups made from
    // it would be incomplete. With a limit of 2000, 1999 values are used and 2000 are not. Nulls
    // are left out of this count.
    if (!m_model || result.rows.empty() || values >= kMostValues) {
        requestCounts(fields, commitLevels);
        return;
    }
    QueryResult typed = result;
    if (const DataField* field = m_dataSet->findField(fields.front())) {
        // As the list's own rows hold them (a date as a date).
        for (QVector<QVariant>& row : typed.rows)
            row[0] = DataField::convert(row.value(0), field->kind());
    }
    std::vector<GridGroup> groups = GroupTree::fromValues(typed);
    // Every read of the groups is queued ahead of the list's count that its new order reads,
    // the counts on screen first.
    const bool committing = commitLevels && m_pendingGrouping == fields;
    requestVisibleCounts(fields, groups);
    requestCounts(fields, false);
    if (committing) {
        commit(fields, std::move(groups), false);
    } else if (m_columns.groupedFields() == fields) {
        rememberOpenGroups();
        show(std::move(groups), false, true);
    }
    if (m_columns.groupedFields() != fields) // the levels could not be taken
        cancelReads();
}

// Asks for the counts of the first groups alone, as many as the view shows: of 300 groups with 40
// visible rows, the first 40. The answer names each group by its position in this list.
void GridGrouping::requestVisibleCounts(const QStringList& fields, const std::vector<GridGroup>& groups)
{
    const int rows = m_host.visibleRows ? m_host.visibleRows() : 50;
    const auto shown = std::min<size_t>(groups.size(), size_t(std::max(1, rows)));
    QList<bool> isNull;
    QVariantList values;
    QStringList keys;
    for (size_t g = 0; g < shown; ++g) {
        const QVariant& v = groups[g].values.value(0);
        // isNull has an entry for each group, values just for those that are not null. Groups
        // null, A, B give isNull true, false, false and the two values A, B, while keys holds
        // three entries so that positions still match.
        isNull.append(v.isNull());
        if (!v.isNull())
            values.append(v);
        keys.append(GroupTree::key(groups[g]));
    }
    m_visiblePending = true;
    try {
        m_dataSet->readInBackground(
            slot("visible"), m_dataSet->statements()->valueCountsStatement(m_dataSet->commandText(), fields.front(), isNull),
            values,
            [this, fields, keys](const QueryResult& result) {
                m_visiblePending = false;
                // Comes too late when the levels have changed or the full counts are already in.
                if (!m_model || m_columns.groupedFields() != fields || m_model->groupsCounted())
                    return;
                std::vector<std::pair<int, int>> counts;
                const std::vector<GridGroup>& shownGroups = m_model->groups();
                for (const QVector<QVariant>& row : result.rows) {
                    // The model may hold other groups by now, so a position counts only if the
                    // group there is of the first level and has the key it had when the read was
                    // asked for.
                    const int g = row.value(0).toInt();
                    if (g >= 0 && g < keys.size() && size_t(g) < shownGroups.size() && shownGroups[size_t(g)].level == 0
                        && GroupTree::key(shownGroups[size_t(g)]) == keys.at(g))
                        counts.emplace_back(g, row.value(1).toInt());
                }
                m_model->setGroupCounts(counts);
            },
            [this](const QString&) { m_visiblePending = false; }); // they come with the others
    } catch (const AppError&) {
        m_visiblePending = false;
    }
}

// Queues one or two reads. With measures, the groups are read first with counts alone and then
// again with the sums; without measures a single read brings everything. If commit is true the
// first answer takes the levels and the second updates them in place.
void GridGrouping::requestCounts(const QStringList& fields, bool commit)
{
    size_t rowMeasures = 0;
    const std::vector<GroupMeasure> measures = m_columns.groupMeasures(&rowMeasures);
    const PagedStatements* writer = m_dataSet->statements();
    const QString select = m_dataSet->commandText();
    const int levels = static_cast<int>(fields.size());
    // A plain re-read clears this, so that its answers match the levels on show and take no new
    // ones.
    m_pendingGrouping = commit ? fields : QStringList();
    m_changesRead = m_model ? m_model->rowChanges() : 0;
    // A failure says so once and leaves the view as it was (a later read of the sums leaves
    // the tree with its counts).
    auto failedOnce = std::make_shared<bool>(false);
    // The flag is shared because the callback is copied into both reads. Cancelling here drops the
    // other read, so one error is not told twice.
    const auto failed = [this, failedOnce](const QString& message) {
        *failedOnce = true;
        m_pendingGrouping.clear();
        cancelReads();
        m_host.failed(message);
    };
    m_countsPending = !measures.empty();
    m_sumsPending = true;
    try {
        // The grouping columns alone are often read from an index, far sooner than the sums.
        if (!measures.empty()) {
            m_dataSet->readInBackground(
                slot("groups"), writer->aggregateStatement(select, {}, fields), {},
                [this, fields, levels, commit](const QueryResult& result) {
                    m_countsPending = false;
                    groupsRead(fields, GroupTree::build(result, levels, {}, 0), false, commit);
                },
                failed);
        }
        // The first read may have failed inside its own call; queueing the second would then bring
        // back what the failure had just cancelled.
        if (*failedOnce)
            return;
        m_dataSet->readInBackground(
            measures.empty() ? slot("groups") : slot("groupsums"),
            writer->aggregateStatement(select, GroupTree::terms(measures), fields), {},
            [this, fields, levels, measures, rowMeasures, commit](const QueryResult& result) {
                m_sumsPending = false;
                groupsRead(fields, GroupTree::build(result, levels, measures, rowMeasures), true, commit);
                // A row posted meanwhile may have come after the reads' snapshot.
                if (m_model && m_model->rowChanges() != m_changesRead && m_columns.groupedFields() == fields)
                    requestCounts(fields, false);
            },
            failed);
    } catch (const AppError& e) { // the statement could not be written
        failed(e.message());
    }
}

// With commitLevels true, the first answer finds its fields in m_pendingGrouping and commits,
// which empties that list; a later answer for the same fields then finds them in the columns and
// updates in place. An answer for other levels changes nothing.
void GridGrouping::groupsRead(const QStringList& fields, std::vector<GridGroup> groups, bool withSummaries,
                              bool commitLevels)
{
    if (!m_model)
        return;
    if (commitLevels && m_pendingGrouping == fields) {
        commit(fields, std::move(groups), withSummaries);
    } else if (m_columns.groupedFields() == fields) {
        rememberOpenGroups();
        show(std::move(groups), withSummaries, true);
    }
}

// Lowers the flags itself, without waiting for callbacks, so pending() is false at once.
// m_pendingGrouping is left to the callers.
void GridGrouping::cancelReads()
{
    m_valuesPending = false;
    m_visiblePending = false;
    m_countsPending = false;
    m_sumsPending = false;
    if (m_dataSet) {
        m_dataSet->cancelBackgroundReads(slot("values"));
        m_dataSet->cancelBackgroundReads(slot("visible"));
        m_dataSet->cancelBackgroundReads(slot("groups"));
        m_dataSet->cancelBackgroundReads(slot("groupsums"));
    }
}

void GridGrouping::rememberOpenGroups()
{
    // An ungrouped model keeps the earlier set instead of emptying it. rebuild relies on this: it
    // remembers the open groups, shows the rows ungrouped, and groupsRead comes here again before
    // the new groups are shown.
    if (!m_model || !m_model->isGrouped())
        return;
    m_openGroups.clear();
    for (const GridGroup& g : m_model->groups()) {
        if (g.expanded)
            m_openGroups.insert(GroupTree::key(g));
    }
}

// Needs a model; the callers check for one. In place, the model keeps selection and current cell
// through updateGroups; otherwise it is reset. A group whose key is not in m_openGroups is shown
// closed.
void GridGrouping::show(std::vector<GridGroup> groups, bool withSummaries, bool inPlace)
{
    // Groups that were open stay open.
    for (GridGroup& g : groups)
        g.expanded = m_openGroups.contains(GroupTree::key(g));
    if (inPlace)
        m_model->updateGroups(std::move(groups), withSummaries);
    else
        m_model->setGroups(std::move(groups), withSummaries);
    m_host.rowsChanged();
}

void GridGrouping::rebuild()
{
    const QStringList fields = m_columns.groupedFields();
    if (!m_model || !m_dataSet || !m_dataSet->isActive() || fields.isEmpty())
        return;
    // Groups are runs of rows only in a list read by them first; another order shows ungrouped.
    const QList<SortTerm> order = m_dataSet->order();
    // Each level must stand at its own place in the order, ascending. For levels City, Year the
    // order City, Year, Name passes, while City, Name fails at the second term. An empty order is
    // not checked. The columns keep their levels on failure, so a later order that fits groups the
    // list again.
    for (qsizetype i = 0; !order.isEmpty() && i < fields.size(); ++i) {
        if (i >= order.size() || order.at(i).descending
            || order.at(i).field.compare(fields.at(i), Qt::CaseInsensitive) != 0) {
            cancelReads();
            m_model->setGroups({});
            m_host.rowsChanged();
            return;
        }
    }
    // Must come before setGroups({}) below, which empties the tree the open groups are read from.
    rememberOpenGroups();
    if (inBackground()) {
        // The old groups no longer fit the rows: the rows show ungrouped until the new come.
        m_model->setGroups({});
        m_host.rowsChanged();
        request(fields, false);
        return;
    }
    std::vector<GridGroup> groups;
    if (readGroups(fields, &groups))
        show(std::move(groups));
}

void GridGrouping::reorder(const QList<SortTerm>& order)
{
    if (!m_dataSet || !m_dataSet->isActive())
        return;
    // The regrouping is done right here by rebuild, so the reset that setOrder causes must not
    // queue a second one.
    m_settingOrder = true;
    try {
        m_dataSet->setOrder(order);
        rebuild();
    } catch (const AppError& e) {
        m_host.failed(e.message());
    }
    m_settingOrder = false;
}

bool GridGrouping::resetWantsRegroup()
{
    // True for the first reset only: until afterReset(true) lowers m_regroupQueued, further resets
    // answer false, so three resets in a row lead to one regrouping.
    const bool regroup = !m_settingOrder && !m_regroupQueued && !m_columns.groupedFields().isEmpty();
    m_regroupQueued = m_regroupQueued || regroup;
    return regroup;
}

void GridGrouping::afterReset(bool regroup)
{
    if (regroup) {
        // Lowered before rebuild, so that a reset from here on can ask for a regrouping again.
        m_regroupQueued = false;
        rebuild();
    }
    // Groups being read for a grouping not yet shown are read again from these rows.
    if (!m_settingOrder && !m_pendingGrouping.isEmpty() && m_model && m_dataSet && m_dataSet->isActive())
        request(m_pendingGrouping, true);
}

void GridGrouping::expandGroup(int group, bool expanded)
{
    if (!m_model)
        return;
    m_model->setExpanded(group, expanded);
    // Recorded at once, because a dataset reset can empty the model's tree before the groups are
    // next read.
    rememberOpenGroups();
    m_host.rowsChanged();
}

void GridGrouping::expandAll(bool expanded)
{
    if (!m_model)
        return;
    m_model->setAllExpanded(expanded);
    rememberOpenGroups();
    m_host.rowsChanged();
}

} // namespace velmora
