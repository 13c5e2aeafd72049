#include "platform/report/XlsxExport.h"

#include "platform/report/CellMatrix.h"
#include "platform/xlsx/XlsxWorkbook.h"

#include <QHash>

#include <algorithm>

namespace velmora::report {

namespace {

// One cell format a look: boldness, alignment and decimals (-1: text).
class Formats {
public:
    explicit Formats(XlsxWorkbook& book) : m_book(book) {}

    int of(const PreparedItem& item, int decimals)
    {
        const bool right = item.alignment & Qt::AlignRight;
        const bool centre = item.alignment & Qt::AlignHCenter;
        const QString key = QStringLiteral("%1%2%3%4").arg(item.font.bold).arg(right).arg(centre).arg(decimals);
        const auto found = m_handles.constFind(key);
        if (found != m_handles.constEnd())
            return *found;
        XlsxCellFormat look;
        look.bold = item.font.bold;
        look.align = right ? XlsxCellFormat::Align::Right
                           : centre ? XlsxCellFormat::Align::Center : XlsxCellFormat::Align::General;
        if (decimals == 0)
            look.numberFormat = QStringLiteral("#,##0");
        else if (decimals > 0)
            look.numberFormat = QStringLiteral("#,##0.") + QString(decimals, QLatin1Char('0'));
        const int handle = m_book.addFormat(look);
        m_handles.insert(key, handle);
        return handle;
    }

private:
    XlsxWorkbook& m_book;
    QHash<QString, int> m_handles;
};

} // namespace

void XlsxExport::write(const PreparedReport& report, const QString& path)
{
    const CellMatrix cells(report);
    XlsxWorkbook book(path);
    XlsxWorksheet& sheet = book.addSheet(QStringLiteral("Rapor"));
    Formats formats(book);
    // Widths first: in constant memory they must come before the rows.
    for (int c = 0; c < cells.columnCount() && c < XlsxWorksheet::MaxColumns; ++c)
        sheet.setColumnWidth(c, c, std::max(2.0, cells.columnWidth(c) / 7.0));
    for (int r = 0; r < cells.rowCount() && r < XlsxWorksheet::MaxRows; ++r) {
        for (int c = 0; c < cells.columnCount() && c < XlsxWorksheet::MaxColumns; ++c) {
            const PreparedItem* item = cells.at(r, c);
            if (!item)
                continue;
            double value = 0;
            int decimals = 0;
            if (CellMatrix::parseNumber(item->text, &value, &decimals))
                sheet.writeNumber(r, c, value, formats.of(*item, decimals));
            else
                sheet.writeText(r, c, item->text.left(XlsxWorksheet::MaxTextLength), formats.of(*item, -1));
        }
    }
    book.save();
}

} // namespace velmora::report
