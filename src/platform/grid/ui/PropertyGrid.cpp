/*
 * Edits named values in a two-column tree, captions on the left and values on the right. The tree
 * items hold the shown text, while m_rows holds the actual value, editor kind, choices and
 * read-only state, keyed by item pointer. The delegate builds an editor from that entry and passes
 * a changed value to commit, which stores it, refreshes the text and emits valueChanged. Since the
 * keys are raw pointers, rows must be removed through the grid's own methods so that the entry
 * goes together with the item.
 */
#include "platform/grid/ui/PropertyGrid.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <QToolButton>

namespace velmora {

// Opens the row's editor on the value column and hands the edited value back to the grid.
class PropertyGridDelegate : public QStyledItemDelegate {
public:
    explicit PropertyGridDelegate(PropertyGrid* grid) : QStyledItemDelegate(grid), m_grid(grid) {}

    // Returning null refuses editing, which is how captions, categories and read-only rows stay
    // closed although the grid has all edit triggers on.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        QTreeWidgetItem* row = m_grid->itemFromIndex(index);
        if (!row || index.column() != 1 || !m_grid->m_rows.contains(row))
            return nullptr;
        const auto& info = m_grid->m_rows[row];
        if (info.readOnly || info.category)
            return nullptr;
        switch (info.editor) {
        case PropertyGrid::Editor::Combo:
        case PropertyGrid::Editor::ImageCombo: {
            auto* combo = new QComboBox(parent);
            // Combo accepts typed text besides its choices, while ImageCombo is limited to the
            // list.
            combo->setEditable(info.editor == PropertyGrid::Editor::Combo);
            for (const auto& choice : info.choices)
                combo->addItem(choice.description, choice.value);
            return combo;
        }
        case PropertyGrid::Editor::Button: {
            auto* box = new QWidget(parent);
            auto* layout = new QHBoxLayout(box);
            layout->setContentsMargins(0, 0, 0, 0);
            layout->setSpacing(0);
            auto* edit = new QLineEdit(box);
            layout->addWidget(edit, 1);
            auto* button = new QToolButton(box);
            button->setText(QStringLiteral("..."));
            layout->addWidget(button);
            // Focus given to the container passes to the line edit, so typing works as soon as the
            // editor opens.
            box->setFocusProxy(edit);
            // The grid is the context object, so the connection ends with it.
            QObject::connect(button, &QToolButton::clicked, m_grid, [grid = m_grid, row] { grid->clickButton(row); });
            return box;
        }
        case PropertyGrid::Editor::Text:
            break;
        }
        return new QLineEdit(parent);
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        QTreeWidgetItem* row = m_grid->itemFromIndex(index);
        const QVariant value = m_grid->value(row);
        if (auto* combo = qobject_cast<QComboBox*>(editor)) {
            // An editable combo is matched by its shown text, a fixed one by the stored value.
            // Text that is not in the list goes into the edit field as it is, while a value
            // missing from a fixed list selects nothing.
            const int at = combo->isEditable() ? combo->findText(value.toString()) : combo->findData(value);
            if (combo->isEditable() && at < 0)
                combo->setEditText(value.toString());
            else
                combo->setCurrentIndex(at);
        } else if (auto* edit = editor->findChild<QLineEdit*>(); edit || qobject_cast<QLineEdit*>(editor)) {
            (edit ? edit : static_cast<QLineEdit*>(editor))->setText(value.toString());
        }
    }

    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override
    {
        QTreeWidgetItem* row = m_grid->itemFromIndex(index);
        QVariant value;
        // For a choice with value 1 and description "Red", an editable combo gives the text "Red"
        // and a fixed one gives 1.
        if (auto* combo = qobject_cast<QComboBox*>(editor))
            value = combo->isEditable() ? QVariant(combo->currentText()) : combo->currentData();
        else if (auto* edit = qobject_cast<QLineEdit*>(editor))
            value = edit->text();
        else if (auto* inner = editor->findChild<QLineEdit*>())
            value = inner->text();
        // Closing an editor without a change emits no valueChanged.
        if (value != m_grid->value(row))
            m_grid->commit(row, value);
    }

private:
    PropertyGrid* m_grid;
};

PropertyGrid::PropertyGrid(QWidget* parent) : QTreeWidget(parent)
{
    setColumnCount(2);
    setHeaderHidden(true);
    setRootIsDecorated(true);
    setAlternatingRowColors(true);
    setUniformRowHeights(true);
    header()->setStretchLastSection(true);
    header()->resizeSection(0, kHeaderWidth);
    setItemDelegate(new PropertyGridDelegate(this));
    setEditTriggers(QAbstractItemView::AllEditTriggers);
}

PropertyGrid::~PropertyGrid() = default;

// The entries go first, as clear() deletes the items that serve as their keys.
void PropertyGrid::clearRows()
{
    m_rows.clear();
    clear();
}

// A category is stored as read-only as well, so editValue refuses it too.
QTreeWidgetItem* PropertyGrid::addCategory(const QString& caption)
{
    auto* item = new QTreeWidgetItem(this, {caption});
    item->setFirstColumnSpanned(true);
    QFont font = item->font(0);
    font.setBold(true);
    item->setFont(0, font);
    item->setExpanded(true);
    RowInfo info;
    info.category = true;
    info.readOnly = true;
    m_rows.insert(item, info);
    return item;
}

