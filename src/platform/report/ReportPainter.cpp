#include "platform/report/ReportPainter.h"

#include "platform/report/CharacterGrid.h"
#include "platform/report/ReportFonts.h"
#include "platform/report/TextLayoutCache.h"

#include <QPageSize>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QGlyphRun>
#include <QRawFont>

#include <cmath>
#include <vector>

namespace velmora::report {

namespace {

// Space between a text object's edges and its text.
constexpr double kGapX = 2;
constexpr double kGapY = 1;

// Draws laid-out text as text, without the glyphs that fall outside clip: the clip hides them
// on paper, and a PDF's text layer must not hold them either (a search would find text that is
// not to be seen). A glyph whose middle is inside the clip stays.
void drawClippedText(QPainter& painter, const QList<QGlyphRun>& runs, const QPointF& origin, const QRectF& clip)
{
    for (const QGlyphRun& run : runs) {
        const QGlyphRun kept = ReportPainter::shownPart(run, origin, clip);
        if (!kept.glyphIndexes().isEmpty())
            painter.drawGlyphRun(origin, kept);
    }
}

// The glyphs of consecutive texts in one font and colour, drawn as one run: a PDF gives every
// run a text object, a graphics state, a colour and a font of its own, which cost more than the
// glyphs of a short text. The glyphs keep their places and their order; anything else drawn on
// the page flushes the run first, so what lies over what is as it was.
class GlyphBatch {
public:
    explicit GlyphBatch(QPainter& painter) : m_painter(painter) {}
    GlyphBatch(const GlyphBatch&) = delete;
    GlyphBatch& operator=(const GlyphBatch&) = delete;

    void add(const QGlyphRun& run, const QPointF& origin, const QColor& color)
    {
        // A decoration is drawn under the whole run: it would cross the gaps between texts.
        if (run.underline() || run.strikeOut() || run.overline()) {
            flush();
            m_painter.setPen(color);
            m_painter.drawGlyphRun(origin, run);
            return;
        }
        const QRawFont font = run.rawFont();
        if (!m_glyphs.isEmpty() && (color != m_color || !(font == m_font)))
            flush();
        if (m_glyphs.isEmpty()) {
            m_font = font;
            m_color = color;
        }
        m_glyphs.append(run.glyphIndexes());
        for (const QPointF& at : run.positions())
            m_positions.append(origin + at);
    }

