/*
 * Opens a new local database for one test and passes SQL to it. The constructor builds a Jet-style
 * connection string for a path below the program folder and opens it; the other calls share that
 * open connection.
 */
#include "support/SqliteTestDatabase.h"

#include "platform/Errors.h"

#include <gtest/gtest.h>

namespace velmora::test {

// m_folder is declared before m_db, so VELMORA_HOME already points at the new folder when the
// connection is made, and the connection is destroyed before the folder.
SqliteTestDatabase::SqliteTestDatabase()
    : m_db(std::make_unique<TVelmoraDB>(QStringLiteral("DB")))
{
    m_db->createLocalFile = true;
    m_db->setConnectionString(connectionStringFor(QStringLiteral("DB\\VELMORA.MDB")));
    m_db->open();
}

QString SqliteTestDatabase::connectionStringFor(const QString& windowsPath)
{
    return QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + windowsPath
        + QStringLiteral(";Persist Security Info=False");
}

void SqliteTestDatabase::run(const QStringList& statements)
{
    for (const QString& sql : statements) {
        // The failure is recorded and the loop goes on, so later statements still run.
        try {
            m_db->executeStatement(sql);
        } catch (const AppError& e) {
            ADD_FAILURE() << sql.toStdString() << ": " << e.what();
        }
    }
}

QString SqliteTestDatabase::text(const QString& sql)
{
    return m_db->scalar(sql).toString();
}

} // namespace velmora::test
