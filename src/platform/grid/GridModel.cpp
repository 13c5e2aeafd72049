/*
 * Shows a dataset's rows as a Qt table, with group rows, group footers and the row being inserted
 * placed among them. View rows and dataset rows are numbered apart; dataRow and viewRow translate
 * between them, through m_tree when the list is grouped and around m_insertingRow when it is not.
 * The dataset reports its changes through the observer methods near the end, which turn them into
 * Qt row signals or, where the numbers do not fit, into a full reset. Edits travel the other way,
 * from setData into the dataset. m_rowCount is a kept number, so rebuildStarts has to run after
 * each change of tree, pending row or record count, between the matching begin and end calls.
 */
#include "platform/grid/GridModel.h"

#include "platform/Errors.h"
#include "platform/FormatSettings.h"
#include "platform/DisplayFormat.h"

#include <QBrush>
#include <QFont>
#include <algorithm>

namespace velmora {
namespace {

// Names a summary by field and kind, in upper case so that spelling does not matter: field
// "Amount" with a kind numbered 1 gives "AMOUNT 1".
QString summaryKey(const QString& field, SummaryKind kind)
{
    return field.toUpper() + QLatin1Char(' ') + QString::number(static_cast<int>(kind));
}

} // namespace

GridModel::GridModel(DataSet& dataSet, const std::vector<GridColumn>& columns, QObject* parent)
    : QAbstractTableModel(parent)
    , m_dataSet(dataSet)
    , m_columns(columns)
{
    m_dataSet.addObserver(this);
    // Fills the field indexes, the summary slots and the row count before a view can ask for them.
    columnsChanged();
}

// Must be called when the columns change, since the field indexes, the lookup texts and the
// summary slots are all kept by column position. A column whose field the dataset lacks gets -1
// and shows empty cells.
void GridModel::columnsChanged()
{
    beginResetModel();
    m_fieldIndex.clear();
    m_lookupTexts.clear();
    for (const GridColumn& column : m_columns) {
        const DataField* field = m_dataSet.findField(column.fieldName);
        m_fieldIndex.push_back(field ? field->index() : -1);
    }
    indexColumns();
    rebuildStarts();
    endResetModel();
}

// Works out what depends on the columns and on the summaries last read: the grouped columns in
// level order, the column that carries the group text, and each column's place among the
// summaries. The group text goes to the first visible column that is not grouped, or to column 0
// if there is none.
void GridModel::indexColumns()
{
    m_groupColumns.clear();
    m_summarySlot.assign(m_columns.size(), -1);
    m_footerSlot.assign(m_columns.size(), -1);
    m_textColumn = -1;
    // A column shows the summary the groups were read with for its field and kind.
    const auto slotOf = [](const QStringList& read, const QString& field, SummaryKind kind) {
        // If a column's kind has changed since the groups were read, its key is not in the list
        // and the slot is -1. The summary is then left out until the next read, instead of showing
        // a value of the old kind under the new one.
        return kind == SummaryKind::None ? -1 : static_cast<int>(read.indexOf(summaryKey(field, kind)));
    };
    for (size_t c = 0; c < m_columns.size(); ++c) {
        const GridColumn& column = m_columns[c];
        if (column.groupIndex >= 0)
            m_groupColumns.push_back(static_cast<int>(c));
        else if (column.visible && m_textColumn < 0)
            m_textColumn = static_cast<int>(c);
        m_summarySlot[c] = slotOf(m_summariesRead, column.fieldName, column.groupKind);
        m_footerSlot[c] = slotOf(m_footersRead, column.fieldName, column.groupFooterKind);
    }
    m_textColumn = std::max(0, m_textColumn);
    std::stable_sort(m_groupColumns.begin(), m_groupColumns.end(), [this](int a, int b) {
        return m_columns[size_t(a)].groupIndex < m_columns[size_t(b)].groupIndex;
    });
}

const DataField* GridModel::fieldOf(int column) const
{
    // The last test covers indexes taken before the dataset's field list became shorter. Callers
    // get nullptr and treat the cell as empty.
    if (column < 0 || column >= static_cast<int>(m_fieldIndex.size()) || m_fieldIndex[size_t(column)] < 0
        || m_fieldIndex[size_t(column)] >= m_dataSet.fieldCount())
        return nullptr;
    return &m_dataSet.field(m_fieldIndex[size_t(column)]);
}

// A full reset, so views lose selection and current cell; updateGroups is the gentler way. An
// empty vector returns the list to plain rows.
void GridModel::setGroups(std::vector<GridGroup> groups, bool withSummaries)
{
    beginResetModel();
    assignGroups(std::move(groups), withSummaries);
    endResetModel();
}

// Replaces the tree without any signal, so it must run inside a model reset or a layout change.
// The number of levels is counted from the columns, which therefore have to hold their new levels
// before the groups arrive.
void GridModel::assignGroups(std::vector<GridGroup> groups, bool withSummaries)
{
    m_grouped = !groups.empty();
    const int levels = static_cast<int>(
        std::count_if(m_columns.begin(), m_columns.end(), [](const GridColumn& c) { return c.groupIndex >= 0; }));
    m_tree.assign(std::move(groups), levels);
    // The groups' summaries are those of the columns now, in their order.
    m_summariesRead.clear();
    m_footersRead.clear();
    for (const GridColumn& column : m_columns) {
        // With both lists empty the slots become -1, and the group rows show their values and
        // counts without summaries until a read brings them.
        if (!withSummaries)
            break;
        if (column.groupKind != SummaryKind::None)
            m_summariesRead.append(summaryKey(column.fieldName, column.groupKind));
        if (column.groupFooterKind != SummaryKind::None)
            m_footersRead.append(summaryKey(column.fieldName, column.groupFooterKind));
    }
    indexColumns();
    rebuildStarts();
}

// Replaces the groups of a grouped list while selection and current cell stay on their rows. The
// place of each persistent index is noted against the old tree, the tree is exchanged, and the
// place is looked up in the new one. Groups are matched by key, since their positions and the rows
// above them may have changed.
void GridModel::updateGroups(std::vector<GridGroup> fresh, bool withSummaries)
{
    // There is nothing to carry over when the list goes from or to plain rows, and a pending row
    // is not part of the tree, so these cases take the reset.
    if (!m_grouped || fresh.empty() || m_insertingRow >= 0) {
        setGroups(std::move(fresh), withSummaries);
        return;
    }
    // What each held index stood on: a group's row (or footer) by the group's values, a
    // dataset row by its position.
    struct Place {
        QString group;
        bool footer = false;
        int dataRow = -1;
    };
    m_changing = true;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Asked for after layoutAboutToBeChanged, because views may create persistent indexes in
    // answer to that signal.
    const QModelIndexList before = persistentIndexList();
    std::vector<Place> places;
    places.reserve(size_t(before.size()));
    for (const QModelIndex& index : before) {
        // Must be read before assignGroups, which puts the new tree in place of the one these row
        // numbers belong to.
        const GroupTree::Row row = m_tree.row(index.row());
        Place place;
        if (row.kind == GroupTree::RowKind::Data)
            place.dataRow = row.dataRow;
        else if (row.group >= 0)
            place.group = GroupTree::key(groups()[size_t(row.group)]);
        place.footer = row.kind == GroupTree::RowKind::Footer;
        places.push_back(std::move(place));
    }
    assignGroups(std::move(fresh), withSummaries);
    QHash<QString, int> byKey;
    for (size_t g = 0; g < groups().size(); ++g)
        byKey.insert(GroupTree::key(groups()[g]), static_cast<int>(g));
    QModelIndexList after;
    after.reserve(before.size());
    for (qsizetype i = 0; i < before.size(); ++i) {
        const Place& place = places[size_t(i)];
        int row = -1;
        if (place.dataRow >= 0) {
            row = m_tree.viewRow(place.dataRow);
        } else if (const auto found = byKey.constFind(place.group); found != byKey.constEnd()) {
            row = m_tree.groupRow(*found);
            // A footer follows its group's row and whatever the open group shows. With the group
            // row at 10 and 5 content rows the footer is at 16; closed, it is at 11.
            if (row >= 0 && place.footer)
                row += 1 + (groups()[size_t(*found)].expanded ? m_tree.contentRows(*found) : 0);
        }
        // A row that is no longer shown, as in a closed group or a group that is gone, gets an
        // invalid index, and Qt lets go of it. The entry is still appended, because before and
        // after are matched by position.
        after.append(row >= 0 && row < m_rowCount ? index(row, before[i].column()) : QModelIndex());
    }
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    m_changing = false;
}

// Takes pairs of group position and count. A group inside a closed parent has no view row, so its
// count is stored and nothing is repainted. The text column alone carries the count, so one cell
// per group is enough.
void GridModel::setGroupCounts(const std::vector<std::pair<int, int>>& counts)
{
    for (const auto& [group, count] : counts) {
        m_tree.setCount(group, count);
        const int row = m_tree.groupRow(group);
        if (row >= 0)
            emit dataChanged(index(row, m_textColumn), index(row, m_textColumn), {Qt::DisplayRole});
    }
}

// Works out m_rowCount afresh: 12 records with a row being inserted give 13, and a closed dataset
// gives 0. The pending row is added here because neither the tree nor the record count includes
// it.
void GridModel::rebuildStarts()
{
    const int inserting = m_insertingRow >= 0 ? 1 : 0;
    if (!m_grouped) {
        m_rowCount = (m_dataSet.isActive() ? m_dataSet.recordCount() : 0) + inserting;
        return;
    }
    m_rowCount = m_tree.rowCount() + inserting;
}

int GridModel::insertingPlace() const
{
    // Where the pending row goes among the rows shown without it.
    const int shown = m_rowCount - (m_insertingRow >= 0 ? 1 : 0);
    // In a grouped list the pending row goes last, since its group is not settled while it is
    // being typed. dataRow counts on this place.
    if (m_grouped)
        return shown;
    return std::clamp(m_dataSet.insertPosition(), 0, shown);
}

// Shows or hides one group's content as a row insertion or removal, so the rest of the view stays
// put. With the group row at 4 and 3 content rows, rows 5 to 7 come or go. An unknown group, or
// one already in the wanted state, changes nothing.
void GridModel::setExpanded(int group, bool expanded)
{
    if (group < 0 || group >= static_cast<int>(groups().size()) || groups()[size_t(group)].expanded == expanded)
        return;
    // A group hidden in a closed parent has no row, which makes this 0: its state still changes,
    // but no signal is sent.
    const int at = m_tree.groupRow(group) + 1;
    const int count = at > 0 ? m_tree.contentRows(group) : 0;
    if (count > 0) {
        if (expanded)
            beginInsertRows({}, at, at + count - 1);
        else
            beginRemoveRows({}, at, at + count - 1);
    }
    // Has to stand between the begin and end calls, together with the new row count, because Qt
    // expects the old number of rows before and the new one after.
    m_tree.setExpanded(group, expanded);
    rebuildStarts();
    if (count > 0) {
        if (expanded)
            endInsertRows();
        else
            endRemoveRows();
    }
    // The group's own row is repainted for its "+ " or "- " mark.
    if (at > 0) {
        const QModelIndex shown = index(at - 1, m_textColumn);
        emit dataChanged(shown, shown);
    }
}

void GridModel::setAllExpanded(bool expanded)
{
    // Rows come and go in many places at once, so one reset replaces a signal for each group.
    beginResetModel();
    m_tree.setAllExpanded(expanded);
    rebuildStarts();
    endResetModel();
}

void GridModel::setDateFormat(const QString& pattern)
{
    if (pattern == m_dateFormat)
        return;
    m_dateFormat = pattern;
    // An empty table is skipped, as it has no first and last row to name. Values stay the same, so
    // just the display role is announced.
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, std::max(0, columnCount() - 1)), {Qt::DisplayRole});
}

