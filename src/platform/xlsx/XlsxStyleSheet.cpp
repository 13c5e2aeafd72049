/*
 * Collects cell looks under integer handles and turns the ones that cells use into the styles
 * part. add() only stores a look; the first attribute() call for a handle runs place(), which
 * settles its number in cellXfs and caches the cell's attribute text. xml() later walks m_placed
 * in that same order, so the numbers already written into cells match the records it puts out. It
 * must therefore run after the last cell has asked for its attribute. The helpers above the class
 * methods build XML fragments, and equality of those fragments is what lets looks share fonts,
 * fills and borders.
 */
#include "platform/xlsx/XlsxStyleSheet.h"

#include <QHash>

namespace velmora {

namespace {

const QString DefaultFont = QStringLiteral("Calibri");
constexpr double DefaultSize = 11;

void appendAttribute(QByteArray& out, const QString& value)
{
    // Values land between double quotes, so quotes, ampersands and angle brackets must be escaped:
    // a number format 0 "kg" would otherwise end the attribute early.
    out += value.toHtmlEscaped().toUtf8();
}

QByteArray argb(const QColor& color)
{
    // The part wants alpha first, then upper-case RGB. QColor(255, 204, 0) gives "#ffcc00", loses
    // its "#" and becomes "FFFFCC00"; the color's own alpha is dropped.
    return "FF" + color.name(QColor::HexRgb).mid(1).toUpper().toLatin1();
}

QByteArray fontOf(const XlsxCellFormat& look)
{
    QByteArray font = "<font>";
    if (look.bold)
        font += "<b/>";
    // A size of zero or less means unset and falls back to 11. The 'g' form keeps 10.5 as "10.5"
    // and 11 as "11".
    font += "<sz val=\"" + QByteArray::number(look.fontSize > 0 ? look.fontSize : DefaultSize, 'g', 15) + "\"/>";
    if (look.fontColor.isValid())
        font += "<color rgb=\"" + argb(look.fontColor) + "\"/>";
    font += "<name val=\"";
    appendAttribute(font, look.fontName.isEmpty() ? DefaultFont : look.fontName);
    font += "\"/><family val=\"2\"/></font>";
    return font;
}

QByteArray fillOf(const XlsxCellFormat& look)
{
    if (!look.background.isValid())
        return "<fill><patternFill patternType=\"none\"/></fill>";
    return "<fill><patternFill patternType=\"solid\"><fgColor rgb=\"" + argb(look.background)
           + "\"/><bgColor indexed=\"64\"/></patternFill></fill>";
}

QByteArray borderOf(const XlsxCellFormat& look)
{
    if (look.border == XlsxCellFormat::Border::None)
        return "<border><left/><right/><top/><bottom/><diagonal/></border>";
    const QByteArray style = look.border == XlsxCellFormat::Border::Double ? "double" : "thin";
    QByteArray border = "<border>";
    // The schema fixes the order of the sides, with diagonal last, even though that one carries no
    // line here.
    for (const char* side : {"left", "right", "top", "bottom"})
        border += QByteArray("<") + side + " style=\"" + style + "\"><color auto=\"1\"/></" + side + ">";
    return border + "<diagonal/></border>";
}

QByteArray alignmentOf(const XlsxCellFormat& look)
{
    QByteArray alignment;
    switch (look.align) {
    case XlsxCellFormat::Align::Left: alignment = " horizontal=\"left\""; break;
    case XlsxCellFormat::Align::Center: alignment = " horizontal=\"center\""; break;
    case XlsxCellFormat::Align::Right: alignment = " horizontal=\"right\""; break;
    case XlsxCellFormat::Align::General: break;
    }
    if (look.wrap)
        alignment += " wrapText=\"1\"";
    // An empty result tells xml() to close the xf element at once, without an alignment child.
    return alignment.isEmpty() ? alignment : "<alignment" + alignment + "/>";
}

// The index of item in items, added at the end when new.
int indexIn(std::vector<QByteArray>& items, const QByteArray& item)
{
    // The position is the id that xf records refer to, so entries may only be appended, never
    // moved or removed.
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i] == item)
            return int(i);
    }
    items.push_back(item);
    return int(items.size()) - 1;
}

template <typename List>
void appendList(QByteArray& out, const char* tag, const List& items)
{
    out += QByteArray("<") + tag + " count=\"" + QByteArray::number(qsizetype(items.size())) + "\">";
    for (const QByteArray& item : items)
        out += item;
    out += QByteArray("</") + tag + ">";
}

} // namespace

int XlsxStyleSheet::add(const XlsxCellFormat& look)
{
    // The three vectors run parallel by handle and must grow together. The -1 marks a look no cell
    // has used, which keeps it out of styles.xml.
    m_looks.push_back(look);
    m_xf.push_back(-1);
    m_attributes.emplace_back();
    return int(m_looks.size()) - 1;
}

