/*
 * Turns one prepared page into PDF drawing operators, in pixels with y running down. write() sets
 * up the coordinates and sends each item to a method by its kind, or a dot-matrix page's
 * characters one by one to glyphs(). A text object is left open so that neighbouring texts can
 * share it; whatever draws a path or a picture, or saves the state, must call endText() first.
 * m_state mirrors the colours, pen and font already written, so unchanged ones are not repeated.
 * Fonts, images and opacities belong to the document and are named here by number.
 */
#include "platform/report/PdfPageContent.h"

#include "platform/Errors.h"
#include "platform/report/CharacterGrid.h"
#include "platform/report/PdfDocument.h"
#include "platform/report/ReportFonts.h"
#include "platform/report/ReportPainter.h"
#include "platform/report/TextLayoutCache.h"

#include <QGlyphRun>
#include <QPainterPath>

#include <cmath>

namespace velmora::report {

namespace {

// Glyph ids as the four hexadecimal digits of Identity-H.
void appendGlyph(std::string& out, quint32 glyph)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    out += kHex[(glyph >> 12) & 0xF];
    out += kHex[(glyph >> 8) & 0xF];
    out += kHex[(glyph >> 4) & 0xF];
    out += kHex[glyph & 0xF];
}

// Ten-thousandths of a pixel: where texts are put, written exactly, so that moves between them
// add up to no error.
long long fine(double px)
{
    // The unit is a millionth of a pixel, which six decimals write exactly: 12.5 becomes 12500000.
    return std::llround(px * 1000000);
}

// A Bézier control point's distance from a quarter circle's end, per radius.
constexpr double kKappa = 0.5522847498;

} // namespace

void PdfPageContent::write(const PreparedPage& page, double heightPt)
{
    // Nothing carries over from an earlier page: an operator skipped because m_state still matched
    // would be missing from this one.
    m_state = State();
    m_inText = false;
    // Scales pixels to points, 96 to 72 an inch, and turns y over, since PDF counts it from the
    // bottom. On a page 842 points high, pixel row 100 lands at 842 - 75 = 767.
    op("0.75 0 0 -0.75 0 ");
    number(heightPt);
    op(" cm\n2 J 0 j 2 M\n");
    fillRect(QRectF(QPointF(0, 0), page.sizePx), Qt::white); // as ReportPainter starts every page
    if (page.dotMatrix) {
        characterGrid(page);
    } else {
        for (const PreparedItem& each : page.items)
            item(each);
    }
    endText();
}

void PdfPageContent::item(const PreparedItem& item)
{
    switch (item.kind()) {
    case PreparedItem::Kind::Text: text(item); return;
    case PreparedItem::Kind::Line: {
        endText();
        const QPen pen = ReportPainter::framePen(item.frame());
        setPen(pen.color(), pen.widthF(), pen.joinStyle());
        line(item.rect.topLeft(), item.rect.bottomRight());
        op("S\n");
        return;
    }
    case PreparedItem::Kind::Rectangle: shape(item); return;
    case PreparedItem::Kind::Picture: picture(item); return;
    }
    // Every case above returns, so only a kind without a case gets here; it fails loudly instead
    // of going missing from the page.
    throw AppError(QStringLiteral("PDF yazıcısı bu öğe türünü çizemiyor (%1): %2")
                       .arg(int(item.kind()))
                       .arg(item.objectName()));
}

