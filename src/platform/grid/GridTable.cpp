/*
 * Shows a grid as a table and edits its cells through a delegate that picks the editor by column.
 * The delegate offers each cell to a painting hook first, then draws it in the standard way.
 * createEditor() tags the combo boxes and masked line editors it makes with a property, and
 * setEditorData() and setModelData() read that tag to choose how a value is shown and stored. The
 * table reaches the open editor through the delegate, and passes Esc and Down at the end to
 * callbacks before Qt's own handling.
 */
#include "platform/grid/GridTable.h"

#include "platform/FormatSettings.h"
#include "platform/grid/EditMask.h"
#include "platform/grid/GridModel.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>

namespace velmora {
namespace {

// Name of the dynamic property that tells a masked editor from the plain line editors Qt makes for
// other cells, which must take the base class path.
const char* const kMasked = "masked";
// Pixels a group row steps in per level, so level 2 starts 36 pixels to the right.
constexpr int kGroupIndent = 18;

// A date typed into a masked editor ("1.3.2024" or "01.03.2024"); invalid when it is none.
QDate maskedDate(const QString& text)
{
    const QChar separator = FormatSettings::current().dateSeparator;
    QStringList parts = text.split(separator);
    // With a dot as separator, "1.3.2024" becomes "01.03.2024". A part left blank becomes "00",
    // which is no day or month.
    for (QString& part : parts)
        part = part.trimmed().rightJustified(2, QLatin1Char('0'));
    return parseShortDate(parts.join(separator));
}

} // namespace

// Keeps the address of the hook, not a copy, so a hook set later takes effect at once. The
// function object must outlive the delegate.
GridCellDelegate::GridCellDelegate(const GridTable::CellPainter* painter, QObject* parent)
    : QStyledItemDelegate(parent)
    , m_painter(painter)
{
}

void GridCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The pointer may be null and the function empty. Only a hook that returns true has painted
    // the cell; after false the normal drawing follows.
    if (m_painter && *m_painter && (*m_painter)(painter, option, index))
        return;
    // Group rows step in by their level.
    if (const QVariant level = index.data(GridModel::GroupLevelRole); level.isValid()) {
        QStyleOptionViewItem indented(option);
        indented.rect.adjust(level.toInt() * kGroupIndent, 0, 0, 0);
        QStyledItemDelegate::paint(painter, indented, index);
        return;
    }
    QStyledItemDelegate::paint(painter, option, index);
}

QWidget* GridCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                       const QModelIndex& index) const
{
    const auto* model = qobject_cast<const GridModel*>(index.model());
    const DataField* field = model ? model->field(index.column()) : nullptr;
    // A lookup column whose dataset is closed has no rows to offer and goes on to the mask or the
    // standard editor.
    if (field && field->role() == FieldRole::Lookup && field->lookupDataSet && field->lookupDataSet->isActive()) {
        auto* combo = new QComboBox(parent);
        combo->setProperty("lookup", true);
        const DataSet& source = *field->lookupDataSet;
        const DataField* shown = source.findField(field->lookupResultField);
        // Each item carries the raw value beside its display text, because setModelData() stores
        // the raw one. An unknown result field leaves the list empty.
        for (int r = 0; shown && r < source.recordCount(); ++r)
            combo->addItem(shown->displayText(source.rowValue(r, shown->index())), source.rowValue(r, shown->index()));
        return track(combo);
    }
    if (const GridColumn* column = model ? model->gridColumn(index.column()) : nullptr;
        column && !column->editMask.isEmpty()) {
        auto* edit = new QLineEdit(parent);
        edit->setProperty(kMasked, true);
        edit->setInputMask(inputMaskOf(column->editMask));
        return track(edit);
    }
    return track(QStyledItemDelegate::createEditor(parent, option, index));
}

// Every editor passes through here so that finishEditing() can find it. The QPointer turns null by
// itself when Qt deletes the editor.
QWidget* GridCellDelegate::track(QWidget* editor) const
{
    m_editor = editor;
    return editor;
}

void GridCellDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    if (auto* combo = qobject_cast<QComboBox*>(editor); combo && combo->property("lookup").toBool()) {
        // Matched by the shown text; a text missing from the list gives -1, which selects nothing.
        combo->setCurrentIndex(combo->findText(index.data(Qt::DisplayRole).toString()));
        return;
    }
    if (auto* edit = qobject_cast<QLineEdit*>(editor); edit && edit->property(kMasked).toBool()) {
        const auto* model = qobject_cast<const GridModel*>(index.model());
        const DataField* field = model ? model->field(index.column()) : nullptr;
        const QVariant value = index.data(Qt::EditRole);
        // Only the day goes into the mask. The time of day is not shown here, and setModelData()
        // takes it from the old value.
        if (field && FieldKinds::isDateTime(field->kind()))
            edit->setText(value.isNull() ? QString() : formatShortDate(value.toDateTime().date()));
        else
            edit->setText(field ? DataField::textOf(value, field->kind()) : value.toString());
        return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
}

void GridCellDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    if (auto* combo = qobject_cast<QComboBox*>(editor); combo && combo->property("lookup").toBool()) {
        model->setData(index, combo->currentData(), Qt::EditRole);
        return;
    }
    if (auto* edit = qobject_cast<QLineEdit*>(editor); edit && edit->property(kMasked).toBool()) {
        const auto* grid = qobject_cast<const GridModel*>(model);
        const DataField* field = grid ? grid->field(index.column()) : nullptr;
        const QString text = edit->text();
        // An empty mask still returns its separators, such as "..", so the text counts as blank
        // when it holds no letter or digit. Blank is stored as null.
        const bool blank = std::none_of(text.begin(), text.end(), [](QChar c) { return c.isLetterOrNumber(); });
        if (blank) {
            model->setData(index, QVariant(), Qt::EditRole);
            return;
        }
        // A date that cannot be read falls through and is handed over as raw text.
        if (field && FieldKinds::isDateTime(field->kind())) {
            // The day typed; a time of day the value had stays.
            const QDate day = maskedDate(text);
            const QDateTime old = index.data(Qt::EditRole).toDateTime();
            if (day.isValid()) {
                // Typing 01.03.2024 over 05.02.2024 14:30 stores 01.03.2024 14:30; without an old
                // value the time is midnight.
                model->setData(index, QDateTime(day, old.isValid() ? old.time() : QTime(0, 0)), Qt::EditRole);
                return;
            }
        }
        model->setData(index, text, Qt::EditRole); // the field judges the text
        return;
    }
    QStyledItemDelegate::setModelData(editor, model, index);
}

GridTable::GridTable(const CellPainter* painter, QWidget* parent)
    : QTableView(parent)
{
    // The view does not own a delegate it is given, so the parent passed here is what frees it.
    setItemDelegate(new GridCellDelegate(painter, this));
}

void GridTable::paintEvent(QPaintEvent* event)
{
    QTableView::paintEvent(event);
    if (model() && model()->rowCount() == 0 && !emptyText.isEmpty()) {
        QPainter painter(viewport());
        painter.drawText(viewport()->rect().adjusted(4, 4, -4, -4), Qt::AlignHCenter | Qt::AlignTop, emptyText);
    }
}

// AllEditTriggers forces the editor open, but a typed key must be passed as AnyKeyPressed, which
// Qt checks against the view's own triggers. It is therefore added for this one call and the old
// set restored.
void GridTable::startEditing(const QModelIndex& index, QKeyEvent* typed)
{
    const EditTriggers saved = editTriggers();
    setEditTriggers(saved | AnyKeyPressed);
    edit(index, typed ? AnyKeyPressed : AllEditTriggers, typed);
    setEditTriggers(saved);
}

void GridTable::finishEditing()
{
    auto* delegate = qobject_cast<GridCellDelegate*>(itemDelegate());
    // A closed editor can live on, hidden, until the event loop deletes it; openEditor() skips
    // such a one.
    if (QWidget* editor = delegate ? delegate->openEditor() : nullptr) {
        commitData(editor);
        // The value is committed before closing. NoHint neither moves to another cell nor counts
        // as Esc in closeEditor().
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

void GridTable::keyPressEvent(QKeyEvent* event)
{
    if (state() != EditingState && event->modifiers() == Qt::NoModifier) {
        if (event->key() == Qt::Key_Escape && onEscape && onEscape()) {
            event->accept();
            return;
        }
        // In a table without rows the current row is -1, which equals 0 - 1, so Down asks for a
        // new row there too.
        if (event->key() == Qt::Key_Down && model() && currentIndex().row() == model()->rowCount() - 1
            && onDownAtEnd && onDownAtEnd()) {
            event->accept();
            return;
        }
    }
    QTableView::keyPressEvent(event);
}

void GridTable::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    // The base class closes the editor first, so the callback runs with editing over.
    // RevertModelCache is the hint Qt's delegate sends for Esc.
    QTableView::closeEditor(editor, hint);
    if (hint == QAbstractItemDelegate::RevertModelCache && onEscape)
        onEscape();
}

void GridTable::wheelEvent(QWheelEvent* event)
{
    if (wheelRows <= 0) {
        QTableView::wheelEvent(event);
        return;
    }
    // One wheel notch is 120 units, positive when turned away from the user. With wheelRows 3, a
    // delta of -120 moves the bar 3 steps down, which are rows while the view scrolls per item.
    const int notches = event->angleDelta().y() / 120;
    verticalScrollBar()->setValue(verticalScrollBar()->value() - notches * wheelRows);
    event->accept();
}

} // namespace velmora