void GridModel::setShowGroupFooters(bool shown)
{
    if (m_tree.footers() == shown)
        return;
    beginResetModel();
    m_tree.setFooters(shown);
    rebuildStarts();
    endResetModel();
}

// The answer is -1 for data rows, footers, the pending row and plain lists. The pending row is
// ruled out before the tree is asked, because the tree does not know it.
int GridModel::groupAt(int viewRow) const
{
    if (!m_grouped || viewRow == m_insertingRow)
        return -1;
    const GroupTree::Row row = m_tree.row(viewRow);
    return row.kind == GroupTree::RowKind::Group ? row.group : -1;
}

int GridModel::footerAt(int viewRow) const
{
    if (!m_grouped || viewRow == m_insertingRow)
        return -1;
    const GroupTree::Row row = m_tree.row(viewRow);
    return row.kind == GroupTree::RowKind::Footer ? row.group : -1;
}

std::vector<int> GridModel::groupRows() const
{
    return m_grouped ? m_tree.groupRows() : std::vector<int>();
}

// Turns a view row into a dataset row. In a plain list with the pending row at 3, view row 2 is
// dataset row 2, view row 3 is -1 and view row 4 is dataset row 3. In a grouped list the pending
// row is the last, so nothing after it needs shifting.
int GridModel::dataRow(int viewRow) const
{
    if (m_insertingRow >= 0 && viewRow >= m_insertingRow)
        return viewRow == m_insertingRow || m_grouped ? -1 : viewRow - 1;
    if (!m_grouped)
        return viewRow;
    return m_tree.row(viewRow).dataRow;
}