void PdfPageContent::text(const PreparedItem& item)
{
    if (item.fillColor().isValid() && item.fillColor().alpha() > 0) {
        endText();
        fillRect(item.rect, item.fillColor());
    }
    const ReportPainter::TextPlacement placed = ReportPainter::placeText(item);
    if (placed.laid && placed.inside) {
        for (const QGlyphRun& run : placed.laid->runs) {
            glyphs(run, placed.origin, placed.color);
            decorations(run, placed.origin, placed.color);
        }
    } else if (placed.laid) {
        // Only the glyphs the clip shows, and the clip for the parts of them that cross it.
        endText();
        // q and Q may not stand inside a text object, hence endText() before save() and again
        // before restore(), as glyphs() leaves one open. "W n" sets the clip without painting, and
        // only Q lifts it.
        save();
        rect(placed.clip);
        op("W n\n");
        for (const QGlyphRun& run : placed.laid->runs) {
            const QGlyphRun kept = ReportPainter::shownPart(run, placed.origin, placed.clip);
            if (kept.glyphIndexes().isEmpty())
                continue;
            glyphs(kept, placed.origin, placed.color);
            decorations(kept, placed.origin, placed.color);
        }
        endText();
        restore();
    }
    if (item.frame().sides != 0) {
        endText();
        const ReportFrame& frame = item.frame();
        const QPen pen = ReportPainter::framePen(frame);
        setPen(pen.color(), pen.widthF(), pen.joinStyle());
        const QRectF& r = item.rect;
        if (frame.sides & ReportFrame::Left)
            line(r.topLeft(), r.bottomLeft());
        if (frame.sides & ReportFrame::Right)
            line(r.topRight(), r.bottomRight());
        if (frame.sides & ReportFrame::Top)
            line(r.topLeft(), r.topRight());
        if (frame.sides & ReportFrame::Bottom)
            line(r.bottomLeft(), r.bottomRight());
        op("S\n");
    }
}

// Writes one Td and one TJ for each stretch of glyphs on the same baseline. The run must have a
// position for each glyph id.
void PdfPageContent::glyphs(const QGlyphRun& run, const QPointF& origin, const QColor& color)
{
    const QRawFont raw = run.rawFont();
    if (m_lastFace < 0 || !(raw == m_lastFont)) {
        m_lastFace = m_document.fonts().faceOf(raw);
        m_lastFont = raw;
    }
    const int face = m_lastFace;
    if (face < 0) {
        outlines(run, origin, color);
        return;
    }
    PdfFonts& fonts = m_document.fonts();
    const double size = raw.pixelSize();
    beginText();
    // The font belongs to the graphics state and outlasts ET, so Tf is needed only when the face
    // or size changes, even in a new text object.
    if (face != m_state.face || size != m_state.size) {
        op("/F");
        m_out += std::to_string(face);
        op(" ");
        number(size);
        op(" Tf\n");
        m_state.face = face;
        m_state.size = size;
    }
    setFill(color);
    const QList<quint32> ids = run.glyphIndexes();
    const QList<QPointF> positions = run.positions();
    // Adjustments in thousandths of the size, as fine as a ten-thousandth of a pixel needs.
    const int decimals = size <= 24 ? 1 : 2;
    // Must match decimals, so that the adjustment reckoned with is the one written. At size 24 a
    // step of 0.1 is 0.0024 pixel; at 48 a step of 0.01 is 0.00048.
    const double step = decimals == 1 ? 10 : 100;
    for (qsizetype i = 0; i < ids.size();) {
        const long long x = fine(origin.x() + positions[i].x());
        const long long y = fine(origin.y() + positions[i].y());
        // Td moves from the start of the current line, not from the end of the text shown, so the
        // last start is subtracted. y is reversed because beginText() turns it over: from (10.5,
        // 20) to (10.5, 32) is "0 -12".
        number(double(x - m_lineX) / 1000000, 6);
        op(" ");
        number(double(m_lineY - y) / 1000000, 6);
        op(" Td [");
        m_lineX = x;
        m_lineY = y;
        double pen = double(x) / 1000000;
        bool open = false;
        qsizetype j = i;
        for (; j < ids.size() && positions[j].y() == positions[i].y(); ++j) {
            if (j > i) {
                // Where a reader would put the glyph unaided. TJ subtracts its numbers, so a
                // positive one moves left: at size 16 a width of 600 moves the pen by 9.6, and a
                // glyph wanted at 10 needs (9.6 - 10) * 1000 / 16 = -25.
                const double natural = pen + fonts.width(face, ids[j - 1]) * size / 1000;
                const double adjustment
                    = std::round((natural - (origin.x() + positions[j].x())) * 1000 / size * step) / step;
                if (adjustment != 0) {
                    if (open)
                        op(">");
                    open = false;
                    appendPdfNumber(m_out, adjustment, decimals);
                }
                // Follows the reader's pen with the rounded adjustment, so what rounding left over
                // is made good at the next glyph instead of adding up.
                pen = natural - adjustment * size / 1000;
            }
            if (!open)
                op("<");
            open = true;
            appendGlyph(m_out, ids[j]);
            fonts.use(face, ids[j]);
        }
        if (open)
            op(">");
        op("]TJ\n");
        i = j;
    }
}

