#pragma once

#include "core/data/SqlDialect.h"
#include "platform/dataset/FieldKind.h"

#include <QString>

namespace velmora {

// The SQL texts of a dataset's table upkeep (adding and widening columns, column defaults),
// for SQL Server and for the local SQLite file. Names go into DDL through the dialect's
// quoting, so a "]" in a name is doubled on the server.
namespace TableUpkeep {

// The column type a field of this kind gets when it is added to its table; empty for kinds
// without one (64-bit integers, time stamps and the like). On SQLite the declared types are
// the ones the data layer reads back as the same kind; an auto-increment column there is
// "INTEGER IDENTITY", numbered by the trigger of identityTriggerSql.
QString columnTypeForField(FieldKind kind, int size, const SqlDialect& dialect);

// "ALTER TABLE [T] ADD  [F] type" (SQLite: double-quoted names).
QString addColumnSql(const QString& table, const QString& column, const QString& type, const SqlDialect& dialect);
// SQLite: after an insert that left the column NULL, it gets the largest value plus one.
QString identityTriggerSql(const QString& table, const QString& column);

// SQL Server: "ALTER TABLE [T] ALTER COLUMN [F] nvarchar(50) ", with the data type the
// server's catalogue gives for the column.
QString widenColumnSql(const QString& table, const QString& column, const QString& dataType, int size);
// Widens an NVARCHAR column to size characters when it is narrower; a wider column is left as
// it is. Empty on SQLite, whose text columns keep any length.
QString widenTextColumnIfNarrowerSql(const QString& table, const QString& column, int size,
                                     const SqlDialect& dialect);
// SQL Server: the data type of a column from the catalogue.
QString columnDataTypeSql(const QString& table, const QString& column);

// The catalogue query that gives COLUMN_NAME and COLUMN_DEFAULT of a table's columns.
QString columnDefaultsSql(const QString& table, const SqlDialect& dialect);
// A SQLite default as written in its CREATE TABLE ("0", "(0)", "'abc'") in the form the
// server's catalogue gives it ("((0))", "(N'abc')"), so one set of rules reads both.
QString serverFormOfSqliteDefault(const QString& sqliteDefault);
// The default expression of a field from the catalogue text of its column default.
QString defaultExpression(FieldKind kind, const QString& columnDefault);

} // namespace TableUpkeep
} // namespace velmora
