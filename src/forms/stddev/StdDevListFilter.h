#pragma once

#include "forms/stddev/ListDateRange.h"
#include "forms/stddev/ListQuery.h"
#include "forms/stddev/StdDevFields.h"

#include <QString>
#include <functional>

namespace velmora {

struct FilterCriteria;
class TDDSet;

// What restricts the standard list form's rows and how the list is read again: the grid's
// filter and sorting, the date bar, the list tabs, the branch box, the view switches of the
// list and the pick-list combos. The conditions become SQL in the form's ListQuery; nothing is
// filtered in memory. It reaches the form through its widgets, fields and mode, and calls its
// virtuals Filitrele and RecordNoShow back, never the form class itself.
class StdDevListFilter {
public:
    struct Form {
        StdDevFormRefs refs;
        std::function<void()> filter;       // Filitrele
        std::function<void()> recordNoShow; // RecordNoShow
    };

    explicit StdDevListFilter(Form form);

    // Filitrele: with the wait cursor, the list's unsaved edit is posted first (a failure is
    // told and ends the query), the date bar's range is taken when the bar shows both boxes,
    // then the list is queried again with the grid, date, tab and branch restrictions.
    void requery();
    // The branches the list may show and the branch fields it has.
    ListBranchScope branchScope(const TDDSet& list) const;

    // The grid's filter is about to change: its criteria become the grid's condition.
    void filterChanging(const FilterCriteria& criteria);
    // The grid's sorting changed: its data columns become the list's order; without one the
    // previous order stays and nothing is queried.
    void sortingChanged();
    // AFilitre: the list queried again on the list page, the detail on the detail page.
    void refilter();

    // SetTarihAralik: the initial period of the first date box's tag.
    void setInitialRange();
    // The date boxes set to range without their change handler.
    void showRange(const ListDateRange& range);
    // mnuDatePeriodsClick: the period of index put on the bar and AFilitre run; an index
    // outside the list does nothing.
    void choosePeriod(int index);
    // bbSonrakiGun: the last date becomes the day before the first; nothing is queried.
    void lastDateBeforeFirst();
    // SDTP1Change: the last date moves up to the first when it was earlier.
    void firstDateChanged();

    // The tab bar of FilitrelemeAlani from TabSql or Tabs; left alone without them.
    void buildTabs();
    // TabGChange: the chosen tab's condition (a caption that does not fit the field raises
    // and keeps the old one), then Filitrele.
    void tabChanged();
    // BESubelerPropertiesButtonClick: the branches chosen, then the list queried again on the
    // list page, the detail on any other.
    void chooseBranches();

    // The list's view switches. Quick mode switches the grid between reading only the shown
    // rows and reading them all (checked while it reads them all); the group-by box (released, every grouping goes and the grouped columns show again), the
    // group footers, the footer (its sums are over every row by SQL, so the list stays paged)
    // and the filter box shown also without a filter follow their actions' check marks.
    void toggleQuickMode();
    void showGroupBox();
    void showGroupFooters();
    void showFooter();
    void showFilterBox();
    // AOtoEdit: typing in the list starts an edit; on the product form the grid edits too.
    void autoEdit();

    // SabitlerFiltreMetni: sets PickListSection to "dataSetName.fieldName" and returns the
    // filter of its pick-list rows in TSABITLER.
    static QString pickListFilter(const QString& dataSetName, const QString& fieldName);
    // SabitlerKombolariniBagla: every pick-list combo on the form bound to its rows.
    void bindPickLists();

private:
    Form m_form;
    StdDevComponents& m_ui;
    StdDevFields& m_fields;
};

} // namespace velmora
