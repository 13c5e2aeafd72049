#pragma once

#include "core/data/TVelmoraDB.h"
#include "support/TempProgramFolder.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <string>

namespace velmora::test {

// An empty local database file in a fresh program folder, opened on the program's own
// connection: its collations, functions and T-SQL translator.
class SchemaTestDatabase {
public:
    SchemaTestDatabase();

    TVelmoraDB& connection() { return *m_db; }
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
    std::unique_ptr<TVelmoraDB> m_db;
};

} // namespace velmora::test
