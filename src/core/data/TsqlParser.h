#pragma once

#include "core/data/TsqlSyntax.h"

namespace velmora::tsql {

// Reads a T-SQL batch (statements split by ";") into `tree`: SELECT with TOP, DISTINCT, joins,
// sub-selects, UNION [ALL], GROUP BY, HAVING and ORDER BY; INSERT, UPDATE and DELETE with TOP;
// CREATE and ALTER TABLE, CREATE INDEX, CREATE VIEW, DROP; expressions with T-SQL precedence.
// The SQLite statements the data layer writes itself (SAVEPOINT, RELEASE, ROLLBACK, PRAGMA,
// BEGIN, COMMIT, CREATE TRIGGER) pass as they are. Raises Refusal at the first form it does
// not know.
void parse(const QString& sql, Tree& tree);

} // namespace velmora::tsql
