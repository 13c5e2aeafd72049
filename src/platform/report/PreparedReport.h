#pragma once

#include "platform/report/ReportStyle.h"
#include "platform/report/ShapeObject.h"

#include <QImage>
#include <QMarginsF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <vector>

namespace velmora::report {

// One thing to draw on a prepared page. Rectangles are in report pixels (96 per inch) from
// the paper's top left corner, margins included.
struct PreparedItem {
    enum class Kind { Text, Line, Rectangle, Picture };
    Kind kind = Kind::Text;
    QString objectName;
    QRectF rect;

    // Text: the final text, drawn with font and alignment inside rect, over the fill colour
    // (invalid: none), with the frame's sides. Dot-matrix text is drawn in a fixed-pitch font.
    QString text;
    ReportFont font;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop;
    bool wordWrap = true;
    bool fixedPitch = false;
    bool dataBand = false;  // printed by a data band: spreadsheets take their columns from these
    QString numberFormat;   // a numeric display format ("%2.2n", "#,##0.00"); empty: none
    QColor fillColor;
    ReportFrame frame; // Line: its width and colour are the pen; Rectangle: the outline

    // Line: from rect.topLeft() to rect.bottomRight().
    // Rectangle: the shape inside rect, filled with fillColor.
    ShapeObject::Shape shape = ShapeObject::Shape::Rectangle;

    // Picture: scaled into rect, keeping its aspect ratio when asked.
    QImage image;
    bool keepAspectRatio = true;
};

struct PreparedPage {
    QSizeF paperSizeMm;  // as oriented
    QMarginsF marginsMm;
    QSizeF sizePx;       // the paper in report pixels (taller with a page height override)
    bool landscape = false;
    bool dotMatrix = false;
    std::vector<PreparedItem> items;
};

// The result of preparing a report: pages of positioned items, ready to paint or export.
class PreparedReport {
public:
    std::vector<PreparedPage> pages;
    QString printerName;
    // What did not print as designed, a sentence each (objects of a kind this engine does not
    // draw, a band cut at a page's end): the preview's status line and the runner's message.
    QStringList notes;

    int pageCount() const { return static_cast<int>(pages.size()); }
    void clear() { pages.clear(); printerName.clear(); notes.clear(); }
    // A line per item: "<page> <kind> <left>,<top>,<width>,<height> <object> <text>", numbers with
    // at most two decimals, line breaks in texts shown as "\n".
    QString dump() const;
};

} // namespace velmora::report
