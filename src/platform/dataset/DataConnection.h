#pragma once

#include "platform/dataset/FieldKind.h"
#include "platform/dataset/PagedStatements.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace velmora {

// A result column as the database describes it.
struct ColumnInfo {
    QString name;
    FieldKind kind = FieldKind::WideString;
    int size = 0;              // characters for text, 0 where a size means nothing
    bool autoIncrement = false;
    bool required = false;
};

// Everything a statement gave back. A SELECT is read to its end before this is returned:
// the server connection has no multiple active result sets.
struct QueryResult {
    QVector<ColumnInfo> columns;
    std::vector<QVector<QVariant>> rows; // values in the columns' order; NULL is a null QVariant
    int rowsAffected = -1;
    bool isSelect = false;
};

// One row write a dataset asks its connection to make.
struct RowChange {
    enum class Kind { Insert, Update, Delete };
    Kind kind = Kind::Insert;
    QString table;
    // Insert: the columns given a value; Update: the changed columns. Values in the same order.
    QStringList columns;
    QVariantList values;
    // Update and Delete: the row is the one whose key columns hold these (original) values.
    QStringList keyColumns;
    QVariantList keyValues;
    // Insert: the auto-increment column whose new value the connection reads back, or empty.
    QString autoIncrementColumn;
};

// Reads that only inform a view (a list's count, footer and group sums), run on a second,
// read-only connection on a worker thread, one at a time in the order started. Each read has
// a slot ("count", "footer", ...): a newer read in a slot cancels the older one, stopping it
// in the database when it runs. Results come back on the thread that started the read, from
// its event loop; a cancelled read's never do.
class BackgroundReader {
public:
    using Done = std::function<void(const QueryResult&)>;
    using Failed = std::function<void(const QString&)>;
    virtual ~BackgroundReader() = default;
    // sql is the connection's own (T-SQL), its values bound to the "?" placeholders in order.
    virtual void start(const QString& slot, const QString& sql, const QVariantList& values, Done done,
                       Failed failed) = 0;
    // Cancels the slot's read; an empty slot cancels every read.
    virtual void cancel(const QString& slot = {}) = 0;

    // A part of a read in batches, its rows in the columns' order; every part carries the columns.
    using Batch = std::function<void(QueryResult&)>;
    // Reads one statement's rows in parts: the first of firstRows rows, then parts of batchRows.
    // batch runs for each part (the first may have no rows), done after the last with no rows.
    // One statement: the rows are those of one moment, never a row twice.
    virtual void startBatches(const QString& slot, const QString& sql, const QVariantList& values, int firstRows,
                              int batchRows, Batch batch, Done done, Failed failed) = 0;
    // Blocks until the slot's read has its next part (its end when toEnd), then hands over
    // everything that has come, in order, as the event loop would.
    virtual void waitFor(const QString& slot, bool toEnd) = 0;
    // Reads one statement's rows keeping every `every`-th only (rows every - 1, 2 * every - 1,
    // ... counted from 0); done gets them, with the number of rows read as rowsAffected. The
    // read gives way to every other: one started meanwhile runs first, this one after it anew.
    virtual void startSampled(const QString& slot, const QString& sql, const QVariantList& values, int every,
                              Done done, Failed failed) = 0;
};

// A SELECT's rows stepped forwards, one statement to its end, none kept: values as execute()
// gives them. Ends its statement when dropped.
class RowCursor {
public:
    virtual ~RowCursor() = default;
    // The next row's values in the columns' order; false after the last.
    virtual bool next(QVector<QVariant>& row) = 0;
};

// What a dataset needs of its database: the core's connection class implements it.
// Every failure is raised as AppError with a message for the user.
class DataConnection {
public:
    virtual ~DataConnection() = default;

    // Connects when not connected.
    virtual void ensureConnected() = 0;
    // Runs one statement with values bound to its "?" placeholders, in order.
    virtual QueryResult execute(const QString& sql, const QVariantList& values = {}) = 0;
    // Runs what a dataset reads its rows with: one statement. A connection whose execute can
    // run a batch refuses a text of several statements here, running none of them.
    virtual QueryResult read(const QString& sql, const QVariantList& values = {}) { return execute(sql, values); }
    // The primary-key columns of a table, in key order; empty when it has none.
    virtual QStringList primaryKey(const QString& table) = 0;
    // The columns of each index that holds every row of a table, in index order; none where
    // the connection does not tell. Pages of a list sorted by an index's first columns are
    // read in the index's order.
    virtual std::vector<QStringList> orderingIndexes(const QString& table)
    {
        Q_UNUSED(table);
        return {};
    }
    // Writes one row; for an insert with an auto-increment column returns its new value.
    // An update or delete that finds no row raises.
    virtual QVariant writeRow(const RowChange& change) = 0;
    // Reads one row again, every column, by its key. No value when the row is gone.
    virtual std::optional<QueryResult> readRow(const QString& table, const QStringList& keyColumns,
                                               const QVariantList& keyValues) = 0;
    // Begins, commits and rolls back a transaction; inTransaction() tells whether one is open.
    virtual void beginTransaction() = 0;
    virtual void commitTransaction() = 0;
    virtual void rollbackTransaction() = 0;
    virtual bool inTransaction() const = 0;
    // The writer of count, page and aggregate statements in this connection's dialect; null
    // where lists are read whole.
    virtual const PagedStatements* pagedStatements() const { return nullptr; }
    // Whether a statement (T-SQL) reads every table it touches by seeks on an index or key,
    // never passing over a whole table or index: a few page reads a row it gives. False where
    // the connection cannot tell.
    virtual bool readsBySeeks(const QString& sql)
    {
        Q_UNUSED(sql);
        return false;
    }
    // A reader of its own for reads that only inform a view; null where the connection has
    // none, and datasets then read those in line.
    virtual std::unique_ptr<BackgroundReader> backgroundReader() { return nullptr; }
    // One statement's rows read forwards while other statements may run beside it; null where
    // the connection cannot (the server has one active result at a time).
    virtual std::unique_ptr<RowCursor> readForward(const QString& sql, const QVariantList& values)
    {
        Q_UNUSED(sql);
        Q_UNUSED(values);
        return nullptr;
    }
};

} // namespace velmora
