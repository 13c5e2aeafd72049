/*
 * Reaches through Qt's SQL classes to the native SQLite and ODBC handles for what Qt does not
 * offer, and picks the most useful error text and code. A handle of another driver is recognised
 * by its type name and left alone.
 */
#include "core/data/DriverHandles.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlResult>
#include <sql.h>
#include <sqlext.h>
#include <sqlite3.h>

namespace velmora {

sqlite3* sqliteHandle(const QSqlDatabase& db)
{
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    // The variant stores the pointer itself, so constData points to a pointer. Casting without the
    // type check would misread another driver's handle.
    if (handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0)
        return *static_cast<sqlite3* const*>(handle.constData());
    return nullptr;
}

bool setOdbcQueryTimeout(QSqlQuery& query, int seconds)
{
    const QVariant handle = query.result() ? query.result()->handle() : QVariant();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "SQLHANDLE") != 0)
        return false;
    SQLHANDLE statement = *static_cast<SQLHANDLE const*>(handle.constData());
    // ODBC takes this integer in the pointer argument; 0 means no limit.
    const SQLRETURN r = SQLSetStmtAttr(statement, SQL_ATTR_QUERY_TIMEOUT,
                                       reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(seconds)), 0);
    return SQL_SUCCEEDED(r);
}

QString errorText(const QSqlError& error)
{
    const QString database = error.databaseText().trimmed();
    return database.isEmpty() ? error.text().trimmed() : database;
}

QString nativeErrorCode(const QSqlDatabase& db, const QSqlError& error)
{
    if (sqlite3* handle = sqliteHandle(db)) {
        // SQLite keeps the code of the latest call on the connection, so ask before running
        // anything else on it.
        const int code = sqlite3_extended_errcode(handle);
        if (code != SQLITE_OK)
            return QString::number(code);
    }
    return error.nativeErrorCode();
}

} // namespace velmora
