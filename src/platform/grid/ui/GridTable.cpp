/*
 * Extends QTableView with hooks that the owner sets as plain functions and that may be left empty.
 * Keys are offered to the hooks first, and what they do not take goes on to the table's own
 * handling. Esc takes two routes to onEscape: as a key press outside an editor, and through
 * closeEditor() when it closes one.
 */
#include "platform/grid/ui/GridTable.h"

#include "platform/grid/ui/GridCellDelegate.h"
#include "platform/grid/ui/GridHeader.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

namespace velmora {

GridTable::GridTable(const CellPainter* painter, QWidget* parent)
    : QTableView(parent)
{
    setItemDelegate(new GridCellDelegate(painter, this));
    setHorizontalHeader(new GridHeader(Qt::Horizontal, this));
    setVerticalHeader(new GridHeader(Qt::Vertical, this));
}

void GridTable::paintEvent(QPaintEvent* event)
{
    QTableView::paintEvent(event);
    if (model() && model()->rowCount() == 0 && !emptyText.isEmpty()) {
        QPainter painter(viewport());
        painter.drawText(viewport()->rect().adjusted(4, 4, -4, -4), Qt::AlignHCenter | Qt::AlignTop, emptyText);
    }
}

void GridTable::startEditing(const QModelIndex& index, QKeyEvent* typed)
{
    // edit() refuses a trigger that is not enabled, so AnyKeyPressed is switched on for this one
    // call. AllEditTriggers opens the editor whatever is set.
    const EditTriggers saved = editTriggers();
    setEditTriggers(saved | AnyKeyPressed);
    edit(index, typed ? AnyKeyPressed : AllEditTriggers, typed);
    setEditTriggers(saved);
}

void GridTable::finishEditing()
{
    auto* delegate = qobject_cast<GridCellDelegate*>(itemDelegate());
    if (QWidget* editor = delegate ? delegate->openEditor() : nullptr) {
        // The value is committed before the editor goes. NoHint keeps closeEditor() from treating
        // this as an Esc.
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

bool GridTable::event(QEvent* event)
{
    // Esc that would drop a pending row goes to the table before any shortcut of the window.
    if (event->type() == QEvent::ShortcutOverride) {
        // Accepting the override makes Qt send the key as an ordinary key press, which
        // keyPressEvent() then passes to onEscape.
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier && escapeWanted && escapeWanted()) {
            event->accept();
            return true;
        }
    }
    return QTableView::event(event);
}

void GridTable::keyPressEvent(QKeyEvent* event)
{
    // The keypad modifier is masked out so that + and - on the number pad count too.
    if (state() != EditingState && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && onRowKey
        && onRowKey(event->key())) {
        event->accept();
        return;
    }
    if (state() != EditingState && event->modifiers() == Qt::NoModifier) {
        if (event->key() == Qt::Key_Escape && onEscape && onEscape()) {
            event->accept();
            return;
        }
        // In an empty list the current row is -1 and so is rowCount() - 1, so Down appends there
        // as well.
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
    // The editor is closed first, because onEscape may drop the row it stood in. Qt's delegate
    // gives the RevertModelCache hint for Esc.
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
    // One notch is 120 units. With wheelRows 3, a delta of -240 is -2 notches and adds 6 to the
    // scroll bar's value.
    const int notches = event->angleDelta().y() / 120;
    verticalScrollBar()->setValue(verticalScrollBar()->value() - notches * wheelRows);
    event->accept();
}

} // namespace velmora
