/*
 * Connects to a local SQLite file or to SQL Server and runs T-SQL text on it. For SQLite the text
 * goes through a translator that lives with the connection and reads its catalogue; the server
 * gets it unchanged. Capped reads, scalars and row writes all end in execute, which tells the
 * observers before and after, reuses prepared statements, reads the rows and turns failures into
 * exceptions. Opening runs the connect hooks around the work, and caches of keys, indexes and page
 * choices save repeated questions to the database. A flag set by begin, commit and rollback tracks
 * the open transaction.
 */
#include "core/data/TVelmoraDB.h"

#include "core/data/BackgroundConnection.h"
#include "core/data/ColumnTypes.h"
#include "core/data/DatabaseError.h"
#include "core/data/DriverHandles.h"
#include "core/data/PagedSql.h"
#include "core/data/QueryRows.h"
#include "core/data/RowStatements.h"
#include "core/data/SqliteCatalog.h"
#include "core/data/SqliteDeadline.h"
#include "core/data/SqliteExtensions.h"
#include "core/data/StatementTimeout.h"
#include "core/data/StatementCache.h"
#include "core/data/TsqlBatch.h"
#include "core/data/TsqlEmitter.h"
#include "platform/Clock.h"
#include "platform/Errors.h"
#include "platform/PathResolver.h"
#include "platform/ProgramFolder.h"
#include "platform/dataset/DataField.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlIndex>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>
#include <algorithm>
#include <atomic>
#include <memory>
#include <optional>
#include <sqlite3.h>
#include <utility>
#include <vector>