// The reverse of dataRow: with the pending row at 3 in a plain list, dataset row 3 shows at 4.
// Callers must be ready for a negative answer in a grouped list, where a row may lie in a closed
// group.
int GridModel::viewRow(int dataRow) const
{
    if (!m_grouped)
        return m_insertingRow >= 0 && dataRow >= m_insertingRow ? dataRow + 1 : dataRow;
    return m_tree.viewRow(dataRow);
}

// A null summary gives an empty text, and a count, or a field the dataset lacks, shows as the
// plain value. Other kinds without a format of their own use the field's format.
QString GridModel::summaryText(const DataSet& dataSet, const QString& fieldName, SummaryKind kind,
                               const QString& format, const QVariant& value)
{
    const DataField* field = dataSet.findField(fieldName);
    if (value.isNull())
        return {};
    if (kind == SummaryKind::Count || !field)
        return value.toString();
    if (!format.isEmpty() || kind == SummaryKind::Average) {
        // A temporary float field does the formatting. An average may have decimals whatever the
        // field's kind (1 and 2 give 1.5), and a summary format set on the real field would change
        // its cells too.
        DataField copy(const_cast<DataSet&>(dataSet), field->index(), field->fieldName(), FieldKind::Float, 0,
                       FieldRole::Calculated);
        copy.setDisplayFormat(format);
        return copy.displayText(value);
    }
    return field->displayText(value);
}

