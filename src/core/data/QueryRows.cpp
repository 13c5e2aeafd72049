/*
 * Turns the rows of an executed query into vectors of values, with date-time and Boolean columns
 * converted to their field kinds. A QueryCursor fetches its first row through QSqlQuery and, when
 * it holds SQLite's own statement handle, steps that handle directly for the rest. Both paths must
 * give the same values, so a change to the conversions in rowValues belongs in QueryCursor::value
 * too.
 */
#include "core/data/QueryRows.h"

#include "core/data/DatabaseError.h"
#include "core/data/DriverHandles.h"
#include "platform/dataset/DataField.h"

#include <QSqlError>
#include <QSqlResult>
#include <sqlite3.h>
#include <utility>

namespace velmora {

// The query must already stand on a row, and the columns must be in the order of its select list.
void rowValues(const QSqlQuery& query, const QVector<ColumnInfo>& columns, QVector<QVariant>& row)
{
    const int count = int(columns.size());
    row.resize(count);
    for (int i = 0; i < count; ++i) {
        const QVariant v = query.value(i);
        const FieldKind kind = columns.at(i).kind;
        row[i] = FieldKinds::isDateTime(kind) || kind == FieldKind::Boolean ? DataField::convert(v, kind) : v;
    }
}

QueryCursor::QueryCursor(std::unique_ptr<QSqlQuery> query, QVector<ColumnInfo> columns, sqlite3* db)
    : m_query(std::move(query)), m_columns(std::move(columns)), m_db(db), m_last(m_columns.size())
{
    const QVariant handle = m_query->result() ? m_query->result()->handle() : QVariant();
    // The cast is valid only when the variant holds exactly this pointer type, hence the test of
    // its type name.
    if (db && handle.isValid() && qstrcmp(handle.typeName(), "sqlite3_stmt*") == 0)
        m_stmt = *static_cast<sqlite3_stmt* const*>(handle.constData());
}

QueryCursor::~QueryCursor()
{
    // The query is null here once release() has handed it over.
    if (m_query)
        m_query->finish();
}

std::unique_ptr<QSqlQuery> QueryCursor::release()
{
    // Marks the cursor as ended, so a later next() returns false before it touches the moved-out
    // query.
    m_ended = true;
    return std::move(m_query);
}

bool QueryCursor::next(QVector<QVariant>& row)
{
    // Stepping a finished SQLite statement again could run it from the start, so the end is
    // remembered, after a failure too.
    if (m_ended)
        return false;
    // The driver's exec() has already stepped SQLite to the first row, so that row must come from
    // the driver; stepping the handle here would lose it.
    if (!m_stmt || !m_started) {
        m_started = true;
        if (m_query->next()) {
            rowValues(*m_query, m_columns, row);
            return true;
        }
        m_ended = true;
        const QSqlError error = m_query->lastError();
        if (!error.isValid())
            return false;
        // The extended code, as the rows after the first give it.
        const int code = m_db ? sqlite3_extended_errcode(m_db) : SQLITE_OK;
        throw DatabaseError(errorText(error), code != SQLITE_OK ? QString::number(code) : error.nativeErrorCode());
    }
    const int step = sqlite3_step(m_stmt);
    if (step != SQLITE_ROW) {
        m_ended = true;
        if (step == SQLITE_DONE)
            return false;
        throw DatabaseError(QString::fromUtf8(sqlite3_errmsg(m_db)), QString::number(sqlite3_extended_errcode(m_db)));
    }
    const int count = int(m_columns.size());
    row.resize(count);
    for (int i = 0; i < count; ++i)
        row[i] = value(i);
    return true;
}

// The column's value as the driver's own reading gives it (rowValues' conversions made).
QVariant QueryCursor::value(int i)
{
    switch (sqlite3_column_type(m_stmt, i)) {
    case SQLITE_INTEGER:
        return converted(i, QVariant(qlonglong(sqlite3_column_int64(m_stmt, i))));
    case SQLITE_FLOAT:
        return converted(i, QVariant(sqlite3_column_double(m_stmt, i)));
    case SQLITE_NULL:
        // A null QString keeps the value null while still giving it a type.
        return converted(i, QVariant(QMetaType::fromType<QString>()));
    case SQLITE_BLOB:
        return converted(i, QByteArray(static_cast<const char*>(sqlite3_column_blob(m_stmt, i)),
                                       sqlite3_column_bytes(m_stmt, i)));
    default:
        break;
    }
    QString shown = text(i);
    if (!convertsText(i))
        return shown;
    Last& last = m_last[i];
    // An unfilled slot has a null text, which Qt holds equal to an empty one; without the null
    // test an empty first value would match it. A run of rows with the same date text is converted
    // once.
    if (!last.text.isNull() && shown == last.text)
        return last.value;
    last.text = std::move(shown);
    last.value = DataField::convert(last.text, m_columns.at(i).kind);
    return last.value;
}

// A text column's value as the driver reads it (in UTF-16, which SQLite converts slowly):
// decoded from UTF-8, and taken as UTF-16 where the two may differ, that is where the
// decoder met what it replaces (SQLite writes U+FFFD for U+FFFE, U+FFFF and surrogates).
QString QueryCursor::text(int i)
{
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, i));
    QString decoded = QString::fromUtf8(bytes, sqlite3_column_bytes(m_stmt, i));
    for (const QChar c : std::as_const(decoded)) {
        // Other replaced characters also arrive as U+FFFD, so one comparison finds every doubtful
        // text.
        if (c.unicode() >= 0xFFFD) {
            // This call may convert the column in place and invalidate the UTF-8 pointer, which is
            // no longer needed by now.
            const auto* wide = static_cast<const QChar*>(sqlite3_column_text16(m_stmt, i));
            // The length comes in bytes: 6 bytes are 3 UTF-16 units.
            return QString(wide, sqlite3_column_bytes16(m_stmt, i) / qsizetype(sizeof(QChar)));
        }
    }
    return decoded;
}

bool QueryCursor::convertsText(int i) const
{
    const FieldKind kind = m_columns.at(i).kind;
    return FieldKinds::isDateTime(kind) || kind == FieldKind::Boolean;
}

QVariant QueryCursor::converted(int i, const QVariant& v) const
{
    return convertsText(i) ? DataField::convert(v, m_columns.at(i).kind) : v;
}

} // namespace velmora
