#pragma once

#include <QString>
#include <QStringList>

namespace velmora {

// What the database-choice dialog (TFDYSec) does, without its widgets. The dialog writes the
// choice into "Database.Ini", connects the main connection FSDM->DB to it and opens the login
// unless the user already logged in is valid there. Messages go through ShowError (which
// ends the action with SilentAbort), so a refused step leaves the dialog open and the
// settings file untouched.

// The SQL Server login typed on the server page.
struct ServerLogin {
    QString server;
    QString user;
    QString password; // plain, as typed
};

// The pages of the dialog, by index.
enum class DatabasePage { LocalFile = 0, SqlServer = 1 };

// The connection string of the server's "master" database, in the system's provider form:
// "Provider=SQLOLEDB;User ID=<user>;Password=<password>;Persist Security Info=True;
// Initial Catalog=master;Data Source=<server>", or without the password and with
// "Persist Security Info=False;" when it is empty. Values holding ";" or quotes are quoted.
QString MasterConnectionString(const ServerLogin& login);
// The query that lists the server's databases.
QString ServerDatabaseListSql();
// The refusals before the list is read: an empty server name, an empty user name.
void CheckServerLogin(const ServerLogin& login);
// The server's databases; AppError when the server cannot be reached.
QStringList ListServerDatabases(const ServerLogin& login);

// The database files "*.mdb" (any case) in "DB/" beside the program, by name.
QStringList LocalDatabaseFiles();

// The refusals of Select on the server page.
void CheckServerSelection(const ServerLogin& login, bool databasesListed, const QString& database);
// The refusal of Select on the file page without a file.
void CheckLocalSelection(const QString& fileName);
// The question before a choice becomes everyone's default; true for Yes.
bool ConfirmDefaultDatabase(const QString& name);

// Writes the choice into "Database.Ini" ("SQL Server 2000", and the server's keys with the
// password scrambled, or the file as "DB\" + file name); sets IsSqlServer. The hand-written
// "Numeric Pswd Encrypted" is left alone.
void WriteServerChoice(const ServerLogin& login, const QString& database);
void WriteLocalChoice(const QString& fileName);

// After writing: settings cache emptied, company string and ChosenDatabase cleared (when
// clearChosen), settings loaded again, FSDM->DB closed and connected to the database the
// settings name (ChosenDatabase when set), rights switched on, the login line written.
void ConnectChosenDatabase(bool clearChosen = true);

// Whether the user logged in so far (FSDM->User with FSDM->UserSifre) exists in the chosen
// database with that password or none; when so, the user's group, name and level are taken
// from there. Values go to the database bound.
bool KeepCurrentUser();
// The user check after a choice: KeepCurrentUser, else the login dialog (only when a user
// was logged in, for onlyForKnownUser).
void CheckUserAfterChoice(bool onlyForKnownUser);

// Select: the whole step after the checks and the confirmation. A local file that cannot be
// opened leaves the settings file as it was and the main connection on the database it names;
// the keys of a server out of reach stay written.
void ChooseServerDatabase(const ServerLogin& login, const QString& database);
void ChooseLocalFile(const QString& fileName);

// Create. The name checks: empty; already present (compared without regard to case); for a
// file also a name that is not a plain file name.
void CheckNewDatabaseName(const QString& name, const QStringList& existing);
// The file name a new local database gets: the name with ".MDB" unless it has an extension.
QString NewLocalFileName(const QString& name);
// A new SQLite file in "DB/" with the embedded schema, then chosen as by Select. Nothing is
// written to the settings file before the file exists with its schema.
void CreateLocalDatabase(const QString& name);
// A new database on the server (DMDatabaseYarat), the server's keys written first.
void CreateServerDatabase(const ServerLogin& login, const QString& name);

// The hidden decoder of the dialog: a stored scrambled password shown in plain text.
void ShowDecodedPassword();

} // namespace velmora
