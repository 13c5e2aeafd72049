#include "platform/grid/ui/GridView.h"

#include "platform/Errors.h"
#include "platform/grid/ui/AppendRow.h"
#include "platform/grid/ui/FilterBox.h"
#include "platform/grid/ui/GroupByBox.h"
#include "platform/grid/ui/RowNavigator.h"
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

namespace {

// The background read of one view's footer sums.
QString footerSlot(const GridView* view)
{
    return QStringLiteral("footer-%1").arg(quintptr(view), 0, 16);
}

} // namespace

GridView::GridView(QWidget* parent)
    : QWidget(parent)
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
    m_table = new GridTable(&cellPainter, this);
    m_table->onEscape = [this] { return cancelPending(); };
    m_table->escapeWanted = [this] { return m_dataSet && m_dataSet->isInserting(); };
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
    connect(m_table->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int logical, int, int size) {
        if (logical >= 0 && logical < static_cast<int>(m_columns.size()))
            m_columns[size_t(logical)].width = size;
    });
    // A title's context menu opens the column's value list.
    m_table->horizontalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_table->horizontalHeader(), &QHeaderView::customContextMenuRequested, this, [this](const QPoint& at) {
        showValueList(m_table->horizontalHeader()->logicalIndexAt(at));
    });
    // On a group row Right and + open it, Left and - close it, Enter turns it.
    m_table->onRowKey = [this](int key) {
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
    m_groupBox->acceptTitlesOf(m_table->horizontalHeader(), [this](int section) {
        const bool fits = section >= 0 && section < static_cast<int>(m_columns.size()) && m_dataSet
            && m_dataSet->findField(m_columns[size_t(section)].fieldName);
        return fits ? m_columns[size_t(section)].fieldName : QString();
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
    m_table->onRowKey = nullptr;
    if (m_dataSet)
        m_dataSet->cancelBackgroundReads(footerSlot(this));
    cancelGroupReads();
}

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
    if (m_dataSet) {
        m_dataSet->cancelBackgroundReads(footerSlot(this));
        cancelGroupReads();
        m_pendingGrouping.clear();
        m_dataSet->removeObserver(this);
    }
    m_table->setModel(nullptr);
    m_model.reset();
    m_dataSet = dataSet;
    if (!m_dataSet) {
        m_navigator->setDataSet(nullptr);
        return;
    }
    m_dataSet->addObserver(this);
    m_navigator->setDataSet(m_dataSet);
    if (m_columns.empty())
        syncColumns();
    m_model = std::make_unique<GridModel>(*m_dataSet, m_columns);
    m_table->setModel(m_model.get());
    connect(m_model.get(), &GridModel::readFailedOnce, this, &GridView::showError);
    connect(m_model.get(), &GridModel::editFailed, this, &GridView::showError);
    connect(m_model.get(), &GridModel::rowsSettled, this, &GridView::followDataSet);
    m_model->setShowGroupFooters(m_showGroupFooters);
    m_model->setDateFormat(m_dateFormat);
    connect(m_table->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { currentChanged(current); });
    m_filterRow->followHeader(m_table->horizontalHeader(), m_table->verticalHeader()->width() + m_table->frameWidth());
    columnsChanged();
    rebuildGroups();
}

GridColumn* GridView::column(const QString& fieldName)
{
    const int at = columnIndex(fieldName);
    return at < 0 ? nullptr : &m_columns[size_t(at)];
}

int GridView::columnIndex(const QString& fieldName) const
{
    for (size_t c = 0; c < m_columns.size(); ++c) {
        if (m_columns[c].fieldName.compare(fieldName, Qt::CaseInsensitive) == 0)
            return static_cast<int>(c);
    }
    return -1;
}

void GridView::syncColumns()
{
    if (!m_dataSet)
        return;
    for (int f = 0; f < m_dataSet->fieldCount(); ++f) {
        const DataField& field = m_dataSet->field(f);
        if (columnIndex(field.fieldName()) >= 0)
            continue;
        GridColumn column;
        column.fieldName = field.fieldName();
        column.caption = field.displayLabel();
        column.visible = field.isVisible();
        if (field.role() != FieldRole::Data)
            column.color = QColor(field.role() == FieldRole::Lookup ? 0xF0F8FF : 0xFFFFF0);
        m_columns.push_back(column);
    }
    if (m_dataSet->isActive() || m_dataSet->hasPersistentFields()) {
        m_columns.erase(std::remove_if(m_columns.begin(), m_columns.end(),
                                       [this](const GridColumn& c) { return !m_dataSet->findField(c.fieldName); }),
                        m_columns.end());
    }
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
    const QSignalBlocker block(header);
    // The model's column c is the view's column c; the header shows them in that order.
    for (int c = 0; c < static_cast<int>(m_columns.size()); ++c) {
        const int visual = header->visualIndex(c);
        if (visual != c)
            header->moveSection(visual, c);
        const GridColumn& column = m_columns[size_t(c)];
        header->setSectionHidden(c, !column.visible || column.groupIndex >= 0);
        header->resizeSection(c, column.width);
    }
    std::vector<FilterRow::Column> filterColumns;
    for (const GridColumn& column : m_columns) {
        const DataField* field = m_dataSet->findField(column.fieldName);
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
    followDataSet();
}

void GridView::moveColumn(const QString& fieldName, int position)
{
    const int from = columnIndex(fieldName);
    if (from < 0)
        return;
    GridColumn column = m_columns[size_t(from)];
    m_columns.erase(m_columns.begin() + from);
    position = std::clamp(position, 0, static_cast<int>(m_columns.size()));
    m_columns.insert(m_columns.begin() + position, column);
    columnsChanged();
}

bool GridView::showFilterRow() const
{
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
    if (!m_model || !m_dataSet || !m_dataSet->isActive() || !m_inserting)
        return false;
    m_table->finishEditing();
    try {
        m_dataSet->append();
    } catch (const AppError& e) {
        showError(e.message());
        return false;
    } catch (const SilentAbort&) {
        return false;
    }
    const int row = m_model->insertingRow();
    if (row < 0)
        return false;
    // The first visible column that can be edited, else the first visible one.
    QHeaderView* header = m_table->horizontalHeader();
    int column = -1;
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (header->isSectionHidden(logical))
            continue;
        if (column < 0)
            column = logical;
        if (m_model->flags(m_model->index(row, logical)) & Qt::ItemIsEditable) {
            column = logical;
            break;
        }
    }
    if (column < 0)
        return true;
    const QModelIndex cell = m_model->index(row, column);
    m_table->setFocus();
    m_following = true;
    m_table->setCurrentIndex(cell);
    m_following = false;
    m_table->scrollTo(cell);
    m_table->startEditing(cell, typed);
    return true;
}

bool GridView::postPending()
{
    try {
        m_dataSet->post();
        return true;
    } catch (const AppError& e) {
        showError(e.message());
        return false;
    } catch (const SilentAbort&) {
        return false; // refused without a message: the user has been told
    }
}

bool GridView::cancelPending()
{
    // Esc drops the row being inserted; the rows and the current row are as before it.
    if (!m_dataSet || !m_dataSet->isInserting())
        return false;
    try {
        m_dataSet->cancel();
    } catch (const AppError& e) {
        showError(e.message());
    } catch (const SilentAbort&) {
        return true; // a cancel hook refused it: the row stays
    }
    return true;
}

int GridView::wheelRows() const
{
    return m_table->wheelRows;
}

void GridView::setWheelRows(int rows)
{
    m_table->wheelRows = std::max(0, rows);
}

void GridView::titleClicked(int columnIndex, bool shift)
{
    if (columnIndex < 0 || columnIndex >= static_cast<int>(m_columns.size()))
        return;
    GridColumn& clicked = m_columns[size_t(columnIndex)];
    const SortDirection next =
        clicked.sortOrder == SortDirection::Ascending ? SortDirection::Descending : SortDirection::Ascending;
    if (!shift) {
        for (GridColumn& c : m_columns) {
            c.sortOrder = SortDirection::None;
            c.sortIndex = -1;
        }
    }
    if (clicked.sortIndex < 0) {
        int rank = 0;
        for (const GridColumn& c : m_columns)
            rank = std::max(rank, c.sortIndex + 1);
        clicked.sortIndex = rank;
    }
    clicked.sortOrder = next;
    applySortOrder();
}

QList<SortTerm> GridView::sortOrder() const
{
    std::vector<const GridColumn*> sorted;
    for (const GridColumn& c : m_columns) {
        if (c.sortOrder != SortDirection::None && c.sortIndex >= 0)
            sorted.push_back(&c);
    }
    std::sort(sorted.begin(), sorted.end(), [](auto* a, auto* b) { return a->sortIndex < b->sortIndex; });
    QList<SortTerm> out;
    for (const GridColumn* c : sorted)
        out.append(SortTerm{c->fieldName, c->sortOrder == SortDirection::Descending});
    return out;
}

void GridView::applySortOrder()
{
    QList<SortTerm> order = sortOrder();
    // Grouped lists stay ordered by their groups first.
    QList<SortTerm> full;
    for (const QString& field : groupedFields())
        full.append(SortTerm{field, false});
    for (const SortTerm& term : order) {
        if (!std::any_of(full.begin(), full.end(), [&term](const SortTerm& t) { return t.field == term.field; }))
            full.append(term);
    }
    emit sortChanged(full);
    if (!ownerSorts && m_dataSet && m_dataSet->isActive()) {
        m_grouping = true;
        try {
            m_dataSet->setOrder(full);
            rebuildGroups();
        } catch (const AppError& e) {
            showError(e.message());
        }
        m_grouping = false;
    }
    columnsChanged();
}

QList<AggregateTerm> GridView::footerTerms(std::vector<int>* columns) const
{
    QList<AggregateTerm> terms;
    for (size_t c = 0; c < m_columns.size(); ++c) {
        const GridColumn& column = m_columns[c];
        if (column.footerKind == SummaryKind::None)
            continue;
        terms.append(AggregateTerm{static_cast<AggregateKind>(static_cast<int>(column.footerKind) - 1),
                                   column.footerKind == SummaryKind::Count ? QString() : column.fieldName});
        columns->push_back(static_cast<int>(c));
    }
    return terms;
}

void GridView::refreshSummaries()
{
    m_footerValues.clear();
    std::vector<int> columns;
    const QList<AggregateTerm> terms = footerTerms(&columns);
    if (terms.isEmpty() || !m_dataSet || !m_dataSet->isActive()) {
        updateFooter();
        return;
    }
    const auto apply = [this, columns](const QueryResult& result) {
        const QVector<QVariant> row = result.rows.empty() ? QVector<QVariant>() : result.rows.front();
        for (size_t i = 0; i < columns.size(); ++i)
            m_footerValues.insert(m_columns[size_t(columns[i])].fieldName.toUpper(), row.value(qsizetype(i)));
        updateFooter();
    };
    // A list that counts in the background sums there too: the footer fills in when they come.
    if (m_dataSet->countsInBackground() && m_dataSet->statements()) {
        updateFooter();
        try {
            m_dataSet->readInBackground(footerSlot(this),
                                        m_dataSet->statements()->aggregateStatement(m_dataSet->commandText(), terms, {}),
                                        {}, apply, [this](const QString& message) { showError(message); });
        } catch (const AppError& e) {
            showError(e.message());
        }
        return;
    }
    try {
        apply(m_dataSet->aggregate(terms));
    } catch (const AppError& e) {
        showError(e.message());
        updateFooter();
    }
}

QVariant GridView::footerValue(const QString& fieldName) const
{
    return m_footerValues.value(fieldName.toUpper());
}

QString GridView::footerText(const QString& fieldName) const
{
    const int at = columnIndex(fieldName);
    if (at < 0 || m_columns[size_t(at)].footerKind == SummaryKind::None)
        return {};
    const QVariant value = footerValue(fieldName);
    const GridColumn& column = m_columns[size_t(at)];
    const DataField* field = m_dataSet ? m_dataSet->findField(fieldName) : nullptr;
    if (column.footerKind == SummaryKind::Count || !field)
        return value.toString();
    if (!column.footerFormat.isEmpty()) {
        DataField copy(*m_dataSet, field->index(), field->fieldName(), FieldKind::Float, 0, FieldRole::Calculated);
        copy.setDisplayFormat(column.footerFormat);
        return copy.displayText(value);
    }
    return field->displayText(value);
}

void GridView::updateFooter()
{
    QStringList parts;
    for (const GridColumn& column : m_columns) {
        if (column.footerKind != SummaryKind::None)
            parts.append(column.caption + QStringLiteral(": ") + footerText(column.fieldName));
    }
    m_footerLabel->setText(parts.join(QStringLiteral("   ")));
}

QList<QPair<int, int>> GridView::selectedRanges() const
{
    QList<QPair<int, int>> out;
    if (!m_table->selectionModel())
        return out;
    for (const QItemSelectionRange& range : m_table->selectionModel()->selection()) {
        const int first = m_model->dataRow(range.top());
        const int last = m_model->dataRow(range.bottom());
        if (first >= 0 && last >= 0 && (out.isEmpty() || out.back() != qMakePair(first, last)))
            out.append(qMakePair(first, last));
    }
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
    int width = metrics.horizontalAdvance(m_columns[size_t(c)].caption) + 24;
    const int top = std::max(0, m_table->rowAt(0));
    const int bottom = m_table->rowAt(m_table->viewport()->height() - 1);
    const int last = bottom < 0 ? m_model->rowCount() - 1 : bottom;
    for (int r = top; r <= last; ++r)
        width = std::max(width, metrics.horizontalAdvance(m_model->data(m_model->index(r, c)).toString()) + 12);
    m_columns[size_t(c)].width = width;
    m_table->horizontalHeader()->resizeSection(c, width);
}

void GridView::setAutoWidth(bool on)
{
    m_table->horizontalHeader()->setSectionResizeMode(on ? QHeaderView::Stretch : QHeaderView::Interactive);
}

QString GridView::navigatorText() const
{
    return m_navigator->infoText();
}

ValueListPopup* GridView::showValueList(int columnIndex)
{
    if (!m_dataSet || !m_dataSet->isActive() || columnIndex < 0 || columnIndex >= static_cast<int>(m_columns.size()))
        return nullptr;
    const DataField* field = m_dataSet->findField(m_columns[size_t(columnIndex)].fieldName);
    if (!field || !field->isData())
        return nullptr;
    try {
        auto* popup = new ValueListPopup(*m_dataSet, *m_filterRow, field->fieldName(), this);
        QHeaderView* header = m_table->horizontalHeader();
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

void GridView::currentChanged(const QModelIndex& current)
{
    if (m_following || !m_dataSet || !m_model || !current.isValid() || m_model->changingRows()
        || current.row() == m_model->insertingRow())
        return;
    const QPersistentModelIndex target(current);
    if (m_dataSet->isEditingOrInserting()) {
        // Leaving the row being inserted or edited posts it; refused, the row stays current
        // with what was typed.
        m_following = true;
        const bool posted = postPending();
        m_following = false;
        if (!posted) {
            QMetaObject::invokeMethod(this, [this] { followDataSet(); }, Qt::QueuedConnection);
            return;
        }
    }
    const int row = target.isValid() ? m_model->dataRow(target.row()) : -1;
    if (row < 0)
        return;
    m_following = true;
    bool moved = false;
    try {
        m_dataSet->setRecNo(row + 1);
        moved = true;
    } catch (const AppError& e) {
        showError(e.message());
    } catch (const SilentAbort&) {
        moved = false; // a scroll hook refused the move
    }
    m_following = false;
    if (!moved)
        QMetaObject::invokeMethod(this, [this] { followDataSet(); }, Qt::QueuedConnection);
    m_navigator->refresh();
}

void GridView::followDataSet()
{
    if (m_following || !m_model || !m_dataSet || !m_dataSet->isActive())
        return;
    int row = m_model->insertingRow();
    if (row < 0 && m_dataSet->recNo() >= 1)
        row = m_model->viewRow(m_dataSet->recNo() - 1);
    if (row < 0)
        return;
    m_following = true;
    const QModelIndex current = m_table->currentIndex();
    m_table->setCurrentIndex(m_model->index(row, current.isValid() ? current.column() : 0));
    m_following = false;
    m_navigator->refresh();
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
    const bool regroup = !m_grouping && !m_regroupQueued && !groupedFields().isEmpty();
    m_regroupQueued = m_regroupQueued || regroup;
    QMetaObject::invokeMethod(
        this,
        [this, regroup] {
            if (regroup) {
                m_regroupQueued = false;
                rebuildGroups();
            }
            // Groups being read for a grouping not yet shown are read again from these rows.
            if (!m_grouping && !m_pendingGrouping.isEmpty() && m_model && m_dataSet && m_dataSet->isActive())
                requestGroups(m_pendingGrouping, true);
            followDataSet();
        },
        Qt::QueuedConnection);
}

void GridView::showError(const QString& message)
{
    emit errorShown(message);
}

} // namespace velmora
