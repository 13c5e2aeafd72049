/*
 * Draws a 100 degree arc that a 60 ms timer turns; the timer's active state is also the switch for
 * drawing, so a stopped widget paints no arc.
 */
#include "core/net/ui/BusyAnimation.h"

#include <QPainter>
#include <QPen>

namespace velmora {

BusyAnimation::BusyAnimation(QWidget* parent)
    : QWidget(parent)
{
    m_timer.setInterval(60);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        // Twelve ticks make a full turn, about 720 ms; 330 + 30 wraps to 0.
        m_angle = (m_angle + 30) % 360;
        update();
    });
}

void BusyAnimation::start()
{
    m_timer.start();
}

void BusyAnimation::stop()
{
    m_timer.stop();
    update();
}

void BusyAnimation::paintEvent(QPaintEvent*)
{
    if (!m_timer.isActive())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Leaves 20 pixels around the shorter dimension: 480 x 153 gives a side of 113.
    const int side = std::min(width(), height()) - 40;
    if (side <= 0)
        return;
    const QRectF box((width() - side) / 2.0, (height() - side) / 2.0, side, side);
    painter.setPen(QPen(palette().color(QPalette::Highlight), 8, Qt::SolidLine, Qt::RoundCap));
    // Qt counts arcs in sixteenths of a degree.
    painter.drawArc(box, -m_angle * 16, 100 * 16);
}

} // namespace velmora
