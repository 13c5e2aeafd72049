// Paged reading, calculated and lookup fields, and the statements a list asks of its dataset.
#include "platform/dataset/DataSet.h"

#include "platform/Errors.h"

#include <algorithm>
#include <limits>

namespace velmora {

namespace {

// The values a seek statement binds, in the order of the fields it names: each the value of
// that order term.
QVariantList seekValues(const QList<SortTerm>& order, const QVariantList& values, const QStringList& fields)
{
    // A field may be named more than once and is then bound each time: for the order A, B with
    // values 1, 2 and the names A, A, B the result is 1, 1, 2.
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

} // namespace

void DataSet::setPageSize(int rows, int cachedPages)
{
    m_pageSize = std::max(1, rows);
    m_cachedPages = std::max(2, cachedPages);
}

const PagedStatements* DataSet::statements() const
{
    return m_connection ? m_connection->pagedStatements() : nullptr;
}

// Tries to open the command text as pages and returns false where it cannot. The first page tells
// the columns; then come the key that completes the order, the total, and m_pagedRows with
// readPage and gapRow as its sources. m_paging turns true only near the end, so an early return
// leaves paging off.
bool DataSet::startPaging()
{
    m_paging = false;
    m_pagedRows.clear();
    const PagedStatements* writer = statements();
    // Pending changes are kept in m_rows and m_deletedRows, which stay empty while paging, so
    // cached updates exclude it.
    if (!m_paged || m_cachedUpdates || m_filtered || !writer || !writer->canPage(m_commandText))
        return false;
    m_connection->ensureConnected();
    // The order is completed by the update table's key, else by an auto-increment column;
    // the first page tells which columns there are.
    QStringList keys;
    if (!m_pageKeyFields.isEmpty()) {
        for (const QString& key : m_pageKeyFields.split(QLatin1Char(';'), Qt::SkipEmptyParts))
            keys.append(key.trimmed());
    } else if (!updateTableName().isEmpty()) {
        keys = m_connection->primaryKey(updateTableName());
    }
    QueryResult first = runStatement(writer->pageStatement(m_commandText, keys, 0, m_pageSize, false));
    const auto hasColumn = [&first](const QString& name) {
        return std::any_of(first.columns.begin(), first.columns.end(), [&name](const ColumnInfo& c) {
            return c.name.compare(name, Qt::CaseInsensitive) == 0;
        });
    };
    // A key is of use only if all its columns are in the result, since its values are later read
    // from the rows. Otherwise the first auto-increment column stands in, and the page is read
    // again because it was not ordered by that column.
    if (keys.isEmpty() || !std::all_of(keys.begin(), keys.end(), hasColumn)) {
        keys.clear();
        for (const ColumnInfo& column : first.columns) {
            if (column.autoIncrement) {
                keys.append(column.name);
                break;
            }
        }
        if (keys.isEmpty() && !m_pagesWithoutKey)
            return false;
        if (!keys.isEmpty())
            first = runStatement(writer->pageStatement(m_commandText, keys, 0, m_pageSize, false));
    }
    bindColumns(first.columns);
    for (const QString& key : keys) {
        if (!findField(key) || !findField(key)->isData())
            return false;
    }
    // A first page short of a full one is every row; else the count comes in the background
    // where the list asks for it, the rows read so far standing for it until then.
    const bool fullPage = static_cast<int>(first.rows.size()) >= m_pageSize;
    // With pages of 50, a first page of 49 rows gives the total 49 and no count runs; one of 50
    // needs the count, now or later.
    const bool later = fullPage && m_countInBackground;
    int total = static_cast<int>(first.rows.size());
    if (fullPage && !later) {
        const QueryResult counted = runStatement(writer->countStatement(m_commandText));
        total = counted.rows.empty() ? 0 : counted.rows.front().value(0).toInt();
    }
    m_rows.clear();
    m_deletedRows.clear();
    m_view.clear();
    m_pageKeys = keys;
    // Without a key the order may tie: rows cannot be sought by their values.
    m_pageOrder = keys.isEmpty() ? QList<SortTerm>() : writer->pageOrder(m_commandText, keys);
    // Seeking takes the order values from rows in memory, so each order term must be a data field;
    // if one is not, the order is dropped and pages are read by offset.
    const bool seekable = std::all_of(m_pageOrder.begin(), m_pageOrder.end(), [this](const SortTerm& term) {
        const DataField* f = findField(term.field);
        return f && f->isData();
    });
    if (!seekable)
        m_pageOrder.clear();
    std::vector<Row> firstRows;
    for (const QVector<QVariant>& source : first.rows)
        firstRows.push_back(makeRow(source));
    m_pagedRows.reset(
        total, m_pageSize, m_cachedPages, [this](const PagedRows::Request& request) { return readPage(request); },
        [this] { return gapRow(); });
    // The page read above becomes the first one in memory, so it need not be fetched again.
    m_pagedRows.seed(std::move(firstRows));
    m_paging = true;
    // Comes after m_pagedRows is set up because, without a background reader, the count is
    // answered during this call and grows it at once.
    if (later)
        countInBackground();
    return true;
}

void DataSet::countInBackground()
{
    m_countPending = true;
    const auto failed = [this](const QString& message) {
        m_countPending = false;
        for (DataSetObserver* o : std::vector<DataSetObserver*>(m_observers))
            o->readFailed(message);
    };
    readInBackground(
        QStringLiteral("count"), statements()->countStatement(m_commandText), {},
        [this](const QueryResult& counted) {
            m_countPending = false;
            // The growth is measured on m_pagedRows itself, so observers hear only of rows really
            // added.
            const int before = m_pagedRows.count();
            m_pagedRows.grow(counted.rows.empty() ? 0 : counted.rows.front().value(0).toInt());
            const int after = m_pagedRows.count();
            if (after > before && m_disableCount == 0) {
                for (DataSetObserver* o : std::vector<DataSetObserver*>(m_observers))
                    o->rowsCounted(before, after);
            }
        },
        failed);
}

// Uses the connection's reader, fetched at the first need, or else runs the statement at once.
// Callers must be ready for done or failed to run before this returns.
void DataSet::readInBackground(const QString& slot, const QString& sql, const QVariantList& values,
                               BackgroundReader::Done done, BackgroundReader::Failed failed)
{
    if (!m_background && m_connection)
        m_background = m_connection->backgroundReader();
    if (!m_background) {
        QueryResult result;
        // Only the statement stands in the try: an AppError raised by done goes to the caller and
        // is not reported as a failed read.
        try {
            result = runStatement(sql, values);
        } catch (const AppError& e) {
            if (failed)
                failed(e.message());
            return;
        }
        if (done)
            done(result);
        return;
    }
    try {
        // failed is copied, not moved, because the catch below still needs it when start raises.
        m_background->start(slot, sql, values, std::move(done), failed);
    } catch (const AppError& e) { // the statement could not be made for the reader
        if (failed)
            failed(e.message());
    }
}

void DataSet::cancelBackgroundReads(const QString& slot)
{
    if (m_background)
        m_background->cancel(slot);
}

std::vector<DataSet::Row> DataSet::readPage(const PagedRows::Request& request)
{
    // The page is read from whichever place lies nearest in rows: the start, the end, or a row
    // in memory next to it, whose order values the database seeks to, so that the rows it
    // skips are only those between.
    // While the rows in memory stand at a provisional place, only they are near.
    enum class From { Start, End, RowBefore, RowAfter };
    From from = From::Start;
    const bool provisional = m_pagedRows.provisional() && !m_pageOrder.isEmpty() && (request.before || request.after);
    // While places are provisional, the distance from the start means nothing, so skip begins at
    // the highest int and a usable row in memory wins over it.
    int skip = provisional ? std::numeric_limits<int>::max() : request.offset;
    // Takes a candidate that skips no more rows than the best so far. A tie goes to the later one,
    // so a row in memory is preferred to an end; a negative distance is refused.
    const auto consider = [&](From candidate, int rows) {
        if (rows >= 0 && rows <= skip) {
            from = candidate;
            skip = rows;
        }
    };
    // Reading from the end reverses the order, which only a key makes the same rows.
    if (!provisional && !m_pageKeys.isEmpty() && request.offset + request.count <= request.total)
        consider(From::End, request.total - request.offset - request.count);
    // For the 50 rows from 900 of 1000, the start is 900 rows away and the end 1000 - 900 - 50 =
    // 50. A row held at 880 is 900 - 880 - 1 = 19 away and one held at 960 is 960 - 900 - 50 = 10
    // away, so the page is read backwards from 960.
    if (!m_pageOrder.isEmpty() && request.before)
        consider(From::RowBefore, request.offset - request.beforePosition - 1);
    if (!m_pageOrder.isEmpty() && request.after)
        consider(From::RowAfter, request.afterPosition - request.offset - request.count);

    const PagedStatements* writer = statements();
    const bool backwards = from == From::End || from == From::RowAfter;
    const Row* near = from == From::RowBefore ? request.before : from == From::RowAfter ? request.after : nullptr;
    QueryResult result;
    // Without an order to seek by, the offset is the only way; at either end with nothing to skip,
    // the plain page statement is enough.
    if (m_pageOrder.isEmpty() || (!near && skip == 0)) {
        result = runStatement(writer->pageStatement(m_commandText, m_pageKeys, skip, request.count, backwards));
    } else {
        // The order values of the row the page follows: the row in memory, or the row `skip`
        // rows on from it (or from an end), found by reading only the order's columns.
        QVariantList values;
        if (near) {
            for (const SortTerm& term : m_pageOrder)
                values.append(near->values.value(fieldByName(term.field).index()));
        }
        PagedStatements::Seek seek;
        seek.order = m_pageOrder;
        seek.fromRow = near != nullptr;
        seek.backwards = backwards;
        const auto run = [&](int rows) {
            // Built anew on each run, because the values change between the boundary read and the
            // page read.
            seek.isNull.clear();
            for (const QVariant& v : values)
                seek.isNull.append(v.isNull());
            seek.count = rows;
            QStringList fields;
            const QString sql = writer->seekStatement(m_commandText, seek, &fields);
            return runStatement(sql, seekValues(m_pageOrder, values, fields));
        };
        bool found = true;
        // With 19 rows to skip after row 880, the boundary read passes 18 and fetches one, row
        // 899; the page then starts right after it, at 900. The boundary holds only the order's
        // columns, so its row replaces values as it stands.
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
    std::vector<Row> rows;
    rows.reserve(static_cast<size_t>(request.count));
    for (const QVector<QVariant>& source : result.rows)
        rows.push_back(makeRow(source));
    // Rows read backwards arrive last first and are turned round into the order of the list.
    if (backwards)
        std::reverse(rows.begin(), rows.end());
    m_readFailed = false;
    return rows;
}

DataSet::Row DataSet::gapRow()
{
    Row gap; // counted but gone by now: empty until the next read
    gap.id = m_nextRowId++;
    gap.values.resize(fieldCount());
    gap.original = gap.values;
    return gap;
}

// Finds the first row with the given values and returns its position, or -1. With no options, data
// fields only and a key, the database looks for it; other searches, and a position that cannot be
// confirmed, go through the rows one by one. When placed is filled, the 0 returned is the position
// within those rows, not within the dataset.
int DataSet::pagedLocate(const std::vector<const DataField*>& fields, const QVariantList& values, int options,
                         std::vector<Row>* placed)
{
    const PagedStatements* writer = statements();
    const bool allData = std::all_of(fields.begin(), fields.end(), [](const DataField* f) { return f->isData(); });
    if (options == 0 && allData && !m_pageKeys.isEmpty()) {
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
        const QueryResult match =
            runStatement(writer->firstMatchStatement(m_commandText, m_pageKeys, names, nulls), bound);
        if (match.rows.empty())
            return -1;
        Row found = makeRow(match.rows.front());
        std::vector<const DataField*> keyFields;
        QVariantList keyValues;
        for (const QString& key : m_pageKeys) {
            keyFields.push_back(&fieldByName(key));
            keyValues.append(found.values.value(keyFields.back()->index()));
        }
        // A row in memory is where it shows (rows inserted or removed here since the read move
        // positions).
        const int held = m_pagedRows.findLoaded([&](const Row& r) { return rowMatches(r, keyFields, keyValues, 0); });
        if (held >= 0)
            return held;
        QStringList boundFields;
        const QString before = writer->rowsBeforeStatement(m_commandText, m_pageKeys, &boundFields);
        QVariantList orderValues;
        bool usable = !before.isEmpty();
        for (const QString& name : boundFields) {
            const DataField* f = findField(name);
            const QVariant v = f ? found.values.value(f->index()) : QVariant();
            // The statement compares rows with these values, and in SQL a comparison with NULL
            // does not hold, so one NULL rules this way out.
            usable = usable && !v.isNull();
            orderValues.append(v);
        }
        if (usable && m_countInBackground && !m_pageOrder.isEmpty()) {
            // Counting the rows before it would read them all: its page is read by seeking from
            // its order values, its place follows from the count in the background.
            *placed = rowsFrom(std::move(found));
            m_positionStatement = before;
            m_positionValues = orderValues;
            return 0;
        }
        if (usable) {
            const QueryResult counted = runStatement(before, orderValues);
            const int position = counted.rows.empty() ? -1 : counted.rows.front().value(0).toInt();
            // The counted place is checked against the key, since rows inserted or removed here
            // shift positions; a mismatch falls through to the search below.
            if (position >= 0 && position < recordCount() && rowMatches(rowAt(position), keyFields, keyValues, 0))
                return position;
        }
    }
    // Otherwise page by page.
    for (int v = 0; v < recordCount(); ++v) {
        if (rowMatches(rowAt(v), fields, values, options))
            return v;
    }
    return -1;
}

// Makes one page of the found row and those after it: with a page size of 50, 49 rows are read by
// seeking from its order values and it goes in front.
std::vector<DataSet::Row> DataSet::rowsFrom(Row found)
{
    PagedStatements::Seek seek;
    seek.order = m_pageOrder;
    seek.count = std::max(0, m_pageSize - 1);
    QVariantList values;
    for (const SortTerm& term : m_pageOrder) {
        values.append(found.values.value(fieldByName(term.field).index()));
        seek.isNull.append(values.back().isNull());
    }
    QStringList fields;
    const QString sql = statements()->seekStatement(m_commandText, seek, &fields);
    const QueryResult after = runStatement(sql, seekValues(m_pageOrder, values, fields));
    std::vector<Row> rows;
    rows.reserve(after.rows.size() + 1);
    rows.push_back(std::move(found));
    for (const QVector<QVariant>& source : after.rows)
        rows.push_back(makeRow(source));
    return rows;
}

void DataSet::placeFound(std::vector<Row> rows)
{
    // First at the top; moved to its place when the rows before it are counted.
    m_pagedRows.anchor(m_pagedRows.count(), 0, std::move(rows));
    m_cursor = 0;
    notifyReset();
    readInBackground(
        QStringLiteral("position"), m_positionStatement, m_positionValues,
        [this](const QueryResult& counted) {
            // The places may have been settled while the count ran; its answer then no longer
            // applies.
            if (!m_pagedRows.provisional())
                return;
            // With 120 rows before it, the found row moves from 0 to 120, and a cursor that went
            // on to 3 in the meantime goes to 123. The limit keeps the cursor within the record
            // count.
            const int before = counted.rows.empty() ? 0 : counted.rows.front().value(0).toInt();
            m_pagedRows.shift(before);
            if (m_cursor >= 0)
                m_cursor = std::min(m_cursor + before, recordCount() - 1);
            notifyReset();
        },
        [this](const QString& message) {
            for (DataSetObserver* o : std::vector<DataSetObserver*>(m_observers))
                o->readFailed(message);
        });
}

// Fills the lookup fields first, so that onCalcFields, which runs last, can use them. The handler
// is skipped when there is no calculated field.
void DataSet::calculate(Row& row)
{
    bool calculated = false;
    for (const auto& f : m_fields) {
        if (f->role() == FieldRole::Lookup)
            row.values[f->index()] = lookupValue(*f, row);
        calculated = calculated || f->role() == FieldRole::Calculated;
    }
    if (!calculated || !events.onCalcFields)
        return;
    // The former row is put back on both ways out, so a calculation started inside another leaves
    // the outer one its row.
    Row* saved = m_calcRow;
    m_calcRow = &row;
    try {
        events.onCalcFields(*this);
    } catch (...) {
        m_calcRow = saved;
        throw;
    }
    m_calcRow = saved;
}

QVariant DataSet::lookupValue(const DataField& field, const Row& row) const
{
    const DataSet* source = field.lookupDataSet;
    // A paged source gives NULL, because the search below goes through m_view and m_rows, which
    // paging leaves empty.
    if (!source || !source->isActive() || source->m_paging)
        return {};
    // Keys pair up by position: "A;B" with "X;Y" compares A with X and B with Y. Lists of
    // different length give NULL.
    const QStringList keys = field.keyFields.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    const QStringList lookupKeys = field.lookupKeyFields.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    const DataField* result = source->findField(field.lookupResultField);
    if (!result || keys.size() != lookupKeys.size())
        return {};
    std::vector<const DataField*> theirs;
    QVariantList values;
    for (qsizetype i = 0; i < keys.size(); ++i) {
        const DataField* ours = findField(keys.at(i).trimmed());
        const DataField* other = source->findField(lookupKeys.at(i).trimmed());
        if (!ours || !other)
            return {};
        theirs.push_back(other);
        values.append(row.values.value(ours->index()));
    }
    // Only the source's visible rows are searched, in view order, and the first match wins.
    for (int v : source->m_view) {
        const Row& candidate = source->m_rows[static_cast<size_t>(v)];
        if (source->rowMatches(candidate, theirs, values, 0))
            return candidate.values.value(result->index());
    }
    return {};
}

// The database works this out from the command text, so rows not read yet count too and the
// dataset's own rows stay untouched.
QueryResult DataSet::aggregate(const QList<AggregateTerm>& terms, const QStringList& groupBy)
{
    const PagedStatements* writer = statements();
    if (!writer)
        throw AppError(QStringLiteral("%1: Bu bağlantıda özet sorgusu yazılamaz.").arg(m_name));
    return runStatement(writer->aggregateStatement(m_commandText, terms, groupBy));
}

QList<SortTerm> DataSet::order() const
{
    const PagedStatements* writer = statements();
    return writer ? writer->orderOf(m_commandText) : QList<SortTerm>();
}

// Rewrites the command text, so the order also holds for a later open. An active dataset is read
// again at once and moves to its first row.
void DataSet::setOrder(const QList<SortTerm>& order)
{
    const PagedStatements* writer = statements();
    if (!writer)
        throw AppError(QStringLiteral("%1: Bu bağlantıda sıralama yazılamaz.").arg(m_name));
    m_commandText = writer->orderedStatement(m_commandText, order);
    if (isActive()) {
        checkBrowseMode();
        readRows();
        m_cursor = isEmpty() ? -1 : 0;
        m_bof = true;
        m_eof = isEmpty();
        notifyReset();
        doAfterScroll();
    }
}

} // namespace velmora