namespace velmora {
namespace {

// How long a statement on the local file waits for another connection's lock.
constexpr int BusyTimeoutMs = 5000;

// The counter is atomic, so objects created on several threads still get different names; Qt would
// replace a connection registered under a name already in use.
QString uniqueConnectionName()
{
    static std::atomic<int> next{1};
    return QStringLiteral("velmora-db-%1").arg(next++);
}

// A table name without brackets or the dbo schema, as the catalogue knows it.
QString bareTableName(QString table)
{
    // [dbo].[Orders] loses its first 6 characters, then its outer brackets, and becomes Orders;
    // dbo.Orders loses 4.
    table = table.trimmed();
    if (table.startsWith(QLatin1String("dbo."), Qt::CaseInsensitive))
        table = table.mid(4);
    if (table.startsWith(QLatin1String("[dbo]."), Qt::CaseInsensitive))
        table = table.mid(6);
    if (table.startsWith(QLatin1Char('[')) && table.endsWith(QLatin1Char(']')))
        table = table.mid(1, table.size() - 2);
    return table;
}

// Whether the file's plan of statement sorts its rows for its ORDER BY; no answer where it
// cannot be planned.
std::optional<bool> sortsForOrder(const QSqlDatabase& db, const QString& statement, const QVariantList& bound)
{
    QSqlQuery plan(db);
    plan.setForwardOnly(true);
    if (!plan.prepare(QStringLiteral("EXPLAIN QUERY PLAN ") + statement))
        return std::nullopt;
    for (const QVariant& v : bound)
        plan.addBindValue(v);
    if (!plan.exec())
        return std::nullopt;
    bool sorts = false;
    // Column 3 of the plan is its readable detail; SQLite reports a sort there as USE TEMP B-TREE
    // FOR ORDER BY.
    while (plan.next())
        sorts = sorts || plan.value(3).toString().contains(QLatin1String("FOR ORDER BY"));
    plan.finish();
    return sorts;
}

} // namespace

TVelmoraDB::TVelmoraDB(QString componentName)
    : m_componentName(std::move(componentName))
    , m_connectionName(uniqueConnectionName())
{
}

TVelmoraDB::~TVelmoraDB()
{
    dropDatabase();
}

void TVelmoraDB::setConnectionString(const QString& text)
{
    // The same text leaves an open connection alone; a different one closes it, rolling back a
    // transaction still open, before the target changes.
    if (text == m_connectionString)
        return;
    close();
    m_connectionString = text;
    m_target = ConnectionTarget::fromConnectionString(text);
}

QString TVelmoraDB::defaultDatabase() const
{
    return isSqlServer() ? m_target.database : m_target.file;
}

void TVelmoraDB::open()
{
    if (m_connected)
        return;
    // The preparation may connect the connection itself (the database-choice dialog does);
    // that inner open does not prepare again.
    if (beforeConnect && !m_preparing) {
        // Set while the hook runs, so an open made inside the hook skips this block instead of
        // calling the hook again. It is cleared on a throw as well; otherwise later opens would
        // pass the hook by.
        m_preparing = true;
        try {
            beforeConnect(*this);
        } catch (...) {
            m_preparing = false;
            throw;
        }
        m_preparing = false;
    }
    if (m_connected)
        return;
    const ConnectionTarget& t = m_target;
    switch (t.kind) {
    case ConnectionTarget::Kind::None:
        throw AppError(m_connectionString.trimmed().isEmpty()
                           ? QStringLiteral("Veritabanı bağlantı bilgisi yok; bir veritabanı seçilmedi.")
                           : QStringLiteral("Veritabanı bağlantı bilgisi eksik ya da tanınmıyor."));
    case ConnectionTarget::Kind::LocalFile:
        openLocalFile(t);
        break;
    case ConnectionTarget::Kind::SqlServer:
        openServer(t);
        break;
    }
    // Reached only when the open functions did not throw. The flag is set before afterConnect, so
    // a statement run by that hook does not try to open again.
    m_connected = true;
    m_primaryKeys.clear();
    m_orderingIndexes.clear();
    if (afterConnect)
        afterConnect(*this);
}

void TVelmoraDB::openLocalFile(const ConnectionTarget& t)
{
    const QString path = PathResolver::resolve(programFolder(), t.file);
    const QString shown = QDir::toNativeSeparators(path);
    const QFileInfo info(path);
    // A missing file is an error unless createLocalFile is set; then only its folder is made here,
    // and SQLite creates the file when it opens it.
    if (!info.exists()) {
        if (!createLocalFile)
            throw AppError(QStringLiteral("Veritabanı dosyası bulunamadı: %1").arg(shown));
        QDir().mkpath(info.absolutePath());
    } else if (info.isDir() || !info.isReadable()) {
        throw AppError(QStringLiteral("Veritabanı dosyası okunamıyor: %1").arg(shown));
    }
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
    if (!m_db.isValid()) {
        // Each failure from here on drops the half-made connection before throwing, so the name is
        // free for the next attempt.
        dropDatabase();
        throw AppError(QStringLiteral("SQLite veritabanı sürücüsü yüklenemedi."));
    }
    m_db.setDatabaseName(path);
    m_db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(BusyTimeoutMs));
    if (!m_db.open()) {
        const QString error = errorText(m_db.lastError());
        dropDatabase();
        throw AppError(QStringLiteral("Veritabanı dosyası açılamadı: %1\n%2").arg(shown, error));
    }
    sqlite3* handle = sqliteHandle(m_db);
    // SQL functions belong to one connection's handle, so every newly opened connection has to
    // register them again.
    if (!handle || !registerSqliteExtensions(handle)) {
        dropDatabase();
        throw AppError(QStringLiteral("Veritabanı dosyası açılamadı: %1\nSQL işlevleri tanımlanamadı.").arg(shown));
    }
    // SQLite reads the file lazily: a damaged file shows itself at the first read.
    QSqlQuery check(m_db);
    if (!check.exec(QStringLiteral("SELECT COUNT(*) FROM sqlite_master"))) {
        const QString error = errorText(check.lastError());
        // The query has to let go of the connection before dropDatabase removes it; its error text
        // is taken first.
        check = QSqlQuery();
        dropDatabase();
        throw AppError(
            QStringLiteral("Veritabanı dosyası açılamadı; dosya bozuk ya da bir veritabanı dosyası değil: %1\n%2")
                .arg(shown, error));
    }
    // Finished first, because an open read would keep the journal mode from changing.
    check.finish();
    useWriteAheadLog(handle);
    // The catalogue is made first because the translator holds a plain pointer to it and must not
    // outlive it; dropDatabase resets the two in the opposite order.
    m_catalog = std::make_unique<SqliteCatalog>(m_db);
    // The file stands for the setup database unless its string names another ("Initial
    // Catalog", the central report file's STD_REPORTS).
    m_translator = std::make_unique<TsqlTranslator>(
        m_catalog.get(), 1024, t.database.isEmpty() ? QStringLiteral("RAVUVIRIVA") : t.database);
}