// Builds the text of a group row, for example "City : Ankara (12)  Amount: 350". The group
// position must be valid.
QString GridModel::groupText(int group) const
{
    const GridGroup& g = groups().at(size_t(group));
    QString text;
    if (g.level < static_cast<int>(m_groupColumns.size())) {
        const GridColumn& column = m_columns[size_t(m_groupColumns[size_t(g.level)])];
        const DataField* field = m_dataSet.findField(column.fieldName);
        const QVariant value = g.values.value(g.level);
        text = column.caption + QStringLiteral(" : ") + (field ? field->displayText(value) : value.toString());
    }
    // A negative count means not counted yet; the bracket is left out until the count arrives.
    if (g.count >= 0)
        text += QStringLiteral(" (%1)").arg(g.count);
    for (size_t c = 0; c < m_columns.size(); ++c) {
        if (m_summarySlot[c] < 0)
            continue;
        const GridColumn& column = m_columns[c];
        text += QStringLiteral("  ") + column.caption + QStringLiteral(": ")
            + summaryText(m_dataSet, column.fieldName, column.groupKind, column.groupFormat,
                          g.summaries.value(m_summarySlot[c]));
    }
    return text;
}

// Empty for a column without a footer summary, and also while the groups have been read without
// their summaries, because the slot is then -1.
QString GridModel::groupFooterText(int group, int column) const
{
    if (group < 0 || group >= static_cast<int>(groups().size()) || column < 0
        || column >= static_cast<int>(m_footerSlot.size()) || m_footerSlot[size_t(column)] < 0)
        return {};
    const GridColumn& c = m_columns[size_t(column)];
    return summaryText(m_dataSet, c.fieldName, c.groupFooterKind, c.groupFooterFormat,
                       groups()[size_t(group)].footerSummaries.value(m_footerSlot[size_t(column)]));
}

int GridModel::rowCount(const QModelIndex& parent) const
{
    // The table is flat: groups are ordinary rows, and no row has children.
    return parent.isValid() ? 0 : m_rowCount;
}

int GridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_columns.size());
}

