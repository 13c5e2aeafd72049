#pragma once

#include <QDateTime>
#include <QString>

namespace velmora {

class ReportRowSource;
class XlsxSheetWriter;

// The look every exported sheet has: the header block in rows 1 to 3, the field names in
// row 5 (Arial 10 bold white on dark blue), the data from row 6 (Arial 8 on light yellow,
// thin lines; numbers as numbers, dates as dates in the short date format) and a summary
// row (Arial 11 bold white, wrapped, on dark purple, double line) that sums the numeric
// columns with formulas carrying their value. Only the visible fields are exported, and
// every column is as wide as its longest text or caption plus 2, at most 60.
class ExcelRpr {
public:
    // The header block's contents.
    struct Header {
        QString title;        // row 3, trimmed, merged over the exported columns
        QString companyTitle; // A2
        QDateTime now;        // date and time in the last exported column, rows 1 and 2
    };

    static constexpr int TitleRow = 4;     // row 5
    static constexpr int FirstDataRow = 5; // row 6
    static constexpr double MaxColumnWidth = 60;

    explicit ExcelRpr(XlsxSheetWriter& sheet);

    // Writes the whole sheet from the first row of the data to its end and puts the data
    // back where it stood. More rows than a sheet holds raise AppError (the caller then
    // discards the workbook, so nothing is written).
    void exportTo(ReportRowSource& data, const Header& header);

    // The spreadsheet's number format of a date or time pattern of the format settings
    // ("dd.MM.yyyy" -> "dd.mm.yyyy", "HH:mm:ss" -> "hh:mm:ss").
    static QString numberFormatOf(const QString& datePattern);

private:
    void writeHeader(int columns, const Header& header);

    XlsxSheetWriter& m_sheet;
};

} // namespace velmora
