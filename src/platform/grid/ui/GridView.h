#pragma once

#include "platform/dataset/DataSet.h"
#include "platform/grid/ui/FilterRow.h"
#include "platform/grid/GridColumn.h"
#include "platform/grid/GridColumnLayout.h"
#include "platform/grid/GridColumnSet.h"
#include "platform/grid/GridFooterSums.h"
#include "platform/grid/GridGrouping.h"
#include "platform/grid/GridModel.h"

#include <QTableView>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

class QLabel;
class QPainter;
class QStyleOptionViewItem;

namespace velmora {

class AppendRow;
class FilterBox;
class GroupByBox;
class RowNavigator;
class GridRowCursor;
class GridTable;
class ValueListPopup;

// The list widget of the list forms: a table over a dataset (paged or not) with a group-by
// box, a filter row, footer summaries and a navigator. It neither filters nor sorts rows
// itself: filter and title clicks hand the owner a FilterCriteria tree and an order (see the
// signals), and summaries and groups come from SQL over the dataset's statement. It lays out
// and wires its parts; the columns (GridColumnSet), the footer sums (GridFooterSums) and the
// grouping (GridGrouping) and the current row's sync with the dataset (GridRowCursor) are
// plain objects it owns.
class GridView : public QWidget, public GridColumnLayout, private DataSetObserver {
    Q_OBJECT
public:
    explicit GridView(QWidget* parent = nullptr);
    ~GridView() override;

    // Binds the view; columns are made for the fields unless some exist already.
    void setDataSet(DataSet* dataSet);
    DataSet* dataSet() const override { return m_dataSet; }
    GridModel* model() const { return m_model.get(); }
    QTableView* table() const;
    FilterRow* filterRow() const { return m_filterRow; }
    // The filter box under the rows: the filter as text, on and off, clear.
    FilterBox* filterBox() const { return m_filterBox; }
    // First, previous, next and last, and the info text (buttons hidden until asked for).
    RowNavigator* navigator() const { return m_navigator; }

    // The columns in their order. After changing them call columnsChanged().
    std::vector<GridColumn>& columns() { return m_columns.all(); }
    const std::vector<GridColumn>& columns() const override { return m_columns.all(); }
    GridColumn* column(const QString& fieldName);
    int columnIndex(const QString& fieldName) const;
    // One column per dataset field (captions from the fields' labels), and none without one.
    void syncColumns();
    void columnsChanged();
    // Moves a column to a position.
    void moveColumn(const QString& fieldName, int position);

    // The view's switches.
    bool showFilterRow() const;
    void setShowFilterRow(bool show);
    bool showGroupBox() const;
    void setShowGroupBox(bool show);
    // The group-by box: grouped columns as buttons, titles dropped into it group.
    GroupByBox* groupByBox() const { return m_groupBox; }
    // A footer row after each shown group with the columns' group-footer summaries.
    bool showGroupFooters() const;
    void setShowGroupFooters(bool show);
    bool showFooter() const;
    void setShowFooter(bool show);
    QString emptyText() const { return m_emptyText; }
    void setEmptyText(const QString& text);
    // The pattern of date and time columns without a format of their own ("dd.mm.yyyy").
    void setDateFormat(const QString& pattern);
    // Inserting through the view: the append row and Down on the last row (off by default).
    bool inserting() const { return m_inserting; }
    void setInserting(bool on);
    // The append row above the rows: shown with its text while appending and inserting are on
    // and the text is not empty.
    bool appending() const { return m_appending; }
    void setAppending(bool on);
    QString newRowText() const;
    void setNewRowText(const QString& text);
    AppendRow* appendRow() const { return m_appendRow; }
    // Appends a row to the dataset and edits its first visible column; a typed key goes on to
    // the editor. The row shows where it was made until it is posted (leaving the row) or
    // cancelled (Esc). False when no row could be appended (the error is shown).
    bool appendRowAndEdit(QKeyEvent* typed = nullptr);

