#pragma once

#include <QString>

class QSqlDatabase;
class QSqlError;
class QSqlQuery;
struct sqlite3;

namespace velmora {

// What the connection reads through the drivers' own handles, and the texts of their errors.

// The SQLite handle under a connection; null on any other driver.
sqlite3* sqliteHandle(const QSqlDatabase& db);
// The server's query time-out on a prepared statement; false when the driver gives no handle.
bool setOdbcQueryTimeout(QSqlQuery& query, int seconds);
// The database's text of an error, else the driver's.
QString errorText(const QSqlError& error);
// The database's number for the failure just reported: on SQLite the extended result code,
// which tells a foreign key from the other constraints; else the driver's native code.
QString nativeErrorCode(const QSqlDatabase& db, const QSqlError& error);

} // namespace velmora
