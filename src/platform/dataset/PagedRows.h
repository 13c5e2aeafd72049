#pragma once

#include "platform/dataset/DataRow.h"

#include <QVariantList>

#include <functional>
#include <vector>

namespace velmora {

// The rows of a dataset read in pages. Positions run over the whole result; a page is read
// when one of its rows is first wanted, and at most a bounded number of unchanged pages stay
// in memory. A page where a row was posted, inserted or removed stays as it is until the next
// full read, so the row keeps its place.
class PagedRows {
public:
    // A page to read, with the nearest rows in memory that are as the database has them,
    // one before the page and one after it (null where there is none), so that the page can be
    // read from their order values instead of counting rows from an end.
    struct Request {
        int offset = 0; // position of the page's first row in the result
        int count = 0;
        int total = 0; // rows of the result as the database now has them
        const DataRow* before = nullptr;
        int beforePosition = -1;
        const DataRow* after = nullptr;
        int afterPosition = -1;
        // The order values of the nearest kept row before the page (see keepMarks), else null.
        const QVariantList* mark = nullptr;
        int markPosition = -1;
    };
    // Reads the page's rows; fewer where rows are gone meanwhile. May raise; the page then
    // stays unread.
    using Loader = std::function<std::vector<DataRow>(const Request&)>;
    // An empty row that holds the place of a row gone meanwhile.
    using Filler = std::function<DataRow()>;

    void reset(int total, int pageSize, int cachePages, Loader loader, Filler filler);
    void clear();
    // The first page as read along with the count.
    void seed(std::vector<DataRow> rows);
    // The count read later than the first pages: the rows past the total reset() was given
    // are added at the end (the total given was whole pages). A smaller count changes nothing:
    // rows gone meanwhile show as gaps until the next read.
    void grow(int total);

    // Drops every page and places `rows`, read in order, at `start`, the pages around them
    // ending and starting at their edges. Their place is provisional (a guess while the rows
    // before them are counted): pages are then read only from rows in memory, never from an
    // end, so that they stay in place relative to these rows.
    void anchor(int total, int start, std::vector<DataRow> rows);
    bool provisional() const { return m_provisional; }
    // No row posted, inserted or removed here since the read, and no rows placed provisionally:
    // every position is the database's position of the rows in the read's order.
    bool asRead() const;
    // The rows before the anchored ones were counted: every page in memory moves by `delta`
    // rows (those that no longer fit are dropped) and the places are no longer provisional.
    void shift(int delta);
    // As shift, the result now holding `total` rows.
    void shift(int delta, int total);

    int count() const { return m_count; }
    // The row at a position, its page read when needed. The reference holds until the next
    // call that reads a page.
    DataRow& at(int index);
    // The row when its page is in memory, else null.
    DataRow* peek(int index);
    // Inserts a row the database now has at a position (count() appends).
    void insert(int index, DataRow row);
    // Removes a row the database no longer has; pages after it start one row earlier there.
    void remove(int index);
    // Keeps the page of a position in memory as it is.
    void pin(int index);
    // The first position whose row (among the pages in memory) passes, else -1.
    int findLoaded(const std::function<bool(const DataRow&)>& match);

    // Keeps the order values of every `every`-th row as the database has them now (those of
    // rows every - 1, 2 * every - 1, ...), so that a page far from the rows in memory is read
    // from the kept row just before it. A row inserted, removed or edited here drops them.
    void keepMarks(int every, std::vector<QVariantList> values);
    bool hasMarks() const { return !m_marks.empty(); }
    // Counts the changes that drop kept rows (a new read, a row inserted, removed or edited).
    int changes() const { return m_changes; }

    int pageSize() const { return m_pageSize; }
    int loadedPages() const { return static_cast<int>(m_loadedOrder.size()); }

private:
    struct Page {
        std::vector<DataRow> rows;
        int serverStart = 0;
        int length = 0;
        bool loaded = false;
        bool pinned = false;
        bool complete = false; // every row read, none changed here since
    };

    struct Segment {
        int start = 0;
        Page page;
    };
    // Pages for `total` rows around the given ones (sorted, not overlapping).
    void rebuild(int total, std::vector<Segment> held);
    int pageOf(int index) const;
    void fill(Page& page, std::vector<DataRow> rows);
    void load(int page);
    void touch(int page);
    void restart();
    void dropMarks();

    Loader m_loader;
    Filler m_filler;
    std::vector<Page> m_pages;
    std::vector<int> m_starts;       // first position of each page, while lengths differ
    std::vector<int> m_loadedOrder;  // pages in memory, least recently used first
    std::vector<QVariantList> m_marks;
    int m_markEvery = 0;
    int m_changes = 0;
    int m_count = 0;
    int m_serverTotal = 0;
    int m_pageSize = 1;
    int m_cachePages = 1;
    bool m_uniform = true;
    bool m_provisional = false;
};

} // namespace velmora