// A commit in WAL mode is one sync of the log instead of the rollback journal's several,
// and stays durable with synchronous=FULL. The switch needs the file to itself: when
// another connection holds it, or the file is read-only, the file keeps its journal.
void TVelmoraDB::useWriteAheadLog(sqlite3* handle)
{
    // With a time-out of 0 the switch gives up at once when the file is held, instead of holding
    // up the open for 5 seconds. The normal time-out is set again below.
    sqlite3_busy_timeout(handle, 0);
    QSqlQuery pragma(m_db);
    m_writeAheadLog = pragma.exec(QStringLiteral("PRAGMA journal_mode=WAL")) && pragma.next()
        && pragma.value(0).toString().compare(QLatin1String("wal"), Qt::CaseInsensitive) == 0;
    pragma.finish();
    sqlite3_busy_timeout(handle, BusyTimeoutMs);
    pragma.exec(QStringLiteral("PRAGMA synchronous=FULL"));
    if (journalsInMemory)
        pragma.exec(QStringLiteral("PRAGMA temp_store=MEMORY"));
}

void TVelmoraDB::openServer(const ConnectionTarget& t)
{
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), m_connectionName);
    if (!m_db.isValid()) {
        dropDatabase();
        throw AppError(QStringLiteral("ODBC veritabanı sürücüsü yüklenemedi."));
    }
    m_db.setDatabaseName(t.odbcConnectionString());
    m_db.setConnectOptions(QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=15"));
    if (!m_db.open()) {
        const QString error = errorText(m_db.lastError());
        dropDatabase();
        throw AppError(QStringLiteral("SQL Server'a bağlanılamadı.\nSunucu: %1\nVeritabanı: %2\n%3")
                           .arg(t.server, t.database, error));
    }
}

void TVelmoraDB::close()
{
    if (!m_connected)
        return;
    if (m_inTransaction)
        m_db.rollback();
    dropDatabase();
}

void TVelmoraDB::dropDatabase()
{
    // Prepared statements go before their connection.
    m_statements.clear();
    // The translator points to the catalogue, and the catalogue reads through the connection, so
    // they go in this order.
    m_translator.reset();
    m_catalog.reset();
    m_connected = false;
    m_inTransaction = false;
    m_writeAheadLog = false;
    if (m_db.isValid())
        m_db.close();
    // Qt wants no copy of the connection held when removeDatabase is called, so the member is
    // replaced by an empty one first.
    m_db = QSqlDatabase();
    if (QSqlDatabase::contains(m_connectionName))
        QSqlDatabase::removeDatabase(m_connectionName);
}

void TVelmoraDB::ensureConnected()
{
    if (!m_connected)
        open();
}

// A transaction already open is kept, not nested, so one commit or rollback ends it for every
// caller. The result is 0 in either case; a failure to begin is thrown.
int TVelmoraDB::StartTrans()
{
    if (!m_inTransaction)
        beginTransaction();
    return 0;
}

void TVelmoraDB::addObserver(ConnectionObserver* observer)
{
    if (std::find(m_observers.begin(), m_observers.end(), observer) == m_observers.end())
        m_observers.push_back(observer);
}

void TVelmoraDB::removeObserver(ConnectionObserver* observer)
{
    m_observers.erase(std::remove(m_observers.begin(), m_observers.end(), observer), m_observers.end());
}

void TVelmoraDB::notifyWillExecute(const QString& sql)
{
    // The loop runs over a copy, so an observer may add or remove itself while it is being told
    // without spoiling the iteration.
    for (ConnectionObserver* o : std::vector<ConnectionObserver*>(m_observers))
        o->willExecute(*this, sql);
}

void TVelmoraDB::notifyExecuteComplete(const QString& sql, const QString& error)
{
    for (ConnectionObserver* o : std::vector<ConnectionObserver*>(m_observers))
        o->executeComplete(*this, sql, error);
}

