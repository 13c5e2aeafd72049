#pragma once

#include <QString>
#include <QVariant>

namespace velmora {

class SqlDialect;
class TVelmoraDB;

// The counter procedure SPREADID2 behind TDDSet.SayacBul: the next id of a table from the
// counter table SAYACLAR (TABLENAME, SIRANO = the next number to hand out).
namespace CounterProcedure {

// The statement of NextCounter: reads a series' number and moves its row on in one go (NULL
// counts as 1); no row, no result. On the server the range lock also holds back a second
// workstation while the row is still missing. One value: the series name.
QString nextCounterText(const SqlDialect& dialect);

// Runs nextCounterText on db for the series: the number handed out, NULL when the series has
// no row yet.
QVariant drawNumber(TVelmoraDB& db, const QString& name);

// The batch that calls the stored procedure on SQL Server.
QString callText(const QString& table, const QString& field);

// Draws the next id. On SQL Server the stored procedure runs; on the local file the same
// rules run here in one transaction (a savepoint inside an open one):
//   - a row for the table with a number: that number is returned, the row goes one up;
//   - no row (or a NULL number): when field is empty or the table does not exist, 1 is
//     returned and the row is written as 2; otherwise the table's largest field value + 1 is
//     returned and the row is written as that + 1.
// Errors pass to the caller; on SQLite nothing is changed then.
int nextId(TVelmoraDB& db, const QString& table, const QString& field);

} // namespace CounterProcedure
} // namespace velmora
