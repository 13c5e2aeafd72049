#pragma once

#include "core/data/TsqlSyntax.h"

#include <vector>

namespace velmora::tsql {

// Splits T-SQL into tokens; the last one is End. Comments ("--" to the line's end, "/* */"
// nested as T-SQL nests them) and blanks are dropped. Raises Refusal on an unclosed literal,
// quoted name or comment.
std::vector<Token> tokenize(const QString& sql);

} // namespace velmora::tsql
