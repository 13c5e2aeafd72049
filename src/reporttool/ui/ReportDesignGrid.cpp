/*
 * Keeps one grid view in step with a query, a report definition and the column design that holds
 * focus and selection. The definition's design is laid over the columns, columns without a query
 * field are dropped, and the current cell is then put back on the focused column. Rebuilding steps
 * raise a shared counter, and while it is above zero a change of current cell is not taken for the
 * user's. User actions travel the other way, from the table's signals through the column design to
 * the callbacks.
 */
#include "reporttool/ui/ReportDesignGrid.h"

#include "core/feedback/ErrorHandler.h"
#include "platform/dataset/DataSet.h"
#include "platform/grid/ui/GridCellDelegate.h"
#include "platform/grid/ui/GridView.h"
#include "reporttool/ReportColumnDesign.h"
#include "reporttool/ui/ReportGridViews.h"
#include "reporttool/TfReportToolDM.h"

#include <QApplication>
#include <QLayout>
#include <QTableView>

namespace velmora {
namespace {

bool ctrlHeld()
{
    return QApplication::keyboardModifiers() & Qt::ControlModifier;
}

// Counts a rebuild of the view for its scope.
struct Rebuilding {
    // A count and not a flag, because scopes nest: fill raises it to 1, dropVanished reaches
    // refresh, which raises it to 2 and drops it back to 1, so the outer rebuild stays covered.
    // The destructor lowers it on an exception as well.
    int& n;
    explicit Rebuilding(int& count) : n(count) { ++n; }
    ~Rebuilding() { --n; }
};

} // namespace

ReportDesignGrid::ReportDesignGrid(QWidget* place, DataSet& query, ReportColumnDesign& columns)
    : m_place(place)
    , m_query(query)
    , m_columns(columns)
{
}

ReportDesignGrid::~ReportDesignGrid()
{
    free();
}

// The column design points into the view's own column list, so it is detached before the view is
// freed.
void ReportDesignGrid::free()
{
    // The data module outlives the frame: it keeps no view of ours.
    TfReportToolDM& dm = fReportToolDM();
    if (m_view && dm.DBG == m_view)
        dm.DBG = nullptr;
    m_columns.setColumns(nullptr);
    FreeGridView(m_view);
}

void ReportDesignGrid::create(TVlmReportDesigner& definition)
{
    free();
    m_view = CreateServerModeViewOn(m_place, &m_query);
    m_columns.setColumns(&m_view->columns());
    attach();
    LoadGridDesign(m_view, definition);
}

// The count also falls when work throws, so the user's later moves are heard again.
void ReportDesignGrid::whileRebuilding(const std::function<void()>& work)
{
    const Rebuilding rebuilding(m_refreshing);
    work();
}

// The current cell is restored after the counted scope; restoreCurrentCell counts for itself.
void ReportDesignGrid::fill(TVlmReportDesigner& definition)
{
    {
        const Rebuilding rebuilding(m_refreshing);
        fillColumns(definition);
    }
    restoreCurrentCell();
}

void ReportDesignGrid::fillColumns(TVlmReportDesigner& definition)
{
    // An existing view is kept and only its columns are synchronised, so its signal connections
    // from attach stay. A new one needs the column design pointed at its list first.
    if (m_view) {
        SyncGridColumns(*m_view);
    } else {
        m_view = CreateServerModeViewOn(m_place, &m_query);
        m_columns.setColumns(&m_view->columns());
        SyncGridColumns(*m_view);
        attach();
    }
    // The order matters: loading the design makes a column for each section the view lacks, even
    // one whose field the query no longer has. dropVanished takes those away again, and the focus
    // is settled last, on the columns that remain.
    LoadGridDesign(m_view, definition);
    SetCaptionsFromFieldNames(*m_view);
    PrepareLookupColumns(*m_view, definition);
    dropVanished();
    SetCheckBoxValues(*m_view);
    m_columns.keepFocus();
}

// The grid design is read from source, while the look-up lists are prepared from definition, the
// one this grid goes on working with.
void ReportDesignGrid::takeLayoutOf(TVlmReportDesigner& source, TVlmReportDesigner& definition)
{
    if (!m_view)
        return;
    {
        const Rebuilding rebuilding(m_refreshing);
        LoadGridDesign(m_view, source);
        // As after a load: the pasted look-ups get their lists, the check boxes their values.
        PrepareLookupColumns(*m_view, definition);
        dropVanished();
        SetCheckBoxValues(*m_view);
    }
    restoreCurrentCell();
}

void ReportDesignGrid::clearColumns()
{
    if (!m_view)
        return;
    m_view->columns().clear();
    refresh();
}

// Only an open query is asked for its fields; with a closed one the columns stay as they are.
void ReportDesignGrid::dropVanished()
{
    if (!m_view || !m_query.isActive())
        return;
    std::erase_if(m_view->columns(), [this](const GridColumn& c) { return !m_query.findField(c.fieldName); });
    refresh();
}

void ReportDesignGrid::refresh()
{
    if (!m_view)
        return;
    {
        // The view resets its current cell with its columns: the focused column stays.
        const Rebuilding rebuilding(m_refreshing);
        m_view->columnsChanged();
    }
    restoreCurrentCell();
}

// Keeps the current row and changes only the column: with row 4 current and column 2 focused, the
// cell becomes (4, 2). Without a current cell row 0 is taken, and without rows or a focused column
// nothing happens.
void ReportDesignGrid::restoreCurrentCell()
{
    const int column = m_columns.focusedIndex();
    QTableView* table = m_view ? m_view->table() : nullptr;
    if (!table || column < 0 || !table->model() || table->model()->rowCount() == 0)
        return;
    const Rebuilding rebuilding(m_refreshing);
    const QModelIndex current = table->currentIndex();
    table->setCurrentIndex(table->model()->index(current.isValid() ? current.row() : 0, column));
}

void ReportDesignGrid::focusColumn(int column)
{
    if (!m_view || column < 0 || column >= int(m_view->columns().size()))
        return;
    QTableView* table = m_view->table();
    const QModelIndex current = table->currentIndex();
    // The column design is told first and answers whether the focus really moved. The cell change
    // below is counted as a rebuild, so currentChanged does not report it a second time;
    // focusMoved is called once, at the end.
    const bool moved = m_columns.setFocusedField(m_view->columns()[size_t(column)].fieldName);
    if (table->model() && table->model()->rowCount() > 0) {
        const Rebuilding rebuilding(m_refreshing);
        table->setCurrentIndex(table->model()->index(current.isValid() ? current.row() : 0, column));
    }
    if (moved && focusMoved)
        focusMoved();
}

// With column 2 focused, a step of -1 gives target 1; with column 0 focused it gives -1 and the
// move is refused, as is a target past the last column.
bool ReportDesignGrid::moveFocused(int step)
{
    const int at = m_columns.focusedIndex();
    const int target = at + step;
    if (!m_view || at < 0 || target < 0 || target >= int(m_view->columns().size()))
        return false;
    {
        const Rebuilding rebuilding(m_refreshing);
        m_view->moveColumn(m_columns.focusedField(), target);
    }
    restoreCurrentCell();
    return true;
}

void ReportDesignGrid::setAllVisible(bool visible)
{
    if (!m_view)
        return;
    for (GridColumn& c : m_view->columns())
        c.visible = visible;
    refresh();
}

void ReportDesignGrid::bestFitAll()
{
    if (!m_view)
        return;
    {
        const Rebuilding rebuilding(m_refreshing);
        // Loops over a copy of the columns, so the loop does not depend on the view's list staying
        // unchanged while bestFit works on the view.
        for (const GridColumn& c : std::vector<GridColumn>(m_view->columns()))
            m_view->bestFit(c.fieldName);
    }
    restoreCurrentCell();
}

// Runs once for each view made, since every connection and the painter belong to that view.
void ReportDesignGrid::attach()
{
    m_place->layout()->addWidget(m_view);
    m_view->setObjectName(QStringLiteral("FGridView"));
    // repGridDefault: the preview's template with the group-by box shown.
    m_view->setShowGroupBox(true);
    m_view->setShowFooter(true);
    QTableView* table = m_view->table();
    table->setSelectionBehavior(QAbstractItemView::SelectItems);
    table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    table->setContextMenuPolicy(Qt::CustomContextMenu);
    // A group footer cell opens the footer menu, any other place the content menu.
    connect(table, &QWidget::customContextMenuRequested, this, guard([this, table](const QPoint& at) {
        const QModelIndex index = table->indexAt(at);
        const QPoint global = table->viewport()->mapToGlobal(at);
        if (index.isValid() && m_view->model() && m_view->model()->footerAt(index.row()) >= 0) {
            if (footerMenu)
                footerMenu(index.column(), true, ctrlHeld(), global);
        } else if (contentMenu) {
            contentMenu(global);
        }
    }));
    // The footer under the rows holds the summaries of every column: a menu there is the
    // focused column's footer.
    m_view->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_view, &QWidget::customContextMenuRequested, this, guard([this, table](const QPoint& at) {
        // Only a point at or below the table's bottom edge counts as the footer, and without a
        // focused column there is no column to open the menu for.
        if (at.y() >= table->geometry().bottom() && m_columns.focusedIndex() >= 0 && footerMenu)
            footerMenu(m_columns.focusedIndex(), false, ctrlHeld(), m_view->mapToGlobal(at));
    }));
    connect(table, &QAbstractItemView::clicked, this, guard([this](const QModelIndex& index) {
        if (cellClicked)
            cellClicked(index.column(), ctrlHeld());
        // Repainted after the callback, because the painter below draws from the column design's
        // selection, which the click may have changed.
        m_view->table()->viewport()->update();
    }));
    if (table->selectionModel())
        connect(table->selectionModel(), &QItemSelectionModel::currentChanged, this,
                guard([this](const QModelIndex& current, const QModelIndex&) {
                    // The column is checked against the list before it indexes it, as model and
                    // columns can differ in number. setFocusedField stands before the test of
                    // focusMoved, so the focus is recorded even when no callback is set.
                    if (m_refreshing == 0 && current.isValid() && current.column() < int(m_view->columns().size())
                        && m_columns.setFocusedField(m_view->columns()[size_t(current.column())].fieldName) && focusMoved)
                        focusMoved();
                }));
    // Selection here is by field name, not by the table's own selection model: a cell is drawn as
    // selected when its column's field is among selectedCells. False means that nothing was drawn.
    m_view->cellPainter = [this](QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) {
        if (index.column() >= int(m_view->columns().size())
            || !m_columns.selectedCells().contains(m_view->columns()[size_t(index.column())].fieldName))
            return false;
        // Drawn as the cell shows (a look-up's shown text, a tick), in the selection's colours.
        QStyleOptionViewItem shown(option);
        // The delegate fills in the shown text and tick first; the selection state is added
        // afterwards so that it is not overwritten.
        if (auto* cells = qobject_cast<GridCellDelegate*>(m_view->table()->itemDelegate()))
            cells->initStyleOption(&shown, index);
        shown.state |= QStyle::State_Selected | QStyle::State_Active;
        const QWidget* widget = option.widget;
        (widget ? widget->style() : QApplication::style())->drawControl(QStyle::CE_ItemViewItem, &shown, painter, widget);
        return true;
    };
}

} // namespace velmora
