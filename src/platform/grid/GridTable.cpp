#include "platform/grid/GridTable.h"

#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

namespace velmora {

GridCellDelegate::GridCellDelegate(const GridTable::CellPainter* painter, QObject* parent)
    : QStyledItemDelegate(parent)
    , m_painter(painter)
{
}

void GridCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (m_painter && *m_painter && (*m_painter)(painter, option, index))
        return;
    QStyledItemDelegate::paint(painter, option, index);
}

GridTable::GridTable(const CellPainter* painter, QWidget* parent)
    : QTableView(parent)
{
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

void GridTable::wheelEvent(QWheelEvent* event)
{
    if (wheelRows <= 0) {
        QTableView::wheelEvent(event);
        return;
    }
    const int notches = event->angleDelta().y() / 120;
    verticalScrollBar()->setValue(verticalScrollBar()->value() - notches * wheelRows);
    event->accept();
}

} // namespace velmora
