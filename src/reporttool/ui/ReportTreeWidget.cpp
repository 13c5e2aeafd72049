/*
 * Lets a report node be dragged onto a category of the same tree and leaves the actual move to the
 * owner. A drag is marked with this tree's token and the node's GUID; the enter, move and drop
 * handlers read the mark back to find the node. The move and drop handlers share one target check,
 * so the cursor and the drop agree.
 */
#include "reporttool/ui/ReportTreeWidget.h"

#include "core/feedback/ErrorHandler.h"

#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QUuid>

namespace velmora {
namespace {

// The node a drag carries: the dragging tree's token and the node's GUID.
const char* const kDraggedNode = "application/x-velmora-report-node";

} // namespace

ReportTreeWidget::ReportTreeWidget(QWidget* parent)
    : QTreeWidget(parent), m_dragToken(QUuid::createUuid().toByteArray())
{
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::InternalMove);
}

QMimeData* ReportTreeWidget::mimeData(const QList<QTreeWidgetItem*>& items) const
{
    QMimeData* data = QTreeWidget::mimeData(items);
    // Only a drag of exactly one node is marked; a drag of several is later refused, as
    // draggedItem finds no mark.
    if (data && items.size() == 1)
        data->setData(QString::fromLatin1(kDraggedNode), m_dragToken + '\n' + items.front()->text(colGUID).toUtf8());
    return data;
}

QTreeWidgetItem* ReportTreeWidget::draggedItem(const QMimeData* data) const
{
    const QByteArray carried = data ? data->data(QString::fromLatin1(kDraggedNode)) : QByteArray();
    if (!carried.startsWith(m_dragToken + '\n'))
        return nullptr;
    // The GUID starts after the token and its newline. A token is a braced UUID of 38 characters,
    // so the GUID begins at offset 39.
    const QString guid = QString::fromUtf8(carried.mid(m_dragToken.size() + 1));
    // The iterator takes a non-const tree; nothing is changed through it.
    for (QTreeWidgetItemIterator it(const_cast<ReportTreeWidget*>(this)); *it; ++it) {
        if ((*it)->text(colGUID) == guid)
            return *it;
    }
    return nullptr;
}

QTreeWidgetItem* ReportTreeWidget::dropTarget(const QMimeData* data, const QPoint& pos) const
{
    QTreeWidgetItem* dragged = draggedItem(data);
    QTreeWidgetItem* target = itemAt(pos);
    if (!dragged || !target || !isCategory(target))
        return nullptr;
    // The climb starts at the target itself, so a node can be dropped neither on itself nor on a
    // descendant.
    for (QTreeWidgetItem* up = target; up; up = up->parent()) {
        if (up == dragged)
            return nullptr;
    }
    return target;
}

void ReportTreeWidget::dragEnterEvent(QDragEnterEvent* event)
{
    // Entered anywhere, a drag of ours is followed; where it may drop is the moves' matter.
    if (draggedItem(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void ReportTreeWidget::dragMoveEvent(QDragMoveEvent* event)
{
    if (dropTarget(event->mimeData(), event->position().toPoint()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void ReportTreeWidget::dropEvent(QDropEvent* event)
{
    QTreeWidgetItem* target = dropTarget(event->mimeData(), event->position().toPoint());
    if (!target) {
        event->ignore();
        return;
    }
    // The frame moves the node; a copy action keeps the view from removing the source.
    event->setDropAction(Qt::CopyAction);
    event->accept();
    // onDrop is given only the target, so the dragged node is made current before the handler
    // runs.
    if (QTreeWidgetItem* dragged = draggedItem(event->mimeData()); dragged != currentItem())
        setCurrentItem(dragged);
    if (onDrop)
        guarded([&] { onDrop(target); });
}

void ReportTreeWidget::keyPressEvent(QKeyEvent* event)
{
    // While a title is being edited, Enter goes to the base class like any other key.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && state() != EditingState && onEnter) {
        guarded(onEnter);
        return;
    }
    QTreeWidget::keyPressEvent(event);
}

bool ReportTreeWidget::isCategory(const QTreeWidgetItem* item)
{
    // A null item is no category, so callers need not check first.
    return item && item->text(colREPORTTYPE) != QLatin1String("1");
}

} // namespace velmora
