#pragma once

#include "platform/dataset/DataConnection.h"
#include "platform/dataset/DataRow.h"
#include "platform/dataset/PagedRows.h"
#include "platform/dataset/RowReadingParts.h"

#include <QObject>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace velmora {

class DataField;
class DataSet;

// Reading a dataset's rows in pages: the count of the command, then pages of rows as they are
// wanted, in the command's order completed by key columns that name a row (the page key
// fields, else the update table's key, else an auto-increment column), after the rest of an
// index on the order's columns where there is one. A page is read from
// the nearest of the start, the end or a row in memory, whose order values the database seeks
// to. The count can come in the background, the rows read so far standing for it meanwhile.
class PagedReading {
public:
    using MakeRow = RowReadingParts::MakeRow;
    using Parts = RowReadingParts;
    PagedReading(const DataSet& owner, Parts parts) : m_owner(owner), m_parts(std::move(parts)) {}

    bool wanted() const { return m_wanted; }
    void setWanted(bool paged) { m_wanted = paged; }
    const QString& keyFields() const { return m_keyFields; }
    void setKeyFields(const QString& fields) { m_keyFields = fields; }
    // Without a key, pages read by their place, forwards only (see DataSet).
    bool withoutKey() const { return m_withoutKey; }
    void setWithoutKey(bool on) { m_withoutKey = on; }
    void setPageSize(int rows, int cachedPages);
    bool countsInBackground() const { return m_countInBackground; }
    void setCountInBackground(bool on) { m_countInBackground = on; }
    bool countPending() const { return m_countPending; }
    // A list shown in a view holds its count back from start() until control returns to the
    // event loop, its first page painted by then; a read that waits for it or must follow it
    // starts it at once.
    void setHoldCount(bool on) { m_holdCount = on; }
    bool countHeld() const { return m_countHeld; }
    // Starts a count held back; nothing otherwise.
    void startHeldCount();
    // True while the order values of every page's last row are read in the background, after
    // the count of a long list.
    bool marksPending() const { return m_marksPending; }
    // Waits for the count being read, so that the last row is the last of the count.
    void waitForCount();
    // While the count is being read: shows the last page, read in the reversed order, after
    // the rows read so far, their place and numbers following from the count when it comes.
    // False where the count is known or rows cannot be read from the end (no key, no order
    // of plain columns).
    bool showLast();
    // True while showLast()'s rows wait for the count to be placed.
    bool lastShown() const { return m_lastShown; }
    // The key columns pages are read by, which bookmarks hold; none where pages are read by
    // place.
    const QStringList& keys() const { return m_keys; }
    // The columns that complete the command's order as pages read it: the rest of an index on
    // the order's columns (see indexTieBreak), then the keys.
    const QStringList& orderKeys() const { return m_orderKeys; }

    // Reads the first page where the command can be read in pages, and sets the rows up to
    // read the others; false where it cannot, the rows then to be read whole.
    bool start();
    // The value the first row holds in `field`, the first term of the order the next start()
    // reads (a grouping's first group): that start reads its first page from the rows holding
    // it, which an index on the field finds at once, where the rest of the order could have
    // had every row of the value sorted first; from the start as before when they fill no page.
    void setFirstValue(const QString& field, const QVariant& value);
    // A read that ended (close or a new read): nothing pending any more.
    void stop();
    // The value of a row for a view: NULL where its page cannot be read, the observers told
    // once until a page is read again.
    QVariant value(int row, int fieldIndex) const;
    // The position of the first row whose fields hold the values; -1 for none. Where the row
    // lies far from the rows in memory, `placed` is filled with it and the rows after it: they
    // are to show first (place), their place read in the background.
    int locate(const std::vector<const DataField*>& fields, const QVariantList& values, int options,
               std::vector<DataRow>* placed);
    // Shows the rows found by locate first, the current row on the first, and moves them to
    // their place when the rows before them are counted.
    void place(std::vector<DataRow> rows);

private:
    std::vector<DataRow> readPage(const PagedRows::Request& request);
    DataRow gapRow();
    void countInBackground();
    void keepMarks(int total);
    std::vector<DataRow> rowsFrom(DataRow found);
    QVariantList orderValuesOf(const DataRow& row) const;
    void holdCount();
    using FirstValue = std::optional<std::pair<QString, QVariant>>;
    QueryResult readFirstPage(const QString& command, const QStringList& keys, const FirstValue& hint);

    const DataSet& m_owner;
    Parts m_parts;
    bool m_wanted = false;
    QString m_keyFields;
    bool m_withoutKey = false;
    int m_pageSize = 200;
    int m_cachedPages = 16;
    bool m_countInBackground = false;
    bool m_countPending = false;
    bool m_holdCount = false;
    bool m_countHeld = false;
    std::unique_ptr<QObject> m_heldStart; // receives the event that starts a held count
    bool m_marksPending = false;
    // Lists of fewer pages are read from the rows in memory or an end.
    static constexpr int kMarkedPages = 64;
    QStringList m_keys;
    QStringList m_orderKeys;
    QList<SortTerm> m_order; // the order pages are read in; empty where rows cannot be sought
    mutable bool m_readFailed = false;
    QString m_positionStatement; // counts the rows before the row place() shows
    bool m_lastShown = false;    // showLast()'s rows stand at the end, placed by the count
    QVariantList m_positionValues;
    FirstValue m_firstValue; // for the next start()
};

} // namespace velmora
