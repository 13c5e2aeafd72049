/*
 * Decides whether a check box counts as checked and paints its mark into a transparent image; the
 * frame is not drawn here. draw() asks isChecked() first and returns the image empty when the box
 * is off, then takes the mark and its pen from the object's attributes. Without a bound expression
 * or field the flag decides, whatever value comes in.
 */
#include "platform/report/CheckBoxObject.h"

#include <QPainter>
#include <QLocale>
#include <QPainterPath>

namespace velmora::report {

CheckBoxObject::Mark CheckBoxObject::checkStyle() const
{
    const QString style = attribute(QStringLiteral("CheckStyle"), QStringLiteral("csCross"));
    if (style.compare(QLatin1String("csCheck"), Qt::CaseInsensitive) == 0)
        return Mark::Check;
    if (style.compare(QLatin1String("csLineCross"), Qt::CaseInsensitive) == 0)
        return Mark::LineCross;
    if (style.compare(QLatin1String("csPlus"), Qt::CaseInsensitive) == 0)
        return Mark::Plus;
    // A missing or unknown style name ends as the cross.
    return Mark::Cross;
}

void CheckBoxObject::setCheckStyle(Mark mark)
{
    // Indexed by Mark, so the names must stay in the order of that enum.
    static const char* const names[] = {"csCross", "csCheck", "csLineCross", "csPlus"};
    setAttribute(QStringLiteral("CheckStyle"), QString::fromLatin1(names[static_cast<int>(mark)]));
}

bool CheckBoxObject::isChecked(const QString& value) const
{
    const QString v = value.trimmed();
    if (valueText().isEmpty())
        return checked();
    if (v.isEmpty())
        return false;
    bool number = false;
    // The C locale takes the point as decimal mark, hence the replacement: "0,00" becomes 0.00 and
    // is unchecked, "0,5" is checked.
    const double n = QLocale::c().toDouble(QString(v).replace(QLatin1Char(','), QLatin1Char('.')), &number);
    if (number)
        return n != 0;
    return v.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 || v.compare(QLatin1String("Evet"), Qt::CaseInsensitive) == 0
           || v.compare(QLatin1String("Yes"), Qt::CaseInsensitive) == 0;
}

QImage CheckBoxObject::draw(const QString& value, const QSizeF& size, double scale) const
{
    // At least one pixel each way, since QPainter cannot begin on a null image.
    QImage image(QSize(std::max(1, qRound(size.width() * scale)), std::max(1, qRound(size.height() * scale))),
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    if (!isChecked(value))
        return image;
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const double side = std::min(image.width(), image.height());
    const QRectF box((image.width() - side) / 2, (image.height() - side) / 2, side, side);
    // A fifth is left free on each side: a box of 50 pixels gives a mark of 30, with a pen of 6,
    // or of 3 for the line cross.
    const QRectF inner = box.adjusted(side * 0.2, side * 0.2, -side * 0.2, -side * 0.2);
    const Mark mark = checkStyle();
    painter.setPen(QPen(checkColor(), std::max(1.0, side * (mark == Mark::LineCross ? 0.06 : 0.12)), Qt::SolidLine,
                        Qt::RoundCap, Qt::RoundJoin));
    switch (mark) {
    case Mark::Check: {
        QPainterPath path;
        path.moveTo(inner.left(), inner.center().y());
        path.lineTo(inner.left() + inner.width() * 0.4, inner.bottom());
        path.lineTo(inner.right(), inner.top());
        painter.drawPath(path);
        break;
    }
    case Mark::Plus:
        painter.drawLine(QPointF(inner.center().x(), inner.top()), QPointF(inner.center().x(), inner.bottom()));
        painter.drawLine(QPointF(inner.left(), inner.center().y()), QPointF(inner.right(), inner.center().y()));
        break;
    case Mark::Cross:
    case Mark::LineCross:
        painter.drawLine(inner.topLeft(), inner.bottomRight());
        painter.drawLine(inner.topRight(), inner.bottomLeft());
        break;
    }
    return image;
}

} // namespace velmora::report
