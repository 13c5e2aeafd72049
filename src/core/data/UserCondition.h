#pragma once

#include <QString>

namespace velmora {

// The check of conditions that come from outside the program's code before they join a
// statement: a free condition a user types, the field and operator of a saved grid view, a
// condition text a report definition carries. Each raises AppError naming what it refused;
// what passes cannot reach past the brackets it is put in.
namespace UserCondition {

// text must read as one condition: a single boolean expression over columns, literals and
// functions, brackets balanced, no statement separator, comment, variable or sub-query.
void check(const QString& text);

// A free condition typed to follow other conditions ("AND X = 1") or on its own: the condition
// without its leading AND, checked as above. A leading OR is refused: it would widen the
// conditions before it, a fixed branch among them.
QString checkedContinuation(const QString& text);

// A column as a condition names it: NAME, QUALIFIER.NAME, either part in brackets.
void checkColumn(const QString& name);

// A table a definition reads from (a look-up list's source): NAME, OWNER.NAME, DB..NAME or
// DB.OWNER.NAME, any part in brackets; nothing else.
void checkTable(const QString& name);

// A comparison of a saved view, column op value: the column as above, op one of the
// comparisons "=", "<>", "<", "<=", ">", ">=", "LIKE", "NOT LIKE", "BETWEEN", "NOT BETWEEN"
// (in any case, blanks around it).
void checkComparison(const QString& column, const QString& op);

} // namespace UserCondition
} // namespace velmora