bool TVelmoraDB::tableExists(const QString& table)
{
    ensureConnected();
    // scalar gives a null value when no row is found, so null means the table is not there; a
    // found row gives 1.
    if (!isSqlServer())
        return !scalar(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE"), {table})
                    .isNull();
    return !scalar(QStringLiteral("select 1 from sysobjects where id = object_id(?) and OBJECTPROPERTY(id, N'IsUserTable') = 1"),
                   {QStringLiteral("[dbo].") + dialect().quoteIdentifier(table)})
                .isNull();
}

bool TVelmoraDB::columnExists(const QString& table, const QString& column)
{
    ensureConnected();
    if (!isSqlServer())
        return !scalar(QStringLiteral("SELECT 1 FROM pragma_table_info(?) WHERE name = ? COLLATE NOCASE"), {table, column})
                    .isNull();
    return !scalar(QStringLiteral("SELECT 1 FROM syscolumns INNER JOIN sysobjects ON sysobjects.id = syscolumns.id "
                                  "WHERE syscolumns.name = ? AND sysobjects.name = ?"),
                   {column, table})
                .isNull();
}

QStringList TVelmoraDB::columnNames(const QString& table)
{
    ensureConnected();
    const QueryResult rows = isSqlServer()
        ? execute(QStringLiteral("SELECT syscolumns.name FROM syscolumns INNER JOIN sysobjects ON sysobjects.id = "
                                 "syscolumns.id WHERE sysobjects.name = ? AND OBJECTPROPERTY(sysobjects.id, "
                                 "N'IsUserTable') = 1 ORDER BY syscolumns.colid"),
                  {table})
        : execute(QStringLiteral("SELECT name FROM pragma_table_info(?) ORDER BY cid"), {table});
    QStringList names;
    for (const auto& row : rows.rows)
        names.append(row.at(0).toString());
    return names;
}

QStringList TVelmoraDB::sqliteText(const QString& sql)
{
    ensureConnected();
    if (isSqlServer())
        return {sql};
    return m_translator->translate(sql)->statements;
}

const PagedStatements* TVelmoraDB::pagedStatements() const
{
    static const PagedSql server(true);
    static const PagedSql local(false);
    return dialect().isSqlServer() ? &server : &local;
}

// Asks SQLite's plan whether the statement finds its rows through indexes or keys. In doubt the
// answer is false: for the server, for text that cannot be translated or planned, for several
// statements and for an empty plan.
bool TVelmoraDB::readsBySeeks(const QString& sql)
{
    ensureConnected();
    if (isSqlServer())
        return false;
    QStringList texts;
    try {
        texts = sqliteText(sql);
    } catch (const AppError&) {
        return false; // what cannot be translated is read otherwise, which tells its error
    }
    QSqlQuery plan(m_db);
    plan.setForwardOnly(true);
    if (texts.size() != 1 || !plan.exec(QStringLiteral("EXPLAIN QUERY PLAN ") + texts.front()))
        return false;
    // A SEARCH without an index or key reads a whole table; a SCAN passes over one, unless it
    // is of a constant row or of a recursive CTE's own rows (a CO-ROUTINE with a RECURSIVE STEP).
    struct Line {
        int parent;
        QString detail;
    };
    // Kept by id, as a line names its parent by id; columns 0, 1 and 3 are the id, the parent and
    // the detail.
    QHash<int, Line> lines;
    while (plan.next())
        lines.insert(plan.value(0).toInt(), {plan.value(1).toInt(), plan.value(3).toString()});
    plan.finish();
    QStringList recursive;
    for (const Line& line : lines) {
        const auto parent = lines.constFind(line.parent);
        // A recursive CTE shows as CO-ROUTINE cnt with a RECURSIVE STEP below it. Cutting the 11
        // characters of the prefix and taking the first word gives cnt.
        if (line.detail == QLatin1String("RECURSIVE STEP") && parent != lines.constEnd()
            && parent->detail.startsWith(QLatin1String("CO-ROUTINE ")))
            recursive.append(parent->detail.mid(11).section(QLatin1Char(' '), 0, 0));
    }
    for (const Line& line : lines) {
        const QString& d = line.detail;
        if (d.startsWith(QLatin1String("SEARCH ")) && !d.contains(QLatin1String(" USING ")))
            return false;
        // SCAN cnt is then accepted, because cnt is in the list, while SCAN Orders makes the
        // answer false.
        if (d.startsWith(QLatin1String("SCAN ")) && d != QLatin1String("SCAN CONSTANT ROW")
            && !recursive.contains(d.mid(5).section(QLatin1Char(' '), 0, 0)))
            return false;
    }
    return !lines.empty();
}

std::unique_ptr<BackgroundReader> TVelmoraDB::backgroundReader()
{
    ensureConnected();
    // The connection's data is collected as plain values, as a QSqlDatabase may be used only from
    // the thread that made it.
    BackgroundConnection::Target target;
    target.sqlServer = isSqlServer();
    if (target.sqlServer)
        target.odbcConnection = m_target.odbcConnectionString();
    else
        target.localFile = m_db.databaseName();
    target.hook = backgroundReadHook;
    // Statements are translated here, on the connection's own thread, where its catalogue is.
    const auto prepare = [this](const QString& sql) {
        if (isSqlServer())
            return sql;
        const QStringList texts = sqliteText(sql);
        if (texts.size() != 1)
            throw AppError(QStringLiteral("Bir özet sorgusu tek bir komut olmalı:\n%1").arg(sql));
        return texts.front();
    };
    // The factory holds a copy of target and needs nothing of this object; prepare does hold this,
    // so the object has to outlive the calls made to it.
    return std::make_unique<BackgroundReads>([target] { return std::make_unique<BackgroundConnection>(target); },
                                             prepare);
}

QueryResult TVelmoraDB::execute(const QString& sql, const QVariantList& values)
{
    const int timeout = TakeNextStatementTimeout(*this);
    ensureConnected();
    const SqlDialect d = dialect();
    // Lives until the function returns, since SQLite does much of its work while the rows are
    // stepped, not in exec.
    const SqliteDeadline deadline(d.isSqlServer() ? nullptr : sqliteHandle(m_db), timeout);
    const auto bound = [&d](const QVariant& v) {
        // The ODBC driver needs a type even for NULL.
        return v.isNull() && d.isSqlServer() ? QVariant(QMetaType(QMetaType::QString)) : d.bindValue(v);
    };
    notifyWillExecute(sql);
    // On SQLite a statement that runs again stays prepared, translated once.
    bool reusable = !d.isSqlServer() && timeout <= 0 && m_statements.worthKeeping(sql, !values.isEmpty());
    std::unique_ptr<QSqlQuery> query = reusable ? m_statements.take(sql) : nullptr;
    bool ok = false;
    QString error;
    QString errorCode;
    std::shared_ptr<const TsqlTranslator::Translation> translation;
    // A kept statement is used only if it has as many bound values as this call brings; otherwise
    // it is dropped and the text is translated and prepared afresh.
    if (query && query->boundValues().size() == values.size()) {
        for (qsizetype i = 0; i < values.size(); ++i)
            query->bindValue(int(i), bound(values.at(i)));
        ok = query->exec();
    } else {
        QStringList texts{sql};
        if (!d.isSqlServer()) {
            try {
                translation = m_translator->translate(sql);
            } catch (const AppError& e) {
                // The observers were told the statement was coming, so they are told of its end as
                // well before the error goes on.
                notifyExecuteComplete(sql, e.message());
                throw;
            }
            texts = translation->statements;
            if (texts.size() == 1 && !translation->byOrder.isEmpty()) {
                QVariantList boundValues;
                for (const QVariant& v : values)
                    boundValues.append(bound(v));
                texts = QStringList{pageText(*translation, sql, boundValues)};
            }
            // The cache is keyed by the source text and holds one statement for it, so a text that
            // became several is not kept.
            reusable = reusable && texts.size() == 1;
        }
        // Values cannot be shared out among several statements, so nothing is run at all.
        if (texts.size() > 1 && !values.isEmpty()) {
            const QString refused = QStringLiteral("Değerli bir komut birden çok komuta çevrilemez:\n%1").arg(sql);
            notifyExecuteComplete(sql, refused);
            throw AppError(refused);
        }
        // A batch runs statement by statement; its rows are those of the last one.
        ok = true;
        for (qsizetype i = 0; ok && i < texts.size(); ++i) {
            query = std::make_unique<QSqlQuery>(m_db);
            query->setForwardOnly(true);
            const QString& text = texts.at(i);
            // Without values the text runs directly. A server time limit forces the longer way, as
            // it is set on the prepared statement before it runs.
            if (values.isEmpty() && !(timeout > 0 && d.isSqlServer())) {
                ok = query->exec(text);
            } else if ((ok = query->prepare(text))) {
                if (timeout > 0 && d.isSqlServer())
                    setOdbcQueryTimeout(*query, timeout);
                for (const QVariant& v : values)
                    query->addBindValue(bound(v));
                ok = query->exec();
            }
            // The last statement is left open, because its rows are read below; earlier ones are
            // finished before the next runs.
            if (ok && i + 1 < texts.size())
                query->finish();
        }
    }
    QueryResult result;
    if (ok) {
        result.rowsAffected = query->numRowsAffected();
        // A batch's row counts come before its rows on the server.
        while (d.isSqlServer() && !query->isSelect() && query->nextResult()) {
        }
        result.isSelect = query->isSelect();
        if (result.isSelect) {
            result.columns = d.isSqlServer() ? ColumnTypes::describeOdbc(*query)
                                             : ColumnTypes::describeSqlite(*query, sqliteHandle(m_db));
            // Every row is read now: the server allows one active result at a time.
            const auto wanted = [this, &result] { return m_rowLimit < 0 || qsizetype(result.rows.size()) < m_rowLimit; };
            if (sqlite3* handle = d.isSqlServer() ? nullptr : sqliteHandle(m_db)) {
                // The local file's rows are stepped as a forward read steps them, past the
                // driver's row cache.
                QueryCursor cursor(std::move(query), result.columns, handle);
                QVector<QVariant> row;
                try {
                    // wanted is asked before next, so a limit of 10 stops after the tenth row
                    // without stepping to an eleventh. A limit of 0 reads none but still gives the
                    // columns.
                    while (wanted() && cursor.next(row))
                        result.rows.push_back(std::move(row));
                } catch (const DatabaseError& e) {
                    // The error is kept instead of passed on, so that the statement is still reset
                    // and the observers are still told below.
                    error = e.message();
                    errorCode = e.nativeCode();
                }
                query = cursor.release();
            } else {
                while (wanted() && query->next()) {
                    QVector<QVariant> row;
                    rowValues(*query, result.columns, row);
                    result.rows.push_back(std::move(row));
                }
            }
            // next returns false both at the end and on a failure; only the error tells them
            // apart.
            if (error.isEmpty() && query->lastError().isValid()) {
                error = errorText(query->lastError());
                errorCode = nativeErrorCode(m_db, query->lastError());
            }
            ColumnTypes::inferUnknownKinds(result);
        }
    } else {
        error = errorText(query->lastError());
        errorCode = nativeErrorCode(m_db, query->lastError());
    }
    // Reset, so that no read lock stays with a statement kept for later.
    query->finish();
    if (reusable && error.isEmpty())
        m_statements.put(sql, std::move(query));
    query.reset();
    // A schema change, such as a new index or column, can make the catalogue, the translations,
    // the page choices and the index lists wrong, so all four are emptied and built again on
    // demand.
    if (translation && translation->changesSchema) {
        m_catalog->clear();
        m_translator->clear();
        m_pageByOrder.clear();
        m_orderingIndexes.clear();
    }
    // The text of SQLite or the driver is replaced by the time-out message; the native code stays
    // that of the failure.
    if (!error.isEmpty()
        && (deadline.passed()
            || (timeout > 0 && d.isSqlServer() && error.contains(QLatin1String("timeout"), Qt::CaseInsensitive))))
        error = StatementTimeoutMessage(timeout);
    notifyExecuteComplete(sql, error);
    if (!error.isEmpty())
        throw DatabaseError(error, errorCode);
    return result;
}

QString TVelmoraDB::pageText(const TsqlTranslator::Translation& translation, const QString& sql, const QVariantList& bound)
{
    const auto known = m_pageByOrder.constFind(sql);
    bool byOrder = false;
    // The choice is made once for a source text and kept, whatever values later calls bind, until
    // the cache is emptied.
    if (known != m_pageByOrder.constEnd()) {
        byOrder = *known;
    } else {
        // Only a page that sorts its range may read by its order instead, where an index serves
        // the order (no sort in the page's plan read by order). Both plans are asked first: the
        // range's rows, counted from its index up to the limit, are read last, as where no
        // index serves the range they are counted over the table on the list's thread.
        byOrder = !translation.rangeProbe.contains(QLatin1Char('?')) && !translation.rangeProbe.isEmpty()
            && sortsForOrder(m_db, translation.statements.front(), bound).value_or(true)
            && !sortsForOrder(m_db, translation.byOrder, bound).value_or(true);
        // No answer from a plan counts as a sort, so a byOrder text that cannot be planned is not
        // used. A probe text with a placeholder rules it out too, because the probe runs here
        // without values.
        if (byOrder) {
            QSqlQuery probe(m_db);
            probe.setForwardOnly(true);
            // The probe counts no further than its limit, so a higher threshold is cut down to
            // that limit; otherwise it could never be reached.
            byOrder = probe.exec(translation.rangeProbe) && probe.next()
                && probe.value(0).toInt() >= std::min(m_pageByOrderRows, tsql::kRangeProbeLimit);
            probe.finish();
        }
        // Emptied whole once 256 texts are in it, which bounds its size without tracking use; the
        // choices are simply made again.
        if (m_pageByOrder.size() >= 256)
            m_pageByOrder.clear();
        m_pageByOrder.insert(sql, byOrder);
    }
    if (!byOrder)
        return translation.statements.front();
    ++m_pagesReadByOrder;
    return translation.byOrder;
}

QueryResult TVelmoraDB::readAtMost(const QString& sql, int maxRows, const QVariantList& values)
{
    // A negative maximum counts as 0, since execute takes a negative limit as no limit. Both ways
    // out set it back to -1; left in place it would cut short the next statement.
    m_rowLimit = std::max(0, maxRows);
    try {
        QueryResult result = execute(sql, values);
        m_rowLimit = -1;
        return result;
    } catch (...) {
        m_rowLimit = -1;
        throw;
    }
}

QueryResult TVelmoraDB::read(const QString& sql, const QVariantList& values)
{
    // A negative position means a single statement. The check comes before anything runs, so a
    // refused text has changed nothing.
    const int second = tsql::secondStatementAt(sql);
    if (second >= 0)
        throw AppError(QStringLiteral("Bir veri kümesi tek bir komutla okunur; bu metin birden çok komut içerdiği için "
                                      "hiçbiri çalıştırılmadı (ikinci komut: \"%1\"):\n%2")
                           .arg(sql.mid(second, 40).simplified(), sql));
    return execute(sql, values);
}

// Null tells the caller to read another way: on the server, for several statements, or for a text
// that changes the schema. Errors in translating or running are thrown instead.
std::unique_ptr<RowCursor> TVelmoraDB::readForward(const QString& sql, const QVariantList& values)
{
    ensureConnected();
    if (isSqlServer() || tsql::secondStatementAt(sql) >= 0)
        return nullptr;
    const std::shared_ptr<const TsqlTranslator::Translation> translation = m_translator->translate(sql);
    if (translation->statements.size() != 1 || translation->changesSchema)
        return nullptr;
    const SqlDialect d = dialect();
    QVariantList bound;
    for (const QVariant& v : values)
        bound.append(d.bindValue(v));
    const QString text =
        translation->byOrder.isEmpty() ? translation->statements.front() : pageText(*translation, sql, bound);
    notifyWillExecute(sql);
    auto query = std::make_unique<QSqlQuery>(m_db);
    query->setForwardOnly(true);
    bool ok = query->prepare(text);
    if (ok) {
        for (const QVariant& v : bound)
            query->addBindValue(v);
        ok = query->exec();
    }
    if (!ok || !query->isSelect()) {
        const QString error = ok ? QStringLiteral("Not a SELECT:\n%1").arg(sql) : errorText(query->lastError());
        const QString code = ok ? QString() : nativeErrorCode(m_db, query->lastError());
        query->finish();
        notifyExecuteComplete(sql, error);
        throw DatabaseError(error, code);
    }
    QVector<ColumnInfo> columns = ColumnTypes::describeSqlite(*query, sqliteHandle(m_db));
    notifyExecuteComplete(sql, QString());
    // The cursor takes the query over and steps its rows on demand from this connection, so it
    // should be gone before the connection is dropped.
    return std::make_unique<QueryCursor>(std::move(query), std::move(columns), sqliteHandle(m_db));
}

int TVelmoraDB::executeStatement(const QString& sql, const QVariantList& values)
{
    return execute(sql, values).rowsAffected;
}

QVariant TVelmoraDB::scalar(const QString& sql, const QVariantList& values)
{
    const QueryResult result = execute(sql, values);
    // No row gives an invalid value, and isNull() is true for it just as for a NULL column, so
    // callers cannot tell the two apart that way.
    if (result.rows.empty() || result.rows.front().isEmpty())
        return {};
    return result.rows.front().front();
}

QStringList TVelmoraDB::primaryKey(const QString& table)
{
    ensureConnected();
    const QString bare = bareTableName(table);
    // Names differing only in case share one entry; dbo.Orders, [ORDERS] and orders all give
    // ORDERS.
    const QString cacheKey = bare.toUpper();
    if (!m_primaryKeys.contains(cacheKey)) {
        const QSqlIndex index = m_db.primaryIndex(bare);
        QStringList names;
        for (int i = 0; i < index.count(); ++i)
            names.append(index.fieldName(i));
        m_primaryKeys.insert(cacheKey, names);
    }
    return m_primaryKeys.value(cacheKey);
}

std::vector<QStringList> TVelmoraDB::orderingIndexes(const QString& table)
{
    ensureConnected();
    if (isSqlServer() || table.isEmpty())
        return {};
    const QString bare = bareTableName(table);
    const QString cacheKey = bare.toUpper();
    const auto known = m_orderingIndexes.constFind(cacheKey);
    if (known != m_orderingIndexes.constEnd())
        return *known;
    // A partial index lacks rows; an expression ends the columns an order by names can use.
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT l.name, i.name FROM pragma_index_list(?) AS l, pragma_index_info(l.name) AS i "
                             "WHERE l.partial = 0 ORDER BY l.seq, i.seqno"));
    q.addBindValue(bare);
    if (!q.exec())
        throw DatabaseError(errorText(q.lastError()), q.lastError().nativeErrorCode());
    std::vector<QStringList> indexes;
    QString index;
    bool ended = false;
    while (q.next()) {
        if (indexes.empty() || q.value(0).toString() != index) {
            index = q.value(0).toString();
            indexes.emplace_back();
            ended = false;
        }
        ended = ended || q.value(1).isNull();
        if (!ended)
            indexes.back().append(q.value(1).toString());
    }
    // None found is asked again: the table may be missing for a while, or get its indexes
    // from another program.
    if (!indexes.empty())
        m_orderingIndexes.insert(cacheKey, indexes);
    return indexes;
}

