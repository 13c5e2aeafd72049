/*
 * Pulls the styles, workbook and sheet parts out of an .xlsx and turns them into lookup tables
 * that tests query by cell reference. The constructor does all the reading, and ok() turns true
 * only after both XML passes have run. A cell keeps just an index into the style list; style()
 * resolves it on request, so the two passes share no state beyond that index. describe() joins
 * both halves into one comparable line.
 */
#include "support/XlsxReadBack.h"

#include <QProcess>
#include <QRegularExpression>
#include <QXmlStreamReader>

namespace velmora::test {

namespace {

// An absent attribute gives an empty string, which toInt() turns into 0. Callers rely on that: a
// cell without "s" gets style 0.
QString attribute(const QXmlStreamReader& xml, const char* name)
{
    return xml.attributes().value(QLatin1String(name)).toString();
}

} // namespace

QByteArray XlsxReadBack::part(const QString& path, const QString& name)
{
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), path, name});
    // waitForFinished() also returns false when unzip cannot be started or runs past 60 seconds,
    // so those cases end in the same empty array as a missing part.
    if (!unzip.waitForFinished(60000) || unzip.exitCode() != 0)
        return QByteArray();
    return unzip.readAllStandardOutput();
}

XlsxReadBack::XlsxReadBack(const QString& path)
{
    const QByteArray sheet = part(path, QStringLiteral("xl/worksheets/sheet1.xml"));
    const QByteArray styles = part(path, QStringLiteral("xl/styles.xml"));
    const QByteArray book = part(path, QStringLiteral("xl/workbook.xml"));
    // Leaving here keeps m_ok false and the tables empty.
    if (sheet.isEmpty() || styles.isEmpty() || book.isEmpty())
        return;
    // The first match is the first sheet listed in the workbook. No match leaves the name empty
    // without affecting ok().
    const QRegularExpressionMatch name = QRegularExpression(QStringLiteral("<sheet name=\"([^\"]*)\"")).match(QString::fromUtf8(book));
    m_sheetName = name.captured(1);
    readStyles(styles);
    readSheet(sheet);
    m_ok = true;
}

// One forward pass. Fonts, fills, borders and number formats must come before cellXfs, because
// each xf copies the values behind its indexes as soon as it is read: fontId 1 takes the second
// font seen so far.
void XlsxReadBack::readStyles(const QByteArray& bytes)
{
    struct Font {
        QString name, color;
        double size = 0;
        bool bold = false;
    };
    QHash<int, QString> formats;
    QList<Font> fonts;
    QStringList fills;
    QStringList borders;
    QXmlStreamReader xml(bytes);
    // The collection opened last; it is not cleared when that collection ends. It tells the xf
    // entries of cellXfs, which cells refer to, from those of cellStyleXfs, which would shift the
    // indexes if they were counted.
    QString section;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        const QStringView tag = xml.name();
        if (tag == u"fonts" || tag == u"fills" || tag == u"borders" || tag == u"cellXfs" || tag == u"cellStyleXfs")
            section = tag.toString();
        else if (tag == u"numFmt")
            formats.insert(attribute(xml, "numFmtId").toInt(), attribute(xml, "formatCode"));
        else if (tag == u"font" && section == u"fonts")
            fonts.append(Font());
        else if (section == u"fonts" && !fonts.isEmpty()) {
            if (tag == u"b")
                fonts.last().bold = true;
            else if (tag == u"sz")
                fonts.last().size = attribute(xml, "val").toDouble();
            else if (tag == u"color")
                fonts.last().color = attribute(xml, "rgb");
            else if (tag == u"name")
                fonts.last().name = attribute(xml, "val");
        } else if (tag == u"fill")
            fills.append(QString());
        else if (tag == u"fgColor" && section == u"fills" && !fills.isEmpty())
            fills.last() = attribute(xml, "rgb");
        else if (tag == u"border" && section == u"borders")
            borders.append(QString());
        else if (tag == u"left" && section == u"borders" && !borders.isEmpty())
            borders.last() = attribute(xml, "style");
        else if (tag == u"xf" && section == u"cellXfs") {
            // Appended in document order, so the position in m_styles is the number a cell's "s"
            // attribute gives. An index past the end of its list leaves the defaults.
            Style style;
            const int font = attribute(xml, "fontId").toInt();
            if (font < fonts.size()) {
                style.fontName = fonts[font].name;
                style.fontSize = fonts[font].size;
                style.bold = fonts[font].bold;
                style.fontColor = fonts[font].color;
            }
            const int fill = attribute(xml, "fillId").toInt();
            style.fill = fill < fills.size() ? fills[fill] : QString();
            const int border = attribute(xml, "borderId").toInt();
            style.border = border < borders.size() ? borders[border] : QString();
            // An id without a numFmt element, such as a built-in one, gives an empty format.
            style.numberFormat = formats.value(attribute(xml, "numFmtId").toInt());
            m_styles.append(style);
        } else if (tag == u"alignment" && section == u"cellXfs" && !m_styles.isEmpty()) {
            // The alignment element is a child of xf and arrives after it, so it completes the
            // style just appended.
            m_styles.last().horizontal = attribute(xml, "horizontal");
            m_styles.last().wrap = attribute(xml, "wrapText") == u"1";
        }
    }
}

