#include "forms/stddev/ListGridView.h"

#include "forms/stddev/DataSourceLink.h"
#include "platform/Clock.h"
#include "platform/FormatSettings.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/DataSetModel.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QVBoxLayout>

namespace velmora {

namespace {

const char* const Operators[] = {"<>", "<=", ">=", "<", ">", "="};

bool readBoolean(const QString& text, bool* value)
{
    const QString lower = text.trimmed().toLower();
    if (lower == QLatin1String("1") || lower == QLatin1String("true") || lower == QLatin1String("evet")) {
        *value = true;
        return true;
    }
    if (lower == QLatin1String("0") || lower == QLatin1String("false") || lower == QLatin1String("hayır")) {
        *value = false;
        return true;
    }
    return false;
}

// A filter-row cell as a criterion on its field; false when the cell says nothing usable.
bool criterionOf(const DataField* field, const QString& name, const QString& cell, FilterCriterion* out)
{
    QString text = cell.trimmed();
    QString op = QStringLiteral("=");
    for (const char* candidate : Operators) {
        if (text.startsWith(QLatin1String(candidate))) {
            op = QLatin1String(candidate);
            text = text.mid(op.size()).trimmed();
            break;
        }
    }
    if (text.isEmpty())
        return false;
    const FieldKind kind = field ? field->kind() : FieldKind::WideString;
    QVariant value;
    if (FieldKinds::isInteger(kind)) {
        bool ok = false;
        const qlonglong number = text.toLongLong(&ok);
        if (!ok)
            return false;
        value = number;
    } else if (kind == FieldKind::Boolean) {
        bool truth = false;
        if (!readBoolean(text, &truth))
            return false;
        value = truth;
    } else if (FieldKinds::isDateTime(kind)) {
        const QDate date = parseShortDate(text);
        const QTime time = QTime::fromString(text, QStringLiteral("H:mm"));
        if (date.isValid())
            value = date;
        else if (time.isValid())
            value = time;
        else
            return false;
    } else {
        value = text;
    }
    *out = FilterCriterion{name, op, false, value};
    return true;
}

} // namespace

ListGridView::ListGridView(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_filterRow = new QWidget(this);
    m_filterRow->setObjectName(QStringLiteral("FilterRow"));
    new QHBoxLayout(m_filterRow);
    m_filterRow->layout()->setContentsMargins(0, 0, 0, 0);
    m_filterRow->layout()->setSpacing(0);
    layout->addWidget(m_filterRow);
    m_table = new QTableView(this);
    m_table->setObjectName(QStringLiteral("Table"));
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->horizontalHeader()->setSectionsClickable(true);
    layout->addWidget(m_table, 1);
    m_emptyText = new QLabel(m_table->viewport());
    m_emptyText->setAlignment(Qt::AlignCenter);
    connect(m_table, &QTableView::doubleClicked, this, [this] { emit rowActivated(); });
    connect(m_table->horizontalHeader(), &QHeaderView::sectionClicked, this, &ListGridView::titleClicked);
    connect(m_table->horizontalHeader(), &QHeaderView::sectionResized, this, [this] { placeFilterEditors(); });
    applyOptions();
}

ListGridView::~ListGridView() = default;

void ListGridView::applyOptions()
{
    m_table->setEditTriggers(m_options.editing ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                                     | QAbstractItemView::AnyKeyPressed
                                               : QAbstractItemView::NoEditTriggers);
    m_table->setSelectionMode(m_options.multiSelect ? QAbstractItemView::ExtendedSelection
                                                    : QAbstractItemView::SingleSelection);
    m_table->horizontalHeader()->setSectionResizeMode(m_options.columnAutoWidth ? QHeaderView::Stretch
                                                                                 : QHeaderView::Interactive);
    m_filterRow->setVisible(m_options.filterRowVisible);
    m_filterRow->setToolTip(m_options.filterRowInfoText);
    for (QLineEdit* editor : m_filterEditors)
        editor->setPlaceholderText(m_options.filterRowInfoText);
    updateEmptyText();
}

void ListGridView::setDataSource(DataSourceLink* source)
{
    if (m_dataSource)
        disconnect(m_dataSource, nullptr, this, nullptr);
    m_dataSource = source;
    if (source) {
        connect(source, &DataSourceLink::dataSetChanged, this, [this] { rebuildColumns(); });
        connect(source, &DataSourceLink::dataStateChanged, this, [this] {
            DataSet* rows = dataSet();
            if (rows && rows->isActive() && m_columnFields.size() != rows->fieldCount())
                rebuildColumns();
            updateEmptyText();
        });
    }
    rebuildColumns();
}

DataSet* ListGridView::dataSet() const
{
    return m_dataSource ? m_dataSource->dataSet() : nullptr;
}

int ListGridView::columnCount() const
{
    return static_cast<int>(m_columnFields.size());
}

int ListGridView::visibleColumnCount() const
{
    int count = 0;
    for (int i = 0; i < columnCount(); ++i)
        count += m_table->isColumnHidden(i) ? 0 : 1;
    return count;
}

QString ListGridView::columnFieldName(int column) const
{
    return m_columnFields.value(column);
}

void ListGridView::createColumnsFromFields()
{
    if (columnCount() == 0)
        rebuildColumns();
}

void ListGridView::rebuildColumns()
{
    DataSet* data = dataSet();
    if (!m_model || &m_model->dataSet() != data) {
        m_table->setModel(nullptr);
        delete m_model;
        m_model = data ? new DataSetModel(*data, this) : nullptr;
        m_table->setModel(m_model);
        if (m_table->selectionModel())
            connect(m_table->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                    [this](const QModelIndex& current) {
                        DataSet* rows = dataSet();
                        if (rows && rows->isActive() && current.isValid() && rows->recNo() != current.row() + 1)
                            rows->setRecNo(current.row() + 1);
                    });
    }
    // A closed dataset (between a close and the next open) keeps the columns it had.
    if (data && !data->isActive() && !m_columnFields.isEmpty())
        return;
    const QStringList before = m_columnFields;
    m_columnFields.clear();
    if (data && data->isActive())
        for (int i = 0; i < data->fieldCount(); ++i)
            m_columnFields.append(data->field(i).fieldName());
    for (int i = 0; i < m_columnFields.size(); ++i)
        m_table->setColumnHidden(i, !m_visibleFields.isEmpty()
                                        && !m_visibleFields.contains(m_columnFields.at(i), Qt::CaseInsensitive));
    if (before == m_columnFields) {
        placeFilterEditors();
        return;
    }
    for (QLineEdit* editor : m_filterEditors) {
        editor->hide();
        editor->deleteLater(); // it may be the editor whose key started this
    }
    m_filterEditors.clear();
    for (int i = 0; i < m_columnFields.size(); ++i) {
        auto* editor = new QLineEdit(m_filterRow);
        editor->setObjectName(QStringLiteral("Filter_") + m_columnFields.at(i));
        editor->setPlaceholderText(m_options.filterRowInfoText);
        editor->installEventFilter(this);
        m_filterRow->layout()->addWidget(editor);
        m_filterEditors.push_back(editor);
    }
    placeFilterEditors();
}

void ListGridView::setVisibleFields(const QStringList& fields)
{
    m_visibleFields = fields;
    for (int i = 0; i < m_columnFields.size(); ++i)
        m_table->setColumnHidden(i, !fields.isEmpty() && !fields.contains(m_columnFields.at(i), Qt::CaseInsensitive));
    placeFilterEditors();
}

void ListGridView::placeFilterEditors()
{
    for (int i = 0; i < static_cast<int>(m_filterEditors.size()); ++i)
    {
        QLineEdit* editor = m_filterEditors[static_cast<size_t>(i)];
        editor->setFixedWidth(qMax(20, m_table->columnWidth(i)));
        editor->setVisible(!m_table->isColumnHidden(i));
    }
}

QLineEdit* ListGridView::filterEditor(int column) const
{
    return column >= 0 && column < static_cast<int>(m_filterEditors.size()) ? m_filterEditors[static_cast<size_t>(column)]
                                                                            : nullptr;
}

FilterCriteria ListGridView::filterCriteria() const
{
    FilterCriteria criteria;
    DataSet* data = dataSet();
    for (int i = 0; i < static_cast<int>(m_filterEditors.size()); ++i) {
        const QString name = m_columnFields.value(i);
        FilterCriterion criterion;
        if (criterionOf(data ? data->findField(name) : nullptr, name, m_filterEditors[static_cast<size_t>(i)]->text(),
                        &criterion))
            criteria.root.items.push_back(FilterCriteriaItem::of(criterion));
    }
    return criteria;
}

void ListGridView::setFilterText(int column, const QString& text)
{
    if (QLineEdit* editor = filterEditor(column)) {
        editor->setText(text);
        applyFilterRow();
    }
}

void ListGridView::clearFilter()
{
    for (QLineEdit* editor : m_filterEditors)
        editor->clear();
    applyFilterRow();
}

void ListGridView::applyFilterRow()
{
    emit filterChanging(filterCriteria());
}

void ListGridView::setSortedColumns(std::vector<SortedColumn> columns)
{
    m_sorted = std::move(columns);
    emit sortingChanged();
}

void ListGridView::titleClicked(int section)
{
    const QString name = columnFieldName(section);
    if (name.isEmpty())
        return;
    DataSet* data = dataSet();
    const DataField* field = data ? data->findField(name) : nullptr;
    const bool adding = QGuiApplication::keyboardModifiers().testFlag(Qt::ShiftModifier);
    auto found = std::find_if(m_sorted.begin(), m_sorted.end(),
                              [&](const SortedColumn& c) { return c.fieldName == name; });
    SortedColumn column{name, false, !field || field->isData()};
    if (found != m_sorted.end())
        column.descending = !found->descending;
    if (adding) {
        if (found != m_sorted.end())
            *found = column;
        else
            m_sorted.push_back(column);
    } else {
        m_sorted = {column};
    }
    m_table->horizontalHeader()->setSortIndicatorShown(true);
    m_table->horizontalHeader()->setSortIndicator(section, column.descending ? Qt::DescendingOrder
                                                                             : Qt::AscendingOrder);
    emit sortingChanged();
}

void ListGridView::stepDate(QLineEdit* editor, int days)
{
    const QDate current = parseShortDate(editor->text().trimmed());
    const QDate base = current.isValid() ? current : Clock::instance().now().date();
    editor->setText(formatShortDate(base.addDays(days)));
    applyFilterRow();
}

bool ListGridView::eventFilter(QObject* watched, QEvent* event)
{
    auto* editor = qobject_cast<QLineEdit*>(watched);
    if (editor && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const auto it = std::find(m_filterEditors.begin(), m_filterEditors.end(), editor);
        const int column = static_cast<int>(it - m_filterEditors.begin());
        DataSet* data = dataSet();
        const DataField* field = data ? data->findField(columnFieldName(column)) : nullptr;
        const bool dateColumn = field && FieldKinds::isDateTime(field->kind());
        if (dateColumn && (key->key() == Qt::Key_Down || key->key() == Qt::Key_Up)) {
            stepDate(editor, key->key() == Qt::Key_Down ? 1 : -1);
            return true;
        }
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (editor->isModified()) {
                editor->setModified(false);
                applyFilterRow();
                return true;
            }
            if (column == columnCount() - 1)
                emit enterOnLastColumn();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ListGridView::focusFirstRow()
{
    m_table->setFocus();
    if (m_model && m_model->rowCount() > 0)
        m_table->setCurrentIndex(m_model->index(0, 0));
}

void ListGridView::focusFilterRow()
{
    if (!m_filterEditors.empty() && m_filterRow->isVisible())
        m_filterEditors.front()->setFocus();
}

void ListGridView::updateEmptyText()
{
    DataSet* data = dataSet();
    const bool empty = !data || !data->isActive() || data->isEmpty();
    m_emptyText->setText(m_options.noDataText);
    m_emptyText->setVisible(empty && !m_options.noDataText.isEmpty());
    m_emptyText->resize(m_table->viewport()->size());
}

} // namespace velmora
