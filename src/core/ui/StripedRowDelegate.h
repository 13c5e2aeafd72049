#pragma once

#include <QColor>
#include <QStyledItemDelegate>

namespace velmora {

// The striped look of the plain data grids: record numbers 1, 3, 5, ... on the window colour,
// 2, 4, 6, ... on light grey ($E6E6E6), text in the window text colour. Selected rows keep
// the view's selection look.
class StripedRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    static inline const QColor EvenRowColor = QColor(0xE6, 0xE6, 0xE6);

    // The background of a row that is not selected, by its 1-based record number.
    static QColor rowColor(int recordNumber, const QPalette& palette);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

} // namespace velmora
