#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace velmora {

// One term of an order: a result column and its direction.
struct SortTerm {
    QString field;
    bool descending = false;
    bool operator==(const SortTerm&) const = default;
};

// FloatSum sums in floating point (an average's sum: no integer overflow on the server).
enum class AggregateKind { Sum, Min, Max, Count, Average, FloatSum };

// An aggregate over a result column.
struct AggregateTerm {
    AggregateKind kind = AggregateKind::Count;
    QString field;
    bool operator==(const AggregateTerm&) const = default;
};

// The statements a dataset needs to read a large result in pages and to summarise it. The
// connection's dialect writes them; each takes the dataset's own SELECT as it stands.
class PagedStatements {
public:
    virtual ~PagedStatements() = default;

    // False where the statement cannot be read in pages (a row limit, not a SELECT).
    virtual bool canPage(const QString& select) const = 0;
    // One row, one column: the number of rows of the statement.
    virtual QString countStatement(const QString& select) const = 0;
    // The rows [offset, offset + count) of the statement in its own order completed by the
    // key columns. fromEnd: the offset counts from the last row and the rows come last first.
    virtual QString pageStatement(const QString& select, const QStringList& keyColumns, int offset, int count,
                                  bool fromEnd) const = 0;
    // The statement's order completed by the key columns, as page statements read it; empty
    // where a term is not a plain column, so that rows cannot be sought by their values.
    virtual QList<SortTerm> pageOrder(const QString& select, const QStringList& keyColumns) const = 0;
    // The rows after a row in `order` (a pageOrder), nearest first: `count` of them past the
    // first `skip`. With `backwards`, the rows before it, nearest first. The row's values of the
    // order's fields (`isNull` tells which are NULL) go to the "?" placeholders in the order
    // of `boundFields`. NULL sorts below every value, as both databases sort it. Without a row,
    // the rows from the first (the last, backwards). With `orderColumnsOnly` only the order's
    // columns are read, which an index on them can serve alone.
    struct Seek {
        QList<SortTerm> order;
        bool fromRow = true;
        QList<bool> isNull;
        bool backwards = false;
        int skip = 0;
        int count = 0;
        bool orderColumnsOnly = false;
    };
    virtual QString seekStatement(const QString& select, const Seek& seek, QStringList* boundFields) const = 0;
    // The statement with its order replaced (an empty list drops the order).
    virtual QString orderedStatement(const QString& select, const QList<SortTerm>& order) const = 0;
    // The columns the statement is ordered by (plain column names only; else empty).
    virtual QList<SortTerm> orderOf(const QString& select) const = 0;
    // One row with each aggregate over every row of the statement, its row limit kept. With
    // group columns: one row per group, the group values first, then the row count, then the
    // aggregates, in the order of the groups.
    virtual QString aggregateStatement(const QString& select, const QList<AggregateTerm>& terms,
                                       const QStringList& groupBy) const = 0;
    // The distinct values of a column over the statement's rows in the column's order, NULL
    // first as both databases sort it: each value found by a seek from the one before, which an
    // index on the column makes a few page reads. At most `limit` values besides NULL; one row
    // each, the value alone. Empty where the dialect can only read them as a GROUP BY would.
    virtual QString groupValuesStatement(const QString& select, const QString& field, int limit) const = 0;
    // One row per value, in their order: its position (0 the first) and the number of the
    // statement's rows whose column holds it, each a count over one range of an index on the
    // column. A value that is not NULL goes to its own "?" placeholder, in order.
    virtual QString valueCountsStatement(const QString& select, const QString& field,
                                         const QList<bool>& isNull) const = 0;
    // One row, one column: the number of rows ordered before a row. Its "?" placeholders take
    // the row's values of the fields in `boundFields`, in that order. Empty where the order is
    // not one of plain columns.
    virtual QString rowsBeforeStatement(const QString& select, const QStringList& keyColumns,
                                        QStringList* boundFields) const = 0;
    // The statement's rows whose fields hold the values ("?" placeholders, in the fields'
    // order; a NULL value matches NULL), in its order completed by the keys, the first `count`.
    virtual QString firstMatchStatement(const QString& select, const QStringList& keyColumns,
                                        const QStringList& fields, const QList<bool>& isNull, int count) const = 0;
};

} // namespace velmora