const XlsxCellFormat* XlsxStyleSheet::look(int handle) const
{
    // The pointer goes into m_looks, so a later add() may leave it dangling; don't keep it.
    return handle >= 0 && handle < int(m_looks.size()) ? &m_looks[size_t(handle)] : nullptr;
}

void XlsxStyleSheet::place(int handle)
{
    // Expects a valid handle, which attribute() has checked. The default look maps to entry 0.
    // Others are compared with the looks already placed: if handles 4 and 2 are used first, in
    // that order, they get 1 and 2, and a handle 5 equal to handle 2 also gets 2.
    const XlsxCellFormat& look = m_looks[size_t(handle)];
    int xf = 0;
    if (!(look == XlsxCellFormat())) {
        xf = -1;
        for (size_t i = 0; i < m_placed.size() && xf < 0; ++i) {
            // Entry 0 is the default look and isn't in m_placed, hence the offset of one.
            if (m_looks[size_t(m_placed[i])] == look)
                xf = int(i) + 1;
        }
        if (xf < 0) {
            m_placed.push_back(handle);
            xf = int(m_placed.size());
        }
    }
    m_xf[size_t(handle)] = xf;
    // An empty attribute is a final answer too: m_xf, not the text, tells whether a handle has
    // been placed.
    m_attributes[size_t(handle)] = xf == 0 ? QByteArray() : " s=\"" + QByteArray::number(xf) + '"';
}

QByteArray XlsxStyleSheet::xml() const
{
    // Each list starts with the default look's record, so index 0 means "nothing special" in the
    // apply flags below. The second fill is the gray125 pattern that spreadsheets expect at index
    // 1, so the first solid background gets index 2.
    std::vector<QByteArray> fonts{fontOf(XlsxCellFormat())};
    std::vector<QByteArray> fills{fillOf(XlsxCellFormat()), "<fill><patternFill patternType=\"gray125\"/></fill>"};
    std::vector<QByteArray> borders{borderOf(XlsxCellFormat())};
    std::vector<QByteArray> numberFormats;
    QHash<QString, int> numberFormatIds;
    std::vector<QByteArray> xfs{"<xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>"};
    for (const int handle : m_placed) {
        const XlsxCellFormat& look = m_looks[size_t(handle)];
        int numberFormat = 0;
        if (!look.numberFormat.isEmpty()) {
            // 0 can stand for "not seen yet" because custom ids start at 164, the ids below being
            // kept for built-in formats. Two distinct formats get 164 and 165, and a repeat of the
            // first gets 164 again.
            numberFormat = numberFormatIds.value(look.numberFormat, 0);
            if (numberFormat == 0) {
                numberFormat = 164 + int(numberFormats.size());
                numberFormatIds.insert(look.numberFormat, numberFormat);
                QByteArray entry = "<numFmt numFmtId=\"" + QByteArray::number(numberFormat) + "\" formatCode=\"";
                appendAttribute(entry, look.numberFormat);
                numberFormats.push_back(entry + "\"/>");
            }
        }
        const int font = indexIn(fonts, fontOf(look));
        const int fill = look.background.isValid() ? indexIn(fills, fillOf(look)) : 0;
        const int border = indexIn(borders, borderOf(look));
        const QByteArray alignment = alignmentOf(look);
        QByteArray xf = "<xf numFmtId=\"" + QByteArray::number(numberFormat) + "\" fontId=\"" + QByteArray::number(font)
                        + "\" fillId=\"" + QByteArray::number(fill) + "\" borderId=\"" + QByteArray::number(border)
                        + "\" xfId=\"0\"";
        if (numberFormat != 0)
            xf += " applyNumberFormat=\"1\"";
        if (font != 0)
            xf += " applyFont=\"1\"";
        if (fill != 0)
            xf += " applyFill=\"1\"";
        if (border != 0)
            xf += " applyBorder=\"1\"";
        xfs.push_back(alignment.isEmpty() ? xf + "/>" : xf + " applyAlignment=\"1\">" + alignment + "</xf>");
    }

    QByteArray out = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
                     "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">";
    // The schema wants numFmts ahead of fonts and allows it to be absent, so it is left out when
    // no format needs it.
    if (!numberFormats.empty())
        appendList(out, "numFmts", numberFormats);
    appendList(out, "fonts", fonts);
    appendList(out, "fills", fills);
    appendList(out, "borders", borders);
    // This single base record is what the xfId="0" of the cell formats and of the Normal style
    // points to.
    out += "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs>";
    appendList(out, "cellXfs", xfs);
    out += "<cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/></cellStyles>"
           "<dxfs count=\"0\"/><tableStyles count=\"0\" defaultTableStyle=\"TableStyleMedium9\" "
           "defaultPivotStyle=\"PivotStyleLight16\"/></styleSheet>";
    return out;
}

} // namespace velmora
