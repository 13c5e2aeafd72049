#pragma once

#include "core/data/TVelmoraDB.h"
#include "support/TempProgramFolder.h"

#include <QString>
#include <QStringList>
#include <memory>

namespace velmora::test {

// A fresh program folder with the local database file "DB\VELMORA.MDB" (a SQLite file)
// opened on a TVelmoraDB named "DB".
class SqliteTestDatabase {
public:
    SqliteTestDatabase();

    TVelmoraDB& db() { return *m_db; }
    TempProgramFolder& folder() { return m_folder; }
    // The local-file connection string of a file below the program folder.
    static QString connectionStringFor(const QString& windowsPath);
    // Runs each statement; a failure fails the test.
    void run(const QStringList& statements);
    // The first column of the first row as text.
    QString text(const QString& sql);

private:
    TempProgramFolder m_folder;
    std::unique_ptr<TVelmoraDB> m_db;
};

} // namespace velmora::test
