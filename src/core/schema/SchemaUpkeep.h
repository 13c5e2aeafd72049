#pragma once

#include "core/schema/SchemaDefinitions.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace velmora {

class TVelmoraDB;

// Brings a database up to the schema definitions. What is there is read from the catalogue;
// only what is missing is made. A statement that fails raises AppError with the database's
// message and the statement, unless the catalogue then shows the part there after all (another
// workstation made it meanwhile): a failure is never taken as "there already".
namespace SchemaUpkeep {

// The definition of a table the program creates (framework, front office, run time); null
// when there is none.
const TableDef* findTable(const QString& name);
// A column as the definitions give it, the run-time additions included; raises AppError for
// one they do not name.
ColumnDef column(const QString& table, const QString& column);
// The characters a defined text column holds.
int columnSize(const QString& table, const QString& column);

// Creates the table with its indexes and first rows when the database lacks it; true when it
// was created.
bool ensureTable(TVelmoraDB& db, const TableDef& table);
// Adds, in their order, the columns the table lacks; the names added. The table must exist.
QStringList ensureColumns(TVelmoraDB& db, const QString& table, const QList<ColumnDef>& columns);
// Creates the table's index when the catalogue has no index of its name on the table; true
// when it was created.
bool ensureIndex(TVelmoraDB& db, const QString& table, const IndexDef& index);

// The report tool's tables RT_USERRIGHTS and RT_REPORTS with their indexes, in the setup
// database: on the server the database of that name, reached through db; on the local file the
// file itself, where the setup tables live. What the catalogue lacks is made.
void ensureReportToolTables(TVelmoraDB& db, const QString& setupDatabase = QStringLiteral("RAVUVIRIVA"));

// The translation dictionary's parts: the column of a language LANGDICT lacks, and its
// unique index LANGDICT_IDX.
void ensureDictionaryLanguageColumn(TVelmoraDB& db, const QString& languageCode);
void ensureDictionaryIndex(TVelmoraDB& db);

// Widens a text column narrower than its definition, in one statement that asks the server's
// catalogue. The local file keeps text of any length, so nothing runs there.
void ensureTextWidth(TVelmoraDB& db, const QString& table, const ColumnDef& column);

} // namespace SchemaUpkeep
} // namespace velmora