    void flush()
    {
        if (m_glyphs.isEmpty())
            return;
        m_painter.setPen(m_color);
        {
            QGlyphRun run;
            run.setRawFont(m_font);
            run.setGlyphIndexes(m_glyphs);
            run.setPositions(m_positions);
            m_painter.drawGlyphRun(QPointF(), run);
        }
        m_glyphs.clear();
        m_positions.clear();
    }

private:
    QPainter& m_painter;
    QRawFont m_font;
    QColor m_color;
    QList<quint32> m_glyphs;
    QList<QPointF> m_positions;
};

// Draws a placed text. On images (no batch) the glyphs are filled as outlines at their exact
// positions, as PDF viewers and printers place them; other devices (PDF, printers, previews) get
// the same glyphs as text. A text that lies inside its clip joins the batch, without a clip: each
// clip costs a PDF a path and a graphics state.
void drawLaidOutText(QPainter& painter, GlyphBatch* batch, const ReportPainter::TextPlacement& placed)
{
    const bool asOutlines = batch == nullptr;
    const TextLayoutCache::Laid& laid = *placed.laid;
    const QPointF origin = placed.origin;
    const QRectF& clip = placed.clip;
    const QColor& color = placed.color;
    if (!asOutlines && placed.inside) {
        for (const QGlyphRun& run : laid.runs)
            batch->add(run, origin, color);
        return;
    }
    if (batch)
        batch->flush();
    painter.save();
    painter.setPen(color);
    painter.setClipRect(clip, Qt::IntersectClip);
    if (!asOutlines) {
        drawClippedText(painter, laid.runs, origin, clip);
        painter.restore();
        return;
    }
    // Baselines go down to whole device pixels, where PDF rasterisers put glyph bitmaps.
    const QTransform toDevice = painter.deviceTransform();
    const QTransform fromDevice = toDevice.inverted();
    const auto snapped = [&](const QPointF& at) {
        const QPointF d = toDevice.map(at);
        return fromDevice.map(QPointF(d.x(), std::floor(d.y())));
    };
    QPainterPath path;
    for (const QGlyphRun& run : laid.runs) {
        const QRawFont raw = run.rawFont();
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (qsizetype i = 0; i < glyphs.size(); ++i)
            path.addPath(raw.pathForGlyph(glyphs[i]).translated(snapped(origin + positions[i])));
        for (const QRectF& line : ReportPainter::decorations(run, origin))
            path.addRect(line);
    }
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.fillPath(path, painter.pen().color());
    painter.restore();
}

} // namespace

// A page's items ask for a handful of fonts, item after item, and making a QFont and comparing it
// in the layout cache costs more than the glyphs do.
const QFont& ReportPainter::qFont(const ReportFont& font)
{
    struct Made {
        ReportFont font;
        QFont qfont;
    };
    thread_local std::vector<Made> made;
    for (const Made& m : made) {
        if (m.font == font)
            return m.qfont;
    }
    if (made.size() >= 16)
        made.clear();
    made.push_back({font, ReportFonts::toQFont(font)});
    return made.back().qfont;
}

QPen ReportPainter::framePen(const ReportFrame& frame)
{
    QPen pen(frame.color.isValid() ? frame.color : QColor(Qt::black));
    pen.setWidthF(std::max(0.5, frame.width));
    pen.setCapStyle(Qt::SquareCap);
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

QList<QRectF> ReportPainter::decorations(const QGlyphRun& run, const QPointF& origin)
{
    QList<QRectF> lines;
    if (!run.underline() && !run.strikeOut())
        return lines;
    const QRawFont raw = run.rawFont();
    const QList<QPointF> positions = run.positions();
    const QRectF box = run.boundingRect();
    const double thickness = std::max(1.0, raw.lineThickness());
    const double baseline = positions.isEmpty() ? box.bottom() : positions.front().y();
    const double left = positions.isEmpty() ? box.left() : positions.front().x();
    const double width = box.right() - left;
    if (run.underline())
        lines << QRectF(origin.x() + left, origin.y() + baseline + raw.underlinePosition(), width, thickness);
    if (run.strikeOut())
        lines << QRectF(origin.x() + left, origin.y() + baseline - raw.ascent() / 3, width, thickness);
    return lines;
}

QGlyphRun ReportPainter::shownPart(const QGlyphRun& run, const QPointF& origin, const QRectF& clip)
{
    const QRawFont raw = run.rawFont();
    const QList<quint32> glyphs = run.glyphIndexes();
    const QList<QPointF> positions = run.positions();
    const QList<QPointF> advances = raw.advancesForGlyphIndexes(glyphs);
    QList<quint32> keptGlyphs;
    QList<QPointF> keptPositions;
    for (qsizetype i = 0; i < glyphs.size(); ++i) {
        if (glyphShown(raw, origin + positions[i], advances.value(i).x(), clip)) {
            keptGlyphs << glyphs[i];
            keptPositions << positions[i];
        }
    }
    QGlyphRun kept = run;
    kept.setGlyphIndexes(keptGlyphs);
    kept.setPositions(keptPositions);
    return kept;
}

bool ReportPainter::glyphShown(const QRawFont& font, const QPointF& at, double advance, const QRectF& clip)
{
    const double middleOfLine = (font.descent() - font.ascent()) / 2; // from the baseline
    return clip.contains(QPointF(at.x() + advance / 2, at.y() + middleOfLine));
}

ReportPainter::TextPlacement ReportPainter::placeText(const PreparedItem& item)
{
    TextPlacement placed;
    if (item.text.isEmpty())
        return placed;
    const QRectF rect = item.rect.adjusted(kGapX, kGapY, -kGapX, -kGapY);
    const Qt::Alignment alignment = item.alignment();
    const TextLayoutCache::Laid& laid
        = TextLayoutCache::local().get(item.text, qFont(item.font()), alignment, item.wordWrap(), rect.width());
    double top = rect.top();
    if (alignment & Qt::AlignBottom)
        top = rect.bottom() - laid.height;
    else if (alignment & Qt::AlignVCenter)
        top = rect.top() + (rect.height() - laid.height) / 2;
    placed.laid = &laid;
    placed.origin = QPointF(rect.left(), top);
    placed.clip = item.rect;
    // A rectangle holds every line's when it holds the rectangle around them all.
    placed.inside = !laid.bounds.isNull() && item.rect.contains(laid.bounds.translated(placed.origin));
    placed.color = item.font().color.isValid() ? item.font().color : QColor(Qt::black);
    return placed;
}

namespace {

void paintFrame(QPainter& painter, const QRectF& r, const ReportFrame& frame)
{
    if (frame.sides == 0)
        return;
    painter.setPen(ReportPainter::framePen(frame));
    if (frame.sides & ReportFrame::Left)
        painter.drawLine(r.topLeft(), r.bottomLeft());
    if (frame.sides & ReportFrame::Right)
        painter.drawLine(r.topRight(), r.bottomRight());
    if (frame.sides & ReportFrame::Top)
        painter.drawLine(r.topLeft(), r.topRight());
    if (frame.sides & ReportFrame::Bottom)
        painter.drawLine(r.bottomLeft(), r.bottomRight());
}

// A text item: its fill, its text (into the batch when there is one, as outlines when not), its frame.
void paintText(QPainter& painter, GlyphBatch* batch, const PreparedItem& item)
{
    const bool filled = item.fillColor().isValid() && item.fillColor().alpha() > 0;
    if (batch && filled)
        batch->flush();
    if (filled)
        painter.fillRect(item.rect, item.fillColor());
    const ReportPainter::TextPlacement placed = ReportPainter::placeText(item);
    if (placed.laid)
        drawLaidOutText(painter, batch, placed);
    if (batch && item.frame().sides != 0)
        batch->flush();
    paintFrame(painter, item.rect, item.frame());
}

void paintItem(QPainter& painter, GlyphBatch* batch, const PreparedItem& item)
{
    if (item.kind() == PreparedItem::Kind::Text) {
        paintText(painter, batch, item);
        return;
    }
    if (batch)
        batch->flush();
    switch (item.kind()) {
    case PreparedItem::Kind::Text:
        break;
    case PreparedItem::Kind::Line:
        painter.setPen(ReportPainter::framePen(item.frame()));
        painter.drawLine(item.rect.topLeft(), item.rect.bottomRight());
        break;
    case PreparedItem::Kind::Rectangle: {
        painter.setPen(ReportPainter::framePen(item.frame()));
        painter.setBrush(item.fillColor().isValid() ? QBrush(item.fillColor()) : QBrush(Qt::NoBrush));
        switch (item.shape()) {
        case ShapeObject::Shape::Rectangle: painter.drawRect(item.rect); break;
        case ShapeObject::Shape::RoundRectangle: {
            const double radius = std::min(item.rect.width(), item.rect.height()) / 4;
            painter.setRenderHint(QPainter::Antialiasing, true);
            painter.drawRoundedRect(item.rect, radius, radius);
            painter.setRenderHint(QPainter::Antialiasing, false);
            break;
        }
        case ShapeObject::Shape::Ellipse:
            painter.setRenderHint(QPainter::Antialiasing, true);
            painter.drawEllipse(item.rect);
            painter.setRenderHint(QPainter::Antialiasing, false);
            break;
        }
        painter.setBrush(Qt::NoBrush);
        break;
    }
    case PreparedItem::Kind::Picture:
        if (item.image().isNull()) {
            // A picture that did not decode: its place stays visible as an empty frame.
            QPen pen(QColor(128, 128, 128));
            pen.setWidthF(1);
            painter.setPen(pen);
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(item.rect);
            break;
        }
        if (item.keepAspectRatio()) {
            const QSizeF size = QSizeF(item.image().size()).scaled(item.rect.size(), Qt::KeepAspectRatio);
            painter.drawImage(QRectF(item.rect.topLeft(), size), item.image());
        } else {
            painter.drawImage(item.rect, item.image());
        }
        break;
    }
}

} // namespace

double ReportPainter::textHeight(const QString& text, const ReportFont& font, double width, bool wordWrap)
{
    return TextLayoutCache::local()
               .get(text, qFont(font), Qt::AlignLeft, wordWrap, std::max(1.0, width - 2 * kGapX))
               .height
           + 2 * kGapY;
}

double ReportPainter::deviceScale(const QPaintDevice& device)
{
    return device.logicalDpiX() / 96.0;
}

QPageLayout ReportPainter::pageLayout(const PreparedPage& page)
{
    const double width = page.sizePx.width() * 25.4 / 96.0;
    const double height = page.sizePx.height() * 25.4 / 96.0;
    const bool landscape = width > height;
    const QPageSize size(landscape ? QSizeF(height, width) : QSizeF(width, height), QPageSize::Millimeter,
                         QString(), QPageSize::ExactMatch);
    return QPageLayout(size, landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
}

QImage ReportPainter::renderPage(const PreparedPage& page, double dpi)
{
    const double scale = dpi / 96.0;
    QImage image(std::max(1, static_cast<int>(std::lround(page.sizePx.width() * scale))),
                 std::max(1, static_cast<int>(std::lround(page.sizePx.height() * scale))), QImage::Format_ARGB32_Premultiplied);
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
    // Frames, lines and fills crisp on the pixel grid, as printers and PDF viewers draw them;
    // only text and curved shapes are smoothed.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.fillRect(QRectF(QPointF(0, 0), page.sizePx), Qt::white);
    if (page.dotMatrix) {
        paintCharacterGrid(painter, page);
    } else if (painter.device() && painter.device()->devType() == QInternal::Image) {
        for (const PreparedItem& item : page.items)
            paintItem(painter, nullptr, item);
    } else {
        GlyphBatch batch(painter);
        for (const PreparedItem& item : page.items)
            paintItem(painter, &batch, item);
        batch.flush();
    }
    painter.restore();
}

void ReportPainter::paintCharacterGrid(QPainter& painter, const PreparedPage& page)
{
    const QFont font = ReportFonts::characterGridFont();
    const bool onImage = painter.device() && painter.device()->devType() == QInternal::Image;
    painter.setFont(font);
    painter.setPen(Qt::black);
    QPainterPath outlines;
    CharacterGrid::forEachCharacter(page, [&](QChar character, int column, double y) {
        const QPointF at(column * CharacterGrid::kColumnWidth, y);
        if (onImage)
            outlines.addText(at, font, QString(character));
        else
            painter.drawText(at, QString(character));
    });
    if (onImage) {
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.fillPath(outlines, Qt::black);
    }
}

} // namespace velmora::report
