#pragma once

#include <QStyledItemDelegate>

class QLineEdit;

namespace velmora {

class ReportTreeWidget;

// Draws the part of a node's title that holds the search box's text in highlight colours:
// yellow, and blue on the focused node. "%" in the search text is ignored; case is folded
// as Turkish folds it.
class ReportSearchHighlight : public QStyledItemDelegate {
public:
    ReportSearchHighlight(ReportTreeWidget* tree, QLineEdit* search);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    ReportTreeWidget* m_tree;
    QLineEdit* m_search;
};

} // namespace velmora
