#pragma once

#include "core/schema/SchemaDefinitions.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace velmora {

class TDDSet;
class TVelmoraDB;

// The framework keeps its database objects up to date from the program itself. A connection
// argument of nullptr means the main connection (defaultConnection). Markers live in CONFIG
// (GetConfig/SetConfig):
//   "Guncelleme" / Name + " " + Version + " Olusturuldu"   a view, function or procedure version
//   "Guncelleme YeniAlanlar" / Table + " " + Column + " Eklendi"   a column addition
// A marker is set to "1" only after its step succeeded, and every step reads the catalogue
// first (an existing table, column or object is left as it is), so no start fails on a step
// that ran before and a failed step is tried again at the next start. Names go into DDL
// quoted, a "]" doubled. Tables, columns and indexes come from the schema definitions
// (SchemaUpkeep); a table or column that cannot be made raises AppError with its statement.
//
// Statements are T-SQL; the local file runs them through its translator. The versioned
// installers return at once there: its views come with the embedded schema, and functions
// and procedures are C++ routines the connection provides (SPREADID2 is
// CounterProcedure::nextId). A versioned object that fails is reported through ReportError
// when reporting applies (the caller's ReportErrors, or the per-computer setting [Database
// Islemleri] "Teknik Hata Mesajlarini Uyar" = "1"), else only traced.

enum class DbObjectKind { View, Function, Procedure };

void InstallView(const QString& version, const QString& name, const QString& body, bool reportErrors = false,
                 TVelmoraDB* db = nullptr);
void InstallFunction(const QString& version, const QString& name, const QString& body, bool reportErrors = false,
                     bool dropFirst = false, TVelmoraDB* db = nullptr);
void InstallProcedure(const QString& version, const QString& name, const QString& body, bool reportErrors = false,
                      bool dropFirst = false, TVelmoraDB* db = nullptr);
// SPREADID2, version "2 " + the connection's component name, dropped first, errors quiet.
void InstallCounterProcedure(TVelmoraDB* db = nullptr);

// The text of SPREADID2 after "CREATE PROCEDURE [dbo].[SPREADID2]": parameters and body.
QString CounterProcedureBody();
// "\r\n\r\n/* Ver No:<version>  Created by <user> at <date time> */" (one blank before
// "Created" for a procedure).
QString DbObjectVersionComment(DbObjectKind kind, const QString& version, const QString& user, const QDateTime& at);
// The drop and the create statement of a versioned object on SQL Server (the drop is empty
// when none runs). body already carries its version comment.
QStringList DbObjectStatements(DbObjectKind kind, const QString& name, const QString& body, bool dropFirst);

// Creates the table with its key column's primary key "PK_" + table when it is missing.
// columnDefs: the column definitions, ending with the closing bracket (and ON [PRIMARY]).
// A failure raises AppError with its statement.
void CreateTableIfMissing(const QString& table, const QString& keyColumn, const QString& columnDefs,
                          TVelmoraDB* db = nullptr);
// ERISIM and OTEL (every start); TDMENU and TDCONNSTR (every start, where the database has them);
// each from its definition when it is missing.
void CreateStartupTables();
void CreateMenuTables();

// Whether the main database (or db) has a user table of that name.
bool TableExists(const QString& table);
bool TableExistsOn(TVelmoraDB& db, const QString& table);
// Adds a column of the definitions once per database (marker "Guncelleme YeniAlanlar"): a
// column the catalogue shows is left as it is and counts as added. A failed addition raises
// AppError with its statement and leaves the marker unset.
void AddColumnIfMissing(const QString& table, const ColumnDef& column);

// Adds the dataset's data fields that its table lacks as columns, then opens the dataset; a
// field kind without a column type is reported ("Bu Alan Tipi Bulunamadı; Field Name :").
void AddMissingColumns(TDDSet& dataSet);
// Creates the dataset's table from its first persistent field when missing, reseeds its
// counter when that field is an integer, and repairs it (OpenFix). Errors are shown.
void CheckDataSetTable(TDDSet& dataSet);
// A table-schema module: for each table, one dataset with persistent fields from its
// definition. Creates a missing table whole from its definition (keys, indexes, first rows),
// then repairs it with CheckDataSetTable; installs SPREADID2 along with SAYACLAR.
void InstallTableModule(const QList<TableDef>& tables, TVelmoraDB* db = nullptr);

// A database of that name on the server of master (a connection to its master database).
bool ServerDatabaseExists(TVelmoraDB& master, const QString& name);
// Creates the company database on the server, with the Turkish collation and simple recovery.
void CreateServerDatabase(TVelmoraDB& master, const QString& name);
// Gives a new company database every table of the framework and the front office.
void InstallCompanySchema(TVelmoraDB& db, TDDSet& counters, TDDSet& config);

// Files a company database in SIRKETLER of the setup database, name and connection string
// bound (the string carries the password). On SQL Server the table is reached from db across
// databases; on the local file the setup tables live in the file itself.
void RecordCompanyDatabase(TVelmoraDB& db, const QString& company, const QString& connectionString);

// Runs one schema statement on db; true when it succeeded. A failure is reported as above
// (report) or only traced.
bool RunSchemaStatement(TVelmoraDB& db, const QString& sql, bool report);
// The connection an installer works on: db, else the main connection.
TVelmoraDB& InstallerConnection(TVelmoraDB* db);

// The embedded default. The statements that give an empty SQLite file the framework's
// tables and views and the front-office tables the exchange interface uses.
QStringList EmbeddedSchemaStatements();
// When the connection string names a local database file that does not exist, creates it
// with the embedded schema and returns true; otherwise returns false and touches nothing.
// The file is built whole in a file of this process under a lock beside it, and linked into
// place only while its name is free: a failure raises AppError and removes only what this
// process made. It works on a connection of its own, so the connection preparation can call
// it before the main connection opens.
bool CreateEmbeddedDatabase(const QString& connectionString);
// The same for the connection's start, but only for the default file "DB\VELMORA.MDB" on a
// first start (no settings file): a configured file that is missing is not made up.
bool EnsureEmbeddedDatabase(const QString& connectionString);

} // namespace velmora