void XlsxReadBack::readSheet(const QByteArray& bytes)
{
    QXmlStreamReader xml(bytes);
    QString ref;
    Cell current;
    while (!xml.atEnd()) {
        xml.readNext();
        // Value and formula are child elements, so the cell is complete only at its end tag.
        if (xml.isEndElement() && xml.name() == u"c") {
            m_cells.insert(ref, current);
            continue;
        }
        if (!xml.isStartElement())
            continue;
        const QStringView tag = xml.name();
        if (tag == u"c") {
            ref = attribute(xml, "r");
            // Without this reset an empty cell would take over the value and formula of the one
            // before it.
            current = Cell();
            current.style = attribute(xml, "s").toInt();
            current.text = attribute(xml, "t") == u"inlineStr";
            // Cuts the reference at its first digit: "AB12" gives "12", so row 12.
            m_lastRow = std::max(m_lastRow, ref.mid(ref.indexOf(QRegularExpression(QStringLiteral("[0-9]")))).toInt());
        } else if (tag == u"v" || tag == u"t") {
            current.value = xml.readElementText();
        } else if (tag == u"f") {
            current.formula = xml.readElementText();
        } else if (tag == u"mergeCell") {
            m_merges.append(attribute(xml, "ref"));
        } else if (tag == u"col") {
            // One col element can cover a range: min 2 and max 4 set the same width for columns 2,
            // 3 and 4.
            for (int c = attribute(xml, "min").toInt(); c <= attribute(xml, "max").toInt(); ++c)
                m_widths.insert(c, attribute(xml, "width").toDouble());
        }
    }
}

// A reference the sheet lacks reads as a default cell with style 0 and so gets the first style;
// has() tells the difference.
XlsxReadBack::Style XlsxReadBack::style(const QString& ref) const
{
    const int index = cell(ref).style;
    return index < m_styles.size() ? m_styles[index] : Style();
}

QStringList XlsxReadBack::refs() const
{
    QStringList refs = m_cells.keys();
    // The hash has no fixed order, so sorting makes the list repeatable. As text, "A10" comes
    // before "A2".
    refs.sort();
    return refs;
}

// Empty fields keep their place between the bars, so two lines can be matched field by field. A
// missing cell reads like an empty one of style 0, so a full comparison needs refs() as well.
QString XlsxReadBack::describe(const QString& ref) const
{
    const Cell c = cell(ref);
    const Style look = style(ref);
    return QStringList{c.value, c.formula, c.text ? "text" : "value", look.fontName, QString::number(look.fontSize),
                       look.bold ? "bold" : "", look.fontColor, look.fill, look.border, look.horizontal,
                       look.wrap ? "wrap" : "", look.numberFormat}
        .join(QLatin1Char('|'));
}

} // namespace velmora::test
