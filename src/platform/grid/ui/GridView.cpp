/*
 * Builds the parts of the list widget and passes signals, hooks and dataset notifications between
 * them. setDataSet() takes the sums, the grouping, the cursor and the table off the old model,
 * makes a new GridModel over m_columns and binds them again in that order. columnsChanged() brings
 * the model, header, filter row, footer, group-by box and spans in line with m_columns, which
 * holds the layout. Row moves run through m_cursor in both directions. A dataset reset is answered
 * later, from the event queue, and errors of the parts leave through errorShown.
 */
#include "platform/grid/ui/GridView.h"

#include "platform/Errors.h"
#include "platform/grid/ui/AppendRow.h"
#include "platform/grid/ui/FilterBox.h"
#include "platform/grid/ui/GroupByBox.h"
#include "platform/grid/ui/RowNavigator.h"
#include "platform/grid/ui/GridRowCursor.h"
#include "platform/grid/ui/GridTable.h"
#include "platform/grid/ui/ValueListPopup.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollBar>
#include <QSet>
#include <QVBoxLayout>
#include <algorithm>

namespace velmora {

// The sums and the grouping are built from m_columns, which is declared before them and so exists
// already. Their callbacks use widgets that the body makes only later, so they must not be called
// during construction.
GridView::GridView(QWidget* parent)
    : QWidget(parent)
    , m_footerSums(m_columns, [this] { updateFooter(); }, [this](const QString& message) { showError(message); })
    , m_grouping(m_columns, GridGrouping::Host{
                                [this](const QList<SortTerm>& order) { emit sortChanged(order); },
                                [this] { columnsChanged(); },
                                [this] { applySpans(); },
                                [this](const QString& message) { showError(message); },
                                [this] { return ownerSorts; },
                                [this] {
                                    // Rows that fit on the screen, plus one for a row cut off at
                                    // the bottom: a height of 400 with rows of 20 gives 21. The
                                    // max() keeps a row height of 0 from dividing by zero.
                                    return m_table->viewport()->height()
                                        / std::max(1, m_table->verticalHeader()->defaultSectionSize()) + 1;
                                },
                            })
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_groupBox = new GroupByBox(this);
    m_groupBox->setObjectName(QStringLiteral("GroupByBox"));
    m_groupBox->hide();
    m_filterRow = new FilterRow(this);
    m_appendRow = new AppendRow(this);
    m_appendRow->hide();
    connect(m_appendRow, &AppendRow::activated, this, [this](QKeyEvent* typed) { appendRowAndEdit(typed); });
    // The table gets the address of the member, so a painter that is set after construction is
    // found through it.
    m_table = new GridTable(&cellPainter, this);
    // m_navigator is made further down. The callback reads the member only when a move happens, so
    // nothing may move the cursor before then.
    m_cursor = std::make_unique<GridRowCursor>(
        *m_table, *this, [this] { m_navigator->refresh(); }, [this](const QString& message) { showError(message); });
    m_table->onEscape = [this] { return m_cursor->cancelInsert(); };
    m_table->escapeWanted = [this] { return m_dataSet && m_dataSet->isInserting(); };
    // Both switches are needed here, while appendRowAndEdit() itself asks only for inserting.
    m_table->onDownAtEnd = [this] { return m_inserting && m_appending && appendRowAndEdit(); };
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_table->verticalHeader()->setDefaultSectionSize(m_table->fontMetrics().height() + 6);
    m_table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_table->horizontalHeader()->setSectionsMovable(true);
    m_table->horizontalHeader()->setSectionsClickable(true);
    m_footer = new QWidget(this);
    auto* footerLayout = new QHBoxLayout(m_footer);
    footerLayout->setContentsMargins(4, 2, 4, 2);
    m_footerLabel = new QLabel(m_footer);
    footerLayout->addWidget(m_footerLabel, 1);
    m_footer->hide();
    m_filterBox = new FilterBox(m_filterRow, this);
    m_navigator = new RowNavigator(this);
    connect(m_navigator, &RowNavigator::errorShown, this, &GridView::showError);
    layout->addWidget(m_groupBox);
    layout->addWidget(m_filterRow);
    layout->addWidget(m_appendRow);
    layout->addWidget(m_table, 1);
    layout->addWidget(m_footer);
    layout->addWidget(m_filterBox);
    layout->addWidget(m_navigator);
    m_filterRow->hide();
    connect(m_filterRow, &FilterRow::filterChanged, this, &GridView::filterChanged);
    connect(m_table->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int logical) {
        if (sortOnClick)
            titleClicked(logical, QApplication::keyboardModifiers() & Qt::ShiftModifier);
    });
    // Stores a width the user drags, so that the next columnsChanged() does not set the old one
    // again.
    connect(m_table->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int logical, int, int size) {
        if (logical >= 0 && logical < m_columns.size())
            m_columns.at(logical).width = size;
    });
    // A title's context menu opens the column's value list.
    m_table->horizontalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
    // Beside the last title logicalIndexAt() gives -1, which showValueList() turns down.
    connect(m_table->horizontalHeader(), &QHeaderView::customContextMenuRequested, this, [this](const QPoint& at) {
        showValueList(m_table->horizontalHeader()->logicalIndexAt(at));
    });
    // On a group row Right and + open it, Left and - close it, Enter turns it.
    m_table->onRowKey = [this](int key) {
        // A row that is not a group row returns false, which leaves its keys to the table.
        const int group = m_model ? m_model->groupAt(m_table->currentIndex().row()) : -1;
        if (group < 0)
            return false;
        const bool open = m_model->groups()[size_t(group)].expanded;
        if (key == Qt::Key_Right || key == Qt::Key_Plus)
            expandGroup(group, true);
        else if (key == Qt::Key_Left || key == Qt::Key_Minus)
            expandGroup(group, false);
        else if (key == Qt::Key_Return || key == Qt::Key_Enter)
            expandGroup(group, !open);
        else
            return false;
        return true;
    };
    connect(m_groupBox, &GroupByBox::columnDropped, this, &GridView::addGroupLevel);
    connect(m_groupBox, &GroupByBox::levelReleased, this, &GridView::releaseGroupLevel);
    // Gives the field name of a dragged title. A section out of range, or a column whose field the
    // dataset lacks, gives an empty name, since there is nothing to group by.
    m_groupBox->acceptTitlesOf(m_table->horizontalHeader(), [this](int section) {
        const bool fits = section >= 0 && section < m_columns.size() && m_dataSet
            && m_dataSet->findField(m_columns.at(section).fieldName);
        return fits ? m_columns.at(section).fieldName : QString();
    });
    connect(m_table, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        const int group = m_model ? m_model->groupAt(index.row()) : -1;
        if (group >= 0)
            expandGroup(group, !m_model->groups()[size_t(group)].expanded);
    });
}