QVariant TVelmoraDB::writeRow(const RowChange& change)
{
    const SqlDialect d = dialect();
    // An UPDATE with nothing to set would be bad SQL, so no statement is run and no row is looked
    // for.
    if (change.kind == RowChange::Kind::Update && change.columns.isEmpty())
        return {};
    const SqlStatement statement = rowWriteStatement(change, d);
    if (change.kind == RowChange::Kind::Insert) {
        if (change.autoIncrementColumn.isEmpty()) {
            execute(statement.sql, statement.values);
            return {};
        }
        // On the server the new id is read from the insert's own result; SQLite needs a second
        // question, asked directly after the insert on the same connection.
        if (d.isSqlServer())
            return scalar(statement.sql, statement.values);
        execute(statement.sql, statement.values);
        return scalar(insertedIdStatement(change, d).sql);
    }
    // Zero rows affected means the row named by the change was not found, and silence would let
    // the caller believe it was written.
    if (execute(statement.sql, statement.values).rowsAffected == 0) {
        throw AppError(change.kind == RowChange::Kind::Update
                           ? QStringLiteral("Kayıt güncellenemedi: satır bulunamadı; başka bir kullanıcı değiştirmiş ya da silmiş olabilir.")
                           : QStringLiteral("Kayıt silinemedi: satır bulunamadı; başka bir kullanıcı değiştirmiş ya da silmiş olabilir."));
    }
    return {};
}

