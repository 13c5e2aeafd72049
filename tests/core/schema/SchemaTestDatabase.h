#pragma once

#include "support/TempProgramFolder.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <string>

namespace velmora::test {

// An empty SQLite file in a fresh program folder, opened through QSQLITE, with stand-ins for
// the text collation the data layer registers on a connection (case-insensitive, trailing
// blanks ignored).
class SchemaTestDatabase {
public:
    SchemaTestDatabase();
    ~SchemaTestDatabase();
    SchemaTestDatabase(const SchemaTestDatabase&) = delete;
    SchemaTestDatabase& operator=(const SchemaTestDatabase&) = delete;

    QSqlDatabase& db() { return m_db; }
    // Runs one statement; the error text, empty when it succeeded.
    std::string exec(const QString& sql);
    // Runs the statements in order and stops at the first failure; its text and statement.
    std::string execAll(const QStringList& statements);
    // The first column of every row of a SELECT.
    QStringList column(const QString& sql);
    // Column names of a table as SQLite reports them.
    QStringList columnNames(const QString& table);

private:
    TempProgramFolder m_folder;
    QString m_connectionName;
    QSqlDatabase m_db;
};

} // namespace velmora::test
