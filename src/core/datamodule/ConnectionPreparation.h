#pragma once

#include <QString>
#include <functional>

namespace velmora {

class TVelmoraDB;

// The database-choice dialog (TFDYSec), opened when no database is known. It writes the
// settings file and connects the connection itself. The login module installs it; without
// it the connect goes on and fails with a clear message.
void setDatabaseChoiceDialog(std::function<void()> dialog);

// Closes db, makes the program folder the working folder and gives db the connection string
// for database: the SQL Server string (BuildConnectionString) or, for the local file and a
// non-empty database, the file below the program folder. Whether db then has a string.
bool SetDatabaseConnection(TVelmoraDB& db, const QString& database);

// What every main connection runs before it connects: the company connection string chosen at
// login when there is one (the settings file is then not read); otherwise the settings file,
// ChosenDatabase or DatabaseName, and the database-choice dialog when that gives no string.
void PrepareConnection(TVelmoraDB& db);

// The first connect of the program's start. When it fails (a damaged file, a server that
// refuses) the error is shown once and the database-choice dialog opens; when that leaves db
// unconnected the start ends with SilentAbort. Without a dialog, or when the dialog was already
// opened during this connect, the error passes to the caller.
void ConnectAtStart(TVelmoraDB& db);

// ";Application Name = " + title + " " + version + " " + computer + "\" + user ("Unknown"
// when the user cannot be read).
QString ApplicationNamePart();

// The main connection's BeforeConnect: PrepareConnection, then the application name (unless
// the dialog has connected it already).
void PrepareMainConnection(TVelmoraDB& db);
// The setup connection's BeforeConnect: the setup database "RAVUVIRIVA" on SQL Server;
// nothing on the local file, where the setup database does not exist.
void PrepareSetupConnection(TVelmoraDB& setup);
// The central report database's BeforeConnect (dbVELMORA, the report tool's send): its
// one connection string is "Database.Ini" [STD_REPORTS] "Baglanti", set only when it names
// another database than the connection has. Raises "Merkez rapor veritabanı tanımlı değil."
// when the string is empty.
void PrepareCentralReportConnection(TVelmoraDB& central);
// The branch connection's BeforeConnect: its connection string is the branch's HOTELCONNSTR
// of SUBELER on the main connection. Without a branch: ShowError
// "Kullanıcı Şubesi Belirlenmemiş ! Ent DB Açılamaz." (the connect does not happen).
void PrepareBranchConnection(TVelmoraDB& branch, TVelmoraDB& main, const QString& branchId);
// The branch connection's AfterConnect: adds three columns the program needs, ignoring errors.
void BranchConnectionAfterConnect(TVelmoraDB& branch);

} // namespace velmora
