#include "platform/report/ReportPainter.h"

#include "platform/report/CharacterGrid.h"
#include "platform/report/ReportFonts.h"

#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace velmora::report {

namespace {

// Space between a text object's edges and its text.
constexpr double kGapX = 2;
constexpr double kGapY = 1;

QPen framePen(const ReportFrame& frame)
{
    QPen pen(frame.color.isValid() ? frame.color : QColor(Qt::black));
    pen.setWidthF(std::max(0.5, frame.width));
    pen.setCapStyle(Qt::SquareCap);
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

} // namespace

double ReportPainter::deviceScale(const QPaintDevice& device)
{
    return device.logicalDpiX() / 96.0;
}

QImage ReportPainter::renderPage(const PreparedPage& page, double dpi)
{
    const double scale = dpi / 96.0;
    QImage image(std::max(1, static_cast<int>(std::lround(page.sizePx.width() * scale))),
                 std::max(1, static_cast<int>(std::lround(page.sizePx.height() * scale))), QImage::Format_RGB32);
    const int dotsPerMeter = static_cast<int>(std::lround(dpi / 0.0254));
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    image.fill(Qt::white); // also the last partial column and row
    QPainter painter(&image);
    paintPage(painter, page, scale);
    painter.end();
    return image;
}

void ReportPainter::paintPage(QPainter& painter, const PreparedPage& page, double scale)
{
    painter.save();
    painter.scale(scale, scale);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.fillRect(QRectF(QPointF(0, 0), page.sizePx), Qt::white);
    if (page.dotMatrix) {
        paintCharacterGrid(painter, page);
    } else {
        for (const PreparedItem& item : page.items)
            paintItem(painter, item);
    }
    painter.restore();
}

void ReportPainter::paintItem(QPainter& painter, const PreparedItem& item)
{
    switch (item.kind) {
    case PreparedItem::Kind::Text:
        paintText(painter, item);
        break;
    case PreparedItem::Kind::Line:
        painter.setPen(framePen(item.frame));
        painter.drawLine(item.rect.topLeft(), item.rect.bottomRight());
        break;
    case PreparedItem::Kind::Rectangle: {
        painter.setPen(framePen(item.frame));
        painter.setBrush(item.fillColor.isValid() ? QBrush(item.fillColor) : QBrush(Qt::NoBrush));
        switch (item.shape) {
        case ShapeObject::Shape::Rectangle: painter.drawRect(item.rect); break;
        case ShapeObject::Shape::RoundRectangle: {
            const double radius = std::min(item.rect.width(), item.rect.height()) / 4;
            painter.drawRoundedRect(item.rect, radius, radius);
            break;
        }
        case ShapeObject::Shape::Ellipse: painter.drawEllipse(item.rect); break;
        }
        painter.setBrush(Qt::NoBrush);
        break;
    }
    case PreparedItem::Kind::Picture:
        if (item.image.isNull()) {
            // A picture that did not decode: its place stays visible as an empty frame.
            QPen pen(QColor(128, 128, 128));
            pen.setWidthF(1);
            painter.setPen(pen);
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(item.rect);
            break;
        }
        if (item.keepAspectRatio) {
            const QSizeF size = QSizeF(item.image.size()).scaled(item.rect.size(), Qt::KeepAspectRatio);
            painter.drawImage(QRectF(item.rect.topLeft(), size), item.image);
        } else {
            painter.drawImage(item.rect, item.image);
        }
        break;
    }
}

void ReportPainter::paintText(QPainter& painter, const PreparedItem& item)
{
    if (item.fillColor.isValid() && item.fillColor.alpha() > 0)
        painter.fillRect(item.rect, item.fillColor);
    if (!item.text.isEmpty()) {
        painter.save();
        painter.setClipRect(item.rect, Qt::IntersectClip);
        painter.setFont(ReportFonts::toQFont(item.font));
        painter.setPen(item.font.color.isValid() ? item.font.color : QColor(Qt::black));
        int flags = static_cast<int>(item.alignment);
        if (item.wordWrap)
            flags |= Qt::TextWordWrap;
        painter.drawText(item.rect.adjusted(kGapX, kGapY, -kGapX, -kGapY), flags, item.text);
        painter.restore();
    }
    paintFrame(painter, item.rect, item.frame);
}

void ReportPainter::paintFrame(QPainter& painter, const QRectF& r, const ReportFrame& frame)
{
    if (frame.sides == 0)
        return;
    painter.setPen(framePen(frame));
    if (frame.sides & ReportFrame::Left)
        painter.drawLine(r.topLeft(), r.bottomLeft());
    if (frame.sides & ReportFrame::Right)
        painter.drawLine(r.topRight(), r.bottomRight());
    if (frame.sides & ReportFrame::Top)
        painter.drawLine(r.topLeft(), r.topRight());
    if (frame.sides & ReportFrame::Bottom)
        painter.drawLine(r.bottomLeft(), r.bottomRight());
}

void ReportPainter::paintCharacterGrid(QPainter& painter, const PreparedPage& page)
{
    painter.setFont(ReportFonts::characterGridFont());
    painter.setPen(Qt::black);
    const QStringList lines = CharacterGrid::lines(page);
    const double ascent = 12.5; // the baseline within a 16-pixel line
    for (int r = 0; r < lines.size(); ++r) {
        const QString& line = lines.at(r);
        const double y = r * CharacterGrid::kLineHeight + ascent;
        // Character by character, so the pitch stays exact whatever the font engine rounds.
        for (int c = 0; c < line.size(); ++c) {
            if (line.at(c) != QLatin1Char(' '))
                painter.drawText(QPointF(c * CharacterGrid::kColumnWidth, y), QString(line.at(c)));
        }
    }
}

} // namespace velmora::report
