/*
 * Turns prepared pages into one HTML text with inline styles and saves it together with its
 * pictures. write() first stores the non-null pictures as PNG files, in page and item order, then
 * passes their names to toHtml() and writes the page last. toHtml() walks the pages in the same
 * order, and itemHtml() takes the next name for each such picture, so both walks must skip the
 * same items. When a file cannot be written, the pictures stored so far are removed.
 */
#include "platform/report/HtmlExport.h"

#include "platform/Errors.h"
#include "platform/report/ExportFile.h"
#include "platform/report/ReportFonts.h"
#include "platform/report/ReportNode.h"

#include <QBuffer>
#include <QFileInfo>

#include <cmath>

namespace velmora::report {

namespace {

// Rounds to hundredths of a pixel, so 12.3456 becomes 12.35px.
QString px(double v)
{
    return ReportNode::numberText(std::round(v * 100) / 100) + QLatin1String("px");
}

// HexRgb drops the alpha, so callers test for a fully clear fill before they ask for its colour.
QString colour(const QColor& c)
{
    return c.name(QColor::HexRgb);
}

// Negative sizes become 0, because CSS ignores a declaration with a negative width or height; left
// and top may be negative.
QString box(const QRectF& r)
{
    return QStringLiteral("left:%1;top:%2;width:%3;height:%4;")
        .arg(px(r.left()), px(r.top()), px(std::max(0.0, r.width())), px(std::max(0.0, r.height())));
}

// Widths below 1 are raised to 1, so a frame of 0 or 0.5 still shows, and an unset colour prints
// black.
QString border(const char* side, const ReportFrame& frame)
{
    return QStringLiteral("border-%1:%2 solid %3;")
        .arg(QLatin1String(side), px(std::max(1.0, frame.width)), colour(frame.color.isValid() ? frame.color : Qt::black));
}

QString textStyle(const PreparedItem& item)
{
    QString s = box(item.rect);
    const ReportFont& f = item.font();
    // Points become whole pixels at 96 to the inch: 10 pt is 13.33, written as 13px. The
    // substitute family is the browser's second choice when the first is not installed.
    s += QStringLiteral("font:%1%2%3 '%4','%5',sans-serif;color:%6;")
             .arg(f.italic ? QStringLiteral("italic ") : QString(), f.bold ? QStringLiteral("bold ") : QString(),
                  px(std::lround(f.pointSize * 96.0 / 72.0)), f.family, ReportFonts::substituteFamily(f.family),
                  colour(f.color.isValid() ? f.color : Qt::black));
    if (f.underline || f.strikeOut)
        s += QStringLiteral("text-decoration:%1;").arg(f.underline ? QStringLiteral("underline") : QStringLiteral("line-through"));
    if (item.fillColor().isValid() && item.fillColor().alpha() > 0)
        s += QStringLiteral("background:%1;").arg(colour(item.fillColor()));
    if (item.frame().sides & ReportFrame::Left)
        s += border("left", item.frame());
    if (item.frame().sides & ReportFrame::Right)
        s += border("right", item.frame());
    if (item.frame().sides & ReportFrame::Top)
        s += border("top", item.frame());
    if (item.frame().sides & ReportFrame::Bottom)
        s += border("bottom", item.frame());
    if (item.alignment() & Qt::AlignRight)
        s += QLatin1String("text-align:right;");
    else if (item.alignment() & Qt::AlignHCenter)
        s += QLatin1String("text-align:center;");
    else if (item.alignment() & Qt::AlignJustify)
        s += QLatin1String("text-align:justify;");
    // Text starts at the top of a block by default, so only centre and bottom need the flex
    // column; the span made in itemHtml() is the item it moves.
    if (item.alignment() & (Qt::AlignVCenter | Qt::AlignBottom))
        s += QStringLiteral("display:flex;flex-direction:column;justify-content:%1;")
                 .arg(item.alignment() & Qt::AlignBottom ? QStringLiteral("flex-end") : QStringLiteral("center"));
    if (!item.wordWrap())
        s += QLatin1String("white-space:pre;");
    return s;
}

// Escaping comes before the line breaks are put in; the other way round the break tags would be
// escaped too and show as text.
QString textContent(const QString& text)
{
    QString escaped = ExportFile::documentText(text).toHtmlEscaped();
    escaped.replace(QLatin1Char('\n'), QLatin1String("<br>"));
    return escaped;
}

// picture is the index of the next unused name. It is shared by all pages and advances only when
// an image tag is written.
QString itemHtml(const PreparedItem& item, const QStringList& pictureNames, int* picture)
{
    switch (item.kind()) {
    case PreparedItem::Kind::Text:
        return QStringLiteral("<div class=\"t\" style=\"%1\"><span>%2</span></div>").arg(textStyle(item), textContent(item.text));
    case PreparedItem::Kind::Line: {
        // A line becomes an empty box with a single border along its longer side: 200 by 0 gives a
        // top border 200 wide, 0 by 50 a left border 50 high. Equal sides count as vertical.
        const QRectF r = item.rect.normalized();
        const bool horizontal = r.height() < r.width();
        QRectF placed = r;
        if (horizontal)
            placed.setHeight(0);
        else
            placed.setWidth(0);
        return QStringLiteral("<div style=\"%1%2\"></div>").arg(box(placed), border(horizontal ? "top" : "left", item.frame()));
    }
    case PreparedItem::Kind::Rectangle: {
        QString s = box(item.rect) + QStringLiteral("border:%1 solid %2;").arg(px(std::max(1.0, item.frame().width)),
            colour(item.frame().color.isValid() ? item.frame().color : Qt::black));
        if (item.fillColor().isValid() && item.fillColor().alpha() > 0)
            s += QStringLiteral("background:%1;").arg(colour(item.fillColor()));
        // The corner radius of a round rectangle is a quarter of its shorter side: 80 by 20 gives
        // 5px.
        if (item.shape() == ShapeObject::Shape::Ellipse)
            s += QLatin1String("border-radius:50%;");
        else if (item.shape() == ShapeObject::Shape::RoundRectangle)
            s += QStringLiteral("border-radius:%1;").arg(px(std::min(item.rect.width(), item.rect.height()) / 4));
        return QStringLiteral("<div style=\"%1\"></div>").arg(s);
    }
    case PreparedItem::Kind::Picture: {
        // A null image, or one with no name left, gets a grey outline and uses up no name;
        // toHtml() called without names therefore outlines every picture.
        if (item.image().isNull() || *picture >= pictureNames.size())
            return QStringLiteral("<div style=\"%1border:1px solid #808080;\"></div>").arg(box(item.rect));
        QRectF r = item.rect;
        // The scaled picture keeps the top left corner: an image of 400 by 200 in a box of 100 by
        // 100 is placed as 100 by 50.
        if (item.keepAspectRatio())
            r.setSize(QSizeF(item.image().size()).scaled(item.rect.size(), Qt::KeepAspectRatio));
        return QStringLiteral("<img src=\"%1\" alt=\"\" style=\"%2\">").arg(pictureNames.at((*picture)++).toHtmlEscaped(), box(r));
    }
    }
    return QString();
}

} // namespace

QString HtmlExport::toHtml(const PreparedReport& report, const QString& title, const QStringList& pictureNames)
{
    // The inline styles rely on these rules: a section is the origin its items are placed from and
    // clips them, and border-box keeps borders and padding inside the sizes given.
    QString out = QStringLiteral(
                      "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>%1</title>\n<style>\n"
                      "body{background:#808080;margin:0;padding:16px 0}\n"
                      "section{position:relative;overflow:hidden;background:#fff;margin:0 auto 16px}\n"
                      "section>*{position:absolute;box-sizing:border-box;overflow:hidden}\n"
                      ".t{padding:1px 2px}\n"
                      "</style>\n</head>\n<body>\n")
                      .arg(ExportFile::documentText(title).toHtmlEscaped());
    int picture = 0;
    for (const PreparedPage& page : report.pages) {
        out += QStringLiteral("<section style=\"width:%1;height:%2\">\n").arg(px(page.sizePx.width()), px(page.sizePx.height()));
        for (const PreparedItem& item : page.items)
            out += itemHtml(item, pictureNames, &picture) + QLatin1Char('\n');
        out += QLatin1String("</section>\n");
    }
    out += QLatin1String("</body>\n</html>\n");
    return out;
}

QStringList HtmlExport::write(const PreparedReport& report, const QString& path, const QString& title)
{
    QStringList written;
    QStringList names;
    try {
        for (const PreparedPage& page : report.pages) {
            for (const PreparedItem& item : page.items) {
                // This must stay the same test as in itemHtml(), or pictures would be shown under
                // each other's names.
                if (item.kind() != PreparedItem::Kind::Picture || item.image().isNull())
                    continue;
                const QString file = ExportFile::sibling(path, QStringLiteral("_%1").arg(names.size() + 1), QStringLiteral("png"));
                QByteArray bytes;
                QBuffer buffer(&bytes);
                buffer.open(QIODevice::WriteOnly);
                item.image().save(&buffer, "PNG");
                ExportFile::write(file, bytes);
                written << file;
                // The page refers to its pictures by bare file name, so the files can be moved
                // together.
                names << QFileInfo(file).fileName();
            }
        }
        ExportFile::write(path, toHtml(report, title, names).toUtf8());
    } catch (const AppError&) {
        // The page's own path is not in the list yet, so only pictures are removed here.
        ExportFile::removeAll(written);
        throw;
    }
    written.prepend(path);
    return written;
}

} // namespace velmora::report