    // Rows the wheel moves a notch: 0 one screen row (the style's scroll), N that many lines.
    int wheelRows() const;
    void setWheelRows(int rows);
    // Sorting by title clicks (on by default); the owner reads the order again.
    bool sortOnClick = true;
    // The owner applies the order (false: the view sets it on the dataset itself).
    bool ownerSorts = false;

    // Title clicks: Shift adds a column to the order; a click on a sorted column turns it.
    void titleClicked(int column, bool shift);
    QList<SortTerm> sortOrder() const;
    // Hands the columns' order (grouped columns first) to the owner, or reads the list again.
    void applySortOrder();

    // Footer summaries: one SQL aggregate over every row of the dataset's statement.
    void refreshSummaries() { m_footerSums.refresh(); }
    QVariant footerValue(const QString& fieldName) const { return m_footerSums.value(fieldName); }
    QString footerText(const QString& fieldName) const { return m_footerSums.text(fieldName); }

    // Grouping by the columns with a group index, a level each in that order: they are
    // hidden, the list is read again ordered by them first, and the groups of every level
    // (counts, group-row and group-footer summaries) come from one GROUP BY. When that fails
    // the view stays as it was and the error is shown once.
    void groupBy(const QStringList& fieldNames) { m_grouping.groupBy(fieldNames); }
    // Releases every level; the grouped columns are shown again.
    void ungroup();
    // Groups by a column as the level at position (a grouped column moves there).
    void addGroupLevel(const QString& fieldName, int position) { m_grouping.addLevel(fieldName, position); }
    // Releases a column's level; the column is shown again.
    void releaseGroupLevel(const QString& fieldName) { m_grouping.releaseLevel(fieldName); }
    QStringList groupedFields() const override { return m_columns.groupedFields(); }
    // A list that counts in the background reads its groups there too: groupBy() and a list
    // read again return at once, the tree shows with its counts when they come and with its
    // sums after them. True while they are being read.
    bool groupsPending() const { return m_grouping.pending(); }
    void expandGroup(int group, bool expanded) { m_grouping.expandGroup(group, expanded); }
    void expandAll(bool expanded) { m_grouping.expandAll(expanded); }

    // Selection as ranges of dataset positions (first, last); the focused row apart.
    QList<QPair<int, int>> selectedRanges() const;
    void selectAll();
    void selectNone();

    // Width by the text of the rows on screen and the caption; autoWidth shares the width.
    void bestFit(const QString& fieldName);
    void setAutoWidth(bool on);

    // Paints a cell itself when it returns true.
    std::function<bool(QPainter*, const QStyleOptionViewItem&, const QModelIndex&)> cellPainter;

    QString navigatorText() const;

    // Opens a column's value list under its title (also the title's context menu); null when
    // the column has no data field or its values cannot be read (the error is shown).
    ValueListPopup* showValueList(int column);

signals:
    void filterChanged(const velmora::FilterCriteria& criteria);
    void sortChanged(const QList<velmora::SortTerm>& order);
    void errorShown(const QString& message);

private:
    void stateChanged() override;
    void dataSetReset() override;
    void cursorMoved() override { followDataSet(); }
    void rowsCounted(int from, int to) override;
    void dataSetDestroyed() override;
    void followDataSet();
    void applySpans();
    void updateGroupBox();
    void updateFooter();
    void showError(const QString& message);
    void updateAppendRow();

    DataSet* m_dataSet = nullptr;
    GridColumnSet m_columns;
    std::unique_ptr<GridModel> m_model;
    GridTable* m_table = nullptr;
    FilterRow* m_filterRow = nullptr;
    AppendRow* m_appendRow = nullptr;
    GroupByBox* m_groupBox = nullptr;
    QWidget* m_footer = nullptr;
    QLabel* m_footerLabel = nullptr;
    FilterBox* m_filterBox = nullptr;
    RowNavigator* m_navigator = nullptr;
    QString m_emptyText;
    bool m_inserting = false;
    bool m_appending = false;
    bool m_showGroupFooters = false;
    QString m_dateFormat;
    GridFooterSums m_footerSums;
    GridGrouping m_grouping;
    std::unique_ptr<GridRowCursor> m_cursor;
};

} // namespace velmora
