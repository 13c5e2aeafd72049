/*
 * Paints view cells with a background that alternates by row and leaves selected cells wholly to
 * the base class.
 */
#include "core/ui/StripedRowDelegate.h"

#include <QPainter>
#include <QPalette>

namespace velmora {

QColor StripedRowDelegate::rowColor(int recordNumber, const QPalette& palette)
{
    return recordNumber % 2 != 0 ? palette.color(QPalette::Base) : EvenRowColor;
}

void StripedRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (option.state & QStyle::State_Selected) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem striped(option);
    // Model rows count from 0 and records from 1: row 0 is record 1, odd, and gets the base
    // colour.
    const QColor background = rowColor(index.row() + 1, option.palette);
    // Filled before the base class paints, since a later fill would cover the cell's text.
    painter->fillRect(option.rect, background);
    striped.palette.setColor(QPalette::Text, option.palette.color(QPalette::WindowText));
    striped.backgroundBrush = background;
    QStyledItemDelegate::paint(painter, striped, index);
}

} // namespace velmora
