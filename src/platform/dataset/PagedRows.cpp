/*
 * Holds the rows of a result as a vector of pages and reads a page through the loader when at()
 * first reaches into it. While pages have equal lengths a position is turned into a page by
 * division; once lengths differ, m_starts is searched instead. m_loadedOrder ranks the pages in
 * memory by use, and load() both picks neighbouring rows from it to read from and evicts by it.
 * Edits pin their page, so it escapes eviction and no longer serves as a neighbour. reset() must
 * come first, as it supplies the loader, the filler and the page size.
 */
#include "platform/dataset/PagedRows.h"

#include <algorithm>

namespace velmora {

void PagedRows::reset(int total, int pageSize, int cachePages, Loader loader, Filler filler)
{
    clear();
    m_loader = std::move(loader);
    m_filler = std::move(filler);
    // At least 1, since positions are divided by the page size.
    m_pageSize = std::max(1, pageSize);
    m_cachePages = std::max(1, cachePages);
    m_count = m_serverTotal = std::max(0, total);
    // Rounds up: 450 rows in pages of 200 give 3 pages, the last of 50 rows.
    const int pages = (m_count + m_pageSize - 1) / m_pageSize;
    m_pages.resize(static_cast<size_t>(pages));
    for (int p = 0; p < pages; ++p) {
        Page& page = m_pages[static_cast<size_t>(p)];
        page.serverStart = p * m_pageSize;
        page.length = std::min(m_pageSize, m_count - page.serverStart);
    }
}

void PagedRows::clear()
{
    m_pages.clear();
    m_starts.clear();
    m_loadedOrder.clear();
    m_count = m_serverTotal = 0;
    m_uniform = true;
    m_provisional = false;
    dropMarks();
}

void PagedRows::dropMarks()
{
    m_marks.clear();
    // Moves even when no marks were held, so a caller comparing changes() notices edits made while
    // it was still gathering marks.
    ++m_changes;
}

void PagedRows::keepMarks(int every, std::vector<QVariantList> values)
{
    m_markEvery = std::max(1, every);
    m_marks = std::move(values);
}

void PagedRows::anchor(int total, int start, std::vector<DataRow> rows)
{
    Segment found;
    found.start = std::max(0, start);
    found.page.length = static_cast<int>(rows.size());
    found.page.rows = std::move(rows);
    // Marked complete so that load() can read the pages around it from its first and last rows.
    found.page.loaded = found.page.complete = true;
    std::vector<Segment> held;
    if (found.page.length > 0)
        held.push_back(std::move(found));
    // The total is raised where the rows reach past it: a total of 100 with 20 rows at 90 becomes
    // 110.
    rebuild(std::max(total, start + static_cast<int>(held.empty() ? 0 : held.front().page.length)), std::move(held));
    m_provisional = true;
}

void PagedRows::shift(int delta, int total)
{
    // Set before the pages move, because the other shift() tests against it which of them still
    // fit.
    m_serverTotal = std::max(0, total);
    shift(delta);
}

void PagedRows::shift(int delta)
{
    std::vector<Segment> held;
    int start = 0;
    // Walks the lengths to find where each page stands now; unread pages only advance the position
    // and are laid out anew by rebuild().
    for (Page& page : m_pages) {
        const int next = start + page.length;
        if (page.loaded) {
            Segment s;
            s.start = start + delta;
            s.page = std::move(page);
            if (s.start >= 0 && s.start + s.page.length <= m_serverTotal)
                held.push_back(std::move(s));
        }
        start = next;
    }
    rebuild(m_serverTotal, std::move(held));
    m_provisional = false;
}

void PagedRows::rebuild(int total, std::vector<Segment> held)
{
    m_pages.clear();
    m_loadedOrder.clear();
    m_serverTotal = std::max(0, total);
    // Unread pages of a full page each, the one before a held page ending at its edge.
    const auto gap = [this](int from, int to) {
        int first = from;
        // The odd-sized page goes first so the last one ends at the held page: a gap from 0 to 450
        // with pages of 200 becomes 50, 200 and 200 rows.
        if (const int part = (to - from) % m_pageSize; part > 0) {
            Page page;
            page.serverStart = first;
            page.length = part;
            m_pages.push_back(std::move(page));
            first += part;
        }
        for (; first < to; first += m_pageSize) {
            Page page;
            page.serverStart = first;
            page.length = m_pageSize;
            m_pages.push_back(std::move(page));
        }
    };
    int at = 0;
    for (Segment& s : held) {
        gap(at, s.start);
        s.page.serverStart = s.start;
        at = s.start + s.page.length;
        m_pages.push_back(std::move(s.page));
        // Held pages are ranked by position from here on, the first of them being evicted first;
        // their earlier order of use is lost.
        m_loadedOrder.push_back(static_cast<int>(m_pages.size()) - 1);
    }
    // After the last held page the pages start at its edge.
    for (; at < m_serverTotal; at += m_pageSize) {
        Page page;
        page.serverStart = at;
        page.length = std::min(m_pageSize, m_serverTotal - at);
        m_pages.push_back(std::move(page));
    }
    // Page lengths may now differ, so positions must be looked up in m_starts.
    restart();
}

void PagedRows::seed(std::vector<DataRow> rows)
{
    if (m_pages.empty())
        return;
    fill(m_pages.front(), std::move(rows));
    touch(0);
}

void PagedRows::grow(int total)
{
    if (total <= m_serverTotal)
        return;
    int start = m_serverTotal;
    while (start < total) {
        Page page;
        page.serverStart = start;
        page.length = std::min(m_pageSize, total - start);
        // The new page's start is the count before its own rows are added.
        if (!m_uniform)
            m_starts.push_back(m_count);
        m_pages.push_back(std::move(page));
        m_count += m_pages.back().length;
        start += m_pages.back().length;
    }
    m_serverTotal = total;
}

void PagedRows::fill(Page& page, std::vector<DataRow> rows)
{
    // Rows another user removed meanwhile leave empty rows, so that positions hold until the
    // next read; rows beyond the page are left to the next page.
    const size_t read = rows.size();
    // Judged before the resize hides a short read. With 180 rows for a page of 200, 20 fillers are
    // added and the page is not complete, so load() takes no order values from it.
    page.complete = static_cast<int>(read) >= page.length;
    rows.resize(static_cast<size_t>(page.length));
    for (size_t i = read; i < rows.size(); ++i)
        rows[i] = m_filler();
    page.rows = std::move(rows);
    page.loaded = true;
}

int PagedRows::pageOf(int index) const
{
    if (m_uniform)
        return std::min(index / m_pageSize, static_cast<int>(m_pages.size()) - 1);
    // The last page starting at or before the index. With starts 0, 50 and 250, index 250 gives
    // page 2; where an emptied page shares its start with the next, the later one is chosen.
    const auto it = std::upper_bound(m_starts.begin(), m_starts.end(), index);
    return static_cast<int>(it - m_starts.begin()) - 1;
}

void PagedRows::restart()
{
    // Stays off until clear() or reset(), even if the lengths happen to become equal again.
    m_uniform = false;
    m_starts.resize(m_pages.size());
    int start = 0;
    for (size_t p = 0; p < m_pages.size(); ++p) {
        m_starts[p] = start;
        start += m_pages[p].length;
    }
    m_count = start;
}

void PagedRows::touch(int page)
{
    const auto it = std::find(m_loadedOrder.begin(), m_loadedOrder.end(), page);
    if (it != m_loadedOrder.end())
        m_loadedOrder.erase(it);
    m_loadedOrder.push_back(page);
}

void PagedRows::load(int page)
{
    Page& p = m_pages[static_cast<size_t>(page)];
    Request request;
    request.offset = p.serverStart;
    request.count = p.length;
    request.total = m_serverTotal;
    // Looks for the closest complete page on each side; the request points straight into their
    // rows.
    for (int other : m_loadedOrder) {
        const Page& o = m_pages[static_cast<size_t>(other)];
        if (!o.complete || o.rows.empty())
            continue;
        if (other < page && o.serverStart + o.length - 1 > request.beforePosition) {
            request.before = &o.rows.back();
            request.beforePosition = o.serverStart + o.length - 1;
        } else if (other > page && (request.afterPosition < 0 || o.serverStart < request.afterPosition)) {
            request.after = &o.rows.front();
            request.afterPosition = o.serverStart;
        }
    }
    // Rows kept here stand where the database has them only while no page is provisional.
    if (const int mark = request.offset / std::max(1, m_markEvery) - 1;
        !m_provisional && mark >= 0 && mark < static_cast<int>(m_marks.size())) {
        // With a mark every 200 rows, a page at offset 1000 takes mark 4, which is row 999, just
        // before it. An offset below 200 has none.
        request.mark = &m_marks[static_cast<size_t>(mark)];
        request.markPosition = (mark + 1) * m_markEvery - 1;
    }
    // The read comes before any eviction, since the request points at rows in memory. If the
    // loader raises, the page stays unread and nothing has been evicted.
    fill(p, m_loader(request));
    touch(page);
    // Stops short of the last entry, the page just read, and steps over pinned pages, so more than
    // m_cachePages pages can remain.
    for (size_t i = 0; i + 1 < m_loadedOrder.size() && static_cast<int>(m_loadedOrder.size()) > m_cachePages;) {
        Page& old = m_pages[static_cast<size_t>(m_loadedOrder[i])];
        if (old.pinned) {
            ++i;
            continue;
        }
        old.rows = {};
        old.loaded = false;
        m_loadedOrder.erase(m_loadedOrder.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

DataRow& PagedRows::at(int index)
{
    const int page = pageOf(index);
    Page& p = m_pages[static_cast<size_t>(page)];
    // Repeated access to the page used last skips the search in touch().
    if (!p.loaded)
        load(page);
    else if (m_loadedOrder.back() != page)
        touch(page);
    const int offset = m_uniform ? index - page * m_pageSize : index - m_starts[static_cast<size_t>(page)];
    return p.rows[static_cast<size_t>(offset)];
}

bool PagedRows::asRead() const
{
    // Pages are pinned by pin(), insert() and remove(), and stay so until the pages are set up
    // again.
    return !m_provisional && std::none_of(m_pages.begin(), m_pages.end(), [](const Page& p) { return p.pinned; });
}

DataRow* PagedRows::peek(int index)
{
    if (index < 0 || index >= m_count)
        return nullptr;
    // Neither reads a page nor counts as a use, so peeking leaves the eviction order alone.
    const int page = pageOf(index);
    Page& p = m_pages[static_cast<size_t>(page)];
    if (!p.loaded)
        return nullptr;
    const int offset = m_uniform ? index - page * m_pageSize : index - m_starts[static_cast<size_t>(page)];
    return &p.rows[static_cast<size_t>(offset)];
}

void PagedRows::pin(int index)
{
    // Brings the page into memory first, as pinning keeps only what is already there.
    at(index);
    Page& p = m_pages[static_cast<size_t>(pageOf(index))];
    p.pinned = true;
    p.complete = false;
    dropMarks(); // the row's order values may change
}

void PagedRows::insert(int index, DataRow row)
{
    // An empty result has no page to take the row, so an empty one is made, pinned from the start.
    if (m_pages.empty()) {
        Page page;
        page.loaded = page.pinned = true;
        m_pages.push_back(std::move(page));
        m_loadedOrder.push_back(0);
    }
    // Appending goes to the end of the last page.
    const bool append = index >= m_count;
    const int page = append ? static_cast<int>(m_pages.size()) - 1 : pageOf(index);
    Page& p = m_pages[static_cast<size_t>(page)];
    if (!p.loaded)
        load(page);
    p.pinned = true;
    p.complete = false;
    // Taken before restart() recomputes the starts. Inserting at 250 among three pages of 200
    // makes the second 201 long and moves the third's start from 400 to 401.
    const int start = m_uniform ? page * m_pageSize : m_starts[static_cast<size_t>(page)];
    const int offset = append ? p.length : index - start;
    p.rows.insert(p.rows.begin() + offset, std::move(row));
    ++p.length;
    ++m_serverTotal; // the database has it too, in a place of its order not known here
    dropMarks();
    restart();
}

void PagedRows::remove(int index)
{
    const int page = pageOf(index);
    Page& p = m_pages[static_cast<size_t>(page)];
    if (!p.loaded)
        load(page);
    p.pinned = true;
    p.complete = false;
    const int start = m_uniform ? page * m_pageSize : m_starts[static_cast<size_t>(page)];
    p.rows.erase(p.rows.begin() + (index - start));
    --p.length;
    // Removing row 10 from three pages of 200 makes the later pages read from 199 and 399; without
    // this each would skip a row.
    for (size_t later = static_cast<size_t>(page) + 1; later < m_pages.size(); ++later)
        --m_pages[later].serverStart;
    --m_serverTotal;
    dropMarks();
    restart();
}

int PagedRows::findLoaded(const std::function<bool(const DataRow&)>& match)
{
    // Sorts a copy, so the lowest position wins and the order of use is kept. Unread pages are not
    // searched, so -1 does not prove the row is absent from the result.
    std::vector<int> pages = m_loadedOrder;
    std::sort(pages.begin(), pages.end());
    for (int page : pages) {
        const Page& p = m_pages[static_cast<size_t>(page)];
        for (size_t i = 0; i < p.rows.size(); ++i) {
            if (match(p.rows[i])) {
                const int start = m_uniform ? page * m_pageSize : m_starts[static_cast<size_t>(page)];
                return start + static_cast<int>(i);
            }
        }
    }
    return -1;
}

} // namespace velmora
