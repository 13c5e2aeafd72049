#pragma once

#include "platform/xlsx/XlsxSheetWriter.h"

#include <QDateTime>
#include <QString>

struct lxw_worksheet;
struct lxw_format;

namespace velmora {

class XlsxWorkbook;

// One sheet of a workbook written in constant-memory mode: rows go out in ascending order
// (a row is final once a later row is written); within a row cells may come in any order.
// Rows and columns count from 0. Failures raise AppError.
class XlsxWorksheet : public XlsxSheetWriter {
public:
    // What one sheet holds.
    static constexpr int MaxRows = 1048576;
    static constexpr int MaxColumns = 16384;
    // The longest text a cell holds, in UTF-16 units.
    static constexpr int MaxTextLength = 32767;

    // The workbook's (XlsxWorkbook::addFormat).
    int addFormat(const XlsxCellFormat& look) override;
    // format is a handle from addFormat, or -1 for none.
    void writeText(int row, int column, const QString& text, int format = -1) override;
    void writeNumber(int row, int column, double value, int format = -1) override;
    // A date and time (either may be invalid: a time alone, a day alone) as the
    // spreadsheet's serial day number; give a date number format. A date without a serial
    // (see hasSerial) is written as its text (dateText), with the time where the format
    // shows hours.
    void writeDateTime(int row, int column, const QDate& date, const QTime& time, int format = -1) override;
    void writeFormula(int row, int column, const QString& formula, double value, int format = -1) override;
    void writeBlank(int row, int column, int format) override;
    void mergeRange(int firstRow, int firstColumn, int lastRow, int lastColumn, const QString& text,
                    int format) override;
    // Width in characters of the default font.
    void setColumnWidth(int firstColumn, int lastColumn, double width) override;

    // The serial day number the spreadsheet stores for a date and time (day 1 is 1 January
    // 1900; a time alone is a fraction of a day). Plain dates and times: no time zone is
    // looked up, which would cost a file lookup per cell.
    static double serialOf(const QDate& date, const QTime& time);
    // Whether a date has a serial day number: 1 January 1900 (day 1) to 31 December 9999, no
    // date, or day zero (30 December 1899), on which a time-of-day column's values fall: both
    // a time alone. A day before would be shown as another date, or as none.
    static bool hasSerial(const QDate& date);
    // A date as the format settings show it (short date, then long time when withTime).
    static QString dateText(const QDate& date, const QTime& time, bool withTime);
    // Whether a number format shows hours ("h" outside quoted text and bracketed parts such as
    // "[Red]" or "[$-41F]").
    static bool showsHours(const QString& numberFormat);

private:
    friend class XlsxWorkbook;
    XlsxWorksheet(XlsxWorkbook& book, lxw_worksheet* sheet) : m_book(book), m_sheet(sheet) {}
    void check(int error, int row, int column) const;
    lxw_format* format(int handle) const;
    // Whether the format's number format shows hours; without a format, whether there is a
    // time other than midnight.
    bool showsTime(int handle, const QTime& time) const;

    XlsxWorkbook& m_book;
    lxw_worksheet* m_sheet;
};

} // namespace velmora