// Group rows and footers are answered here and data rows go on to cellData. The kind of row is
// looked up first because group rows and footers have no dataset row to take a value from.
QVariant GridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    if (m_grouped) {
        const GroupTree::Row row = m_tree.row(index.row());
        if (row.kind == GroupTree::RowKind::Group) {
            // The whole text of a group row sits in one column; its other cells are empty.
            if (index.column() != m_textColumn)
                return {};
            if (role == Qt::DisplayRole)
                return (groups()[size_t(row.group)].expanded ? QStringLiteral("- ") : QStringLiteral("+ "))
                    + groupText(row.group);
            if (role == GroupLevelRole)
                return groups()[size_t(row.group)].level;
            if (role == Qt::FontRole) {
                QFont bold;
                bold.setBold(true);
                return bold;
            }
            return {};
        }
        if (row.kind == GroupTree::RowKind::Footer) {
            if (role == Qt::DisplayRole)
                return groupFooterText(row.group, index.column());
            if (role == Qt::BackgroundRole)
                return QBrush(QColor(0xEEEEEE));
            if (role == Qt::TextAlignmentRole) {
                const DataField* field = fieldOf(index.column());
                return field ? QVariant(field->alignment()) : QVariant();
            }
            return {};
        }
    }
    const DataField* field = fieldOf(index.column());
    return field ? cellData(index, *field, role) : QVariant();
}

void GridModel::multiData(const QModelIndex& index, QModelRoleDataSpan roleDataSpan) const
{
    // A data row's cell looks its column up once for every role.
    const DataField* field = index.isValid() && !m_grouped ? fieldOf(index.column()) : nullptr;
    // Grouped lists, and columns without a field, take Qt's own way, which calls data() for each
    // role and so looks at the kind of row.
    if (!field) {
        QAbstractTableModel::multiData(index, roleDataSpan);
        return;
    }
    for (QModelRoleData& roleData : roleDataSpan)
        roleData.setData(cellData(index, *field, roleData.role()));
}

QVariant GridModel::cellData(const QModelIndex& index, const DataField& field, int role) const
{
    switch (role) {
    case Qt::DisplayRole:
        // The display role gets formatted or looked-up text, the edit role the bare value, so an
        // editor starts from what is stored.
        return displayText(index.column(), valueAt(index.row(), field.index()));
    case Qt::EditRole:
        return valueAt(index.row(), field.index());
    case Qt::TextAlignmentRole: {
        // An editor's alignment from a layout: 0 left, 1 right, 2 centre.
        static const Qt::Alignment byLayout[] = {Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter};
        // A stored value outside 0 to 2 means that the layout sets none, and the field's alignment
        // applies. A stored 1 gives right and vertically centred.
        const int stored = m_columns[size_t(index.column())].properties.alignment;
        if (stored >= 0 && stored <= 2)
            return int(byLayout[stored] | Qt::AlignVCenter);
        return field.alignment();
    }
    case Qt::BackgroundRole: {
        const QColor color = m_columns[size_t(index.column())].color;
        return color.isValid() ? QVariant(QBrush(color)) : QVariant();
    }
    default:
        return {};
    }
}

// Finds the text that a lookup list shows for a key. The list is read once per column into a hash,
// so painting does not search it for each cell. A null string means no text was found, and
// displayText then formats the key itself.
QString GridModel::lookupText(int column, const QVariant& key) const
{
    const DataSet* list = m_columns[size_t(column)].lookupList;
    if (!list || !list->isActive() || key.isNull())
        return {};
    if (m_lookupTexts.size() < m_columns.size())
        m_lookupTexts.resize(m_columns.size());
    LookupTexts& texts = m_lookupTexts[size_t(column)];
    const EditorProperties& p = m_columns[size_t(column)].properties;
    const QString names = p.keyFieldNames + QLatin1Char('|') + p.listFieldNames;
    // The texts are read again when the column has another list, the list has another number of
    // rows, or other field names are set.
    if (texts.list != list || texts.rows != list->recordCount() || texts.names != names) {
        // The first of the key and of the shown field names ("KOD;ADI").
        const auto firstName = [](const QString& names) { return names.section(QLatin1Char(';'), 0, 0).section(QLatin1Char(','), 0, 0).trimmed(); };
        const DataField* keyField = list->findField(firstName(p.keyFieldNames));
        const DataField* shownField = list->findField(firstName(p.listFieldNames));
        // Stored before the fields are tested, so a name the list lacks gives an empty hash once
        // and is not tried again for each cell.
        texts = {list, list->recordCount(), names, {}};
        for (int r = 0; keyField && shownField && r < list->recordCount(); ++r) {
            const QString k = list->rowValue(r, keyField->index()).toString();
            // Where a key occurs twice in the list, the first row gives the text. Keys are
            // compared as text, so a number 5 matches a "5".
            if (!texts.byKey.contains(k))
                texts.byKey.insert(k, shownField->displayText(list->rowValue(r, shownField->index())));
        }
    }
    // A key the list lacks shows as it is.
    const auto found = texts.byKey.constFind(key.toString());
    return found == texts.byKey.constEnd() ? QString() : *found;
}

