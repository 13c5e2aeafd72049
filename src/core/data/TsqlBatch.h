#pragma once

#include <QString>

namespace velmora::tsql {

// Where a T-SQL text that reads rows holds a further statement: "SELECT ...; DELETE ..." or,
// without the semicolon T-SQL does not require, "SELECT ... DELETE ...". Leading session
// options ("SET NOCOUNT ON", "SET DATEFORMAT dmy") change no data and are not counted.
// Returns the offset at which the second statement begins, or -1 for a single statement.
// It reads tokens, so words inside literals, quoted names and comments never count; a text
// it cannot read (an unclosed literal) is left to the database to refuse.
int secondStatementAt(const QString& sql);

} // namespace velmora::tsql
