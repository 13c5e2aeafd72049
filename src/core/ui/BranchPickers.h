#pragma once

#include <QString>

namespace velmora {

class TVelmoraDB;

// Choosing entries of a query in the check-list dialog and branch codes as comma lists; the
// queries and the SQL built from codes are the data module's (BranchSql). A comma list holds
// codes separated by ","; the comma form that ChooseBranches returns also has a "," before the
// first and after the last code (",01,03,"). The queries run on connection, or on the main
// connection when it is nullptr; a query that fails is reported as the SQL routines report
// errors, and the dialog lists what was read.

// Offers the first column of every row of sql, ticking each entry whose key (its text before
// the first blank) stands between commas in current (blanks ignored). On OK: each ticked
// entry up to and including its first blank, joined by ",", and a final "," ("Merkez ,Plaj,";
// a lone "," when nothing is ticked). On cancel: current unchanged.
QString PickFromCheckList(const QString& sql, const QString& current, TVelmoraDB* connection = nullptr);

// The same, but the keys are what is returned, in the comma form (",01,03,"), empty when
// nothing is ticked; current is compared as it stands.
QString PickCodeList(const QString& sql, const QString& current, TVelmoraDB* connection = nullptr);

// Lets the user tick branches of SUBELER ("code name" entries), only those in allowedBranches
// (the user's AllowedBranches) unless it is empty; the comma form of the ticked codes.
QString ChooseBranches(const QString& current, const QString& allowedBranches, TVelmoraDB* connection = nullptr);
// The name prompt "Bilgi Sor" with title over its text box; the typed name, empty when
// cancelled.
QString AskName(const QString& title);

} // namespace velmora