void PdfPageContent::outlines(const QGlyphRun& run, const QPointF& origin, const QColor& color)
{
    endText();
    setFill(color);
    const QRawFont raw = run.rawFont();
    const QList<quint32> ids = run.glyphIndexes();
    const QList<QPointF> positions = run.positions();
    for (qsizetype i = 0; i < ids.size(); ++i) {
        const QPainterPath path = raw.pathForGlyph(ids[i]).translated(origin + positions[i]);
        for (int e = 0; e < path.elementCount(); ++e) {
            const QPainterPath::Element& element = path.elementAt(e);
            number(element.x, 3);
            op(" ");
            number(element.y, 3);
            // A curve comes as one CurveToElement and two data elements, while PDF wants all three
            // points before the operator. So "c" follows only a data element with no other data
            // element behind it.
            if (element.type == QPainterPath::MoveToElement)
                op(" m\n");
            else if (element.type == QPainterPath::LineToElement)
                op(" l\n");
            else if (element.type == QPainterPath::CurveToDataElement && e + 1 < path.elementCount()
                     && path.elementAt(e + 1).type == QPainterPath::CurveToDataElement)
                op(" ");
            else if (element.type == QPainterPath::CurveToDataElement)
                op(" c\n");
            else
                op(" ");
        }
        if (!path.isEmpty())
            op("f\n");
    }
    const QGlyphRun hidden = m_document.fonts().searchableStandIn(run);
    if (!hidden.glyphIndexes().isEmpty()) {
        // m_state does not track this mode, so it is put back by hand below; otherwise later text
        // would be invisible too.
        op("3 Tr\n"); // neither filled nor stroked
        glyphs(hidden, origin, color);
        op("0 Tr\n");
    }
}

void PdfPageContent::decorations(const QGlyphRun& run, const QPointF& origin, const QColor& color)
{
    if (!run.underline() && !run.strikeOut())
        return;
    const QList<QPointF> positions = run.positions();
    if (positions.isEmpty())
        return;
    endText();
    // A line of the font's thickness with flat ends, from the first glyph's whole pixel to the
    // run's end, as a painter decorates a run on a PDF.
    const QRawFont raw = run.rawFont();
    const QList<QPointF> advances = raw.advancesForGlyphIndexes(run.glyphIndexes());
    const QPointF start = origin + positions.front();
    const double end = origin.x() + positions.back().x() + advances.value(advances.size() - 1).x();
    setPen(color, raw.lineThickness(), Qt::BevelJoin);
    // The cap is not in m_state either, so the page's square caps are set again after the stroke.
    op("0 J\n");
    // With the baseline at 20 and an underline position of 1.3 the line lies at 20 + 2 + 0.5 =
    // 22.5; a start at 10.7 becomes 10.
    if (run.underline())
        line(QPointF(std::floor(start.x()), start.y() + std::ceil(raw.underlinePosition()) + 0.5),
             QPointF(std::floor(end), start.y() + std::ceil(raw.underlinePosition()) + 0.5));
    if (run.strikeOut())
        line(QPointF(std::floor(start.x()), start.y() - raw.ascent() / 3), QPointF(std::floor(end), start.y() - raw.ascent() / 3));
    op("S\n2 J\n");
}

void PdfPageContent::characterGrid(const PreparedPage& page)
{
    const QFont font = ReportFonts::characterGridFont();
    // Characters are laid out singly and placed by column, so the font's own advances do not
    // affect the spacing.
    CharacterGrid::forEachCharacter(page, [&](QChar character, int column, double y) {
        const TextLayoutCache::Laid& laid
            = TextLayoutCache::local().get(QString(character), font, Qt::AlignLeft, false, 1e6);
        for (const QGlyphRun& run : laid.runs) {
            if (run.positions().isEmpty())
                continue;
            // The run's baseline on the line's; a painter cuts a text's start down to a 64th of
            // a pixel.
            const double x = std::floor(column * CharacterGrid::kColumnWidth * 64) / 64;
            glyphs(run, QPointF(x, y - run.positions().front().y()), Qt::black);
        }
    });
}

