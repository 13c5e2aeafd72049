/*
 * Keeps the rows in one of two ways and hides the difference behind visible positions. Read whole,
 * m_rows holds the rows and m_view maps each visible position to an index in it; code that shifts
 * or replaces rows must rebuild the view before positions are used again. Read in pages, the view
 * stays empty and m_pages answers instead. The cursor is a visible position in both cases.
 */
#include "platform/dataset/RowStore.h"

#include <algorithm>

namespace velmora {

int RowStore::count() const
{
    return m_paged ? m_pages.count() : static_cast<int>(m_view.size());
}

DataRow& RowStore::at(int row)
{
    if (m_paged)
        return m_pages.at(row);
    // With m_view {0, 2, 5}, position 1 is m_rows[2]. The position is not checked, so it must lie
    // between 0 and count() - 1.
    return m_rows[static_cast<size_t>(m_view[static_cast<size_t>(row)])];
}

const DataRow* RowStore::peek(int row)
{
    return m_paged ? m_pages.peek(row) : &at(row);
}

DataRow* RowStore::current()
{
    if (m_cursor < 0 || m_cursor >= count())
        return nullptr;
    return &at(m_cursor);
}

const DataRow* RowStore::current() const
{
    return const_cast<RowStore*>(this)->current();
}

// The cursor and the id counter are left alone: the caller sets the cursor, and ids are not handed
// out again after a reload.
void RowStore::clear()
{
    m_rows.clear();
    m_deleted.clear();
    m_view.clear();
    m_pages.clear();
    m_paged = false;
}

void RowStore::load(std::vector<DataRow> rows, const Visible& visible)
{
    m_rows = std::move(rows);
    m_deleted.clear();
    refilter(visible);
}

void RowStore::append(DataRow row, bool visible)
{
    m_rows.push_back(std::move(row));
    if (visible)
        m_view.push_back(static_cast<int>(m_rows.size() - 1));
}

void RowStore::refilter(const Visible& visible)
{
    m_view.clear();
    if (m_paged)
        return;
    for (size_t i = 0; i < m_rows.size(); ++i) {
        if (visible(m_rows[i]))
            m_view.push_back(static_cast<int>(i));
    }
}

void RowStore::startPages()
{
    m_rows.clear();
    m_deleted.clear();
    m_view.clear();
    m_paged = true;
}

void RowStore::endPages()
{
    m_pages.clear();
    m_paged = false;
}

int RowStore::insert(int at, DataRow row, const Visible& visible)
{
    if (m_paged) {
        // The row shows where it was made until the next read.
        const int position = std::min(at, count());
        m_pages.insert(position, std::move(row));
        return position;
    }
    // The visible position becomes an index into all rows. With m_view {0, 2, 5}, position 1
    // inserts before m_rows[2]; position 3 is past the view and appends after every row, hidden
    // ones included.
    const size_t index = at < count() ? static_cast<size_t>(m_view[static_cast<size_t>(at)]) : m_rows.size();
    m_rows.insert(m_rows.begin() + static_cast<std::ptrdiff_t>(index), std::move(row));
    // The row may land at another position or be hidden once the view is rebuilt, so it is looked
    // up by id. If hidden, the last visible position is returned, or -1 when there is none.
    const quint64 id = m_rows[index].id;
    refilter(visible);
    const int shown = find(id);
    return shown >= 0 ? shown : count() - 1;
}

void RowStore::replaceCurrent(DataRow row)
{
    if (m_paged)
        m_pages.pin(m_cursor); // the row keeps its place until the next read
    *current() = std::move(row);
}

void RowStore::removeCurrent(bool holdDelete, const Visible& visible)
{
    if (m_paged) {
        m_pages.remove(m_cursor);
    } else {
        const size_t index = static_cast<size_t>(m_view[static_cast<size_t>(m_cursor)]);
        DataRow& row = m_rows[index];
        // A row still Inserted was never written to the table, so it is dropped with nothing left
        // to delete later.
        if (holdDelete && row.status != UpdateStatus::Inserted) {
            row.status = UpdateStatus::Deleted;
            m_deleted.push_back(row);
        }
        m_rows.erase(m_rows.begin() + static_cast<std::ptrdiff_t>(index));
        refilter(visible);
    }
    // The row after the removed one moves into its position. Removing position 2 of 3 gives min(2,
    // 1) = 1, and removing the only row gives -1.
    m_cursor = std::min(m_cursor, count() - 1);
}

int RowStore::find(quint64 id) const
{
    if (m_paged)
        return -1;
    for (int v = 0; v < count(); ++v) {
        if (m_rows[static_cast<size_t>(m_view[static_cast<size_t>(v)])].id == id)
            return v;
    }
    return -1;
}

const DataRow* RowStore::findVisible(const std::function<bool(const DataRow&)>& match) const
{
    for (int v : m_view) {
        const DataRow& row = m_rows[static_cast<size_t>(v)];
        if (match(row))
            return &row;
    }
    return nullptr;
}

bool RowStore::changesHeld() const
{
    if (!m_deleted.empty())
        return true;
    return std::any_of(m_rows.begin(), m_rows.end(),
                       [](const DataRow& r) { return r.status != UpdateStatus::Unmodified; });
}

void RowStore::keepWritten(std::vector<DataRow> rows)
{
    m_rows = std::move(rows);
    m_deleted.clear();
}

void RowStore::cancelChanges(const Visible& visible)
{
    std::vector<DataRow> kept;
    for (DataRow& row : m_rows) {
        if (row.status == UpdateStatus::Inserted)
            continue;
        row.values = row.original;
        row.status = UpdateStatus::Unmodified;
        kept.push_back(std::move(row));
    }
    // Deleted rows come back after the others, not at their former places, because their old index
    // was not kept.
    for (DataRow& row : m_deleted) {
        row.values = row.original;
        row.status = UpdateStatus::Unmodified;
        kept.push_back(std::move(row));
    }
    m_rows = std::move(kept);
    m_deleted.clear();
    refilter(visible);
    // With rows present the cursor ends on one of them, even if it was -1 before.
    m_cursor = count() == 0 ? -1 : std::clamp(m_cursor, 0, count() - 1);
}

void RowStore::acceptChanges()
{
    for (DataRow& row : m_rows) {
        row.original = row.values;
        row.status = UpdateStatus::Unmodified;
    }
    m_deleted.clear();
}

} // namespace velmora
