#pragma once

#include <QString>

namespace velmora {

class TVelmoraDB;

// The connection settings of the program, as loaded from the connection settings file
// "Database.Ini" beside the program, as program globals.
inline bool IsSqlServer = true;           // the database is on SQL Server, else the local file
inline QString SqlServerName;             // server name or address
inline QString SqlLoginName;
inline QString SqlPassword;               // plain text
inline QString SqlPasswordPart;           // the password part of the connection string
inline QString DatabaseName;              // the server database, or the local file as written
inline QString CompanyConnectionString;   // chosen at login; wins over the settings file
inline QString ChosenDatabase;            // set while the database-choice dialog connects
inline QString ActiveDatabaseName;        // the database PrepareConnection used last
inline QString LocalInstanceName = QStringLiteral("ZIVRASQL"); // the local server instance looked for
inline QString DbIniSection = QStringLiteral("Hotel");          // the section naming the local file
// The run began without a settings file: only then is the default local file created.
inline bool LocalFileFirstStart = false;

// Reads "Database.Ini" into the globals above; keys that are missing are written with their
// defaults. The password keys are read on SQL Server only. A settings file that exists but cannot be read, or holds binary data, raises
// AppError and nothing is written to it.
void LoadConnectionSettings();
// The SQL Server password from "Pswd Encrypted", unscrambled; a plain "Numeric Pswd
// Encrypted" is first moved there once (the plain key stays).
QString StoredSqlPassword();
// The computer name; empty when it is 50 characters or longer (the length the
// stored rows allow).
QString ComputerName();
// Computer name + "\ZIVRASQL" when that instance is installed here: never on this platform.
QString LocalServerInstance();

// The stored passwords' reversible form: each character's code minus 13 as a decimal number,
// a "0" in front of a piece shorter than three characters, the pieces in reverse order
// ("abc" -> "086085084"). Kept as it is: stored files rely on it.
QString ScramblePassword(const QString& text);
// Reads complete three-character groups back (a remainder is ignored); a group that is not
// a number raises AppError.
QString UnscramblePassword(const QString& text);

// The SQL Server connection string for database (DatabaseName when empty), after loading the
// settings again: "Provider=SQLOLEDB;User ID=...;Password=...;Persist Security Info=True;
// Initial Catalog=...;Data Source=...". Empty when the login, the database or the server is
// unknown. A value holding ";" or a quote is written in double quotes.
QString BuildConnectionString(const QString& database = QString());
// The ODBC (FreeTDS) string the connection actually uses for the same settings.
QString BuildOdbcConnectionString(const QString& database = QString());
// The local-file connection string of a file below the program folder.
QString LocalFileConnectionString(const QString& windowsRelativePath);
// The connection string of database as the settings choose it: BuildConnectionString on the
// server, LocalFileConnectionString for the local file (empty for no file).
QString ConfiguredConnectionString(const QString& database);
// Whether the settings name a SQL Server (else the local file), with the setup database
// RAVUVIRIVA beside its databases; the local file holds the setup tables itself.
bool ServerConfigured();
// Writes the database kind ("Database" / "SQL Server 2000") and takes it into IsSqlServer.
void WriteDatabaseKind(bool sqlServer);

// The database of a connection, for messages: the server database, else the file name of
// its "Data Source"; empty without a connection string.
QString ConnectionDatabaseName(const TVelmoraDB& connection);

// The local file a connection string names: the text after "Data Source=" up to the next
// ";" (empty when none follows), or the whole value when it is written in quotes; "No Database
// Selected" without a string or a data source.
QString ConnectionDataSourceOf(const QString& connectionString);

} // namespace velmora
