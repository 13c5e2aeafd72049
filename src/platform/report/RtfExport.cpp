/*
 * Writes a prepared report as one RTF table. CellMatrix arranges the items in rows and columns;
 * toBytes() takes the paper size and margins from the first page, works out the column edges once
 * and then emits the rows in order. The page of each row is recovered from its items to place the
 * page breaks.
 */
#include "platform/report/RtfExport.h"

#include "platform/report/CellMatrix.h"
#include "platform/report/ExportFile.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace velmora::report {

namespace {

// Report pixels (96 an inch) as twips (1440 an inch).
int twips(double pixels)
{
    return static_cast<int>(std::lround(pixels * 15));
}

QByteArray escaped(const QString& text)
{
    QByteArray out;
    for (const QChar c : ExportFile::documentText(text)) {
        // Runs over UTF-16 units, so a character beyond 16 bits becomes two escapes. The backslash
        // and braces are RTF syntax and need a backslash before them.
        const char16_t u = c.unicode();
        if (u == '\\' || u == '{' || u == '}') {
            out += '\\';
            out += char(u);
        } else if (u == '\n') {
            // The space ends the control word; without it, following letters would be read as part
            // of its name.
            out += "\\line ";
        } else if (u == '\r') {
            continue;
        } else if (u == '\t') {
            out += "\\tab ";
        } else if (u < 0x80) {
            out += char(u);
        } else {
            // A signed 16-bit number, then "?" for readers without Unicode.
            out += "\\u" + QByteArray::number(static_cast<qint16>(u)) + '?';
        }
    }
    return out;
}

// Finds the page whose item array holds the address of one of the row's items, which relies on the
// matrix pointing into the report's own items. Gives -1 for a row without items.
int pageOfRow(const CellMatrix& cells, int row, const PreparedReport& report)
{
    for (int c = 0; c < cells.columnCount(); ++c) {
        if (const PreparedItem* item = cells.at(row, c)) {
            for (int p = 0; p < report.pageCount(); ++p) {
                const auto& items = report.pages[size_t(p)].items;
                // std::less_equal orders pointers into different arrays consistently, which the
                // built-in comparison does not promise.
                if (!items.empty() && std::less_equal<>{}(&items.front(), item) && std::less_equal<>{}(item, &items.back()))
                    return p;
            }
        }
    }
    return -1;
}

} // namespace

QByteArray RtfExport::toBytes(const PreparedReport& report)
{
    const CellMatrix cells(report);
    QByteArray out = "{\\rtf1\\ansi\\ansicpg1254\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\n";
    if (!report.pages.empty()) {
        const PreparedPage& first = report.pages.front();
        out += "\\paperw" + QByteArray::number(twips(first.sizePx.width())) + "\\paperh"
               + QByteArray::number(twips(first.sizePx.height()));
        if (first.landscape)
            out += "\\landscape";
        out += "\\margl" + QByteArray::number(std::lround(first.marginsMm.left() * 1440 / 25.4)) + "\\margr"
               + QByteArray::number(std::lround(first.marginsMm.right() * 1440 / 25.4)) + '\n';
    }
    QByteArray cellEdges;
    // \cellx takes the right edge of a cell measured from the table's start, not its width, so the
    // widths add up. Longest texts of 5 and 10 characters give 49 and 133 pixels, written as 735
    // and 1995. The clamp keeps a column between 28 and 714 pixels.
    double edge = 0;
    for (int c = 0; c < cells.columnCount(); ++c) {
        // As wide as the column's longest text, at about 7 report pixels a character.
        edge += (std::clamp(cells.widestText(c), 2, 100) + 2) * 7.0;
        cellEdges += "\\cellx" + QByteArray::number(twips(edge));
    }
    int page = -1;
    for (int r = 0; r < cells.rowCount(); ++r) {
        const int rowPage = pageOfRow(cells, r, report);
        // No break comes before the first row with items, and a row without items leaves the
        // current page as it was.
        if (page >= 0 && rowPage > page)
            out += "\\page\n";
        if (rowPage >= 0)
            page = rowPage;
        // RTF rows do not inherit a table layout, so the cell edges are repeated for each.
        out += "\\trowd\\trgaph30" + cellEdges + '\n';
        for (int c = 0; c < cells.columnCount(); ++c) {
            // \pard clears the alignment left by the previous cell.
            out += "\\pard\\intbl";
            if (const PreparedItem* item = cells.at(r, c)) {
                if (item->alignment() & Qt::AlignRight)
                    out += "\\qr";
                else if (item->alignment() & Qt::AlignHCenter)
                    out += "\\qc";
                // RTF sizes are in half points: 10 becomes \fs20.
                out += "\\fs" + QByteArray::number(std::lround(item->font().pointSize * 2));
                // Bold is switched off explicitly because \pard resets paragraph formatting, not
                // character formatting.
                out += item->font().bold ? "\\b " : "\\b0 ";
                out += escaped(item->text);
            }
            // Empty cells are closed too, so that each row has as many cells as it has edges.
            out += "\\cell\n";
        }
        out += "\\row\n";
    }
    out += "}\n";
    return out;
}

void RtfExport::write(const PreparedReport& report, const QString& path)
{
    ExportFile::write(path, toBytes(report));
}

} // namespace velmora::report
