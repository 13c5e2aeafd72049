#pragma once

#include <QBrush>
#include <QColor>
#include <QGraphicsItem>
#include <QList>
#include <QPen>

class QChart;
class QPieSeries;

namespace velmora {

// The slices of a pie past those its series holds as objects: each drawn as a wedge in the
// series' circle, after the series' end angle, with its colour and edge, but with no label and
// no legend entry. A slice object with its label and legend entry costs tens of kilobytes and a
// share of every layout; a wedge here costs a number.
class PieTail final : public QGraphicsItem {
public:
    // head: the series whose circle the wedges continue; values over total give each wedge's share.
    PieTail(QChart* chart, const QPieSeries* head, QList<double> values, double total, QList<QColor> colors,
            const QPen& edge);

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    QChart* m_chart;
    const QPieSeries* m_head;
    QList<double> m_values;
    double m_total;
    QList<QColor> m_colors; // in turn, from the first wedge
    QPen m_edge;
};

} // namespace velmora
