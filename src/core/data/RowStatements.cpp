/*
 * Builds the SQL text and the bound values for writing or reading one dataset row; running them is
 * left to the caller. The placeholders are positional, so the values must stand in the order of
 * the question marks: column values first, key values after them. Update, delete and the
 * single-row read share whereKey, which writes the condition and appends its values in one pass.
 */
#include "core/data/RowStatements.h"

#include <QStringList>
#include <algorithm>

namespace velmora {
namespace {

// A key of A = 5 and B null gives WHERE [A]=? AND [B] IS NULL on SQL Server, with only 5 bound.
// The key must name at least one column, or the text ends in a bare WHERE.
QString whereKey(const QStringList& keyColumns, const QVariantList& keyValues, const SqlDialect& d, QVariantList* bound)
{
    QStringList parts;
    for (int i = 0; i < keyColumns.size(); ++i) {
        // Past the end of the list value() gives an invalid variant, so a key column without a
        // value is matched as NULL.
        const QVariant& v = keyValues.value(i);
        if (v.isNull()) {
            parts.append(d.quoteIdentifier(keyColumns.at(i)) + QStringLiteral(" IS NULL"));
        } else {
            parts.append(d.quoteIdentifier(keyColumns.at(i)) + QStringLiteral("=?"));
            bound->append(v);
        }
    }
    return QStringLiteral(" WHERE ") + parts.join(QStringLiteral(" AND "));
}

} // namespace

QString tableNameSql(const QString& table, const SqlDialect& dialect)
{
    // A name holding one of these characters is taken as already written for SQL: "dbo.X" stays as
    // it is, while "X" becomes [X] on SQL Server. A name with a space must therefore arrive
    // quoted.
    static const QString special = QStringLiteral("[\".( ");
    const bool plain = std::none_of(table.begin(), table.end(), [](QChar c) { return special.contains(c); });
    return plain ? dialect.quoteIdentifier(table) : table;
}

SqlStatement rowWriteStatement(const RowChange& change, const SqlDialect& d)
{
    const QString table = tableNameSql(change.table, d);
    QStringList columns;
    for (const QString& c : change.columns)
        columns.append(d.quoteIdentifier(c));
    SqlStatement s;
    switch (change.kind) {
    case RowChange::Kind::Insert:
        s.sql = QStringLiteral("INSERT INTO ") + table;
        // An empty column list in brackets is not valid SQL, so a row without columns is inserted
        // with its defaults.
        if (columns.isEmpty())
            s.sql += QStringLiteral(" DEFAULT VALUES");
        else
            s.sql += QStringLiteral(" (") + columns.join(QLatin1Char(',')) + QStringLiteral(") VALUES (")
                + QStringList(columns.size(), QStringLiteral("?")).join(QLatin1Char(',')) + QLatin1Char(')');
        // NOCOUNT keeps the insert's row count from arriving ahead of the SELECT's result.
        // SCOPE_IDENTITY is a decimal type, hence the cast.
        if (!change.autoIncrementColumn.isEmpty() && d.isSqlServer())
            s.sql = QStringLiteral("SET NOCOUNT ON;") + s.sql + QStringLiteral(";SELECT CAST(SCOPE_IDENTITY() AS INT)");
        s.values = change.values;
        break;
    case RowChange::Kind::Update: {
        QStringList sets;
        for (const QString& c : columns)
            sets.append(c + QStringLiteral("=?"));
        // Set before whereKey runs, because it appends the key values to this same list: two
        // columns and a one-column key bind three values.
        s.values = change.values;
        s.sql = QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") + sets.join(QLatin1Char(','))
            + whereKey(change.keyColumns, change.keyValues, d, &s.values);
        break;
    }
    case RowChange::Kind::Delete:
        s.sql = QStringLiteral("DELETE FROM ") + table + whereKey(change.keyColumns, change.keyValues, d, &s.values);
        break;
    }
    return s;
}

SqlStatement insertedIdStatement(const RowChange& change, const SqlDialect& d)
{
    // last_insert_rowid belongs to the connection, so this must run on the one that did the
    // insert, before it inserts another row.
    return {QStringLiteral("SELECT ") + d.quoteIdentifier(change.autoIncrementColumn) + QStringLiteral(" FROM ")
                + tableNameSql(change.table, d) + QStringLiteral(" WHERE rowid = last_insert_rowid()"),
            {}};
}

SqlStatement rowReadStatement(const QString& table, const QStringList& keyColumns, const QVariantList& keyValues,
                              const SqlDialect& d)
{
    SqlStatement s;
    s.sql = QStringLiteral("SELECT * FROM ") + tableNameSql(table, d) + whereKey(keyColumns, keyValues, d, &s.values);
    return s;
}

} // namespace velmora
