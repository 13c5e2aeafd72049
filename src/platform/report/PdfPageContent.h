#pragma once

#include "platform/report/PreparedReport.h"

#include <QColor>
#include <QList>
#include <QPointF>
#include <QRawFont>

#include <string>

class QGlyphRun;

namespace velmora::report {

class PdfDocument;

// One prepared page as PDF content: the operators that draw its items where ReportPainter puts
// them, in report pixels (the page's matrix turns them into points, y downwards). Texts in one
// font and colour share a text object; anything else drawn ends it first, so what lies over
// what is kept.
class PdfPageContent {
public:
    PdfPageContent(PdfDocument& document, std::string& out) : m_document(document), m_out(out) {}

    // The page's content; heightPt is the page's height in points.
    void write(const PreparedPage& page, double heightPt);

private:
    struct State {
        int face = -1;
        double size = 0;
        QRgb fill = qRgb(0, 0, 0);
        QRgb stroke = qRgb(0, 0, 0);
        int fillAlpha = 255;
        int strokeAlpha = 255;
        double lineWidth = 1;
        Qt::PenJoinStyle join = Qt::MiterJoin;
    };

    void item(const PreparedItem& item);
    void text(const PreparedItem& item);
    void characterGrid(const PreparedPage& page);
    // A run's glyphs at origin + their positions.
    void glyphs(const QGlyphRun& run, const QPointF& origin, const QColor& color);
    // The glyphs of a face that cannot be embedded, as filled shapes: seen, not searchable.
    void outlines(const QGlyphRun& run, const QPointF& origin, const QColor& color);
    void decorations(const QGlyphRun& run, const QPointF& origin, const QColor& color);
    void shape(const PreparedItem& item);
    void picture(const PreparedItem& item);

    void beginText();
    void endText();
    void save();
    void restore();
    // The fill ('f') or stroke ('s') colour and opacity, where they change.
    void colour(const QColor& color, QRgb& current, int& currentAlpha, char kind);
    void setFill(const QColor& color);
    void setPen(const QColor& color, double width, Qt::PenJoinStyle join);
    void fillRect(const QRectF& rect, const QColor& color);
    void line(const QPointF& from, const QPointF& to);
    void rect(const QRectF& rect);
    void number(double value, int decimals = 4);
    void op(const char* text) { m_out += text; }

    PdfDocument& m_document;
    std::string& m_out;
    State m_state;
    State m_saved;
    bool m_inText = false;
    // The start of the current text line, in ten-thousandths of a pixel as written.
    long long m_lineX = 0;
    long long m_lineY = 0;
    QRawFont m_lastFont;
    int m_lastFace = -1;
};

} // namespace velmora::report
