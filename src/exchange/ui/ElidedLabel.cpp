/*
 * Draws the frame and then the text, which is shortened afresh at each paint, so no cut copy has
 * to be kept in step.
 */
#include "exchange/ui/ElidedLabel.h"

#include <QPainter>
#include <QStyle>

namespace velmora {

QString ElidedLabel::shownText() const
{
    return fontMetrics().elidedText(text(), Qt::ElideRight, contentsRect().width());
}

void ElidedLabel::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event);
    QPainter painter(this);
    drawFrame(&painter);
    style()->drawItemText(&painter, contentsRect(), int(alignment()), palette(), isEnabled(), shownText(),
                          foregroundRole());
}

} // namespace velmora
