/*
 * Paints tree titles so that the text typed in the search box stands out. Each paint reads the
 * search box afresh, so the tree must be repainted for a new search text to show. Titles without a
 * match go to the standard delegate; the others get the normal item background and then their text
 * in three pieces.
 */
#include "reporttool/ui/ReportSearchHighlight.h"

#include "core/data/TurkishCollation.h"
#include "reporttool/ui/ReportTreeWidget.h"

#include <QApplication>
#include <QLineEdit>
#include <QPainter>
#include <QStyle>

namespace velmora {

ReportSearchHighlight::ReportSearchHighlight(ReportTreeWidget* tree, QLineEdit* search)
    : QStyledItemDelegate(tree), m_tree(tree), m_search(search)
{
}

void ReportSearchHighlight::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QString needle = m_search->text();
    needle.remove(QLatin1Char('%'));
    const QString title = index.data().toString();
    // Folding keeps every letter in its place, so the index holds in the title as shown.
    const int at = needle.isEmpty() ? -1 : TurkishCollation::foldCase(title).indexOf(TurkishCollation::foldCase(needle));
    if (at < 0) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QString text = opt.text;
    // With the text removed, the style draws only background, selection and icon; the title is
    // drawn by hand below.
    opt.text.clear();
    QStyle* style = opt.widget ? opt.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);
    const QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, opt.widget);
    const bool focused = m_tree->currentItem() && m_tree->currentItem() == m_tree->itemOf(index);
    const QFontMetrics fm(opt.font);
    // For the title "Aylık Satış" and the search "satış", at is 6: before is "Aylık ", match is
    // "Satış" and after is empty.
    const QString before = text.left(at), match = text.mid(at, needle.size()), after = text.mid(at + needle.size());
    painter->save();
    painter->setFont(opt.font);
    // Only the left, top and height of textRect are used; x advances by the measured width of each
    // piece.
    int x = textRect.left() + 2;
    const QColor normal = opt.palette.color(opt.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text);
    painter->setPen(normal);
    painter->drawText(QRect(x, textRect.top(), fm.horizontalAdvance(before), textRect.height()), Qt::AlignVCenter, before);
    x += fm.horizontalAdvance(before);
    const QRect hit(x, textRect.top(), fm.horizontalAdvance(match), textRect.height());
    painter->fillRect(hit, focused ? QColor(Qt::blue) : QColor(Qt::yellow));
    painter->setPen(focused ? QColor(Qt::white) : QColor(Qt::black));
    painter->drawText(hit, Qt::AlignVCenter, match);
    x += hit.width();
    painter->setPen(normal);
    painter->drawText(QRect(x, textRect.top(), fm.horizontalAdvance(after), textRect.height()), Qt::AlignVCenter, after);
    painter->restore();
}

} // namespace velmora