// The first source that applies wins: lookup text, the column's numeric format, the grid's date
// format, then the field's own display. The date format gives way to a field that has a format
// itself.
QString GridModel::displayText(int column, const QVariant& value) const
{
    const DataField* field = fieldOf(column);
    if (!field)
        return {};
    if (QString shown = lookupText(column, value); !shown.isNull())
        return shown;
    // A layout's editor format formats a numeric column over the field's own.
    const QString& format = m_columns[size_t(column)].properties.displayFormat;
    if (!format.isEmpty() && !value.isNull() && FieldKinds::isNumeric(field->kind()))
        return formatFloatPattern(value.toDouble(), format);
    if (!m_dateFormat.isEmpty() && !value.isNull() && FieldKinds::isDateTime(field->kind())
        && field->displayFormat().isEmpty())
        return formatDateTimeText(m_dateFormat, value.toDateTime());
    return field->displayText(value);
}

// The pending row is not among the dataset's rows yet, so its values come from the fields of the
// current record.
QVariant GridModel::valueAt(int viewRow, int fieldIndex) const
{
    if (viewRow == m_insertingRow)
        return m_dataSet.isInserting() ? m_dataSet.field(fieldIndex).value() : QVariant();
    return m_dataSet.rowValue(dataRow(viewRow), fieldIndex);
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Vertical)
        return role == Qt::DisplayRole ? QVariant() : QVariant();
    if (section < 0 || section >= static_cast<int>(m_columns.size()))
        return {};
    const GridColumn& column = m_columns[size_t(section)];
    switch (role) {
    case Qt::DisplayRole:
        return column.caption;
    // A style the column does not set is answered with an empty QVariant, which leaves the choice
    // to the view.
    case Qt::ForegroundRole:
        return column.titleColor.isValid() ? QVariant(QBrush(column.titleColor)) : QVariant();
    case Qt::BackgroundRole:
        return column.titleBackground.isValid() ? QVariant(QBrush(column.titleBackground)) : QVariant();
    case Qt::TextAlignmentRole:
        return column.titleAlignment ? QVariant(int(column.titleAlignment | Qt::AlignVCenter)) : QVariant();
    case Qt::FontRole:
        return column.titleFont ? QVariant(*column.titleFont) : QVariant();
    case Qt::ToolTipRole:
        return column.alternateCaption.isEmpty() ? QVariant() : QVariant(column.alternateCaption);
    default:
        return {};
    }
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const
{
    // Group rows and footers can be neither selected nor edited.
    if (!index.isValid() || (m_grouped && m_tree.row(index.row()).kind != GroupTree::RowKind::Data))
        return Qt::ItemIsEnabled;
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    const DataField* field = fieldOf(index.column());
    // A lookup field holds no data of its own but may still be edited: setLookupKeys writes the
    // key fields behind it.
    if (field && !field->isReadOnly() && (field->isData() || field->role() == FieldRole::Lookup))
        flags |= Qt::ItemIsEditable;
    return flags;
}

