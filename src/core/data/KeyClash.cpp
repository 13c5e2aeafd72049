/*
 * Tests the message text first, then, for a DatabaseError only, looks for SQLite's code among
 * native codes that may come several to a string, separated by semicolons.
 */
#include "core/data/KeyClash.h"

#include "core/data/DatabaseError.h"

#include <QStringList>
#include <sqlite3.h>

namespace velmora {

bool IsPrimaryKeyClash(const AppError& error)
{
    if (error.message().toUpper().contains(QLatin1String("PRIMARY KEY")))
        return true;
    const auto* database = dynamic_cast<const DatabaseError*>(&error);
    return database
        && database->nativeCode().split(u';', Qt::SkipEmptyParts).contains(QString::number(SQLITE_CONSTRAINT_PRIMARYKEY));
}

} // namespace velmora
