#pragma once

#include "platform/dataset/DataSetStatus.h"

#include <QByteArray>
#include <QString>
#include <QVariantList>
#include <functional>

namespace velmora {

class DataSet;
class DataSetObservers;
class PagedReading;
class RowStore;

// Moving a dataset's cursor over its visible rows: by position, to either end, to a bookmark
// or to the first row that holds given values. A move posts a pending edit first and runs the
// scroll hooks around itself; the details read again for the new row.
class RowNavigation {
public:
    struct Parts {
        DataSetStatus& status;
        RowStore& rows;
        PagedReading& pages;
        const DataSetObservers& observers;
        std::function<void(DataSetStep)> step;
    };
    RowNavigation(const DataSet& owner, Parts parts) : m_owner(owner), m_parts(std::move(parts)) {}

    int recNo() const; // 1-based; 0 when there is no row
    void setRecNo(int recNo);
    void first();
    void last();
    void next();
    void prior();
    void moveBy(int distance);
    void moveTo(int row, bool fireScroll);

    // A bookmark names a row for the life of the open dataset: read whole, by the row's id;
    // read in pages, which are read again with new rows, by its key values, or by its place
    // where no key names the rows.
    QByteArray bookmark() const;
    bool bookmarkValid(const QByteArray& bookmark) const;
    void gotoBookmark(const QByteArray& bookmark); // raises when the row is gone
    bool locate(const QString& fieldNames, const QVariantList& values, int options);

private:
    const DataSet& m_owner;
    Parts m_parts;
};

} // namespace velmora
