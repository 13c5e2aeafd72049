#pragma once

#include <QString>

namespace velmora {

// Turns the T-SQL forms that stored SQL carries (report files, report definitions, SQL
// written for the server) into SQLite. It works on tokens, so text inside literals, quoted
// names and comments is never changed:
//   - table hints are dropped: "WITH (NOLOCK)", "WITH(NOLOCK, READPAST)", a bare "(NOLOCK)";
//   - "SELECT [DISTINCT] TOP n" / "TOP (n)" loses the TOP and gets " LIMIT n" at the end of
//     that SELECT (before its closing parenthesis, ";" or the end); "TOP n PERCENT" is dropped;
//   - the schema "[dbo]." / "dbo." is dropped, and so are "ON [PRIMARY]" and
//     "TEXTIMAGE_ON [PRIMARY]";
//   - N'..' literals lose the N;
//   - calls whose names SQLite's grammar keeps for itself are renamed: ISNULL( to IFNULL(,
//     LEFT( and RIGHT( to TSQL_LEFT( and TSQL_RIGHT( (registered by the connection);
//   - in CREATE TABLE and ALTER TABLE .. ADD, text column types (char, varchar, nchar,
//     nvarchar, text, ntext) get "COLLATE Turkish_CI_AS" unless they name a collation,
//     "(MAX)" after a type is dropped, and a type name in brackets ("[int]") loses them;
//   - "+" with a text literal on either side becomes "||" (T-SQL joins texts with "+"); a "+"
//     between two text columns is left a sum, which SQLite cannot tell from one.
QString rewriteTsqlForSqlite(const QString& sql);

} // namespace velmora
