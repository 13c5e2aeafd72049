#pragma once

#include "core/data/TsqlSyntax.h"

namespace velmora::tsql {

// Reads a T-SQL batch (statements split by ";") into `tree`: SELECT with TOP, DISTINCT, joins,
// sub-selects, UNION [ALL], GROUP BY, HAVING and ORDER BY; INSERT, UPDATE and DELETE with TOP;
// CREATE and ALTER TABLE, CREATE INDEX, CREATE VIEW, DROP; expressions with T-SQL precedence.
// The SQLite statements the data layer writes itself (SAVEPOINT, RELEASE, ROLLBACK, PRAGMA,
// BEGIN, COMMIT, CREATE TRIGGER) pass as they are. Raises Refusal at the first form it does
// not know. A name in another database ("DB..T", "DB.dbo.T") is taken only when DB is
// ownDatabase, the database the connection stands for.
void parse(const QString& sql, Tree& tree, const QString& ownDatabase = QStringLiteral("RAVUVIRIVA"));

// Reads text as one expression (a condition, for instance) into tree; raises Refusal where
// the text holds anything more or less.
Expr* parseExpression(const QString& text, Tree& tree);

} // namespace velmora::tsql
