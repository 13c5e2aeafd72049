#pragma once

#include "forms/stddev/DataSourceLink.h"
#include "forms/stddev/ListRestrictions.h"
#include "platform/grid/FilterCriteria.h"

#include <QPointer>
#include <QWidget>
#include <vector>

class QLabel;
class QLineEdit;
class QTableView;

namespace velmora {

class DataSet;
class DataSourceLink;
class GridView;

// A list form's grid: the grid view bound to a data source, with the view options the list
// form sets. It never filters or sorts rows itself: it hands the filter row's criteria and
// the sorted columns to its owner, which queries the dataset again.
class ListGridView : public QWidget {
    Q_OBJECT
public:
    struct Options {
        bool editing = false;
        bool inserting = false; // new rows through the grid (append row, Down on the last row)
        bool deleting = false;
        bool appending = false; // the append row with newItemRowText above the rows
        bool alwaysShowEditor = false; // the focused cell's editor opens as the cell is entered
        bool multiSelect = false;
        bool gridMode = false;         // only the visible rows are fetched
        bool filterRowVisible = true;
        QString filterRowInfoText;
        QString noDataText;
        QString newItemRowText;
        QString dateFormat;
        bool columnAutoWidth = false;
        bool columnHiding = false;
        bool groupBox = false;     // the group-by box above the titles
        bool groupFooters = false; // a footer row after each group
        bool footer = false;        // the summaries under the rows (over every row, by SQL)
        bool filterBoxAlways = false; // the filter box also while no filter is set
    };

    explicit ListGridView(QWidget* parent = nullptr);
    ~ListGridView() override;

    Options& options() { return m_options; }
    void applyOptions();
    // Switches the form's actions and the navigators turn, applied at once.
    void toggleColumnAutoWidth();
    // The filter row shown or hidden; while it shows, every row is fetched (no grid mode) and
    // its criteria filter.
    void toggleFilterRow();
    // The group-by box; hidden, every grouping goes and the grouped columns show again.
    void setGroupBox(bool shown);
    // Every column at its best width.
    void fitColumns();

    DataSourceLink* dataSource() const { return m_dataSource; }
    void setDataSource(DataSourceLink* source);
    DataSet* dataSet() const;

    // Columns: one per field of the dataset once it is open.
    int columnCount() const;
    int visibleColumnCount() const;
    QString columnFieldName(int column) const;
    // A column per field when the view has none.
    void createColumnsFromFields();
    // Only these fields' columns are shown (all when empty).
    void setVisibleFields(const QStringList& fields);

    FilterCriteria filterCriteria() const;
    void setFilterText(int column, const QString& text);
    void clearFilter();
    std::vector<SortedColumn> sortedColumns() const { return m_sorted; }
    void setSortedColumns(std::vector<SortedColumn> columns);

    QTableView* table() const;
    GridView* gridView() const { return m_grid; }
    // The column layout stored in file under the view's name; what cannot be applied is
    // skipped, and a file that cannot be read leaves the columns as they are.
    void restoreLayout(const QString& file);
    QLineEdit* filterEditor(int column) const;
    void focusFirstRow();
    // The first visible column of the current row gets the focus.
    void focusFirstVisibleColumn();
    void focusFilterRow();
    // The filter editors of data's lookup columns take plain text, without incremental search.
    void plainLookupFilters(const DataSet* data);

signals:
    // The filter is about to change to criteria.
    void filterChanging(const FilterCriteria& criteria);
    void sortingChanged();
    // Enter that nothing took, on the last column of the view.
    void enterOnLastColumn();
    void rowActivated();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void bind();
    void syncColumns();
    void applyVisibleFields();

    Options m_options;
    QPointer<DataSourceLink> m_dataSource;
    GridView* m_grid = nullptr;
    std::vector<SortedColumn> m_sorted;
    QStringList m_visibleFields;
};

} // namespace velmora
