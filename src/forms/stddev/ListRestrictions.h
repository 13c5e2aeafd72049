#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace velmora {

class TDDSet;

// What the list's re-query is made of, besides the opener's own filter.
struct ListRestrictionInputs {
    QString gridFilter;     // FGridFilter
    QString dateFilter;     // TarihFilitresi
    QString tabFilter;      // TabFilitresi
    QString maxRecords;     // FormMaxKayitSayisi
    // Branches: the box (when shown) and its value, the user's allowed branches, and which
    // branch fields the list has.
    bool branchBoxVisible = false;
    QString branchBoxValue;
    QString allowedBranches;
    bool hasKskodu = false;
    bool hasSkodu = false;
    bool hasSubeid = false;
    bool subeZorunlu = false;
};

struct ListRestrictions {
    QString userCondition; // eFilterUser
    QString top;           // eTop
    QString branchCondition; // eFilterSube
};

// The user condition (grid filter, date and tab conditions joined by " AND "), the row limit
// (none while the user restricts the list, else the form's record count) and the branch
// condition.
ListRestrictions ComposeListRestrictions(const ListRestrictionInputs& inputs);

// The branch condition for the branch codes (comma form) on the list's branch fields.
QString BranchCondition(const QString& codes, const ListRestrictionInputs& inputs);

// Puts the restrictions into the list dataset: its top always, and the user and branch
// conditions when either changed; whether the list must be queried again.
bool ApplyListRestrictions(TDDSet& list, const ListRestrictions& restrictions);

// A sorted column of the view, in sort order.
struct SortedColumn {
    QString fieldName;
    bool descending = false;
    bool dataField = true; // calculated and lookup fields are not sorted on
};

// "TARIH DESC,ADI": the data fields of the sorted columns; empty when none.
QString SortOrderText(const std::vector<SortedColumn>& columns);

// The condition of a list tab from its caption ("&2 Ankara", "&1 12.03.2024", "&3 5:: Beş"):
// empty for "HEPSI"/"ALL"; field = the value, quoted, unquoted only after a "::" that ends a
// number; on a "TARIH" field the value read as a short date, which raises AppError when it
// is none.
QString TabCondition(const QString& caption, const QString& field);

// The tab captions: "&0 HEPSI", then "&1 " + the first value, ...; fixed tabs (one per line
// of Tabs) are listed after "&0 HEPSI" as they stand.
QStringList TabCaptionsFromValues(const QStringList& values);
QStringList TabCaptionsFromLines(const QString& tabs);

} // namespace velmora
