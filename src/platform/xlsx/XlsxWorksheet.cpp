/*
 * Writes cells of one sheet through libxlsxwriter and converts dates to the spreadsheet's day
 * numbers. The write methods turn a format handle into the library's pointer with format() and
 * pass the result code to check(), which throws through the workbook. writeDateTime() goes on to
 * writeNumber() when the date has a serial and to writeText() when it doesn't. The static date and
 * format helpers use no sheet state.
 */
#include "platform/xlsx/XlsxWorksheet.h"

#include "platform/Errors.h"
#include "platform/FormatSettings.h"
#include "platform/xlsx/XlsxWorkbook.h"

#include <xlsxwriter.h>

#include <algorithm>

namespace velmora {

namespace {

// Day 0 of the spreadsheet's day numbers, as it counts from March 1900 on: it takes 1900 for
// a leap year, so its days 1 to 59 (1 January to 28 February 1900) count from a day later.
const QDate DayZero(1899, 12, 30);
const QDate FirstDay(1900, 1, 1);
// The first date whose plain distance from DayZero is already its serial number: 61.
const QDate FirstDayAfterFalseLeapDay(1900, 3, 1);
const QDate LastDay(9999, 12, 31);

} // namespace

double XlsxWorksheet::serialOf(const QDate& date, const QTime& time)
{
    // 1 January 1900 lies 2 days after DayZero and becomes 1; 28 February lies 60 days after and
    // becomes 59. 1 March stays 61, so 60, the spreadsheet's false 29 February, is never produced.
    double days = date.isValid() ? double(DayZero.daysTo(date)) : 0.0;
    // A time of day alone sits on day zero (30 December 1899) and stays a fraction of a day.
    if (date.isValid() && date >= FirstDay && date < FirstDayAfterFalseLeapDay)
        days -= 1;
    // Milliseconds over those of a whole day: 18:00 gives 0.75. An invalid time adds nothing.
    const double fraction = time.isValid() ? time.msecsSinceStartOfDay() / 86400000.0 : 0.0;
    return days + fraction;
}

bool XlsxWorksheet::hasSerial(const QDate& date)
{
    // 31 December 1899 is left out on purpose: its distance from DayZero is 1, the serial of 1
    // January 1900.
    return !date.isValid() || date == DayZero || (date >= FirstDay && date <= LastDay);
}

QString XlsxWorksheet::dateText(const QDate& date, const QTime& time, bool withTime)
{
    QString text = formatShortDate(date);
    // A missing time is shown as midnight, so texts in a column with hours keep the same form.
    if (withTime)
        text += QLatin1Char(' ') + formatLongTime(time.isValid() ? time : QTime(0, 0));
    return text;
}

bool XlsxWorksheet::showsHours(const QString& numberFormat)
{
    // Scans once, tracking quotes and bracket depth. In "[$-41F]dd.mm.yyyy hh:mm" the bracketed
    // part is passed over and the first h after it answers true; in 0 "hours" the h is quoted and
    // the answer is false.
    bool quoted = false;
    int brackets = 0;
    for (const QChar c : numberFormat) {
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        else if (!quoted && c == QLatin1Char('['))
            ++brackets;
        else if (!quoted && c == QLatin1Char(']'))
            brackets = std::max(0, brackets - 1);
        else if (!quoted && brackets == 0 && (c == QLatin1Char('h') || c == QLatin1Char('H')))
            return true;
    }
    return false;
}

bool XlsxWorksheet::showsTime(int handle, const QTime& time) const
{
    // Without a format the value itself decides. With one only the format counts, so midnight is
    // still written out under a format with hours.
    if (handle < 0 || handle >= int(m_book.m_numberFormats.size()))
        return time.isValid() && time != QTime(0, 0);
    return showsHours(m_book.m_numberFormats[size_t(handle)]);
}

int XlsxWorksheet::addFormat(const XlsxCellFormat& look)
{
    return m_book.addFormat(look);
}

lxw_format* XlsxWorksheet::format(int handle) const
{
    // A null format is the library's way of saying default formatting, so -1 and unknown handles
    // give a plain cell.
    if (handle < 0 || handle >= int(m_book.m_formats.size()))
        return nullptr;
    return m_book.m_formats[size_t(handle)];
}

void XlsxWorksheet::check(int error, int row, int column) const
{
    // Positions are reported counting from 1, as the user sees them: row 0, column 2 is named as
    // row 1, column 3.
    if (error != LXW_NO_ERROR)
        m_book.fail(QStringLiteral("Hücre yazılamadı (satır %1, sütun %2): %3")
                        .arg(row + 1)
                        .arg(column + 1)
                        .arg(QString::fromUtf8(lxw_strerror(lxw_error(error)))));
}

void XlsxWorksheet::writeText(int row, int column, const QString& text, int handle)
{
    QStringView cut(text);
    // The library refuses longer strings, which would make check() throw, so the text is shortened
    // instead. If unit 32767 is the first half of a surrogate pair it goes too, leaving 32766.
    if (cut.size() > MaxTextLength) {
        cut = cut.first(MaxTextLength);
        if (cut.back().isHighSurrogate()) // never half a character
            cut.chop(1);
    }
    const QByteArray utf8 = cut.toUtf8();
    check(worksheet_write_string(m_sheet, lxw_row_t(row), lxw_col_t(column), utf8.constData(), format(handle)), row,
          column);
}

void XlsxWorksheet::writeNumber(int row, int column, double value, int handle)
{
    check(worksheet_write_number(m_sheet, lxw_row_t(row), lxw_col_t(column), value, format(handle)), row, column);
}

void XlsxWorksheet::writeDateTime(int row, int column, const QDate& date, const QTime& time, int handle)
{
    if (!hasSerial(date)) {
        // The text keeps the cell's format, so font, fill and borders still match the column.
        writeText(row, column, dateText(date, time, showsTime(handle, time)), handle);
        return;
    }
    writeNumber(row, column, serialOf(date, time), handle);
}

void XlsxWorksheet::writeFormula(int row, int column, const QString& formula, double value, int handle)
{
    const QByteArray utf8 = formula.toUtf8();
    // The value is stored beside the formula as its result, for readers that don't recalculate.
    check(worksheet_write_formula_num(m_sheet, lxw_row_t(row), lxw_col_t(column), utf8.constData(), format(handle),
                                      value),
          row, column);
}

void XlsxWorksheet::writeBlank(int row, int column, int handle)
{
    check(worksheet_write_blank(m_sheet, lxw_row_t(row), lxw_col_t(column), format(handle)), row, column);
}

void XlsxWorksheet::mergeRange(int firstRow, int firstColumn, int lastRow, int lastColumn, const QString& text,
                               int handle)
{
    const QByteArray utf8 = text.toUtf8();
    check(worksheet_merge_range(m_sheet, lxw_row_t(firstRow), lxw_col_t(firstColumn), lxw_row_t(lastRow),
                                lxw_col_t(lastColumn), utf8.constData(), format(handle)),
          firstRow, firstColumn);
}

void XlsxWorksheet::setColumnWidth(int firstColumn, int lastColumn, double width)
{
    // The null format leaves the columns without a default format. The row 0 given to check()
    // serves only its message, as a width belongs to no row.
    check(worksheet_set_column(m_sheet, lxw_col_t(firstColumn), lxw_col_t(lastColumn), width, nullptr), 0, firstColumn);
}

} // namespace velmora
