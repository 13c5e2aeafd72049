#pragma once

struct sqlite3;

namespace velmora {

// Registers on one SQLite connection what the system's T-SQL needs there: the scalar
// functions ISNULL, GETDATE (from the program clock, "yyyy-MM-dd HH:mm:ss"), NEWID, LEN
// (trailing blanks not counted), LEFT and RIGHT; the collation Turkish_CI_AS; and LIKE
// under that collation (case-insensitive with the Turkish letters). Returns false when
// SQLite refused a registration.
bool registerSqliteExtensions(sqlite3* db);

} // namespace velmora