std::optional<QueryResult> TVelmoraDB::readRow(const QString& table, const QStringList& keyColumns,
                                               const QVariantList& keyValues)
{
    const SqlStatement statement = rowReadStatement(table, keyColumns, keyValues, dialect());
    QueryResult result = execute(statement.sql, statement.values);
    if (result.rows.empty())
        return std::nullopt;
    return result;
}

void TVelmoraDB::beginTransaction()
{
    ensureConnected();
    if (m_writeAheadLog) {
        // In WAL mode a transaction that has read cannot wait for the write lock: it takes
        // the lock at once, waiting the busy time-out for a holder as the statements did.
        QSqlQuery begin(m_db);
        if (!begin.exec(QStringLiteral("BEGIN IMMEDIATE")))
            throw AppError(QStringLiteral("İşlem başlatılamadı: %1").arg(errorText(begin.lastError())));
    } else if (!m_db.transaction()) {
        throw AppError(QStringLiteral("İşlem başlatılamadı: %1").arg(errorText(m_db.lastError())));
    }
    m_inTransaction = true;
    m_transactionLost = false;
    for (ConnectionObserver* o : std::vector<ConnectionObserver*>(m_observers))
        o->beginTransComplete(*this);
}

void TVelmoraDB::commitTransaction()
{
    // On failure m_inTransaction stays true, so close and callers that check it can still roll
    // back. The observers are told either way, before the throw.
    const bool ok = m_connected && m_db.commit();
    const QString error = ok ? QString() : errorText(m_db.lastError());
    const QString errorCode = ok ? QString() : nativeErrorCode(m_db, m_db.lastError());
    if (ok)
        m_inTransaction = false;
    for (ConnectionObserver* o : std::vector<ConnectionObserver*>(m_observers))
        o->commitTransComplete(*this, error);
    if (!ok)
        throw DatabaseError(QStringLiteral("İşlem tamamlanamadı: %1").arg(error), errorCode);
}

void TVelmoraDB::rollbackTransaction()
{
    const bool ok = m_connected && m_db.rollback();
    const QString error = ok ? QString() : errorText(m_db.lastError());
    // Cleared even when the rollback fails, unlike after a failed commit, so close does not roll
    // back a second time and StartTrans begins a new transaction.
    m_inTransaction = false;
    m_transactionLost = false;
    for (ConnectionObserver* o : std::vector<ConnectionObserver*>(m_observers))
        o->rollbackTransComplete(*this, error);
    if (!ok)
        throw AppError(QStringLiteral("İşlem geri alınamadı: %1").arg(error));
}

} // namespace velmora
