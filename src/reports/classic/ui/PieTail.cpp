#include "reports/classic/ui/PieTail.h"

#include <QChart>
#include <QPainter>
#include <QPainterPath>
#include <QPieSeries>
#include <QPolygonF>

#include <cmath>
#include <numbers>

namespace velmora {

namespace {

// Below this span (degrees) an arc lies within a hundredth of a pixel of its chord on any
// screen or page, so the wedge is drawn as a triangle.
constexpr double kChordSpan = 0.5;

// A point of the circle at a pie angle: degrees clockwise from twelve o'clock.
QPointF onCircle(const QPointF& center, double radius, double degrees)
{
    const double radians = degrees * std::numbers::pi / 180;
    return {center.x() + radius * std::sin(radians), center.y() - radius * std::cos(radians)};
}

} // namespace

PieTail::PieTail(QChart* chart, const QPieSeries* head, QList<double> values, double total, QList<QColor> colors,
                 const QPen& edge)
    : QGraphicsItem(chart), m_chart(chart), m_head(head), m_values(std::move(values)), m_total(total),
      m_colors(std::move(colors)), m_edge(edge)
{
}

QRectF PieTail::boundingRect() const
{
    return m_chart->plotArea().adjusted(-1, -1, 1, 1);
}

void PieTail::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    if (m_values.isEmpty() || m_total == 0 || m_colors.isEmpty())
        return;
    // The circle the series is drawn in: centred in the plot area at the series' position,
    // its diameter the series' share of the plot area's shorter side.
    const QRectF area = m_chart->plotArea();
    const QPointF center(area.left() + area.width() * m_head->horizontalPosition(),
                         area.top() + area.height() * m_head->verticalPosition());
    const double radius = std::min(area.width(), area.height()) / 2 * m_head->pieSize();
    const QRectF circle(center.x() - radius, center.y() - radius, 2 * radius, 2 * radius);

    // A wedge whose arc is narrower than half its edge is covered by its own edges and its
    // neighbours': a run of such wedges shows in the edge's colour, and is drawn as one wedge
    // of it. So a pie of many thousand rows costs a draw per wedge that shows, not per row.
    const double hiddenSpan = m_edge.widthF() / 2 / std::max(radius, 1e-9) * 180 / std::numbers::pi;
    painter->save();
    painter->setPen(m_edge);
    const auto draw = [&](double from, double span, const QBrush& brush) {
        painter->setBrush(brush);
        if (std::abs(span) < kChordSpan) {
            const QPointF wedge[] = {center, onCircle(center, radius, from), onCircle(center, radius, from + span)};
            painter->drawPolygon(wedge, 3);
        } else {
            QPainterPath path(center);
            // QPainterPath counts degrees anticlockwise from three o'clock.
            path.arcTo(circle, 90 - from, -span);
            path.closeSubpath();
            painter->drawPath(path);
        }
    };
    const QBrush covered = m_edge.brush();
    double angle = m_head->pieEndAngle();
    double runStart = angle; // where the run of covered wedges began
    bool inRun = false;
    for (qsizetype i = 0; i < m_values.size(); ++i) {
        const double span = 360 * m_values.at(i) / m_total;
        if (std::abs(span) < hiddenSpan) {
            if (!inRun)
                runStart = angle;
            inRun = true;
        } else {
            if (inRun)
                draw(runStart, angle - runStart, covered);
            inRun = false;
            draw(angle, span, m_colors.at(i % m_colors.size()));
        }
        angle += span;
    }
    if (inRun)
        draw(runStart, angle - runStart, covered);
    painter->restore();
}

} // namespace velmora