GridView::~GridView()
{
    // The base destructor closes a shown window and deletes the children after these members
    // are gone: what the children signal then (the header resizing its sections) must no
    // longer reach this view.
    for (QObject* child : findChildren<QObject*>())
        disconnect(child, nullptr, this, nullptr);
    // A plain function and not a connection, so disconnect() does not reach it. It would read
    // m_model.
    m_table->onRowKey = nullptr;
}

// The dataset must still be callable at this point, because setDataSet() takes the observer off it
// and resets its counting.
void GridView::dataSetDestroyed()
{
    setDataSet(nullptr);
}

QTableView* GridView::table() const
{
    return m_table;
}

void GridView::setDataSet(DataSet* dataSet)
{
    // Everything that uses the old model lets go of it before it is deleted. The order matters:
    // model users first, then the table, then the model itself.
    m_footerSums.setDataSet(nullptr);
    m_grouping.setDataSet(nullptr, nullptr);
    if (m_dataSet) {
        m_dataSet->removeObserver(this);
        m_dataSet->setCountWhenShown(false);
    }
    // Cleared before the table loses its model, so that a change of current row caused by that
    // finds no dataset to move.
    m_cursor->setDataSet(nullptr, nullptr);
    m_table->setModel(nullptr);
    m_model.reset();
    m_dataSet = dataSet;
    if (!m_dataSet) {
        m_navigator->setDataSet(nullptr);
        return;
    }
    m_dataSet->addObserver(this);
    // Its first page is painted before its count is read.
    m_dataSet->setCountWhenShown(true);
    m_navigator->setDataSet(m_dataSet);
    // Columns that exist already, such as ones set up before binding, are kept.
    if (m_columns.all().empty())
        syncColumns();
    m_model = std::make_unique<GridModel>(*m_dataSet, m_columns.all());
    m_footerSums.setDataSet(m_dataSet);
    m_grouping.setDataSet(m_dataSet, m_model.get());
    m_cursor->setDataSet(m_dataSet, m_model.get());
    m_table->setModel(m_model.get());
    // These connections end with the model, so binding another dataset leaves none behind.
    connect(m_model.get(), &GridModel::readFailedOnce, this, &GridView::showError);
    connect(m_model.get(), &GridModel::editFailed, this, &GridView::showError);
    connect(m_model.get(), &GridModel::rowsSettled, this, &GridView::followDataSet);
    m_model->setShowGroupFooters(m_showGroupFooters);
    m_model->setDateFormat(m_dateFormat);
    // setModel() gives the table a new selection model, so this has to be connected after it on
    // each binding.
    connect(m_table->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { m_cursor->tableMoved(current); });
    // The offset is the width of the row header and the frame, so that the filter fields stand
    // under their titles.
    m_filterRow->followHeader(m_table->horizontalHeader(), m_table->verticalHeader()->width() + m_table->frameWidth());
    columnsChanged();
    // Grouping comes last, when the model, the header and the cursor are all bound.
    m_grouping.rebuild();
}

