/*
 * Paints a two-colour gradient into an image and keeps its style as a name in the object's
 * attributes. Drawing reads the style and both colours afresh on each call, so a changed attribute
 * shows the next time it is drawn.
 */
#include "platform/report/GradientObject.h"

#include <QPainter>

namespace velmora::report {

namespace {

// Indexed by the Style enum in both directions, so the order here must match the enum's and a new
// style needs an entry in both, as well as a higher loop bound in style().
const char* const kStyleNames[] = {"gsHorizontal", "gsVertical", "gsElliptic", "gsRectangle", "gsVertCenter", "gsHorizCenter"};

} // namespace

GradientObject::Style GradientObject::style() const
{
    // A missing attribute and an unknown name both give Horizontal.
    const QString name = attribute(QStringLiteral("Style"), QStringLiteral("gsHorizontal"));
    for (int i = 0; i < 6; ++i) {
        if (name.compare(QLatin1String(kStyleNames[i]), Qt::CaseInsensitive) == 0)
            return static_cast<Style>(i);
    }
    return Style::Horizontal;
}

void GradientObject::setStyle(Style style)
{
    setAttribute(QStringLiteral("Style"), QString::fromLatin1(kStyleNames[static_cast<int>(style)]));
}

QImage GradientObject::draw(const QString&, const QSizeF& size, double scale) const
{
    // At least one pixel each way, since a zero-sized QImage is null and cannot be painted on.
    // This also keeps the division by the width below away from zero.
    QImage image(QSize(std::max(1, qRound(size.width() * scale)), std::max(1, qRound(size.height() * scale))),
                 QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels.
    image.fill(Qt::transparent);
    const QRectF r(QPointF(0, 0), QSizeF(image.size()));
    QPainter painter(&image);
    const QColor begin = beginColor();
    const QColor end = endColor();
    switch (style()) {
    case Style::Horizontal:
    case Style::Vertical: {
        QLinearGradient g(r.topLeft(), style() == Style::Horizontal ? r.topRight() : r.bottomLeft());
        g.setColorAt(0, begin);
        g.setColorAt(1, end);
        painter.fillRect(r, g);
        break;
    }
    case Style::VertCenter:
    case Style::HorizCenter: {
        // The end colour in the middle line, the begin colour at both edges.
        QLinearGradient g(r.topLeft(), style() == Style::HorizCenter ? r.topRight() : r.bottomLeft());
        g.setColorAt(0, begin);
        g.setColorAt(0.5, end);
        g.setColorAt(1, begin);
        painter.fillRect(r, g);
        break;
    }
    case Style::Elliptic: {
        // The radius is half the longer side. In a 200 x 100 image it is 100, so the colour is
        // only halfway to the begin colour at the top and bottom edges.
        QRadialGradient g(r.center(), std::max(r.width(), r.height()) / 2);
        g.setColorAt(0, end);
        g.setColorAt(1, begin);
        // Covers the corners that the ellipse leaves free.
        painter.fillRect(r, begin);
        painter.setBrush(g);
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(r);
        break;
    }
    case Style::Rectangle: {
        // Rectangles shrinking towards the centre, each a step nearer the end colour.
        const int steps = std::max(1, int(std::min(r.width(), r.height()) / 2));
        // Painted from the outside in, each rectangle over the last. With 50 steps t runs from 0
        // to 0.98, so the end colour itself is not quite reached.
        for (int i = 0; i < steps; ++i) {
            const double t = double(i) / steps;
            const QColor c = QColor::fromRgbF(begin.redF() + (end.redF() - begin.redF()) * t,
                                              begin.greenF() + (end.greenF() - begin.greenF()) * t,
                                              begin.blueF() + (end.blueF() - begin.blueF()) * t);
            // The vertical inset is scaled by height / width to keep the proportions: in a 200 x
            // 100 image, step 10 moves the sides in by 10 and the top and bottom by 5.
            painter.fillRect(r.adjusted(i, i * r.height() / r.width(), -i, -i * r.height() / r.width()), c);
        }
        break;
    }
    }
    return image;
}

} // namespace velmora::report
