#pragma once

#include "core/datamodule/SchemaDefinitions.h"

#include <QString>
#include <QStringList>

namespace velmora {

// DDL text for the schema definitions, in T-SQL for SQL Server or for the local SQLite file.
//
// On SQLite the declared types keep their SQL Server names (INT, SMALLINT, FLOAT, BIT,
// DATETIME, NVARCHAR(n)): the declared type is all the data layer has there to learn a
// column's kind from, and SQLite's type affinity stores each of them as required: texts as
// text with the Turkish case-insensitive collation, BIT as 0/1, DATETIME as the text
// "yyyy-MM-dd HH:mm:ss" the dialect writes. An identity column that is the table's only key
// becomes INTEGER PRIMARY KEY AUTOINCREMENT; any other identity column is numbered by an
// insert trigger (identityTriggerSql).
namespace SchemaDdl {

// A name as it goes into DDL: [name] with "]" doubled on SQL Server; "name" with '"'
// doubled on SQLite, whose bracket form cannot hold a "]".
QString quoteIdentifier(const QString& name, bool isSqlServer);

QString createTableSql(const TableDef& table, bool isSqlServer);
QString createIndexSql(const QString& table, const IndexDef& index, bool isSqlServer);
// Adds a column to an existing table. A key flag is ignored. On SQLite a NOT NULL column needs
// a default, and an identity column also needs its trigger (identityTriggerSql).
QString addColumnSql(const QString& table, const ColumnDef& column, bool isSqlServer);
// SQLite: after an insert that left the column NULL, gives it the largest value plus one.
QString identityTriggerSql(const QString& table, const QString& column);

// Everything that makes the table in order: the table, its identity triggers (SQLite), its
// indexes and its initial rows.
QStringList createTableStatements(const TableDef& table, bool isSqlServer);

} // namespace SchemaDdl
} // namespace velmora