GridColumn* GridView::column(const QString& fieldName)
{
    return m_columns.find(fieldName);
}

int GridView::columnIndex(const QString& fieldName) const
{
    return m_columns.indexOf(fieldName);
}

void GridView::syncColumns()
{
    if (!m_dataSet)
        return;
    m_columns.sync(*m_dataSet);
    // During setDataSet() the model does not exist yet, and columnsChanged() is called there once
    // it does.
    if (m_model)
        columnsChanged();
}

void GridView::columnsChanged()
{
    updateGroupBox();
    if (!m_model)
        return;
    m_model->columnsChanged();
    QHeaderView* header = m_table->horizontalHeader();
    // Hiding a section resizes it to 0, and the sectionResized handler would store that as the
    // column's width.
    const QSignalBlocker block(header);
    // The model's column c is the view's column c; the header shows them in that order.
    for (int c = 0; c < m_columns.size(); ++c) {
        // Works from left to right. The places before c are already right, so column c can only
        // stand at c or further right, and moving it left does not disturb them.
        const int visual = header->visualIndex(c);
        if (visual != c)
            header->moveSection(visual, c);
        const GridColumn& column = m_columns.at(c);
        // A grouped column is hidden whatever its visible flag says, and the flag itself stays as
        // it was.
        header->setSectionHidden(c, !column.visible || column.groupIndex >= 0);
        header->resizeSection(c, column.width);
    }
    std::vector<FilterRow::Column> filterColumns;
    for (const GridColumn& column : m_columns.all()) {
        const DataField* field = m_dataSet->findField(column.fieldName);
        // A column whose field the dataset lacks is filtered as text, so the filter row still has
        // one entry per column.
        filterColumns.push_back({column.fieldName, field ? field->kind() : FieldKind::WideString});
    }
    m_filterRow->setColumns(filterColumns);
    // Sort indicator of the first sorted column.
    const QList<SortTerm> order = sortOrder();
    header->setSortIndicatorShown(!order.isEmpty());
    if (!order.isEmpty())
        header->setSortIndicator(columnIndex(order.front().field),
                                 order.front().descending ? Qt::DescendingOrder : Qt::AscendingOrder);
    updateFooter();
    updateGroupBox();
    applySpans();
    // Done last, so the current row is looked up in the finished layout.
    followDataSet();
}

void GridView::moveColumn(const QString& fieldName, int position)
{
    m_columns.move(fieldName, position);
    columnsChanged();
}

bool GridView::showFilterRow() const
{
    // isHidden() tells the switch itself. isVisible() would also be false while the window is not
    // shown yet.
    return !m_filterRow->isHidden();
}

void GridView::setShowFilterRow(bool show)
{
    m_filterRow->setVisible(show);
}

bool GridView::showGroupBox() const
{
    return !m_groupBox->isHidden();
}

void GridView::setShowGroupBox(bool show)
{
    m_groupBox->setVisible(show);
}

bool GridView::showFooter() const
{
    return !m_footer->isHidden();
}