// Writes one cell straight through to the dataset: go to the record, edit, set the value, post.
// False means that the value was not stored. An AppError then also reaches the user through
// editFailed, while a SilentAbort ends the edit without a message.
bool GridModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    const DataField* field = fieldOf(index.column());
    if (!index.isValid() || role != Qt::EditRole || !field || groupAt(index.row()) >= 0 || footerAt(index.row()) >= 0)
        return false;
    m_lastError.clear();
    if (index.row() == m_insertingRow)
        return setInsertingValue(*field, value);
    // checkBrowseMode may post a pending row, and the rows then shift. A persistent index follows
    // its row; the plain one could point to its neighbour afterwards.
    const QPersistentModelIndex target(index);
    try {
        // A pending row is posted first; refused, it stays as it is.
        m_dataSet.checkBrowseMode();
    } catch (const AppError& e) {
        fail(e.message());
        return false;
    } catch (const SilentAbort&) {
        return false;
    }
    // The row may have gone during the post, or may have no dataset row behind it.
    if (!target.isValid() || dataRow(target.row()) < 0)
        return false;
    try {
        // Record numbers start at 1 and dataset rows at 0, so row 0 is record 1.
        m_dataSet.setRecNo(dataRow(target.row()) + 1);
        m_dataSet.edit();
        if (field->role() == FieldRole::Lookup)
            setLookupKeys(*field, value);
        else
            m_dataSet.field(field->index()).setValue(value);
        m_dataSet.post();
        return true;
    } catch (const AppError& e) {
        m_lastError = e.message();
    } catch (const SilentAbort&) {
        m_lastError.clear();
    }
    // The failed edit is undone so that the dataset does not stay in edit state. If that fails as
    // well, its message is added below the first.
    try {
        m_dataSet.cancel();
    } catch (const AppError& e) {
        m_lastError += QLatin1Char('\n') + e.message();
    }
    if (!m_lastError.isEmpty())
        emit editFailed(m_lastError);
    return false;
}

bool GridModel::setInsertingValue(const DataField& field, const QVariant& value)
{
    // The row being inserted keeps what is typed; it is written when it is posted.
    try {
        if (field.role() == FieldRole::Lookup)
            setLookupKeys(field, value);
        else
            m_dataSet.field(field.index()).setValue(value);
        return true;
    } catch (const AppError& e) {
        fail(e.message());
    } catch (const SilentAbort&) {
        m_lastError.clear();
    }
    return false;
}

void GridModel::fail(const QString& message)
{
    // Set before the signal, so that a receiver already finds the message here.
    m_lastError = message;
    emit editFailed(message);
}

void GridModel::setLookupKeys(const DataField& field, const QVariant& shown)
{
    // A lookup column is edited by choosing a shown value: the row's key fields take the keys
    // of the lookup row that shows it.
    DataSet* source = field.lookupDataSet;
    if (!source || !source->isActive())
        throw AppError(QStringLiteral("%1 için seçenek listesi açık değil.").arg(field.displayLabel()));
    // locate also moves the lookup list to the row it finds, and the keys below are read from that
    // row. Both refusals come before any key is written, so the edited row stays unchanged.
    if (!source->locate(field.lookupResultField, {shown}))
        throw AppError(QStringLiteral("'%1' listede yok.").arg(shown.toString()));
    const QStringList keys = field.keyFields.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    const QStringList lookupKeys = field.lookupKeyFields.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    // Names are paired by position: keys "A;B" with lookup keys "X;Y" give A the value of X and B
    // that of Y. A name without a partner is passed over.
    for (qsizetype i = 0; i < keys.size() && i < lookupKeys.size(); ++i)
        m_dataSet.fieldByName(keys.at(i).trimmed()).setValue(source->fieldByName(lookupKeys.at(i).trimmed()).value());
}

// Starts over from the dataset's present state. The other observer methods come here when a change
// cannot be told as a simple insertion or removal. Field indexes are looked up again because the
// fields may have changed with the rows.
void GridModel::dataSetReset()
{
    beginResetModel();
    m_fieldIndex.clear();
    for (const GridColumn& column : m_columns) {
        const DataField* field = m_dataSet.findField(column.fieldName);
        m_fieldIndex.push_back(field ? field->index() : -1);
    }
    m_insertingRow = -1;
    // The owner groups again after a read; until then a list of other rows shows ungrouped.
    if (m_grouped
        && (!m_dataSet.isActive() || (m_tree.counted() && m_tree.dataRowCount() != m_dataSet.recordCount()))) {
        // Reached when the list is closed, or when the counted groups add up to another number of
        // rows than the dataset has. Groups not yet counted have no total to compare and are kept.
        m_grouped = false;
        m_tree.clear();
    }
    indexColumns();
    rebuildStarts();
    if (m_dataSet.isInserting()) {
        // The place is worked out from the count without the pending row, which the first
        // rebuildStarts gave; the second adds the row. With 12 records and insert position 5, the
        // pending row is 5 and there are 13 rows.
        m_insertingRow = insertingPlace();
        rebuildStarts();
    }
    endResetModel();
}

void GridModel::rowChanged(int row)
{
    // GridGrouping compares this count before and after its reads to see whether a row changed
    // meanwhile, so each of the three row notifications has to raise it.
    ++m_rowChanges;
    const int at = viewRow(row);
    if (at >= 0)
        emit dataChanged(index(at, 0), index(at, std::max(0, columnCount() - 1)));
}

