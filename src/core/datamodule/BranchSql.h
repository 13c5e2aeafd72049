#pragma once

#include <QString>
#include <QStringList>

namespace velmora {

class TVelmoraDB;

// The branch SQL of the pickers and list forms: the query of the branch choice and the
// conditions built from branch codes. Codes come as comma lists ("01,03", or the comma form
// ",01,03," that the branch choice returns); each code goes into SQL as a quoted literal.

// The first column of every row of sql on connection (the main connection when nullptr), as
// text; a failing query is reported as the SQL routines report errors and gives what was read.
QStringList FirstColumnEntries(const QString& sql, TVelmoraDB* connection = nullptr);

// The "code name" entries of SUBELER, only the branches in allowedBranches (the user's
// AllowedBranches) unless it is empty. T-SQL; the local file runs it through the translator.
QString ChooseBranchesSql(const QString& allowedBranches);

// The condition that keeps rows of the branches named in codes (with or without the outer
// commas): " (SUBEID IN (SELECT SUBEID FROM SUBELER WHERE SUBEKODU IN ('01','02') )) ";
// " 1=1 " when codes name none.
QString BranchCodeFilter(const QString& codes);

// For a column that itself holds a comma list of branch codes: appends to condition, joined
// by " OR ", one "(<field> LIKE '%,<code>,%')" per code and then "ISNULL(<field>,'')=''".
// An empty codes empties condition. A condition already held is kept and extended.
void BranchListFieldFilter(const QString& codes, const QString& fieldName, QString& condition);

} // namespace velmora
