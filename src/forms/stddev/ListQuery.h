#pragma once

#include "forms/stddev/ListDateRange.h"
#include "forms/stddev/ListRestrictions.h"

#include <QString>
#include <QStringList>

namespace velmora {

class TDDSet;

// The branches a list may show and the branch fields it has.
struct ListBranchScope {
    bool boxVisible = false; // the branch box is on its bar
    QString boxValue;
    QString allowedBranches;
    bool hasKskodu = false;
    bool hasSkodu = false;
    bool hasSubeid = false;
    bool subeZorunlu = false;
};

// The older form's list statement.
struct ListSelect {
    bool distinct = false;
    QString top;
    QString columns;
    QString table;
    QString where;
    QString sortField; // a sorted column; else order
    QString order;
};
// "SELECT [DISTINCT ][TOP n ]{columns| *} FROM [table][ WHERE w][ ORDER BY x ]" in T-SQL,
// by the datasets' own builder; a row limit that is not a number (or "n PERCENT") is refused.
QString ListSelectText(const ListSelect& select);

// eFilter, then the box and tab conditions, then the extra filter, joined with " AND ".
QString ComposeAllFilter(const QString& datasetFilter, const QString& boxAndTab, const QString& extra);

// What restricts a list form's rows, and the SQL it gives. The list never filters in memory:
// each change becomes SQL and the list is queried again. The standard form hands the parts
// to its dataset (eFilterUser, eTop, eFilterSube); the older form writes its own SELECT.
class ListQuery {
public:
    QString gridFilter;  // the grid's filter, or the filter boxes' conditions
    QString dateFilter;  // the date bar's condition
    QString tabFilter;   // the chosen tab's condition
    QString extraFilter; // "Ek Filitre", as typed
    QString maxRecords;  // the row limit while nothing restricts the list

    // The date bar's condition on field for range.
    void setDateRange(const QString& field, const ListDateRange& range);
    // The condition of the tab with caption on field; a caption that does not fit the field
    // raises AppError and keeps the old condition.
    void selectTab(const QString& caption, const QString& field);

    // The user's restriction: the grid, date and tab conditions joined by " AND ".
    QString userCondition() const;
    // The row limit: none while the user restricts the list.
    QString top() const;

    // The captions of the tab bar after "&0 HEPSI": the values of tabSql's first column when
    // it is set (none when it cannot be read), else the lines of tabs; none without either.
    static QStringList tabCaptions(const QString& tabSql, const QString& tabs);

    // The standard form: the user condition, the row limit and the branch condition.
    ListRestrictions restrictions(const ListBranchScope& branches) const;
    // Puts them into list; whether it must be queried again.
    bool applyTo(TDDSet& list, const ListBranchScope& branches) const;
    // Applies them, then queries list again when they changed or it is closed.
    void requery(TDDSet& list, const ListBranchScope& branches) const;

    // The older form: the dataset's own filter, the user condition and the extra filter.
    QString whereText(const QString& datasetFilter) const;
    // Its statement over list's table, columns and order (sortField, when set, instead);
    // sets list's row limit.
    QString selectText(TDDSet& list, const QString& sortField) const;
    // Opens list on statement unless it shows it already; whether it was opened. A statement
    // the database refuses leaves the previous list open and raises.
    static bool reopenWith(TDDSet& list, const QString& statement);
};

} // namespace velmora
