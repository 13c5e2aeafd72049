#pragma once

#include "platform/report/PreparedReport.h"
#include "platform/report/TextLayoutCache.h"

#include <QImage>
#include <QPageLayout>
#include <QPen>

class QGlyphRun;
class QPainter;
class QPaintDevice;
class QRawFont;

namespace velmora::report {

// Paints prepared pages onto any painter: report pixels (96 an inch) scaled to the device.
// Laser pages draw their items; dot-matrix pages draw their character grid in fixed pitch.
class ReportPainter {
public:
    // Paints in report pixels scaled by scale, from the painter's current origin, on white.
    static void paintPage(QPainter& painter, const PreparedPage& page, double scale = 1);
    // The height a text object needs for its text in width, laid out as it is painted.
    static double textHeight(const QString& text, const ReportFont& font, double width, bool wordWrap);
    // The scale from report pixels to the device's own units.
    static double deviceScale(const QPaintDevice& device);
    // The paper of a page as it is drawn (a long page is taller than its paper), without margins.
    static QPageLayout pageLayout(const PreparedPage& page);
    // The page as an image at dpi dots an inch.
    static QImage renderPage(const PreparedPage& page, double dpi = 96);

    // Where a text item's glyphs go, as every device draws them: the layout's glyphs from
    // origin, kept to clip (the item's rectangle).
    struct TextPlacement {
        const TextLayoutCache::Laid* laid = nullptr; // null: nothing to draw
        QPointF origin;
        QRectF clip;
        bool inside = false; // every line lies inside clip
        QColor color;
    };
    // Valid until the next text is laid out on the thread.
    static TextPlacement placeText(const PreparedItem& item);
    // Whether a glyph at `at` (its baseline, in page pixels) shows inside clip: a glyph whose
    // middle is inside stays, so a text layer never holds text that is not to be seen.
    static bool glyphShown(const QRawFont& font, const QPointF& at, double advance, const QRectF& clip);
    // The glyphs of a run laid out from origin that glyphShown() keeps inside clip.
    static QGlyphRun shownPart(const QGlyphRun& run, const QPointF& origin, const QRectF& clip);
    // The underline and strike-out of a run laid out from origin, as filled rectangles.
    static QList<QRectF> decorations(const QGlyphRun& run, const QPointF& origin);
    // The pen of frames and lines.
    static QPen framePen(const ReportFrame& frame);
    // The QFont of a report font, made once.
    static const QFont& qFont(const ReportFont& font);

private:
    static void paintCharacterGrid(QPainter& painter, const PreparedPage& page);
};

} // namespace velmora::report
