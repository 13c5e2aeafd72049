#pragma once

#include "platform/dataset/FieldKind.h"

#include <QString>
#include <QStringList>

namespace velmora {

class DataSet;

// The report workbench's statement rules, without its window.
namespace WorkbenchStatement {

// The refusal of a statement the workbench never runs: one naming the users or the settings
// table, or deleting or changing folio transactions (see StoredStatement).
bool IsRefused(const QString& statement);

// The statement as it runs, by the workbench's rule (ProgramDateRule::Workbench): a blank
// appended, then BUGUN replaced by the program-date literal and a blank where it stands as
// " BUGUN ", "=BUGUN ", "=BUGUN)" or ">BUGUN " (after "<" or "(" it stays). The day interval
// of DATEDIFF stays as written on either database: the local file reads the T-SQL form, and a
// quoted "d" is no interval there. The workbench runs one statement at a time: a text of more
// than one raises AppError and nothing runs.
QString Prepare(const QString& statement, const QString& programDateLiteral);

// Whether the result may be read in pages: a statement over one table (no join, union,
// grouping or DISTINCT), whose key then orders the pages.
bool ReadsInPages(const QString& statement);

// The name of a field kind in the table structure listing ("String(10)", "Integer", ...).
QString TypeName(FieldKind kind, int size);
// The table structure listing: the table name, two empty lines, the two header lines and one
// line per field of the open dataset.
QStringList TableStructure(const QString& table, const DataSet& dataSet);

} // namespace WorkbenchStatement
} // namespace velmora
