#pragma once

#include "platform/dataset/DataRow.h"
#include "platform/dataset/PagedRows.h"

#include <functional>
#include <vector>

namespace velmora {

// The rows a dataset holds and which of them is current. Read whole, every row is in memory
// in the order read, and the visible ones (those its filter lets through) make the view that
// positions count over; read in pages, the pages hold them. A row deleted while changes are
// held stays apart until they are applied or cancelled.
class RowStore {
public:
    using Visible = std::function<bool(const DataRow&)>;

    int count() const;
    bool paged() const { return m_paged; }
    // A visible row, its page read when needed.
    DataRow& at(int row);
    // A visible row when it is in memory, else null.
    const DataRow* peek(int row);
    // The current row's position among the visible ones; -1 for none.
    int cursor() const { return m_cursor; }
    void setCursor(int row) { m_cursor = row; }
    DataRow* current();
    const DataRow* current() const;
    quint64 newId() { return m_nextId++; }

    // No row, no page: read whole again.
    void clear();
    void load(std::vector<DataRow> rows, const Visible& visible);
    void append(DataRow row, bool visible);
    // The visible rows again, as the filter now judges them.
    void refilter(const Visible& visible);
    // From here on rows are read in pages; the pages are set up by their reader.
    PagedRows& pages() { return m_pages; }
    void startPages();
    // Rows are read whole again: the pages go, rows in memory stay until the next load.
    void endPages();

    // A posted new row shown at position `at` (count() appends): its position then.
    int insert(int at, DataRow row, const Visible& visible);
    // The current row's posted values; a paged row keeps its place until the next read.
    void replaceCurrent(DataRow row);
    // Takes the current row out. With holdDelete, a row the table has is kept to be deleted
    // when the changes are applied. The cursor stays at the position, or the last row.
    void removeCurrent(bool holdDelete, const Visible& visible);
    // The position of the visible row with this id; -1 when it is not one.
    int find(quint64 id) const;
    // The first visible row in memory that passes; null for none.
    const DataRow* findVisible(const std::function<bool(const DataRow&)>& match) const;

    // Held changes (rows read whole only).
    bool changesHeld() const;
    const std::vector<DataRow>& all() const { return m_rows; }
    const std::vector<DataRow>& deleted() const { return m_deleted; }
    // The held changes were written: these are the rows now, none waits to be deleted.
    void keepWritten(std::vector<DataRow> rows);
    // Rows take their read values again, deleted rows return, new rows go.
    void cancelChanges(const Visible& visible);
    // Every row keeps its current values as those read; deleted rows are forgotten.
    void acceptChanges();

private:
    std::vector<DataRow> m_rows;    // every row held, in order
    std::vector<DataRow> m_deleted; // deleted while changes are held
    std::vector<int> m_view;        // indexes into m_rows of the visible rows
    PagedRows m_pages;
    bool m_paged = false;
    int m_cursor = -1;
    quint64 m_nextId = 1;
};

} // namespace velmora
