#pragma once

#include "core/data/AuditRow.h"
#include "core/data/SqlDialect.h"
#include "platform/dataset/DataConnection.h"

namespace velmora {

// The statement that writes one dataset row: INSERT, UPDATE or DELETE with every value bound.
// A key value that is NULL is matched with IS NULL. An insert with an auto-increment column
// also reads the new value: on SQL Server in the same batch (SCOPE_IDENTITY); on SQLite the
// caller reads it after the insert with insertedIdStatement.
SqlStatement rowWriteStatement(const RowChange& change, const SqlDialect& dialect);
// SQLite: the statement reading the auto-increment value of the row just inserted.
SqlStatement insertedIdStatement(const RowChange& change, const SqlDialect& dialect);
// SELECT * of one row by its key.
SqlStatement rowReadStatement(const QString& table, const QStringList& keyColumns, const QVariantList& keyValues,
                              const SqlDialect& dialect);
// A table name as it goes into a statement: quoted when it is a plain name.
QString tableNameSql(const QString& table, const SqlDialect& dialect);

} // namespace velmora
