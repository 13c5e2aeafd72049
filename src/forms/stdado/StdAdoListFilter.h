#pragma once

#include "forms/stdado/FilterBoxSql.h"
#include "platform/grid/GridColumn.h"

#include <QHash>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace velmora {

class ListForm;
class ListQuery;
class StdAdoColumns;
class StdAdoComponents;
class TDDSet;

// What restricts the older list form's rows and how the list is read again: the filter boxes,
// the sorted column (marked by its colour), the tabs, the date filter and the extra filter,
// and the record counter. It reaches the form through its widgets, its list, its columns and
// its list query, never the form class itself.
class StdAdoListFilter {
public:
    struct Form {
        StdAdoComponents& ui;
        TDDSet& list;
        ListForm& mode;
        StdAdoColumns& columns;
        ListQuery& query;
        QString& allFilter; // AllFilter: the WHERE of the last statement
    };

    explicit StdAdoListFilter(Form form);

    // Filitrele: the list read again with the boxes', tab's and extra conditions, its edited
    // row saved first.
    void apply();
    // The statement apply() wrote last, without its row limit.
    QString wholeStatement() const;
    // RecordNoShow.
    void showCount();
    void clearBoxes();
    void selectTab(int index);
    // A title click; the list is read again when the column can sort.
    void titleClicked(int column);
    void dateCheckClicked();
    void datePicked();
    void setExtraFilter(const QString& condition);
    // "Ek Filitre" asked after its password.
    void askExtraFilter();

    // The box conditions joined by " AND "; boxText gives a box's text by field (HESAPKODU's
    // box is KODU's), nothing where there is no box.
    static QString boxConditions(const std::vector<GridColumn>& columns,
                                 const std::function<std::optional<QString>(const QString&)>& boxText,
                                 const QHash<QString, BoxField>& fields, const BoxContext& context);
    // The sorted column's field, empty when none.
    static QString sortField(const std::vector<GridColumn>& columns);
    QString sortField() const;
    // A title click on column: the marker moves to it, or leaves it when it had it; whether
    // the column can sort (a data field, or HESAPKODU).
    static bool toggleSort(std::vector<GridColumn>& columns, int column, const QHash<QString, BoxField>& fields);

private:
    BoxContext context() const;

    Form m_form;
    StdAdoComponents& m_ui;
    TDDSet& m_list;
};

} // namespace velmora
