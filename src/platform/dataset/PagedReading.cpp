#include "platform/dataset/PagedReading.h"

#include "platform/Errors.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/DataSetCommand.h"
#include "platform/dataset/DataSetFields.h"
#include "platform/dataset/DataSetObservers.h"
#include "platform/dataset/IndexOrder.h"
#include "platform/dataset/RowMatch.h"
#include "platform/dataset/RowStore.h"

#include <QCoreApplication>
#include <QEvent>
#include <algorithm>
#include <limits>

namespace velmora {

namespace {

// The values a seek statement binds, in the order of the fields it names: each the value of
// that order term.
QVariantList seekValues(const QList<SortTerm>& order, const QVariantList& values, const QStringList& fields)
{
    QVariantList bound;
    for (const QString& name : fields) {
        for (qsizetype t = 0; t < order.size(); ++t) {
            if (order[t].field.compare(name, Qt::CaseInsensitive) == 0) {
                bound.append(values.value(t));
                break;
            }
        }
    }
    return bound;
}

// Runs its function on the event it is sent.
class EventCall : public QObject {
public:
    explicit EventCall(std::function<void()> call) : m_call(std::move(call)) {}
    static constexpr QEvent::Type kType = QEvent::User;

protected:
    bool event(QEvent* event) override
    {
        if (event->type() != kType)
            return QObject::event(event);
        m_call();
        return true;
    }

private:
    std::function<void()> m_call;
};

} // namespace

void PagedReading::setPageSize(int rows, int cachedPages)
{
    m_pageSize = std::max(1, rows);
    m_cachedPages = std::max(2, cachedPages);
}

void PagedReading::setFirstValue(const QString& field, const QVariant& value)
{
    m_firstValue.emplace(field, value);
}

QueryResult PagedReading::readFirstPage(const QString& command, const QStringList& keys, const FirstValue& hint)
{
    const PagedStatements* writer = m_owner.statements();
    const QList<SortTerm> order = keys.isEmpty() ? QList<SortTerm>() : writer->pageOrder(command, keys);
    if (hint && order.size() > 1 && order.front().field.compare(hint->first, Qt::CaseInsensitive) == 0) {
        const QVariant& value = hint->second;
        QueryResult rows = m_parts.command.run(
            writer->firstMatchStatement(command, keys, {order.front().field}, {value.isNull()}, m_pageSize),
            value.isNull() ? QVariantList() : QVariantList{value});
        if (static_cast<int>(rows.rows.size()) >= m_pageSize)
            return rows;
    }
    return m_parts.command.run(writer->pageStatement(command, keys, 0, m_pageSize, false));
}

bool PagedReading::start()
{
    const PagedStatements* writer = m_owner.statements();
    const QString& command = m_owner.commandText();
    const FirstValue firstValue = std::exchange(m_firstValue, std::nullopt);
    if (!m_wanted || m_owner.cachedUpdates() || m_owner.isFiltered() || !writer || !writer->canPage(command))
        return false;
    m_parts.command.connection().ensureConnected();
    // The order is completed by the update table's key, else by an auto-increment column;
    // the first page tells which columns there are.
    QStringList keys;
    if (!m_keyFields.isEmpty()) {
        for (const QString& key : m_keyFields.split(QLatin1Char(';'), Qt::SkipEmptyParts))
            keys.append(key.trimmed());
    } else if (!m_owner.updateTableName().isEmpty()) {
        keys = m_parts.command.connection().primaryKey(m_owner.updateTableName());
    }
    // Ties of the order are broken by the rest of an index on its columns where one begins
    // with them, then by the key: each page is then a range of that index.
    QStringList orderKeys = keys;
    if (!keys.isEmpty())
        orderKeys = indexTieBreak(writer->orderOf(command),
                                  m_parts.command.connection().orderingIndexes(m_owner.updateTableName()), keys)
            + keys;
    QueryResult first = readFirstPage(command, orderKeys, firstValue);
    const auto timesHeld = [&first](const QString& name) {
        return std::count_if(first.columns.begin(), first.columns.end(),
                             [&name](const ColumnInfo& c) { return c.name.compare(name, Qt::CaseInsensitive) == 0; });
    };
    const auto hasColumn = [&timesHeld](const QString& name) { return timesHeld(name) > 0; };
    // An index column completes the order only as a column the result holds once.
    const auto heldOnce = [&timesHeld](const QString& name) { return timesHeld(name) == 1; };
    if (keys.isEmpty() || !std::all_of(keys.begin(), keys.end(), hasColumn)) {
        orderKeys.clear();
        keys.clear();
        for (const ColumnInfo& column : first.columns) {
            if (column.autoIncrement) {
                keys.append(column.name);
                break;
            }
        }
        if (keys.isEmpty() && !m_withoutKey)
            return false;
        if (!keys.isEmpty())
            first = m_parts.command.run(writer->pageStatement(command, keys, 0, m_pageSize, false));
        orderKeys = keys;
    } else if (orderKeys.size() > keys.size() && !std::all_of(orderKeys.begin(), orderKeys.end() - keys.size(), heldOnce)) {
        orderKeys = keys;
        first = readFirstPage(command, keys, firstValue);
    }
    m_parts.fields.bind(first.columns);
    for (const QString& key : keys) {
        if (!m_parts.fields.find(key) || !m_parts.fields.find(key)->isData())
            return false;
    }
    // A first page short of a full one is every row; else the count comes in the background
    // where the list asks for it, the rows read so far standing for it until then.
    const bool fullPage = static_cast<int>(first.rows.size()) >= m_pageSize;
    const bool later = fullPage && m_countInBackground;
    int total = static_cast<int>(first.rows.size());
    if (fullPage && !later) {
        const QueryResult counted = m_parts.command.run(writer->countStatement(command));
        total = counted.rows.empty() ? 0 : counted.rows.front().value(0).toInt();
    }
    m_parts.rows.startPages();
    m_keys = keys;
    m_orderKeys = orderKeys;
    // Without a key the order may tie: rows cannot be sought by their values.
    m_order = keys.isEmpty() ? QList<SortTerm>() : writer->pageOrder(command, orderKeys);
    const bool seekable = std::all_of(m_order.begin(), m_order.end(), [this](const SortTerm& term) {
        const DataField* f = m_parts.fields.find(term.field);
        return f && f->isData();
    });
    if (!seekable)
        m_order.clear();
    std::vector<DataRow> firstRows;
    for (const QVector<QVariant>& source : first.rows)
        firstRows.push_back(m_parts.makeRow(source));
    m_parts.rows.pages().reset(
        total, m_pageSize, m_cachedPages, [this](const PagedRows::Request& request) { return readPage(request); },
        [this] { return gapRow(); });
    m_parts.rows.pages().seed(std::move(firstRows));
    if (later && m_holdCount)
        holdCount();
    else if (later)
        countInBackground();
    return true;
}

void PagedReading::holdCount()
{
    m_countPending = true;
    m_countHeld = true;
    if (!m_heldStart)
        m_heldStart = std::make_unique<EventCall>([this] { startHeldCount(); });
    // Behind the paints already asked for, which share the low priority.
    QCoreApplication::postEvent(m_heldStart.get(), new QEvent(EventCall::kType), Qt::LowEventPriority);
}

void PagedReading::startHeldCount()
{
    if (!m_countHeld)
        return;
    m_countHeld = false;
    countInBackground();
}

void PagedReading::stop()
{
    m_readFailed = false;
    m_countPending = false;
    m_countHeld = false;
    m_marksPending = false;
    m_lastShown = false;
}

QVariant PagedReading::value(int row, int fieldIndex) const
{
    if (const DataRow* loaded = m_parts.rows.pages().peek(row))
        return loaded->values.value(fieldIndex);
    if (m_readFailed)
        return {};
    try {
        return m_parts.rows.pages().at(row).values.value(fieldIndex);
    } catch (const AppError& e) {
        // Shown once; the rows read so far stay as they are until the next read.
        m_readFailed = true;
        m_parts.observers.readFailed(e.message());
    }
    return {};
}

void PagedReading::waitForCount()
{
    if (!m_countPending)
        return;
    startHeldCount();
    if (BackgroundReader* reader = m_parts.command.reader())
        reader->waitFor(QStringLiteral("count"), true);
}

bool PagedReading::showLast()
{
    if (!m_countPending || m_keys.isEmpty() || m_order.isEmpty())
        return false;
    // A count still held starts after these rows are painted, and places them when it comes.
    const QueryResult result =
        m_parts.command.run(m_owner.statements()->pageStatement(m_owner.commandText(), m_orderKeys, 0, m_pageSize, true));
    if (result.rows.empty())
        return false;
    std::vector<DataRow> rows;
    rows.reserve(result.rows.size());
    for (auto source = result.rows.rbegin(); source != result.rows.rend(); ++source)
        rows.push_back(m_parts.makeRow(*source));
    // A located row waiting for its place is no longer shown.
    m_parts.command.cancel(QStringLiteral("position"));
    // After the rows read so far: the rows before the last page are read back from it.
    PagedRows& pages = m_parts.rows.pages();
    const int shown = static_cast<int>(rows.size());
    const int start = m_lastShown ? std::max(0, pages.count() - shown) : pages.count();
    pages.anchor(start + shown, start, std::move(rows));
    m_lastShown = true;
    m_parts.observers.reset();
    return true;
}

void PagedReading::countInBackground()
{
    m_countPending = true;
    m_parts.command.readInBackground(
        QStringLiteral("count"), m_owner.statements()->countStatement(m_owner.commandText()), {},
        [this](const QueryResult& counted) {
            m_countPending = false;
            PagedRows& pages = m_parts.rows.pages();
            const int total = counted.rows.empty() ? 0 : counted.rows.front().value(0).toInt();
            if (m_lastShown && pages.provisional()) {
                // The rows shown last end at the count.
                m_lastShown = false;
                const int delta = total - pages.count();
                pages.shift(delta, total);
                if (m_parts.rows.cursor() >= 0)
                    m_parts.rows.setCursor(std::clamp(m_parts.rows.cursor() + delta, 0, m_parts.rows.count() - 1));
                m_parts.observers.reset();
                return;
            }
            m_lastShown = false;
            const int before = pages.count();
            pages.grow(total);
            m_parts.observers.rowsCounted(before, pages.count());
            keepMarks(total);
        },
        [this](const QString& message) {
            m_countPending = false;
            m_parts.observers.readFailed(message);
        });
}

void PagedReading::keepMarks(int total)
{
    // Pages of a long list are read from the kept row just before them, where a row in memory
    // may lie many rows away and a skip over rows sought by their order values costs several
    // times the plain skip along the index (a merge of the order's ranges).
    BackgroundReader* reader = m_parts.command.reader();
    if (!reader || m_order.isEmpty() || m_parts.rows.pages().provisional() || total < kMarkedPages * m_pageSize)
        return;
    PagedStatements::Seek seek;
    seek.order = m_order;
    seek.fromRow = false;
    seek.orderColumnsOnly = true;
    seek.count = total + 1; // a row added since the count shows as a difference
    QStringList unbound;
    const auto [sql, values] = m_parts.command.bound(m_owner.statements()->seekStatement(m_owner.commandText(), seek, &unbound));
    m_marksPending = true;
    const int every = m_pageSize;
    const int changes = m_parts.rows.pages().changes();
    try {
        reader->startSampled(
            QStringLiteral("marks"), sql, values, every,
            [this, total, every, changes](const QueryResult& kept) {
                m_marksPending = false;
                PagedRows& pages = m_parts.rows.pages();
                // Rows changed here or in the database since the count: the kept rows would
                // stand elsewhere.
                if (kept.rowsAffected != total || pages.changes() != changes || pages.count() != total
                    || pages.provisional())
                    return;
                std::vector<QVariantList> marks;
                marks.reserve(kept.rows.size());
                for (const QVector<QVariant>& row : kept.rows)
                    marks.emplace_back(row.begin(), row.end());
                pages.keepMarks(every, std::move(marks));
            },
            [this](const QString&) { m_marksPending = false; }); // pages are read as before
    } catch (const AppError&) {
        m_marksPending = false;
    }
}

QVariantList PagedReading::orderValuesOf(const DataRow& row) const
{
    QVariantList values;
    for (const SortTerm& term : m_order)
        values.append(row.values.value(m_owner.fieldByName(term.field).index()));
    return values;
}

std::vector<DataRow> PagedReading::readPage(const PagedRows::Request& request)
{
    // The page is read from whichever place lies nearest in rows: the start, the end, or a row
    // in memory next to it, whose order values the database seeks to, so that the rows it
    // skips are only those between.
    // While the rows in memory stand at a provisional place, only they are near.
    enum class From { Start, End, Mark, RowBefore, RowAfter };
    From from = From::Start;
    const bool provisional = m_parts.rows.pages().provisional() && !m_order.isEmpty() && (request.before || request.after);
    int skip = provisional ? std::numeric_limits<int>::max() : request.offset;
    const auto consider = [&](From candidate, int rows) {
        if (rows >= 0 && rows <= skip) {
            from = candidate;
            skip = rows;
        }
    };
    // Reading from the end reverses the order, which only a key makes the same rows.
    if (!provisional && !m_keys.isEmpty() && request.offset + request.count <= request.total)
        consider(From::End, request.total - request.offset - request.count);
    if (!m_order.isEmpty() && request.mark)
        consider(From::Mark, request.offset - request.markPosition - 1);
    if (!m_order.isEmpty() && request.before)
        consider(From::RowBefore, request.offset - request.beforePosition - 1);
    if (!m_order.isEmpty() && request.after)
        consider(From::RowAfter, request.afterPosition - request.offset - request.count);

    const PagedStatements* writer = m_owner.statements();
    const QString& command = m_owner.commandText();
    const bool backwards = from == From::End || from == From::RowAfter;
    const DataRow* near = from == From::RowBefore ? request.before : from == From::RowAfter ? request.after : nullptr;
    const bool fromRow = near || from == From::Mark;
    QueryResult result;
    if (m_order.isEmpty() || (!fromRow && skip == 0)) {
        result = m_parts.command.run(writer->pageStatement(command, m_orderKeys, skip, request.count, backwards));
    } else {
        // The order values of the row the page follows: the row in memory or kept, or the row
        // `skip` rows on from it (or from an end), found by reading only the order's columns.
        QVariantList values;
        if (near)
            values = orderValuesOf(*near);
        else if (from == From::Mark)
            values = *request.mark;
        PagedStatements::Seek seek;
        seek.order = m_order;
        seek.fromRow = fromRow;
        seek.backwards = backwards;
        const auto run = [&](int rows) {
            seek.isNull.clear();
            for (const QVariant& v : values)
                seek.isNull.append(v.isNull());
            seek.count = rows;
            QStringList fields;
            const QString sql = writer->seekStatement(command, seek, &fields);
            return m_parts.command.run(sql, seekValues(m_order, values, fields));
        };
        bool found = true;
        if (skip > 0) {
            seek.skip = skip - 1;
            seek.orderColumnsOnly = true;
            const QueryResult boundary = run(1);
            found = !boundary.rows.empty(); // else the rows are gone meanwhile
            if (found)
                values = QVariantList(boundary.rows.front().begin(), boundary.rows.front().end());
            seek.fromRow = true;
            seek.skip = 0;
            seek.orderColumnsOnly = false;
        }
        if (found)
            result = run(request.count);
    }
    std::vector<DataRow> rows;
    rows.reserve(static_cast<size_t>(request.count));
    for (const QVector<QVariant>& source : result.rows)
        rows.push_back(m_parts.makeRow(source));
    if (backwards)
        std::reverse(rows.begin(), rows.end());
    m_readFailed = false;
    return rows;
}

DataRow PagedReading::gapRow()
{
    DataRow gap; // counted but gone by now: empty until the next read
    gap.id = m_parts.rows.newId();
    gap.values.resize(m_parts.fields.count());
    gap.original = gap.values;
    return gap;
}

int PagedReading::locate(const std::vector<const DataField*>& fields, const QVariantList& values, int options,
                         std::vector<DataRow>* placed)
{
    const PagedStatements* writer = m_owner.statements();
    const QString& command = m_owner.commandText();
    const bool allData = std::all_of(fields.begin(), fields.end(), [](const DataField* f) { return f->isData(); });
    if (options == 0 && allData && !m_keys.isEmpty()) {
        QStringList names;
        QList<bool> nulls;
        QVariantList bound;
        for (size_t i = 0; i < fields.size(); ++i) {
            names.append(fields[i]->fieldName());
            const QVariant& v = values.at(static_cast<qsizetype>(i));
            nulls.append(v.isNull());
            if (!v.isNull())
                bound.append(DataField::convert(v, fields[i]->kind()));
        }
        const QueryResult match = m_parts.command.run(writer->firstMatchStatement(command, m_orderKeys, names, nulls, 1), bound);
        if (match.rows.empty())
            return -1;
        DataRow found = m_parts.makeRow(match.rows.front());
        std::vector<const DataField*> keyFields;
        QVariantList keyValues;
        for (const QString& key : m_keys) {
            keyFields.push_back(&m_owner.fieldByName(key));
            keyValues.append(found.values.value(keyFields.back()->index()));
        }
        // A row in memory is where it shows (rows inserted or removed here since the read move
        // positions).
        const int held =
            m_parts.rows.pages().findLoaded([&](const DataRow& r) { return rowMatches(r, keyFields, keyValues, 0); });
        if (held >= 0)
            return held;
        QStringList boundFields;
        const QString before = writer->rowsBeforeStatement(command, m_orderKeys, &boundFields);
        QVariantList orderValues;
        bool usable = !before.isEmpty();
        for (const QString& name : boundFields) {
            const DataField* f = m_parts.fields.find(name);
            const QVariant v = f ? found.values.value(f->index()) : QVariant();
            usable = usable && !v.isNull();
            orderValues.append(v);
        }
        if (usable && m_countInBackground && !m_order.isEmpty()) {
            // Counting the rows before it would read them all: its page is read by seeking from
            // its order values, its place follows from the count in the background.
            *placed = rowsFrom(std::move(found));
            m_positionStatement = before;
            m_positionValues = orderValues;
            return 0;
        }
        if (usable) {
            const QueryResult counted = m_parts.command.run(before, orderValues);
            const int position = counted.rows.empty() ? -1 : counted.rows.front().value(0).toInt();
            if (position >= 0 && position < m_parts.rows.count() && rowMatches(m_parts.rows.at(position), keyFields, keyValues, 0))
                return position;
        }
    }
    // Otherwise page by page.
    for (int v = 0; v < m_parts.rows.count(); ++v) {
        if (rowMatches(m_parts.rows.at(v), fields, values, options))
            return v;
    }
    return -1;
}

std::vector<DataRow> PagedReading::rowsFrom(DataRow found)
{
    PagedStatements::Seek seek;
    seek.order = m_order;
    seek.count = std::max(0, m_pageSize - 1);
    const QVariantList values = orderValuesOf(found);
    for (const QVariant& v : values)
        seek.isNull.append(v.isNull());
    QStringList fields;
    const QString sql = m_owner.statements()->seekStatement(m_owner.commandText(), seek, &fields);
    const QueryResult after = m_parts.command.run(sql, seekValues(m_order, values, fields));
    std::vector<DataRow> rows;
    rows.reserve(after.rows.size() + 1);
    rows.push_back(std::move(found));
    for (const QVector<QVariant>& source : after.rows)
        rows.push_back(m_parts.makeRow(source));
    return rows;
}

void PagedReading::place(std::vector<DataRow> rows)
{
    // First at the top; moved to its place when the rows before it are counted.
    m_parts.rows.pages().anchor(m_parts.rows.pages().count(), 0, std::move(rows));
    m_parts.rows.setCursor(0);
    m_parts.observers.reset();
    startHeldCount(); // the count first, as without the hold
    m_parts.command.readInBackground(
        QStringLiteral("position"), m_positionStatement, m_positionValues,
        [this](const QueryResult& counted) {
            if (!m_parts.rows.pages().provisional())
                return;
            const int before = counted.rows.empty() ? 0 : counted.rows.front().value(0).toInt();
            m_parts.rows.pages().shift(before);
            if (m_parts.rows.cursor() >= 0)
                m_parts.rows.setCursor(std::min(m_parts.rows.cursor() + before, m_parts.rows.count() - 1));
            m_parts.observers.reset();
        },
        [this](const QString& message) { m_parts.observers.readFailed(message); });
}

} // namespace velmora
