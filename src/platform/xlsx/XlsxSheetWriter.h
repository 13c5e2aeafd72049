#pragma once

#include "platform/xlsx/XlsxCellFormat.h"

#include <QDateTime>
#include <QString>

namespace velmora {

// One sheet as an exporter writes it: its cell formats, then its cells, rows in ascending
// order and a row's cells in ascending columns. Rows and columns count from 0. Failures raise
// AppError naming the file.
class XlsxSheetWriter {
public:
    virtual ~XlsxSheetWriter() = default;

    // A handle for the cells of this sheet; -1 in its place is the default look.
    virtual int addFormat(const XlsxCellFormat& look) = 0;
    // Text longer than a cell holds is cut there; an empty text is a blank cell.
    virtual void writeText(int row, int column, const QString& text, int format) = 0;
    virtual void writeNumber(int row, int column, double value, int format) = 0;
    // A date and time (either may be invalid: a time alone, a day alone) as the spreadsheet's
    // serial day number; a date without one (XlsxWorksheet::hasSerial) as its text, with the
    // time where the format's number format shows hours.
    virtual void writeDateTime(int row, int column, const QDate& date, const QTime& time, int format) = 0;
    // The formula ("=SUM(A1:A9)") with the value it gives.
    virtual void writeFormula(int row, int column, const QString& formula, double value, int format) = 0;
    // A cell with a look and no value; nothing for the default look.
    virtual void writeBlank(int row, int column, int format) = 0;
    // The text in the range's first cell, the rest blank in the same look, merged.
    virtual void mergeRange(int firstRow, int firstColumn, int lastRow, int lastColumn, const QString& text,
                            int format) = 0;
    // Width in characters of the default font.
    virtual void setColumnWidth(int firstColumn, int lastColumn, double width) = 0;
};

} // namespace velmora
