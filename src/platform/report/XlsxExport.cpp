#include "platform/report/XlsxExport.h"

#include "platform/FormatSettings.h"
#include "platform/report/CellMatrix.h"
#include "platform/xlsx/XlsxWorkbook.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>

namespace velmora::report {

namespace {

// The spreadsheet's number format for a cell: from its object's display format ("%2.2n" gives
// "#,##0.00", "%d" "0", a pattern stays as it is); without one, as the text shows the number
// (grouped or with decimals), else general, so a row number 1014 stays 1014.
QString numberFormatOf(const PreparedItem& item, int decimals)
{
    const QString& format = item.numberFormat();
    const qsizetype percent = format.indexOf(QLatin1Char('%'));
    const auto places = [](int n) { return n > 0 ? QLatin1Char('.') + QString(n, QLatin1Char('0')) : QString(); };
    if (percent >= 0) {
        static const QRegularExpression spec(QStringLiteral("%-?\\d*(?:\\.(\\d{1,3}))?([a-zA-Z])"));
        const auto m = spec.match(format, percent);
        if (!m.hasMatch())
            return QString();
        const QChar type = m.captured(2).at(0).toLower();
        const int precision = m.captured(1).isEmpty() ? 2 : m.captured(1).toInt();
        if (type == QLatin1Char('n') || type == QLatin1Char('m'))
            return QStringLiteral("#,##0") + places(precision);
        if (type == QLatin1Char('f'))
            return QStringLiteral("0") + places(precision);
        if (type == QLatin1Char('d'))
            return QStringLiteral("0");
        return QString();
    }
    if (!format.isEmpty())
        return format;
    if (decimals > 0)
        return QStringLiteral("#,##0") + places(decimals);
    return item.text.contains(FormatSettings::current().thousandSeparator) ? QStringLiteral("#,##0") : QString();
}

// One cell format a look: boldness, alignment and number format (empty: general).
class Formats {
public:
    explicit Formats(XlsxWorkbook& book) : m_book(book) {}

    int of(const PreparedItem& item, const QString& numberFormat)
    {
        const bool right = item.alignment() & Qt::AlignRight;
        const bool centre = item.alignment() & Qt::AlignHCenter;
        const QString key = QStringLiteral("%1%2%3|%4").arg(item.font().bold).arg(right).arg(centre).arg(numberFormat);
        const auto found = m_handles.constFind(key);
        if (found != m_handles.constEnd())
            return *found;
        XlsxCellFormat look;
        look.bold = item.font().bold;
        look.align = right ? XlsxCellFormat::Align::Right
                           : centre ? XlsxCellFormat::Align::Center : XlsxCellFormat::Align::General;
        look.numberFormat = numberFormat;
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
    // Widths first: in constant memory they must come before the rows. A column is as wide as
    // its widest text, with a character to spare on either side.
    for (int c = 0; c < cells.columnCount() && c < XlsxWorksheet::MaxColumns; ++c)
        sheet.setColumnWidth(c, c, std::clamp(cells.widestText(c) + 2.0, 4.0, 100.0));
    for (int r = 0; r < cells.rowCount() && r < XlsxWorksheet::MaxRows; ++r) {
        for (int c = 0; c < cells.columnCount() && c < XlsxWorksheet::MaxColumns; ++c) {
            const PreparedItem* item = cells.at(r, c);
            if (!item)
                continue;
            double value = 0;
            int decimals = 0;
            if (CellMatrix::parseNumber(item->text, &value, &decimals))
                sheet.writeNumber(r, c, value, formats.of(*item, numberFormatOf(*item, decimals)));
            else
                sheet.writeText(r, c, item->text.left(XlsxWorksheet::MaxTextLength), formats.of(*item, QString()));
        }
    }
    book.save();
}

} // namespace velmora::report
