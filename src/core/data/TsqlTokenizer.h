#pragma once

#include "core/data/TsqlSyntax.h"

#include <vector>

namespace velmora::tsql {

// Splits T-SQL into tokens; the last one is End. Comments ("--" to the line's end, "/* */"
// nested as T-SQL nests them) and blanks are dropped. Raises Refusal on an unclosed literal,
// quoted name or comment. A binary literal (0x..) is refused, as SQLite would take it for a
// number, unless binaryLiterals: then it is a Number token (text read for the server).
std::vector<Token> tokenize(const QString& sql, bool binaryLiterals = false);

} // namespace velmora::tsql
