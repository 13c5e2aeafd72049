#pragma once

#include "core/data/ConnectionTarget.h"
#include "core/data/SqlDialect.h"
#include "core/data/StatementCache.h"
#include "core/data/TsqlTranslator.h"
#include "platform/dataset/DataConnection.h"

#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

struct sqlite3;

namespace velmora {

class TVelmoraDB;
class SqliteCatalog;

// Told about what runs on a connection: the transaction log and the slow-statement log
// listen here. `error` is empty on success.
class ConnectionObserver {
public:
    virtual ~ConnectionObserver() = default;
    virtual void willExecute(TVelmoraDB& /*db*/, const QString& /*sql*/) {}
    virtual void executeComplete(TVelmoraDB& /*db*/, const QString& /*sql*/, const QString& /*error*/) {}
    virtual void beginTransComplete(TVelmoraDB& /*db*/) {}
    virtual void commitTransComplete(TVelmoraDB& /*db*/, const QString& /*error*/) {}
    virtual void rollbackTransComplete(TVelmoraDB& /*db*/, const QString& /*error*/) {}
};

// The framework's connection. It wraps one QSqlDatabase under a connection name of its own
// and carries the identity of the logged-in user for the datasets on it.
//
// The connection string is the system's provider-style text (see ConnectionTarget): a SQL
// Server string connects through QODBC and FreeTDS, a local-file string opens the SQLite
// file it names (relative to the program folder, Windows spelling allowed). A missing file
// is an error unless createLocalFile is set (the embedded default creates its own file).
// Every failure is raised as AppError with a Turkish message; a refused connection writes
// nothing.
class TVelmoraDB : public DataConnection {
public:
    // componentName: the name the program gives the connection ("DB", "DBSetup").
    explicit TVelmoraDB(QString componentName = QStringLiteral("DB"));
    ~TVelmoraDB() override;
    TVelmoraDB(const TVelmoraDB&) = delete;
    TVelmoraDB& operator=(const TVelmoraDB&) = delete;

    // The user as written into audit rows; while empty, datasets write no LOG rows.
    QString eUserCode;
    // Interface language of the user ("TR" is Turkish).
    QString eUserLang;
    // Branch id of the user, filled into SUBEID fields.
    QString eSUBEID;
    // Numeric user id; while 0 the ADD_/EDIT_ audit fields are not filled.
    int eUserID = 0;

    // Runs before every connect (the connection preparation of the data module). It may set
    // the connection string, or connect the connection itself (an open() from inside it
    // connects with the string as it is, without preparing again).
    std::function<void(TVelmoraDB&)> beforeConnect;
    std::function<void(TVelmoraDB&)> afterConnect;
    bool createLocalFile = false;
    // On the local file: the journals of savepoints and statements stay in memory (temp_store),
    // for a connection that books many small units under savepoints in one transaction; else
    // one past 64 KiB is written to a temporary file.
    bool journalsInMemory = false;

    const QString& componentName() const { return m_componentName; }
    const QString& connectionName() const { return m_connectionName; }
    QSqlDatabase database() const { return m_db; }

    const QString& connectionString() const { return m_connectionString; }
    // Closes the connection when it is open.
    void setConnectionString(const QString& text);
    // What the connection string names, read when the string is set.
    const ConnectionTarget& target() const { return m_target; }
    // SQL Server or the local file, by the connection string.
    bool isSqlServer() const { return m_target.kind == ConnectionTarget::Kind::SqlServer; }
    SqlDialect dialect() const { return SqlDialect(isSqlServer()); }
    // Whether the database holds or runs what the feature names.
    bool supports(DatabaseFeature feature) const { return dialect().supports(feature); }
    // Whether each commit waits for the disk, so that work is better grouped.
    bool commitIsASync() const { return dialect().commitIsASync(); }
    // The database of the connection: the server database, else the file as written.
    QString defaultDatabase() const;

    void open();
    void close();
    bool connected() const { return m_connected; }

    // Begins a transaction unless one is open; returns 0.
    int StartTrans();

    void addObserver(ConnectionObserver* observer);
    void removeObserver(ConnectionObserver* observer);

    // Runs a statement and returns the rows affected (-1 when unknown).
    int executeStatement(const QString& sql, const QVariantList& values = {});
    // The first column of the first row; NULL when there is no row.
    QVariant scalar(const QString& sql, const QVariantList& values = {});
    // As execute, keeping no more than maxRows rows of the result: the rest is not read (a
    // result's fields without reading its rows).
    QueryResult readAtMost(const QString& sql, int maxRows, const QVariantList& values = {});

