#pragma once

#include "core/schema/SchemaDefinitions.h"

#include <QString>
#include <QStringList>

namespace velmora {

// DDL text for the schema definitions, in T-SQL: the server runs it as it is, the local file
// through the connection's translator, which gives text columns the Turkish collation, an
// identity key INTEGER PRIMARY KEY AUTOINCREMENT and any other identity column an insert
// trigger. The declared types keep their server names (INT, SMALLINT, FLOAT, BIT, DATETIME,
// NVARCHAR(n)) on both: the declared type is all the data layer has on SQLite to learn a
// column's kind from.
namespace SchemaDdl {

// A name as it goes into DDL: [name] with "]" doubled.
QString quoteIdentifier(const QString& name);

// database: the server database that holds the table when it is not the connection's own
// ("RAVUVIRIVA..[T]"); empty for the connection's own.
QString createTableSql(const TableDef& table, const QString& database = QString());
QString createIndexSql(const QString& table, const IndexDef& index, const QString& database = QString());
// Adds a column to an existing table; a key flag is ignored. On SQLite a NOT NULL column
// without a default is added as nullable.
QString addColumnSql(const QString& table, const ColumnDef& column);

// Everything that makes the table in order: the table, its indexes and its initial rows.
QStringList createTableStatements(const TableDef& table, const QString& database = QString());

} // namespace SchemaDdl
} // namespace velmora
