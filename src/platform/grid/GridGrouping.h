#pragma once

#include "platform/dataset/PagedStatements.h"
#include "platform/grid/GroupTree.h"

#include <QList>
#include <QSet>
#include <QStringList>
#include <functional>
#include <vector>

namespace velmora {

class DataSet;
class GridColumnSet;
class GridModel;

// A grid's grouping: the levels its columns hold, the list read ordered by them first, and the
// groups of every level (counts, group-row and group-footer summaries) from one GROUP BY; a
// list that counts in the background reads them there. Where an index serves the first level,
// its values come first, sought one from the next: the group rows show from them, the counts
// of those on screen follow, then every count, then the sums, each in place. Open groups stay
// open while groups are read again.
class GridGrouping {
public:
    // What the grid does for the grouping.
    struct Host {
        std::function<void(const QList<SortTerm>&)> orderChanged; // the list's order, for its owner
        std::function<void()> columnsChanged;                     // levels or order changed
        std::function<void()> rowsChanged;                        // group rows shown or hidden
        std::function<void(const QString&)> failed;
        std::function<bool()> ownerSorts; // the owner reads the list in a new order itself
        std::function<int()> visibleRows; // rows the view shows at once; none: a screen's worth
    };

    GridGrouping(GridColumnSet& columns, Host host);
    ~GridGrouping();
    GridGrouping(const GridGrouping&) = delete;
    GridGrouping& operator=(const GridGrouping&) = delete;

    // Pending reads of the former dataset are dropped.
    void setDataSet(DataSet* dataSet, GridModel* model);

    // Groups by the columns of these fields, a level each in that order (an empty list
    // releases them). When the groups cannot be read the view stays as it was and the error
    // is told once.
    void groupBy(const QStringList& fieldNames);
    void addLevel(const QString& fieldName, int position);
    void releaseLevel(const QString& fieldName);
    // True while the groups' counts or sums are being read.
    bool pending() const { return m_valuesPending || m_visiblePending || m_countsPending || m_sumsPending; }
    // The most values of the first level read before their counts; more are counted first.
    static constexpr int kMostValues = 2000;
    void expandGroup(int group, bool expanded);
    void expandAll(bool expanded);

    // The list read in a new order: grouped again when the order still starts with its
    // levels, shown ungrouped otherwise.
    void reorder(const QList<SortTerm>& order);
    // Reads the groups again for the rows as they are.
    void rebuild();
    // The list was read again: true when the grid should call afterReset(true) once events
    // run (a grouped list read by its owner is grouped again once).
    bool resetWantsRegroup();
    void afterReset(bool regroup);

private:
    bool readGroups(const QStringList& fields, std::vector<GridGroup>* groups);
    bool inBackground() const;
    void request(const QStringList& fields, bool commit);
    QString valuesStatement(const QStringList& fields) const;
    void valuesRead(const QStringList& fields, const QueryResult& result, bool commitLevels);
    void requestVisibleCounts(const QStringList& fields, const std::vector<GridGroup>& groups);
    void requestCounts(const QStringList& fields, bool commit);
    void groupsRead(const QStringList& fields, std::vector<GridGroup> groups, bool withSummaries, bool commit);
    void cancelReads();
    void commit(const QStringList& fields, std::vector<GridGroup> groups, bool withSummaries);
    void release(const QStringList& groupedBefore);
    void rememberOpenGroups();
    // In place: the grouping shown is read again.
    void show(std::vector<GridGroup> groups, bool withSummaries = true, bool inPlace = false);
    QString slot(const char* kind) const;

    GridColumnSet& m_columns;
    Host m_host;
    DataSet* m_dataSet = nullptr;
    GridModel* m_model = nullptr;
    QList<SortTerm> m_baseOrder; // the order before grouping
    bool m_settingOrder = false; // the list's own reset does not regroup
    bool m_regroupQueued = false;
    QSet<QString> m_openGroups;    // by their values
    QStringList m_pendingGrouping; // levels asked for whose groups are being read
    bool m_valuesPending = false;
    bool m_visiblePending = false;
    bool m_countsPending = false;
    bool m_sumsPending = false;
    int m_changesRead = 0; // the model's row changes when the groups were asked for
    int m_changesAsked = 0; // likewise when the grouping was asked for
};

} // namespace velmora