bool GridView::showGroupFooters() const
{
    return m_showGroupFooters;
}

void GridView::setShowGroupFooters(bool show)
{
    // Kept in the view as well, because setDataSet() hands it to each new model. Footer rows shift
    // the group rows, so the spans are laid again.
    m_showGroupFooters = show;
    if (m_model) {
        m_model->setShowGroupFooters(show);
        applySpans();
    }
}

void GridView::setShowFooter(bool show)
{
    m_footer->setVisible(show);
}

void GridView::setDateFormat(const QString& pattern)
{
    m_dateFormat = pattern;
    if (m_model)
        m_model->setDateFormat(pattern);
}

void GridView::setEmptyText(const QString& text)
{
    m_emptyText = text;
    m_table->emptyText = text;
    // The table reads the text only when it paints.
    m_table->viewport()->update();
}

void GridView::setInserting(bool on)
{
    m_inserting = on;
    updateAppendRow();
}

void GridView::setAppending(bool on)
{
    m_appending = on;
    updateAppendRow();
}

QString GridView::newRowText() const
{
    return m_appendRow->text();
}

void GridView::setNewRowText(const QString& text)
{
    m_appendRow->setText(text);
    updateAppendRow();
}

void GridView::updateAppendRow()
{
    m_appendRow->setVisible(m_inserting && m_appending && !m_appendRow->text().isEmpty());
}

bool GridView::appendRowAndEdit(QKeyEvent* typed)
{
    // The appending switch is not asked, so a caller can append while the append row is off.
    if (!m_model || !m_dataSet || !m_dataSet->isActive() || !m_inserting)
        return false;
    return m_cursor->appendAndEdit(typed);
}

int GridView::wheelRows() const
{
    return m_table->wheelRows;
}

void GridView::setWheelRows(int rows)
{
    // A negative number becomes 0, which leaves the wheel to Qt's own scrolling.
    m_table->wheelRows = std::max(0, rows);
}

void GridView::titleClicked(int columnIndex, bool shift)
{
    if (m_columns.titleClicked(columnIndex, shift))
        applySortOrder();
}

QList<SortTerm> GridView::sortOrder() const
{
    return m_columns.sortOrder();
}

void GridView::applySortOrder()
{
    // Grouped lists stay ordered by their groups first.
    const QList<SortTerm> full = GridColumnSet::groupsFirst(groupedFields(), sortOrder());
    // Emitted in either case. With ownerSorts on, this signal is the only way the new order takes
    // effect, since the view does not touch the dataset.
    emit sortChanged(full);
    if (!ownerSorts)
        m_grouping.reorder(full);
    // Also moves the sort indicator to the first sorted column.
    columnsChanged();
}

void GridView::ungroup()
{
    // The flags are set while the group indexes still tell which columns were grouped; groupBy({})
    // releases the levels.
    for (GridColumn& c : m_columns.all()) {
        if (c.groupIndex >= 0)
            c.visible = true;
    }
    groupBy({});
}

void GridView::updateFooter()
{
    m_footerLabel->setText(m_footerSums.line());
}

void GridView::updateGroupBox()
{
    QStringList fields;
    QStringList captions;
    for (const QString& field : groupedFields()) {
        fields.append(field);
        // The names come from m_columns, where column() looks them up again.
        captions.append(column(field)->caption);
    }
    // Levels are set only when the fields differ, so the repeated calls from columnsChanged() do
    // no extra work.
    if (fields != m_groupBox->fields())
        m_groupBox->setLevels(fields, captions);
}

void GridView::applySpans()
{
    if (!m_model)
        return;
    // Spans belong to row numbers. Old ones would stretch over ordinary rows once the group rows
    // have moved.
    m_table->clearSpans();
    const int columns = m_columns.size();
    const int from = m_model->groupTextColumn();
    // With 5 columns and the text in column 2, a group row spans 3 cells. A single cell needs no
    // span.
    if (columns - from < 2)
        return;
    for (int row : m_model->groupRows())
        m_table->setSpan(row, from, 1, columns - from);
}

