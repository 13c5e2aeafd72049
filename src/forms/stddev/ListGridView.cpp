/*
 * Puts a GridView into a widget and passes its filter, sort, double click and last-column Enter on
 * as signals, so that the owner can query again. m_options holds the switches: methods change it
 * and applyOptions pushes it into the grid. The data source link drives the other direction: a
 * changed dataset runs bind, a changed state runs syncColumns. When syncColumns has the grid
 * rebuild its columns, the visible-field list and the options are applied again, in that order.
 */
#include "forms/stddev/ListGridView.h"

#include "core/feedback/Messages.h"
#include "forms/stddev/DataSourceLink.h"
#include "platform/IniFile.h"
#include "platform/dataset/DataSet.h"
#include "platform/grid/ui/FilterRow.h"
#include "platform/grid/ui/FilterBox.h"
#include "platform/grid/ui/GridLayoutStore.h"
#include "platform/grid/ui/GridView.h"

#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableView>
#include <QVBoxLayout>

namespace velmora {

// The grid has to exist before anything else here, since table() and applyOptions both reach
// through m_grid.
ListGridView::ListGridView(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_grid = new GridView(this);
    m_grid->setObjectName(QStringLiteral("Grid"));
    m_grid->ownerSorts = true;
    layout->addWidget(m_grid);
    connect(m_grid, &GridView::filterChanged, this, [this](const FilterCriteria& criteria) { emit filterChanging(criteria); });
    connect(m_grid, &GridView::sortChanged, this, [this](const QList<SortTerm>& order) {
        std::vector<SortedColumn> columns;
        const DataSet* data = dataSet();
        for (const SortTerm& term : order) {
            const DataField* field = data ? data->findField(term.field) : nullptr;
            // The last member tells whether the term names a data field. A name the dataset does
            // not know, or a missing dataset, counts as one, so only a field known not to be data
            // gives false.
            columns.push_back({term.field, term.descending, !field || field->isData()});
        }
        setSortedColumns(std::move(columns));
    });
    connect(table(), &QTableView::doubleClicked, this, [this] { emit rowActivated(); });
    // The grid's errors (a refused edit or post, a page that cannot be read) are shown once,
    // after the event that caused them.
    connect(m_grid, &GridView::errorShown, this, [](const QString& message) { ShowMsg(message); },
            Qt::QueuedConnection);
    // The table's key presses reach eventFilter before the table itself, which is how Enter on the
    // last column can be taken from it.
    table()->installEventFilter(this);
    applyOptions();
}

ListGridView::~ListGridView()
{
    // The grid stops observing the dataset before either goes.
    m_grid->setDataSet(nullptr);
}

QTableView* ListGridView::table() const
{
    return m_grid->table();
}

// Pushes the options into the grid in one go; it can be run repeatedly. The filter row's editors
// get their placeholder here, so it has to run again once columns were rebuilt.
void ListGridView::applyOptions()
{
    // Without editing no trigger is set, and alwaysShowEditor then has no effect. CurrentChanged
    // opens the editor as soon as a cell becomes the current one.
    QAbstractItemView::EditTriggers triggers = QAbstractItemView::NoEditTriggers;
    if (m_options.editing) {
        triggers = QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed;
        if (m_options.alwaysShowEditor)
            triggers |= QAbstractItemView::CurrentChanged | QAbstractItemView::SelectedClicked;
    }
    table()->setEditTriggers(triggers);
    m_grid->setInserting(m_options.inserting);
    m_grid->setAppending(m_options.appending);
    m_grid->setNewRowText(m_options.newItemRowText);
    table()->setSelectionMode(m_options.multiSelect ? QAbstractItemView::ExtendedSelection
                                                    : QAbstractItemView::SingleSelection);
    m_grid->setAutoWidth(m_options.columnAutoWidth);
    m_grid->setShowFilterRow(m_options.filterRowVisible);
    m_grid->setShowGroupBox(m_options.groupBox);
    m_grid->setShowGroupFooters(m_options.groupFooters);
    m_grid->setShowFooter(m_options.footer);
    m_grid->setDateFormat(m_options.dateFormat);
    m_grid->filterBox()->setAlwaysShown(m_options.filterBoxAlways);
    m_grid->setEmptyText(m_options.noDataText);
    for (int i = 0; i < m_grid->filterRow()->columnCount(); ++i)
        if (QLineEdit* editor = m_grid->filterRow()->editor(i))
            editor->setPlaceholderText(m_options.filterRowInfoText);
}

// An empty mask and no completer turn a lookup column's editor into a plain line edit. With data
// null the loop does not run; columns without a field or an editor are passed over.
void ListGridView::plainLookupFilters(const DataSet* data)
{
    for (int c = 0; data && c < columnCount(); ++c) {
        const DataField* field = data->findField(columnFieldName(c));
        QLineEdit* editor = filterEditor(c);
        if (field && editor && field->role() == FieldRole::Lookup) {
            editor->setInputMask(QString());
            editor->setCompleter(nullptr);
        }
    }
}

void ListGridView::toggleColumnAutoWidth()
{
    m_options.columnAutoWidth = !m_options.columnAutoWidth;
    applyOptions();
}

void ListGridView::toggleFilterRow()
{
    m_options.filterRowVisible = !m_options.filterRowVisible;
    // Grid mode is the opposite of the filter row: rows that were not fetched could not be matched
    // by its criteria.
    m_options.gridMode = !m_options.filterRowVisible;
    applyOptions();
    // Text comparisons of the filter are case-insensitive in both dialects.
    m_grid->filterRow()->setFilterActive(m_options.filterRowVisible);
}

// The box is switched first; hiding it also undoes the grouping, which would otherwise stay
// without a box to remove it from.
void ListGridView::setGroupBox(bool shown)
{
    m_options.groupBox = shown;
    applyOptions();
    if (!shown)
        m_grid->ungroup();
}

void ListGridView::fitColumns()
{
    // The names are copied first, so the loop does not walk the grid's column list while bestFit
    // works on it.
    QStringList fields;
    for (const GridColumn& column : m_grid->columns())
        fields << column.fieldName;
    for (const QString& field : fields)
        m_grid->bestFit(field);
}

void ListGridView::setDataSource(DataSourceLink* source)
{
    // Cuts every connection from the old link to this view, so it can no longer trigger bind here.
    // m_dataSource is a QPointer and reads as null once the link is destroyed.
    if (m_dataSource)
        disconnect(m_dataSource, nullptr, this, nullptr);
    m_dataSource = source;
    if (source) {
        connect(source, &DataSourceLink::dataSetChanged, this, [this] { bind(); });
        connect(source, &DataSourceLink::dataStateChanged, this, [this] { syncColumns(); });
    }
    // Runs for a null source too: dataSet() is then null, and the grid lets go of the dataset it
    // had.
    bind();
}

void ListGridView::bind()
{
    // The same dataset is not handed over twice, but the columns are checked either way, as it may
    // have been opened since.
    if (m_grid->dataSet() != dataSet())
        m_grid->setDataSet(dataSet());
    syncColumns();
}

void ListGridView::syncColumns()
{
    // Columns are rebuilt only when their number differs from the field count: with 12 columns and
    // 12 fields nothing is touched, so a plain state change costs one comparison.
    const DataSet* data = dataSet();
    // A closed dataset (between a close and the next open) keeps the columns it had.
    if (!data || !data->isActive() || static_cast<int>(m_grid->columns().size()) == data->fieldCount())
        return;
    m_grid->syncColumns();
    applyVisibleFields();
    applyOptions();
}

DataSet* ListGridView::dataSet() const
{
    return m_dataSource ? m_dataSource->dataSet() : nullptr;
}

int ListGridView::columnCount() const
{
    return static_cast<int>(m_grid->columns().size());
}

int ListGridView::visibleColumnCount() const
{
    int count = 0;
    for (const GridColumn& column : m_grid->columns())
        count += column.visible ? 1 : 0;
    return count;
}

QString ListGridView::columnFieldName(int column) const
{
    // An index out of range, such as the -1 of an invalid model index, gives an empty name.
    return column >= 0 && column < columnCount() ? m_grid->columns()[size_t(column)].fieldName : QString();
}

void ListGridView::createColumnsFromFields()
{
    if (columnCount() == 0) {
        m_grid->syncColumns();
        applyVisibleFields();
    }
}

void ListGridView::setVisibleFields(const QStringList& fields)
{
    m_visibleFields = fields;
    applyVisibleFields();
}

void ListGridView::applyVisibleFields()
{
    if (m_visibleFields.isEmpty())
        return;
    // Names match without regard to case. The flags are written straight into the grid's own
    // columns, so columnsChanged has to follow for the grid to take them up.
    for (GridColumn& column : m_grid->columns())
        column.visible = m_visibleFields.contains(column.fieldName, Qt::CaseInsensitive);
    m_grid->columnsChanged();
}

QLineEdit* ListGridView::filterEditor(int column) const
{
    return m_grid->filterRow()->editor(column);
}

FilterCriteria ListGridView::filterCriteria() const
{
    return m_grid->filterRow()->criteria();
}

void ListGridView::setFilterText(int column, const QString& text)
{
    if (QLineEdit* editor = filterEditor(column)) {
        editor->setText(text);
        // The criteria are read after the text is in, so the signal carries the new text. A column
        // without an editor sends nothing.
        emit filterChanging(filterCriteria());
    }
}

void ListGridView::clearFilter()
{
    m_grid->filterRow()->clear();
}

// Clicks on the grid's titles and calls from outside both end here. The signal goes out even when
// the order is the same as before.
void ListGridView::setSortedColumns(std::vector<SortedColumn> columns)
{
    m_sorted = std::move(columns);
    emit sortingChanged();
}

void ListGridView::restoreLayout(const QString& file)
{
    if (!QFileInfo::exists(file))
        return;
    IniFile ini(file);
    // The layout is looked up under objectName(), so the view needs its name before this is
    // called.
    GridLayoutStore::restore(*m_grid, ini, objectName());
    // The layout's switches become the view's options, so applying them again keeps them.
    m_options.groupBox = m_grid->showGroupBox();
    m_options.footer = m_grid->showFooter();
    m_options.groupFooters = m_grid->showGroupFooters();
    // Comes last, so that a stored layout cannot show a column the field list leaves out.
    applyVisibleFields();
}

bool ListGridView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == table() && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // The index counts hidden columns too: of 5 columns only index 4 matches. Returning true
        // keeps the key from the table.
        if (enter && table()->currentIndex().column() == columnCount() - 1) {
            emit enterOnLastColumn();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ListGridView::focusFirstRow()
{
    table()->setFocus();
    if (table()->model() && table()->model()->rowCount() > 0)
        table()->setCurrentIndex(table()->model()->index(0, 0));
}

void ListGridView::focusFirstVisibleColumn()
{
    QTableView* view = table();
    view->setFocus();
    if (!view->model())
        return;
    // Without a current cell the row is -1, which becomes 0, the first row.
    const int row = qMax(0, view->currentIndex().row());
    for (int c = 0; c < view->model()->columnCount(); ++c) {
        if (!view->isColumnHidden(c)) {
            view->setCurrentIndex(view->model()->index(row, c));
            return;
        }
    }
}

void ListGridView::focusFilterRow()
{
    if (m_options.filterRowVisible && filterEditor(0))
        filterEditor(0)->setFocus();
}

} // namespace velmora