    // Whether the database has a user table of that name (in the schema dbo on the server),
    // and whether a table has a column; both without regard to case.
    bool tableExists(const QString& table);
    bool columnExists(const QString& table, const QString& column);
    // The table's column names as the catalogue gives them, in their order; empty for a table
    // the database does not have.
    QStringList columnNames(const QString& table);

    // The SQLite statements a T-SQL text runs as on the local file (the text itself on the
    // server). Raises AppError where it has no translation.
    QStringList sqliteText(const QString& sql);

    // DataConnection. SQL written in T-SQL runs on SQLite through the translator.
    void ensureConnected() override;
    QueryResult execute(const QString& sql, const QVariantList& values = {}) override;
    // Refuses a text of several statements (a dataset's text may come from files, settings and
    // the user's filter boxes): "SELECT ...; DELETE ..." deletes nothing.
    QueryResult read(const QString& sql, const QVariantList& values = {}) override;
    QStringList primaryKey(const QString& table) override;
    // The local file's indexes, read once a table (none on the server, whose lists keep the
    // key's tie-break alone).
    std::vector<QStringList> orderingIndexes(const QString& table) override;
    QVariant writeRow(const RowChange& change) override;
    std::optional<QueryResult> readRow(const QString& table, const QStringList& keyColumns,
                                       const QVariantList& keyValues) override;
    void beginTransaction() override;
    void commitTransaction() override;
    void rollbackTransaction() override;
    bool inTransaction() const override { return m_inTransaction; }
    // The database undid the open transaction while a unit under it had not ended (a full
    // disk, an I/O error): nothing more may run in it and it cannot commit. Cleared when the
    // next transaction begins.
    void markTransactionLost() { m_transactionLost = m_inTransaction; }
    bool transactionLost() const { return m_transactionLost; }
    const PagedStatements* pagedStatements() const override;
    // On the local file, by the statement's query plan; the server says no.
    bool readsBySeeks(const QString& sql) override;
    // On a second connection of its own, read-only on the local file, made on the worker.
    std::unique_ptr<BackgroundReader> backgroundReader() override;
    // On the local file: one statement (T-SQL, translated) stepped as its rows are asked for.
    std::unique_ptr<RowCursor> readForward(const QString& sql, const QVariantList& values) override;
    // Runs on the worker of each background reader made after it is set, twice a read: with
    // false as the statement is about to run, with true once it ran (its read snapshot held,
    // its rows not yet fetched). Tests slow a reader with it.
    std::function<void(bool ran)> backgroundReadHook;

    // A page of a list whose filter is a prefix range (LIKE 'ab%') of at least this many rows
    // (at most tsql::kRangeProbeLimit) is read by its order's index, the range filtering the
    // rows, where an index serves the order: the first page of a wide range then reads a few
    // hundred rows in place of sorting the whole range. pagesReadByOrder counts such pages.
    void setPageByOrderRows(int rows) { m_pageByOrderRows = rows; }
    int pagesReadByOrder() const { return m_pagesReadByOrder; }

private:
    void openLocalFile(const ConnectionTarget& target);
    void useWriteAheadLog(sqlite3* handle);
    void openServer(const ConnectionTarget& target);
    void dropDatabase();
    void notifyWillExecute(const QString& sql);
    void notifyExecuteComplete(const QString& sql, const QString& error);
    QString pageText(const TsqlTranslator::Translation& translation, const QString& sql, const QVariantList& bound);

    QString m_componentName;
    QString m_connectionName;
    QString m_connectionString;
    ConnectionTarget m_target;
    QSqlDatabase m_db;
    bool m_connected = false;
    bool m_preparing = false;
    bool m_inTransaction = false;
    bool m_transactionLost = false;
    bool m_writeAheadLog = false;
    int m_rowLimit = -1; // readAtMost's, while it runs
    QHash<QString, QStringList> m_primaryKeys;
    QHash<QString, std::vector<QStringList>> m_orderingIndexes;
    StatementCache m_statements;
    std::unique_ptr<SqliteCatalog> m_catalog;
    std::unique_ptr<TsqlTranslator> m_translator;
    std::vector<ConnectionObserver*> m_observers;
    int m_pageByOrderRows = 10000;
    int m_pagesReadByOrder = 0;
    QHash<QString, bool> m_pageByOrder; // the choice made for a page statement, by its text
};

} // namespace velmora