// Adds under the given parent and opens it, or at the top level when parent is null.
QTreeWidgetItem* PropertyGrid::addRow(const QString& caption, Editor editor, const QVariant& value,
                                      QTreeWidgetItem* parent, const QList<Choice>& choices)
{
    auto* item = parent ? new QTreeWidgetItem(parent, {caption}) : new QTreeWidgetItem(this, {caption});
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    if (parent)
        parent->setExpanded(true);
    RowInfo info;
    info.editor = editor;
    info.choices = choices;
    info.value = value;
    // The entry must exist before showValue, which reads the row's value and editor from it.
    m_rows.insert(item, info);
    showValue(item);
    return item;
}

void PropertyGrid::setChoices(QTreeWidgetItem* row, const QList<Choice>& choices)
{
    if (m_rows.contains(row)) {
        m_rows[row].choices = choices;
        // The shown text of an ImageCombo comes from its choices, so new choices can change it
        // while the value stays the same.
        showValue(row);
    }
}

QList<PropertyGrid::Choice> PropertyGrid::choices(QTreeWidgetItem* row) const
{
    // A lookup with value() gives a default entry for an unknown or null row and adds nothing to
    // the map, unlike operator[]. The other getters rely on this too.
    return m_rows.value(row).choices;
}

void PropertyGrid::setReadOnly(QTreeWidgetItem* row, bool readOnly)
{
    if (m_rows.contains(row))
        m_rows[row].readOnly = readOnly;
}

bool PropertyGrid::isReadOnly(QTreeWidgetItem* row) const
{
    return m_rows.value(row).readOnly;
}

PropertyGrid::Editor PropertyGrid::editor(QTreeWidgetItem* row) const
{
    return m_rows.value(row).editor;
}

// Searches the tree from the top, each parent before its children, and returns the first match.
// Categories count as rows here; null means not found.
QTreeWidgetItem* PropertyGrid::row(const QString& caption) const
{
    for (QTreeWidgetItemIterator it(const_cast<PropertyGrid*>(this)); *it; ++it)
        if ((*it)->text(0) == caption)
            return *it;
    return nullptr;
}

QStringList PropertyGrid::captions() const
{
    QStringList out;
    for (QTreeWidgetItemIterator it(const_cast<PropertyGrid*>(this)); *it; ++it)
        out.append((*it)->text(0));
    return out;
}

// Deleting an item also deletes its children, so the entries of the whole subtree are dropped
// beforehand. Otherwise m_rows would keep pointers to deleted items.
void PropertyGrid::forget(QTreeWidgetItem* item)
{
    for (int i = 0; i < item->childCount(); ++i)
        forget(item->child(i));
    m_rows.remove(item);
}

void PropertyGrid::removeRow(QTreeWidgetItem* row)
{
    if (!row)
        return;
    forget(row);
    delete row;
}

void PropertyGrid::removeRow(const QString& caption)
{
    removeRow(row(caption));
}

void PropertyGrid::removeChildren(QTreeWidgetItem* row)
{
    if (!row)
        return;
    // Each removal shifts the remaining children up, so the first one is taken until none is left.
    while (row->childCount() > 0)
        removeRow(row->child(0));
}

QVariant PropertyGrid::value(QTreeWidgetItem* row) const
{
    return m_rows.value(row).value;
}

// An unknown caption leads to a null row and so to an invalid value.
QVariant PropertyGrid::value(const QString& caption) const
{
    return value(row(caption));
}

QString PropertyGrid::displayText(QTreeWidgetItem* row) const
{
    return row ? row->text(1) : QString();
}

// Expects a row that is already in m_rows. An ImageCombo shows the description of its value: with
// choices 1 "Low" and 2 "High", value 2 shows "High" and value 3 shows nothing.
void PropertyGrid::showValue(QTreeWidgetItem* row)
{
    const RowInfo& info = m_rows[row];
    QString text = info.value.toString();
    if (info.editor == Editor::ImageCombo) {
        text.clear();
        for (const Choice& choice : info.choices)
            if (choice.value == info.value)
                text = choice.description;
    }
    row->setText(1, text);
}

// Sets the value without a signal and regardless of the read-only state, which limits just the
// editors and editValue.
void PropertyGrid::setValue(QTreeWidgetItem* row, const QVariant& value)
{
    if (!m_rows.contains(row))
        return;
    m_rows[row].value = value;
    showValue(row);
}

// The value is stored before the signal, so a listener that asks the grid gets the new one.
void PropertyGrid::commit(QTreeWidgetItem* row, const QVariant& value)
{
    setValue(row, value);
    emit valueChanged(row);
}

// Changes a value by caption along the same path as an editor. True means it was committed, even
// if it equals the old value; false means the row is missing or read-only.
bool PropertyGrid::editValue(const QString& caption, const QVariant& value)
{
    QTreeWidgetItem* item = row(caption);
    if (!item || isReadOnly(item))
        return false;
    commit(item, value);
    return true;
}

// Called by the editor's button. Rows of another editor kind and rows no longer in the map are
// ignored.
void PropertyGrid::clickButton(QTreeWidgetItem* row)
{
    if (m_rows.contains(row) && m_rows[row].editor == Editor::Button)
        emit buttonClicked(row);
}

} // namespace velmora
