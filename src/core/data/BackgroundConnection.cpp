/*
 * Opens a second database connection, runs statements on it and hands their rows over whole or in
 * parts, while an interrupt may come from another thread. The constructor prepares either SQLite
 * or ODBC and throws when it cannot; both ways of reading then go through runInBatches(). An
 * interrupt sets a flag and also reaches for the work under way, through the SQLite handle or the
 * ODBC statement. The flag stays set, failing later reads as well, until clearInterrupt().
 */
#include "core/data/BackgroundConnection.h"

#include "core/data/ColumnTypes.h"
#include "core/data/SqlDialect.h"
#include "core/data/SqliteExtensions.h"
#include "platform/Errors.h"
#include "platform/dataset/DataField.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlResult>
#include <atomic>
#include <limits>
#include <dlfcn.h>
#include <sqlite3.h>

namespace velmora {
namespace {

constexpr int BusyTimeoutMs = 5000;

// Qt keeps connections in one process-wide list by name, and adding a name again replaces the
// earlier connection. The counter is atomic so that connections made on different threads still
// get different names.
QString uniqueName()
{
    static std::atomic<int> next{1};
    return QStringLiteral("velmora-background-%1").arg(next++);
}

QString errorText(const QSqlError& error)
{
    const QString database = error.databaseText().trimmed();
    return database.isEmpty() ? error.text().trimmed() : database;
}

// The ODBC driver manager's cancel, from the library the ODBC driver plugin loaded.
using SqlCancel = short (*)(void*);
// RTLD_NOLOAD takes only a library already in the process. The answer is settled at the first
// call, null included; interrupt() asks only once a statement exists, when the driver has been
// loaded.
SqlCancel odbcCancel()
{
    static const SqlCancel cancel = [] {
        for (const char* library : {"libodbc.so.2", "libodbc.so"}) {
            if (void* handle = dlopen(library, RTLD_NOW | RTLD_NOLOAD))
                return reinterpret_cast<SqlCancel>(dlsym(handle, "SQLCancel"));
        }
        return SqlCancel(nullptr);
    }();
    return cancel;
}

} // namespace

BackgroundConnection::BackgroundConnection(Target target)
    : m_target(std::move(target))
    , m_name(uniqueName())
{
    if (m_target.sqlServer) {
        m_db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), m_name);
        m_db.setDatabaseName(m_target.odbcConnection);
        m_db.setConnectOptions(QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=15"));
    } else {
        m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        m_db.setDatabaseName(m_target.localFile);
        m_db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=%1").arg(BusyTimeoutMs));
    }
    if (!m_db.open()) {
        const QString error = errorText(m_db.lastError());
        // The member must let go of the connection first: removeDatabase() expects no QSqlDatabase
        // object to refer to it still.
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
        throw AppError(QStringLiteral("Liste özeti için ikinci bağlantı açılamadı:\n%1").arg(error));
    }
    if (!m_target.sqlServer) {
        const QVariant handle = m_db.driver()->handle();
        sqlite3* db = qstrcmp(handle.typeName(), "sqlite3*") == 0 ? *static_cast<sqlite3* const*>(handle.constData())
                                                                  : nullptr;
        if (!db || !registerSqliteExtensions(db)) {
            m_db.close();
            m_db = QSqlDatabase();
            QSqlDatabase::removeDatabase(m_name);
            throw AppError(QStringLiteral("Liste özeti için ikinci bağlantı açılamadı: SQL işlevleri tanımlanamadı."));
        }
        m_handle = db;
        // Its reads pass over a table once (counts, sums): a small page cache serves them as
        // well as a large one, and fresh memory is slow to touch while the list paints.
        sqlite3_exec(db, "PRAGMA cache_size = -256", nullptr, nullptr, nullptr);
        // An interrupt that comes before the statement starts stops it all the same.
        sqlite3_progress_handler(
            db, 1000, [](void* self) { return static_cast<BackgroundConnection*>(self)->m_interrupted.load() ? 1 : 0; },
            this);
    }
}

BackgroundConnection::~BackgroundConnection()
{
    // Cleared before the close, so that an interrupt() from here on finds no handle to a closing
    // database.
    m_handle = nullptr;
    m_db.close();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_name);
}

