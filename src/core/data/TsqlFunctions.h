#pragma once

struct sqlite3;

namespace velmora {

// Registers on a SQLite connection the functions the translated T-SQL calls, each with the
// server's meaning: TSQL_ADD and TSQL_SUB ("+" and "-" decided by the values: texts join, a
// date moves by days, a number converts a text or fails), TSQL_DATEADD, TSQL_DATEDIFF,
// TSQL_DATEPART, TSQL_CONVERT (CAST and CONVERT with the date styles), TSQL_CHARINDEX and
// TSQL_REPLACE (case-insensitive, Turkish letters), TSQL_SUBSTRING, TSQL_ROUND, TSQL_STR,
// TSQL_SPACE, TSQL_REPLICATE, TSQL_FLOOR, TSQL_CEILING, TSQL_ISNUMERIC, UPPER and LOWER with the
// Turkish letters; and the date collation TSQL_DATE. False when SQLite refused one.
bool registerTsqlFunctions(sqlite3* db);

} // namespace velmora
