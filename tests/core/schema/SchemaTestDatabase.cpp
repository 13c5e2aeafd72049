/*
 * Opens a SQLite file under a private connection name, registers the text collation on it and runs
 * statements for tests. Failures come back as text instead of exceptions, so a test can compare
 * the result with an empty string or an expected list and see the reason in its output.
 */
#include "SchemaTestDatabase.h"

#include "core/data/SqlDialect.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <sqlite3.h>

namespace velmora::test {

namespace {

QString trimmedRight(const void* data, int length)
{
    QString text = QString::fromUtf8(static_cast<const char*>(data), length);
    while (text.endsWith(QLatin1Char(' ')))
        text.chop(1);
    return text;
}

// SQLite passes lengths in bytes and promises no terminating zero. "ab1 " and "AB1" compare as 0,
// which means equal.
int compareText(void*, int lengthA, const void* a, int lengthB, const void* b)
{
    return trimmedRight(a, lengthA).compare(trimmedRight(b, lengthB), Qt::CaseInsensitive);
}

} // namespace

SchemaTestDatabase::SchemaTestDatabase()
    : m_connectionName(QUuid::createUuid().toString())
{
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
    m_db.setDatabaseName(m_folder.filePath(QStringLiteral("VELMORA.MDB")));
    if (!m_db.open())
        return;
    const QVariant handle = m_db.driver()->handle();
    // The variant holds the sqlite3 pointer itself, so its data is read as a pointer to that
    // pointer. A collation belongs to one connection and can be registered only after opening.
    sqlite3* sqlite = *static_cast<sqlite3* const*>(handle.data());
    sqlite3_create_collation(sqlite, SqlDialect::collationName().toUtf8().constData(), SQLITE_UTF8, nullptr,
                             compareText);
}

SchemaTestDatabase::~SchemaTestDatabase()
{
    m_db.close();
    // The member must let go of the connection before removeDatabase, which would otherwise find
    // it still in use.
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_connectionName);
}

std::string SchemaTestDatabase::exec(const QString& sql)
{
    QSqlQuery query(m_db);
    if (query.exec(sql))
        return std::string();
    return query.lastError().text().toStdString();
}

std::string SchemaTestDatabase::execAll(const QStringList& statements)
{
    for (const QString& sql : statements) {
        const std::string error = exec(sql);
        if (!error.empty())
            return error + " in: " + sql.toStdString();
    }
    return std::string();
}

QStringList SchemaTestDatabase::column(const QString& sql)
{
    QStringList values;
    QSqlQuery query(m_db);
    if (!query.exec(sql))
        return {QStringLiteral("<error> ") + query.lastError().text()};
    while (query.next())
        values.append(query.value(0).toString());
    return values;
}

QStringList SchemaTestDatabase::columnNames(const QString& table)
{
    return column(QStringLiteral("SELECT name FROM pragma_table_info('%1')").arg(table));
}

} // namespace velmora::test