void GridModel::rowInserted(int row)
{
    ++m_rowChanges;
    const int pending = m_insertingRow;
    // Row signals are right only if the dataset has exactly one row more than is shown without the
    // pending one. With 10 records and a pending row, m_rowCount is 11 and the record count must
    // now be 11. A grouped list is reset in any case.
    if (m_grouped || m_dataSet.recordCount() != m_rowCount - (pending >= 0 ? 1 : 0) + 1) {
        dataSetReset();
        return;
    }
    m_changing = true;
    if (pending >= 0 && !m_dataSet.isInserting()) {
        // The pending row was posted: it is now the dataset's row, shown at its own place.
        m_insertingRow = -1;
        // Posted at the place where it was typed: the number of rows is the same, so a repaint is
        // enough.
        if (row == pending) {
            rebuildStarts();
            m_changing = false;
            emit dataChanged(index(row, 0), index(row, std::max(0, columnCount() - 1)));
            return;
        }
        // Qt wants the row before which the moved one goes, counted before the move. From 2 down
        // to 5 that is 6; from 2 up to 1 it is 1.
        beginMoveRows({}, pending, pending, {}, row > pending ? row + 1 : row);
        rebuildStarts();
        endMoveRows();
    } else {
        const int at = viewRow(row);
        beginInsertRows({}, at, at);
        rebuildStarts();
        endInsertRows();
    }
    m_changing = false;
    emit rowsSettled();
}

void GridModel::rowRemoved(int row)
{
    ++m_rowChanges;
    // As in rowInserted, a single removal is signalled only when the numbers agree; a grouped list
    // or one with a pending row is reset.
    if (m_grouped || m_insertingRow >= 0 || m_dataSet.recordCount() != m_rowCount - 1) {
        dataSetReset();
        return;
    }
    m_changing = true;
    const int at = viewRow(row);
    beginRemoveRows({}, at, at);
    rebuildStarts();
    endRemoveRows();
    m_changing = false;
    emit rowsSettled();
}

// Keeps the pending row in step with the dataset. A change that neither starts nor ends an
// insertion does nothing, and neither does the end of one that rowInserted has already settled.
void GridModel::stateChanged()
{
    // The row being inserted shows from insert or append until it is posted or cancelled.
    const bool inserting = m_dataSet.isInserting();
    if (inserting == (m_insertingRow >= 0))
        return;
    m_changing = true;
    if (inserting) {
        // Taken before m_insertingRow is set, while the row count is still the one without the
        // pending row.
        const int at = insertingPlace();
        beginInsertRows({}, at, at);
        m_insertingRow = at;
        rebuildStarts();
        endInsertRows();
    } else {
        const int at = m_insertingRow;
        beginRemoveRows({}, at, at);
        m_insertingRow = -1;
        rebuildStarts();
        endRemoveRows();
    }
    m_changing = false;
    emit rowsSettled();
}

void GridModel::insertingRowChanged()
{
    if (m_insertingRow >= 0)
        emit dataChanged(index(m_insertingRow, 0), index(m_insertingRow, std::max(0, columnCount() - 1)));
}

// The record count has grown from one number to another while rows were being counted. From 100 to
// 250, rows 100 to 249 are added at the end, so the view keeps its position.
void GridModel::rowsCounted(int from, int to)
{
    // A grouped view reads its groups by itself: rows it has yet to count, or rows as many as
    // it counted, change none of its rows. An inserting row is re-placed by a reset.
    if (m_grouped && m_insertingRow < 0 && (!m_tree.counted() || m_tree.dataRowCount() == to)) {
        // Rows of open groups past those read so far had no values to show until now.
        if (m_rowCount > 0)
            emit dataChanged(index(0, 0), index(m_rowCount - 1, std::max(0, columnCount() - 1)), {Qt::DisplayRole});
        return;
    }
    // If the rows shown are not the number the count started from, an insertion at that place
    // would be wrong, so the model starts over.
    if (m_grouped || m_insertingRow >= 0 || m_rowCount != from) {
        dataSetReset();
        return;
    }
    beginInsertRows(QModelIndex(), from, to - 1);
    rebuildStarts();
    endInsertRows();
}

void GridModel::readFailed(const QString& message)
{
    emit readFailedOnce(message);
}

} // namespace velmora