void PdfPageContent::shape(const PreparedItem& item)
{
    endText();
    const QPen pen = ReportPainter::framePen(item.frame());
    // Colours and pen come before the path begins, as their operators may not stand between a
    // path's construction and its painting.
    setPen(pen.color(), pen.widthF(), pen.joinStyle());
    const bool filled = item.fillColor().isValid();
    if (filled)
        setFill(item.fillColor());
    const QRectF& r = item.rect;
    const auto point = [&](double x, double y, const char* what) {
        number(x);
        op(" ");
        number(y);
        op(what);
    };
    switch (item.shape()) {
    case ShapeObject::Shape::Rectangle: rect(r); break;
    case ShapeObject::Shape::RoundRectangle: {
        // A quarter of the shorter side: 80 by 40 gives a radius of 10. k is measured from the
        // corner, not from the arc's end: 10 * (1 - 0.5523) is about 4.48.
        const double radius = std::min(r.width(), r.height()) / 4;
        const double k = radius * (1 - kKappa);
        point(r.left() + radius, r.top(), " m\n");
        point(r.right() - radius, r.top(), " l\n");
        point(r.right() - k, r.top(), " ");
        point(r.right(), r.top() + k, " ");
        point(r.right(), r.top() + radius, " c\n");
        point(r.right(), r.bottom() - radius, " l\n");
        point(r.right(), r.bottom() - k, " ");
        point(r.right() - k, r.bottom(), " ");
        point(r.right() - radius, r.bottom(), " c\n");
        point(r.left() + radius, r.bottom(), " l\n");
        point(r.left() + k, r.bottom(), " ");
        point(r.left(), r.bottom() - k, " ");
        point(r.left(), r.bottom() - radius, " c\n");
        point(r.left(), r.top() + radius, " l\n");
        point(r.left(), r.top() + k, " ");
        point(r.left() + k, r.top(), " ");
        point(r.left() + radius, r.top(), " c\nh\n");
        break;
    }
    case ShapeObject::Shape::Ellipse: {
        const QPointF c = r.center();
        const double rx = r.width() / 2;
        const double ry = r.height() / 2;
        // Four quarter curves, from the rightmost point by way of the bottom, the left and the
        // top. With ry = 100 the first control point lies about 55.2 below the centre.
        point(c.x() + rx, c.y(), " m\n");
        point(c.x() + rx, c.y() + ry * kKappa, " ");
        point(c.x() + rx * kKappa, c.y() + ry, " ");
        point(c.x(), c.y() + ry, " c\n");
        point(c.x() - rx * kKappa, c.y() + ry, " ");
        point(c.x() - rx, c.y() + ry * kKappa, " ");
        point(c.x() - rx, c.y(), " c\n");
        point(c.x() - rx, c.y() - ry * kKappa, " ");
        point(c.x() - rx * kKappa, c.y() - ry, " ");
        point(c.x(), c.y() - ry, " c\n");
        point(c.x() + rx * kKappa, c.y() - ry, " ");
        point(c.x() + rx, c.y() - ry * kKappa, " ");
        point(c.x() + rx, c.y(), " c\nh\n");
        break;
    }
    }
    op(filled ? "B\n" : "S\n");
}

