/*
 * Writes the CREATE TABLE, CREATE INDEX and ALTER TABLE text for the schema definitions; it builds
 * strings and runs nothing. A new table and an added column both get their column text from
 * columnSql(), so the two forms stay alike. Names go through quoteIdentifier(), while default
 * values and initial rows are taken as ready SQL.
 */
#include "core/schema/SchemaDdl.h"

#include "core/data/SqlDialect.h"

namespace velmora::SchemaDdl {

namespace {

QString quotedList(const QStringList& names)
{
    QStringList quoted;
    for (const QString& name : names)
        quoted.append(quoteIdentifier(name));
    return quoted.join(QStringLiteral(", "));
}

QString plainType(const ColumnDef& column)
{
    switch (column.type) {
    case ColumnType::Int:
        return QStringLiteral("INT");
    case ColumnType::TinyInt:
        return QStringLiteral("TINYINT");
    case ColumnType::SmallInt:
        return QStringLiteral("SMALLINT");
    case ColumnType::BigInt:
        return QStringLiteral("BIGINT");
    case ColumnType::Float:
        return QStringLiteral("FLOAT");
    case ColumnType::Bit:
        return QStringLiteral("BIT");
    case ColumnType::VarChar:
        return QStringLiteral("VARCHAR(%1)").arg(column.size);
    case ColumnType::NVarChar:
        return QStringLiteral("NVARCHAR(%1)").arg(column.size);
    case ColumnType::NText:
        return QStringLiteral("NTEXT");
    case ColumnType::DateTime:
        return QStringLiteral("DATETIME");
    }
    return QString();
}

// The empty part between the two dots is the schema, which the server fills with the user's
// default one in that database.
QString tableName(const QString& table, const QString& database)
{
    return database.isEmpty() ? quoteIdentifier(table)
                              : quoteIdentifier(database) + QStringLiteral("..") + quoteIdentifier(table);
}

QString columnSql(const ColumnDef& column)
{
    QString sql = quoteIdentifier(column.name) + QLatin1Char(' ') + plainType(column);
    if (column.identity)
        sql += QStringLiteral(" IDENTITY(1,1)");
    // Identity wins over nullable, since SQL Server takes no IDENTITY column that allows NULL.
    sql += column.nullable && !column.identity ? QStringLiteral(" NULL") : QStringLiteral(" NOT NULL");
    // The default is an expression, not a value: "0" gives DEFAULT (0), and a text default must
    // bring its own quotes.
    if (!column.defaultValue.isEmpty())
        sql += QStringLiteral(" DEFAULT (") + column.defaultValue + QLatin1Char(')');
    return sql;
}

} // namespace

QString quoteIdentifier(const QString& name)
{
    return SqlDialect::tsql().quoteIdentifier(name);
}

// Key columns keep the order of the column list, which becomes their order in a composite key.
// ICHAT2 with its key KODU gets CONSTRAINT [PK_ICHAT2] PRIMARY KEY ([KODU]); a table without a
// key, such as KNO, gets no constraint.
QString createTableSql(const TableDef& table, const QString& database)
{
    QStringList parts;
    QStringList keys;
    for (const ColumnDef& column : table.columns) {
        parts.append(columnSql(column));
        if (column.primaryKey)
            keys.append(column.name);
    }
    if (!keys.isEmpty())
        parts.append(QStringLiteral("CONSTRAINT ") + quoteIdentifier(QStringLiteral("PK_") + table.name)
                     + QStringLiteral(" PRIMARY KEY (") + quotedList(keys) + QLatin1Char(')'));
    return QStringLiteral("CREATE TABLE ") + tableName(table.name, database) + QStringLiteral(" (")
           + parts.join(QStringLiteral(", ")) + QLatin1Char(')');
}

// The duplicate-key option is written whether or not unique is set, and SQL Server accepts it on
// unique indexes only, so a definition that wants it must set both.
QString createIndexSql(const QString& table, const IndexDef& index, const QString& database)
{
    return QStringLiteral("CREATE ") + (index.unique ? QStringLiteral("UNIQUE ") : QString())
           + QStringLiteral("INDEX ") + quoteIdentifier(index.name) + QStringLiteral(" ON ") + tableName(table, database)
           + QStringLiteral(" (") + quotedList(index.columns) + QLatin1Char(')')
           + (index.ignoreDuplicateKeys ? QStringLiteral(" WITH (IGNORE_DUP_KEY = ON)") : QString());
}

QString addColumnSql(const QString& table, const ColumnDef& column)
{
    return QStringLiteral("ALTER TABLE ") + quoteIdentifier(table) + QStringLiteral(" ADD ") + columnSql(column);
}

// KNO, for example, gives its CREATE TABLE and then the INSERT of its counter row, which needs the
// table to be there.
QStringList createTableStatements(const TableDef& table, const QString& database)
{
    QStringList statements{createTableSql(table, database)};
    for (const IndexDef& index : table.indexes)
        statements.append(createIndexSql(table.name, index, database));
    statements.append(table.initialRows);
    return statements;
}

} // namespace velmora::SchemaDdl
