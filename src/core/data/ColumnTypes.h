#pragma once

#include "platform/dataset/DataConnection.h"

#include <QSqlQuery>
#include <QString>

struct sqlite3;

namespace velmora {

// Field kinds of result columns, from what each database tells of them.
namespace ColumnTypes {

// A declared type as written in CREATE TABLE ("NVARCHAR(50)", "INT IDENTITY(1,1)", "BIT");
// size receives the length of a text type, 0 otherwise.
FieldKind kindFromDeclaredType(const QString& declared, int* size = nullptr);
// An ODBC SQL type code (SQL_INTEGER, SQL_WVARCHAR, ...).
FieldKind kindFromOdbcType(int sqlType);

// The columns of an executed SQLite query (declared types, auto-increment and NOT NULL
// from the table's catalogue). Columns without a declared type get Unknown.
QVector<ColumnInfo> describeSqlite(const QSqlQuery& query, sqlite3* db);
// The columns of an executed ODBC query.
QVector<ColumnInfo> describeOdbc(const QSqlQuery& query);
// Gives columns of kind Unknown a kind from the values read.
void inferUnknownKinds(QueryResult& result);

} // namespace ColumnTypes
} // namespace velmora