QList<QPair<int, int>> GridView::selectedRanges() const
{
    QList<QPair<int, int>> out;
    // A table that was never given a model has no selection model.
    if (!m_table->selectionModel())
        return out;
    for (const QItemSelectionRange& range : m_table->selectionModel()->selection()) {
        const int first = m_model->dataRow(range.top());
        const int last = m_model->dataRow(range.bottom());
        // Selected rows can come as several ranges side by side that cover the same rows, so a
        // pair equal to the last one is not added again.
        if (first >= 0 && last >= 0 && (out.isEmpty() || out.back() != qMakePair(first, last)))
            out.append(qMakePair(first, last));
    }
    // The selection keeps the order in which ranges were made; callers get them by first position.
    std::sort(out.begin(), out.end());
    return out;
}

void GridView::selectAll()
{
    m_table->selectAll();
}

void GridView::selectNone()
{
    if (m_table->selectionModel())
        m_table->selectionModel()->clearSelection();
}

void GridView::bestFit(const QString& fieldName)
{
    const int c = columnIndex(fieldName);
    if (c < 0 || !m_model)
        return;
    const QFontMetrics metrics = m_table->fontMetrics();
    // The caption gets 24 pixels of room and a cell text 12. A caption of 80 asks for 104, and a
    // cell of 100 then widens the column to 112.
    int width = metrics.horizontalAdvance(m_columns.at(c).caption) + 24;
    const int top = std::max(0, m_table->rowAt(0));
    const int bottom = m_table->rowAt(m_table->viewport()->height() - 1);
    // rowAt() gives -1 below the last row, so a short list is measured to its end. In an empty
    // list last is -1, the loop does not run and the caption alone decides.
    const int last = bottom < 0 ? m_model->rowCount() - 1 : bottom;
    for (int r = top; r <= last; ++r)
        width = std::max(width, metrics.horizontalAdvance(m_model->data(m_model->index(r, c)).toString()) + 12);
    m_columns.at(c).width = width;
    m_table->horizontalHeader()->resizeSection(c, width);
}

void GridView::setAutoWidth(bool on)
{
    // While stretched, the header sets the widths itself, and the sectionResized handler writes
    // them into the columns.
    m_table->horizontalHeader()->setSectionResizeMode(on ? QHeaderView::Stretch : QHeaderView::Interactive);
}

QString GridView::navigatorText() const
{
    return m_navigator->infoText();
}

ValueListPopup* GridView::showValueList(int columnIndex)
{
    if (!m_dataSet || !m_dataSet->isActive() || columnIndex < 0 || columnIndex >= m_columns.size())
        return nullptr;
    const DataField* field = m_dataSet->findField(m_columns.at(columnIndex).fieldName);
    if (!field || !field->isData())
        return nullptr;
    try {
        // The popup is a child of the view. When its constructor throws, the language frees the
        // memory and the error is shown.
        auto* popup = new ValueListPopup(*m_dataSet, *m_filterRow, field->fieldName(), this);
        QHeaderView* header = m_table->horizontalHeader();
        // The point is the lower left corner of the title, mapped to the screen. The popup is at
        // least 160 wide: a title of 90 gives 160, one of 220 gives 220.
        const QPoint at(header->sectionViewportPosition(columnIndex), header->height());
        popup->resize(std::max(160, header->sectionSize(columnIndex)), 240);
        popup->move(header->viewport()->mapToGlobal(at));
        popup->show();
        return popup;
    } catch (const AppError& e) {
        showError(e.message());
    }
    return nullptr;
}

void GridView::followDataSet()
{
    m_cursor->follow();
}

void GridView::stateChanged()
{
    m_navigator->refresh();
}

void GridView::rowsCounted(int, int)
{
    // The count read in the background, or rows read in batches, came: the navigator's count
    // is the list's.
    m_navigator->refresh();
}

void GridView::dataSetReset()
{
    // A grouped list read again (a filter, a refresh) is grouped again once, then followed.
    const bool regroup = m_grouping.resetWantsRegroup();
    // Queued, so the dataset finishes its reset before the grouping and the cursor use it again.
    // Whether to regroup was asked above, at the time of the reset, and travels with the call. The
    // call is dropped if the view is destroyed first.
    QMetaObject::invokeMethod(
        this,
        [this, regroup] {
            m_grouping.afterReset(regroup);
            followDataSet();
        },
        Qt::QueuedConnection);
}

void GridView::showError(const QString& message)
{
    emit errorShown(message);
}

} // namespace velmora
