#pragma once

#include "platform/report/ReportStyle.h"
#include "platform/report/ShapeObject.h"

#include <QImage>
#include <QMarginsF>
#include <QRectF>
#include <QSharedData>
#include <QSharedDataPointer>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <vector>

namespace velmora::report {

// What a prepared item draws.
enum class PreparedKind : quint8 { Text, Line, Rectangle, Picture };

// How the items of one object are drawn: kind, name, font, alignment, formats, fill, frame, shape and
// picture. Held once per object and shared by the items it prints, so a prepared report of many
// rows costs little more than its rectangles and texts.
struct PreparedLook : QSharedData {
    PreparedKind kind = PreparedKind::Text;
    QString objectName;
    ReportFont font;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop;
    bool wordWrap = true;
    bool fixedPitch = false;
    bool dataBand = false; // printed by a data band: spreadsheets take their columns from these
    QString numberFormat;  // a numeric display format ("%2.2n", "#,##0.00"); empty: none
    QColor fillColor;
    ReportFrame frame; // Line: its width and colour are the pen; Rectangle: the outline
    ShapeObject::Shape shape = ShapeObject::Shape::Rectangle;
    QImage image;
    bool keepAspectRatio = true;
};

// One thing to draw on a prepared page. Rectangles are in report pixels (96 per inch) from
// the paper's top left corner, margins included. A report holds an item per object and row,
// so an item is its rectangle, its text and its shared look alone (64 bytes): the kind is the
// look's, as every item of an object is of one kind.
struct PreparedItem {
    using Kind = PreparedKind;

    QRectF rect;
    // Text: the final text, drawn with font and alignment inside rect, over the fill colour
    // (invalid: none), with the frame's sides. Dot-matrix text is drawn in a fixed-pitch font.
    QString text;

    // Line: from rect.topLeft() to rect.bottomRight().
    // Rectangle: the shape inside rect, filled with fillColor.
    // Picture: the image scaled into rect, keeping its aspect ratio when asked.
    Kind kind() const { return look().kind; }
    void setKind(Kind kind);

    const PreparedLook& look() const;
    // This item's look to change: copied first when other items share it.
    PreparedLook& editLook();
    void setLook(const QSharedDataPointer<PreparedLook>& look) { m_look = look; } // the kind with it
    const QSharedDataPointer<PreparedLook>& sharedLook() const { return m_look; }

    const QString& objectName() const { return look().objectName; }
    const ReportFont& font() const { return look().font; }
    Qt::Alignment alignment() const { return look().alignment; }
    bool wordWrap() const { return look().wordWrap; }
    bool fixedPitch() const { return look().fixedPitch; }
    bool dataBand() const { return look().dataBand; }
    const QString& numberFormat() const { return look().numberFormat; }
    const QColor& fillColor() const { return look().fillColor; }
    const ReportFrame& frame() const { return look().frame; }
    ShapeObject::Shape shape() const { return look().shape; }
    const QImage& image() const { return look().image; }
    bool keepAspectRatio() const { return look().keepAspectRatio; }

private:
    QSharedDataPointer<PreparedLook> m_look; // null: the default look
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
