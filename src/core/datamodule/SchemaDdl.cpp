/*
 * Turns table definitions into the SQL texts that create them, for SQL Server or SQLite as
 * isSqlServer says; nothing is executed here. createTableStatements gives the texts in the order
 * in which they have to run. columnSql writes a column for both CREATE TABLE and ALTER TABLE.
 * createTableSql and createTableStatements both ask isInlineIdentityKey whether SQLite numbers a
 * column itself or needs a trigger, so the two agree.
 */
#include "core/datamodule/SchemaDdl.h"

#include "core/data/SqlDialect.h"

namespace velmora::SchemaDdl {

namespace {

// The pointers refer into table.columns, so they are good only while table lives unchanged. Their
// order is the column order, which becomes the order of the key clause.
QList<const ColumnDef*> keyColumns(const TableDef& table)
{
    QList<const ColumnDef*> keys;
    for (const ColumnDef& c : table.columns) {
        if (c.primaryKey)
            keys.append(&c);
    }
    return keys;
}

// SQLite numbers a lone identity key itself; the key clause is then part of the column.
bool isInlineIdentityKey(const TableDef& table, const ColumnDef& column, bool isSqlServer)
{
    // A key of two or more columns gives false even for its identity column, because SQLite allows
    // AUTOINCREMENT only on a single INTEGER PRIMARY KEY column; such a column is numbered by a
    // trigger.
    return !isSqlServer && column.identity && column.primaryKey && keyColumns(table).size() == 1;
}

QString quotedList(const QStringList& names, bool isSqlServer)
{
    QStringList quoted;
    for (const QString& name : names)
        quoted.append(quoteIdentifier(name, isSqlServer));
    return quoted.join(QStringLiteral(", "));
}

QString plainType(const ColumnDef& column, const SqlDialect& dialect)
{
    // Used by the VARCHAR case alone, since the two Unicode kinds take their whole type text from
    // the dialect. SQL Server gets no clause, so the column follows the database's collation.
    const QString collate = dialect.isSqlServer() ? QString()
                                                  : QStringLiteral(" COLLATE ") + SqlDialect::collationName();
    switch (column.type) {
    case ColumnType::Int:
        return QStringLiteral("INT");
    case ColumnType::SmallInt:
        return QStringLiteral("SMALLINT");
    case ColumnType::BigInt:
        return QStringLiteral("BIGINT");
    case ColumnType::Float:
        return QStringLiteral("FLOAT");
    case ColumnType::Bit:
        return QStringLiteral("BIT");
    case ColumnType::VarChar:
        return QStringLiteral("VARCHAR(%1)").arg(column.size) + collate;
    case ColumnType::NVarChar:
        return dialect.textColumnType(column.size);
    case ColumnType::NText:
        return dialect.memoColumnType();
    case ColumnType::DateTime:
        return QStringLiteral("DATETIME");
    }
    return QString();
}

// name, type and the column's own constraints; `inlineKey` when the column carries the key.
QString columnSql(const ColumnDef& column, bool isSqlServer, bool inlineKey)
{
    const SqlDialect dialect(isSqlServer);
    QString sql = quoteIdentifier(column.name, isSqlServer) + QLatin1Char(' ');
    if (column.identity) {
        // The dialect's identity type carries its own NOT NULL on SQL Server; on SQLite a
        // trigger-numbered column must accept the NULL of the insert.
        sql += dialect.identityColumnType(inlineKey).trimmed();
    } else {
        sql += plainType(column, dialect);
        // SQLite columns accept NULL unless told otherwise, so nothing is written there. On SQL
        // Server the default depends on session and database settings, hence the explicit NULL.
        if (!column.nullable)
            sql += QStringLiteral(" NOT NULL");
        else if (isSqlServer)
            sql += QStringLiteral(" NULL");
    }
    // The default goes in as SQL and is not quoted here, so a text default must bring its own
    // quotes: 0 gives DEFAULT (0). The brackets let SQLite accept an expression as well.
    if (!column.defaultValue.isEmpty())
        sql += QStringLiteral(" DEFAULT (") + column.defaultValue + QLatin1Char(')');
    return sql;
}

} // namespace

QString quoteIdentifier(const QString& name, bool isSqlServer)
{
    return SqlDialect(isSqlServer).quoteIdentifier(name);
}

QString createTableSql(const TableDef& table, bool isSqlServer)
{
    QStringList parts;
    bool keyInline = false;
    for (const ColumnDef& column : table.columns) {
        const bool inlineKey = isInlineIdentityKey(table, column, isSqlServer);
        keyInline = keyInline || inlineKey;
        parts.append(columnSql(column, isSqlServer, inlineKey));
    }
    const QList<const ColumnDef*> keys = keyColumns(table);
    // An inline key already stands in its column's definition, and a second PRIMARY KEY would be
    // refused. For a table T with the keys A and B, SQL Server gets CONSTRAINT [PK_T] PRIMARY KEY
    // ([A], [B]).
    if (!keys.isEmpty() && !keyInline) {
        QStringList names;
        for (const ColumnDef* c : keys)
            names.append(c->name);
        parts.append(QStringLiteral("CONSTRAINT ") + quoteIdentifier(QStringLiteral("PK_") + table.name, isSqlServer)
                     + QStringLiteral(" PRIMARY KEY (") + quotedList(names, isSqlServer) + QLatin1Char(')'));
    }
    return QStringLiteral("CREATE TABLE ") + quoteIdentifier(table.name, isSqlServer) + QStringLiteral(" (")
           + parts.join(QStringLiteral(", ")) + QLatin1Char(')');
}

QString createIndexSql(const QString& table, const IndexDef& index, bool isSqlServer)
{
    return QStringLiteral("CREATE ") + (index.unique ? QStringLiteral("UNIQUE ") : QString())
           + QStringLiteral("INDEX ") + quoteIdentifier(index.name, isSqlServer) + QStringLiteral(" ON ")
           + quoteIdentifier(table, isSqlServer) + QStringLiteral(" (") + quotedList(index.columns, isSqlServer)
           + QLatin1Char(')');
}

QString addColumnSql(const QString& table, const ColumnDef& column, bool isSqlServer)
{
    // The key is not written inline because SQLite cannot add a PRIMARY KEY column to an existing
    // table.
    return QStringLiteral("ALTER TABLE ") + quoteIdentifier(table, isSqlServer)
           + (isSqlServer ? QStringLiteral(" ADD ") : QStringLiteral(" ADD COLUMN "))
           + columnSql(column, isSqlServer, false);
}

QString identityTriggerSql(const QString& table, const QString& column)
{
    const QString t = quoteIdentifier(table, false);
    const QString c = quoteIdentifier(column, false);
    // The new row is already in the table when this runs, but MAX skips its NULL: with 7 as the
    // largest value it gets 8, and in an empty table COALESCE turns the missing maximum into 0, so
    // it gets 1. A number freed by deleting the largest row is given out again.
    return QStringLiteral("CREATE TRIGGER IF NOT EXISTS ") + quoteIdentifier(QStringLiteral("TR_%1_%2").arg(table, column), false)
           + QStringLiteral(" AFTER INSERT ON ") + t + QStringLiteral(" FOR EACH ROW WHEN NEW.") + c
           + QStringLiteral(" IS NULL BEGIN UPDATE ") + t + QStringLiteral(" SET ") + c
           + QStringLiteral(" = (SELECT COALESCE(MAX(") + c + QStringLiteral("), 0) + 1 FROM ") + t
           + QStringLiteral(") WHERE rowid = NEW.rowid; END");
}

QStringList createTableStatements(const TableDef& table, bool isSqlServer)
{
    QStringList statements{createTableSql(table, isSqlServer)};
    if (!isSqlServer) {
        for (const ColumnDef& column : table.columns) {
            if (column.identity && !isInlineIdentityKey(table, column, isSqlServer))
                statements.append(identityTriggerSql(table.name, column.name));
        }
    }
    for (const IndexDef& index : table.indexes)
        statements.append(createIndexSql(table.name, index, isSqlServer));
    // Last, because the triggers must exist to number rows that come without an identity value;
    // unique indexes then check these rows too.
    statements.append(table.initialRows);
    return statements;
}

} // namespace velmora::SchemaDdl