QueryResult BackgroundConnection::run(const QString& sql, const QVariantList& values)
{
    QueryResult whole;
    runInBatches(sql, values, 0, 0, [&whole](QueryResult&& part, bool) { whole = std::move(part); });
    return whole;
}

// Without firstRows every row comes in one part. A full part is handed over when the row after
// it has been read, so that the last part is known as such.
void BackgroundConnection::runInBatches(const QString& sql, const QVariantList& values, int firstRows, int batchRows,
                                        const Part& part)
{
    QSqlQuery query(m_db);
    query.setForwardOnly(true);
    bool ok = query.prepare(sql);
    // Values as the connection's own statements bind them (dates as the file stores them).
    const SqlDialect dialect(m_target.sqlServer);
    for (const QVariant& v : values)
        query.addBindValue(m_target.sqlServer && v.isNull() ? QVariant(QMetaType(QMetaType::QString)) : dialect.bindValue(v));
    if (ok && m_target.sqlServer) {
        std::lock_guard lock(m_statementMutex);
        const QVariant h = query.result() ? query.result()->handle() : QVariant();
        m_statement = h.isValid() ? *static_cast<void* const*>(h.constData()) : nullptr;
    }
    if (ok && m_target.hook)
        m_target.hook(false);
    // An interrupt that came before the execution shows only in this flag, as on the server there
    // was nothing running to cancel.
    if (m_interrupted)
        throw AppError(QStringLiteral("Okuma kesildi."));
    ok = ok && query.exec();
    if (ok && m_target.hook)
        m_target.hook(true);
    QueryResult current;
    bool first = true;
    const auto hand = [&](bool last) {
        // The first part settles the kinds of untyped columns; the others keep them.
        if (first)
            ColumnTypes::inferUnknownKinds(current);
        first = false;
        // Copied before the move below empties current, and after the kinds are settled, so every
        // later part carries the same columns.
        QueryResult next{current.columns, {}, -1, current.isSelect};
        part(std::move(current), last);
        current = std::move(next);
    };
    if (ok) {
        current.isSelect = query.isSelect();
        current.columns = m_target.sqlServer ? ColumnTypes::describeOdbc(query)
                                             : ColumnTypes::describeSqlite(query, m_handle.load());
        const int count = current.columns.size();
        // With firstRows 2 and batchRows 3, five rows come as 2 and 3, the second marked last; six
        // come as 2, 3 and 1.
        const auto limit = [&] {
            const int rows = first ? firstRows : batchRows;
            return size_t(rows > 0 ? rows : std::numeric_limits<int>::max());
        };
        while (query.next()) {
            if (current.rows.size() >= limit())
                hand(false);
            QVector<QVariant> row(count);
            for (int i = 0; i < count; ++i) {
                const QVariant v = query.value(i);
                // Other kinds keep the driver's own type, which inferUnknownKinds() judges by. It
                // never infers a date or Boolean kind, so settling the columns after the first
                // part does not change how later rows are converted.
                const FieldKind kind = current.columns.at(i).kind;
                row[i] = FieldKinds::isDateTime(kind) || kind == FieldKind::Boolean ? DataField::convert(v, kind) : v;
            }
            current.rows.push_back(std::move(row));
        }
    }
    // next() returns false at the end and on a failure alike; only the error tells them apart, and
    // finish() would clear it.
    const QSqlError error = query.lastError();
    {
        // Withdrawn under the mutex that interrupt() holds while cancelling, so no cancel runs
        // while finish() closes the statement.
        std::lock_guard lock(m_statementMutex);
        m_statement = nullptr;
    }
    query.finish();
    // Parts handed over before a failure stay with the receiver; the exception, not a last part,
    // tells it that the rows are incomplete.
    if (!ok || error.isValid())
        throw AppError(errorText(error) + QLatin1Char('\n') + sql);
    // Reached without rows too: an empty result still delivers its columns in one last part.
    hand(true);
}

void BackgroundConnection::interrupt()
{
    // Set before the handles are tried, so a read that has not started its statement yet still
    // finds it.
    m_interrupted = true;
    if (sqlite3* db = m_handle.load())
        sqlite3_interrupt(db);
    std::lock_guard lock(m_statementMutex);
    if (m_statement) {
        if (const SqlCancel cancel = odbcCancel())
            cancel(m_statement);
    }
}

} // namespace velmora