void PdfPageContent::picture(const PreparedItem& item)
{
    endText();
    const QImage& image = item.image();
    if (image.isNull()) {
        // A picture that did not decode: its place stays visible as an empty frame.
        setPen(QColor(128, 128, 128), 1, QPen().joinStyle());
        rect(item.rect);
        op("S\n");
        return;
    }
    // A picture that keeps its ratio stays at the top left: 200 by 100 in a 100 by 100 rectangle
    // becomes 100 by 50, with the space left below.
    const QRectF target = item.keepAspectRatio()
                              ? QRectF(item.rect.topLeft(), QSizeF(image.size()).scaled(item.rect.size(), Qt::KeepAspectRatio))
                              : item.rect;
    const int name = m_document.imageOf(image);
    // An image fills a unit square with its top at y = 1. The negative height, counted from the
    // bottom edge, brings that top to target.top(), so the picture stands upright. Q undoes the
    // matrix, which m_state does not track.
    op("q ");
    number(target.width());
    op(" 0 0 ");
    number(-target.height());
    op(" ");
    number(target.left());
    op(" ");
    number(target.bottom());
    op(" cm /I");
    m_out += std::to_string(name);
    op(" Do Q\n");
}

void PdfPageContent::beginText()
{
    if (m_inText)
        return;
    // Turns y back for the glyphs, which would otherwise stand upside down on the turned page. Tm
    // also puts the line start at the origin, so m_lineX and m_lineY go to zero with it.
    op("BT 1 0 0 -1 0 0 Tm\n");
    m_inText = true;
    m_lineX = 0;
    m_lineY = 0;
}

void PdfPageContent::endText()
{
    if (!m_inText)
        return;
    op("ET\n");
    m_inText = false;
}

// Holds one level only: a second save() before restore() would overwrite m_saved.
void PdfPageContent::save()
{
    op("q\n");
    m_saved = m_state;
}

void PdfPageContent::restore()
{
    op("Q\n");
    // Q drops the colours, pen and font set since q. If m_state kept them, later operators would
    // be skipped although the reader no longer has those settings.
    m_state = m_saved;
}

// current and currentAlpha are the fields of m_state for filling or for stroking. rgb() leaves the
// alpha out, so opacity has a test of its own.
void PdfPageContent::colour(const QColor& color, QRgb& current, int& currentAlpha, char kind)
{
    const QRgb rgb = color.rgb();
    if (rgb != current) {
        number(qRed(rgb) / 255.0);
        op(" ");
        number(qGreen(rgb) / 255.0);
        op(" ");
        number(qBlue(rgb) / 255.0);
        op(kind == 'f' ? " rg\n" : " RG\n");
        current = rgb;
    }
    if (color.alpha() != currentAlpha) {
        // gs looks its name up in the page's resources, so the document is told of each opacity
        // used. A fill with alpha 128 is written as "/Of128 gs".
        m_document.useOpacity(kind, color.alpha());
        op(kind == 'f' ? "/Of" : "/Os");
        m_out += std::to_string(color.alpha());
        op(" gs\n");
        currentAlpha = color.alpha();
    }
}

void PdfPageContent::setFill(const QColor& color)
{
    colour(color, m_state.fill, m_state.fillAlpha, 'f');
}

void PdfPageContent::setPen(const QColor& color, double width, Qt::PenJoinStyle join)
{
    colour(color, m_state.stroke, m_state.strokeAlpha, 's');
    if (width != m_state.lineWidth) {
        number(width);
        op(" w\n");
        m_state.lineWidth = width;
    }
    if (join != m_state.join) {
        op(join == Qt::RoundJoin ? "1 j\n" : join == Qt::BevelJoin ? "2 j\n" : "0 j\n");
        m_state.join = join;
    }
}

void PdfPageContent::fillRect(const QRectF& r, const QColor& color)
{
    setFill(color);
    rect(r);
    op("f\n");
}

// Only adds to the path; the caller strokes it, so several lines can share one S.
void PdfPageContent::line(const QPointF& from, const QPointF& to)
{
    number(from.x());
    op(" ");
    number(from.y());
    op(" m ");
    number(to.x());
    op(" ");
    number(to.y());
    op(" l\n");
}

// Also path only: callers go on to fill it, stroke it or clip by it.
void PdfPageContent::rect(const QRectF& r)
{
    number(r.left());
    op(" ");
    number(r.top());
    op(" ");
    number(r.width());
    op(" ");
    number(r.height());
    op(" re\n");
}

void PdfPageContent::number(double value, int decimals)
{
    appendPdfNumber(m_out, value, decimals);
}

} // namespace velmora::report
