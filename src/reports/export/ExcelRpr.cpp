/*
 * Streams a dataset onto one worksheet from top to bottom: exportTo() registers the cell formats,
 * picks the visible fields, lets writeHeader() fill the top rows and then writes captions, data
 * and a summary row. The vector of Column entries is the state that links these steps: the data
 * loop adds to each entry's sum and longest text, and the summary row and the column widths are
 * made from them afterwards. Formats are referred to by the indexes that addFormat() returns, so
 * they are added before the cells that use them. PositionKeeper brackets the data loop and returns
 * the source to its earlier row.
 */
#include "reports/export/ExcelRpr.h"

#include "core/logs/ErrorLog.h"
#include "platform/Errors.h"
#include "platform/FormatSettings.h"
#include "platform/xlsx/XlsxSheetWriter.h"
#include "platform/xlsx/XlsxWorksheet.h"
#include "reports/export/ExcelColumnLetter.h"
#include "reports/export/ValueKey.h"
#include "reports/text/ReportRowSource.h"

#include <QHash>

#include <algorithm>
#include <vector>

namespace velmora {

namespace {

const QColor TitleBack(0, 64, 128);
const QColor DataBack(255, 255, 204);
const QColor SummaryBack(128, 0, 64);
const QColor Navy(0, 0, 128);
const QString CurrencyFormat = QStringLiteral("#,##0.00");

// The last column the header block formats (Z).
constexpr int HeaderFormatColumns = 26;

// Decides which columns get a sum. The list has to agree with the number cases of the switch in
// exportTo(): a kind named just here would get a SUM formula over cells that were never added to
// Column::sum.
bool isNumeric(ReportFieldKind kind)
{
    switch (kind) {
    case ReportFieldKind::Integer:
    case ReportFieldKind::LargeInt:
    case ReportFieldKind::Float:
    case ReportFieldKind::Currency:
    case ReportFieldKind::Bcd:
        return true;
    default:
        return false;
    }
}

// Counts the characters of an integer, minus sign included, without building a string: -45 starts
// at length 2, rest goes from 45 to 4, and the result is 3. The negation is done unsigned because
// the smallest qint64 has no positive counterpart.
int digitsOf(qint64 value)
{
    int length = value < 0 ? 2 : 1;
    quint64 rest = value < 0 ? 0 - quint64(value) : quint64(value);
    while (rest >= 10) {
        rest /= 10;
        ++length;
    }
    return length;
}

// One exported column. Its place in the vector is the column on the sheet, while field is the
// index in the dataset; the two differ as soon as a hidden field comes before it.
struct Column {
    int field = 0;
    ReportFieldKind kind = ReportFieldKind::Text;
    bool currency = false;
    int width = 0; // longest text in characters
    // Running total of the non-null values, stored in the summary cell as the formula's ready
    // result.
    double sum = 0;
    // Display lengths of dates and numbers met so far: formatting every value is the
    // export's dearest step, and such columns repeat their values.
    QHash<quint64, int> lengths;
    bool measured = false; // a number, date or time column: lengthOf() measures it


    // Integers are counted directly, other kinds are looked up by valueKey(). On a miss the length
    // comes from fieldText(), which reads the current row, so the source must still stand on the
    // row that value was taken from. The caller has already sorted out nulls, which valueKey()
    // could not tell from 0.
    int lengthOf(const ReportRowSource& data, const QVariant& value)
    {
        if (kind == ReportFieldKind::Integer || kind == ReportFieldKind::LargeInt)
            return digitsOf(value.toLongLong());
        const quint64 key = valueKey(value, kind);
        const auto found = lengths.constFind(key);
        if (found != lengths.cend())
            return found.value();
        const int length = int(data.fieldText(field).size());
        // At 16384 entries the table is full and further new values are measured through
        // fieldText() each time, which bounds the memory of a column with few repeats.
        if (lengths.size() < 16384)
            lengths.insert(key, length);
        return length;
    }
};

// Format indexes of one sheet; they mean nothing to another XlsxSheetWriter.
struct Looks {
    int title, text, number, currency, date, time, dateTime;
    int summaryText, summaryNumber, summaryCurrency;
};

Looks addLooks(XlsxSheetWriter& sheet)
{
    XlsxCellFormat title;
    title.fontName = QStringLiteral("Arial");
    title.fontSize = 10;
    title.bold = true;
    title.fontColor = Qt::white;
    title.background = TitleBack;
    title.border = XlsxCellFormat::Border::Thin;

    XlsxCellFormat data;
    data.fontName = QStringLiteral("Arial");
    data.fontSize = 8;
    data.background = DataBack;
    data.border = XlsxCellFormat::Border::Thin;

    XlsxCellFormat summary;
    summary.fontName = QStringLiteral("Arial");
    summary.fontSize = 11;
    summary.bold = true;
    summary.fontColor = Qt::white;
    summary.background = SummaryBack;
    summary.border = XlsxCellFormat::Border::Double;
    summary.wrap = true;

    const FormatSettings& formats = FormatSettings::current();
    // The look is taken by value, so setting a number format leaves the shared base look unchanged
    // for the next call.
    auto with = [](XlsxCellFormat look, const QString& numberFormat) {
        look.numberFormat = numberFormat;
        return look;
    };
    const QString date = ExcelRpr::numberFormatOf(formats.shortDateFormat);
    const QString time = ExcelRpr::numberFormatOf(formats.longTimeFormat);
    Looks looks{};
    looks.title = sheet.addFormat(title);
    looks.text = sheet.addFormat(data);
    // Plain numbers need no number format, so they share the text look's index instead of adding
    // an equal format; the summary row does the same.
    looks.number = looks.text;
    looks.currency = sheet.addFormat(with(data, CurrencyFormat));
    looks.date = sheet.addFormat(with(data, date));
    looks.time = sheet.addFormat(with(data, time));
    looks.dateTime = sheet.addFormat(with(data, date + QLatin1Char(' ') + time));
    looks.summaryText = sheet.addFormat(summary);
    looks.summaryNumber = looks.summaryText;
    looks.summaryCurrency = sheet.addFormat(with(summary, CurrencyFormat));
    return looks;
}

// Puts the data back where it stood, also when the export fails. A move that fails here (its
// scroll handlers raise) is logged: thrown from a destructor it would end the program.
class PositionKeeper {
public:
    // The bookmark is read here, so the object has to be built before the source is moved. It
    // holds a reference to the source, which must outlive it.
    explicit PositionKeeper(ReportRowSource& data) : m_data(data), m_mark(data.bookmark()) {}
    ~PositionKeeper()
    {
        try {
            m_data.gotoBookmark(m_mark);
        } catch (const AppError& error) {
            WriteErrorLog(error.message());
        }
    }
    PositionKeeper(const PositionKeeper&) = delete;
    PositionKeeper& operator=(const PositionKeeper&) = delete;

private:
    ReportRowSource& m_data;
    QVariant m_mark;
};

} // namespace

ExcelRpr::ExcelRpr(XlsxSheetWriter& sheet)
    : m_sheet(sheet)
{
}

// Walks the pattern once and keeps track of whether it is inside single quotes. Quoted text is
// copied unchanged between double quotes, so d 'de' MMMM becomes d "de" mmmm; without that state
// the letters of a literal would be converted like pattern letters.
QString ExcelRpr::numberFormatOf(const QString& datePattern)
{
    QString result;
    bool quoted = false;
    for (QChar c : datePattern) {
        if (c == QLatin1Char('\'')) {
            quoted = !quoted;
            result += QLatin1Char('"');
            continue;
        }
        if (quoted) {
            result += c;
            continue;
        }
        switch (c.unicode()) {
        case u'M':
            result += QLatin1Char('m'); // month; minutes are "m" after an hour in both
            break;
        case u'H':
            result += QLatin1Char('h');
            break;
        case u'A':
        case u'a':
            // An "a" stands for the whole marker and a "p" adds nothing: "hh:mm ap" becomes "hh:mm
            // AM/PM". The test keeps a second "a" directly after the first from adding the marker
            // again.
            if (!result.endsWith(QStringLiteral("AM/PM")))
                result += QStringLiteral("AM/PM");
            break;
        case u'P':
        case u'p':
            break;
        default:
            result += c;
        }
    }
    return result;
}

void ExcelRpr::writeHeader(int columns, const Header& header)
{
    XlsxCellFormat small;
    small.fontSize = 8;
    XlsxCellFormat smallRight = small;
    smallRight.align = XlsxCellFormat::Align::Right;
    XlsxCellFormat large;
    large.fontSize = 14;
    large.fontColor = Navy;
    XlsxCellFormat largeCentred = large;
    largeCentred.align = XlsxCellFormat::Align::Center;
    const FormatSettings& formats = FormatSettings::current();
    XlsxCellFormat dateLook = smallRight;
    dateLook.numberFormat = numberFormatOf(formats.shortDateFormat);
    XlsxCellFormat timeLook = smallRight;
    timeLook.numberFormat = numberFormatOf(formats.longTimeFormat);

    const int smallLook = m_sheet.addFormat(small);
    const int largeLook = m_sheet.addFormat(large);
    const int mergedLook = m_sheet.addFormat(largeCentred);
    // Beyond Z the header's sizes do not reach: the date and time keep only their alignment.
    const int last = std::max(0, std::min(columns, 702) - 1); // the column ExcelColumnLetter names
    // With 30 columns last is 29 and lies outside the formatted part; with none the range limits
    // above still give 0, so the date and time land in column A.
    const bool lastFormatted = last < HeaderFormatColumns;
    if (!lastFormatted) {
        dateLook.fontSize = 0;
        timeLook.fontSize = 0;
    }
    const int dateFormat = m_sheet.addFormat(dateLook);
    const int timeFormat = m_sheet.addFormat(timeLook);

    // Cells go out in order: rows 1 and 2 from A to Z or to the last column.
    const QDate today = header.now.date();
    const QTime time = header.now.time();
    for (int row = 0; row < 2; ++row) {
        // With 5 columns the loop still runs to Z, filling the cells right of the date with blanks
        // in the small look. With 30 it runs to the last column, but the cells between Z and that
        // column are skipped and get nothing.
        for (int column = 0; column < std::max(HeaderFormatColumns, last + 1); ++column) {
            // The last column is tested before the first: on a sheet of one column the date and
            // time take A1 and A2, and the program name and company title are left out.
            if (column == last && row == 0)
                m_sheet.writeDateTime(row, column, today, QTime(), dateFormat);
            else if (column == last)
                m_sheet.writeDateTime(row, column, QDate(), time, timeFormat);
            else if (column == 0)
                m_sheet.writeText(row, column, row == 0 ? QStringLiteral("Velmora") : header.companyTitle, smallLook);
            else if (column < HeaderFormatColumns)
                m_sheet.writeBlank(row, column, smallLook);
        }
    }

    const QString title = header.title.trimmed();
    // A merged range needs more than one cell, so a single column gets its title as plain text in
    // the same look.
    if (last == 0)
        m_sheet.writeText(2, 0, title, mergedLook);
    else
        m_sheet.mergeRange(2, 0, 2, last, title, mergedLook);
    // Carries the title row's large font on to Z; from 26 columns on there is nothing left to
    // fill.
    for (int column = last + 1; column < HeaderFormatColumns; ++column)
        m_sheet.writeBlank(2, column, largeLook);
}

void ExcelRpr::exportTo(ReportRowSource& data, const Header& header)
{
    XlsxSheetWriter& sheet = m_sheet;
    const Looks looks = addLooks(m_sheet);
    std::vector<Column> columns;
    for (int i = 0; i < data.fieldCount(); ++i) {
        if (!data.fieldVisible(i))
            continue;
        Column column;
        column.field = i;
        column.kind = data.fieldKind(i);
        column.currency = column.kind == ReportFieldKind::Currency || data.fieldIsCurrency(i);
        // The caption is the starting width, so it fits even when the values are shorter or there
        // are no rows.
        column.width = int(data.fieldName(i).size());
        // Text columns stay out of this flag: their text is fetched for the cell anyway, and its
        // length is taken there.
        column.measured = isNumeric(column.kind) || column.kind == ReportFieldKind::Date
                          || column.kind == ReportFieldKind::Time || column.kind == ReportFieldKind::DateTime;
        columns.push_back(column);
    }
    const int count = int(columns.size());

    writeHeader(count, header);
    for (int c = 0; c < count; ++c)
        sheet.writeText(TitleRow, c, data.fieldName(columns[size_t(c)].field), looks.title);

    // Built ahead of first(), the move that would lose the caller's row. Its destructor also runs
    // when the row limit below throws.
    PositionKeeper keeper(data);
    int row = FirstDataRow;
    for (data.first(); !data.eof(); data.next(), ++row) {
        // Rows count from 0, so MaxRows - 1 is the sheet's last row. The test comes before any
        // cell of the row is written, and the number in the message is the count of rows from
        // FirstDataRow up to the one before the summary.
        if (row >= XlsxWorksheet::MaxRows - 1) // the summary needs the last row
            throw AppError(QStringLiteral("Kayıt sayısı bir Excel sayfasının alabileceğinden fazla: en çok %1 kayıt "
                                          "aktarılabilir.")
                               .arg(XlsxWorksheet::MaxRows - 1 - FirstDataRow));
        for (int c = 0; c < count; ++c) {
            Column& column = columns[size_t(c)];
            const QVariant value = data.value(column.field);
            // A null leaves the sum and the width alone, but its cell is still written so that the
            // background and border have no gap.
            if (value.isNull()) {
                sheet.writeBlank(row, c, looks.text);
                continue;
            }
            if (column.measured)
                column.width = std::max(column.width, column.lengthOf(data, value));
            switch (column.kind) {
            case ReportFieldKind::Integer:
            case ReportFieldKind::LargeInt:
            case ReportFieldKind::Float:
            case ReportFieldKind::Currency:
            case ReportFieldKind::Bcd: {
                const double number = value.toDouble();
                column.sum += number;
                sheet.writeNumber(row, c, number, column.currency ? looks.currency : looks.number);
                break;
            }
            case ReportFieldKind::Date:
                sheet.writeDateTime(row, c, value.toDate(), QTime(), looks.date);
                break;
            case ReportFieldKind::Time:
                sheet.writeDateTime(row, c, QDate(), value.toTime(), looks.time);
                break;
            case ReportFieldKind::DateTime: {
                const QDateTime stamp = value.toDateTime();
                const QTime time = stamp.time();
                // A time of exactly midnight is taken as a date without a time and shown in the
                // date look. The column's width was measured on the field's display text all the
                // same.
                sheet.writeDateTime(row, c, stamp.date(), time, time == QTime(0, 0) ? looks.date : looks.dateTime);
                break;
            }
            default: {
                const QString text = data.fieldText(column.field);
                // The length is cut to 1000 before it is narrowed to int. This cannot change the
                // result, since MaxColumnWidth limits the final width far below that.
                column.width = std::max(column.width, int(std::min<qsizetype>(text.size(), 1000)));
                sheet.writeText(row, c, text, looks.text);
            }
            }
        }
    }

    const int lastDataRow = row; // 1-based number of the last data row
    for (int c = 0; c < count; ++c) {
        const Column& column = columns[size_t(c)];
        if (!isNumeric(column.kind)) {
            sheet.writeBlank(row, c, looks.summaryText);
            continue;
        }
        const int look = column.currency ? looks.summaryCurrency : looks.summaryNumber;
        // Without data rows row is still 5, and a range A6:A5 would take in the summary cell
        // itself, which then stands in row 6. A plain 0 avoids that circle.
        if (lastDataRow <= FirstDataRow) {
            sheet.writeNumber(row, c, 0, look);
            continue;
        }
        const QString letters = ExcelColumnLetter(c + 1);
        // Three data rows fill indexes 5 to 7 and leave row at 8, so column A gets =SUM(A6:A8) in
        // sheet row 9. From index 702 on ExcelColumnLetter() would answer "ZZ" for a different
        // column, so those columns get the plain sum.
        const QString formula = c < 702 ? QStringLiteral("=SUM(%1%2:%1%3)").arg(letters).arg(FirstDataRow + 1).arg(lastDataRow)
                                        : QString();
        if (formula.isEmpty())
            sheet.writeNumber(row, c, column.sum, look);
        else
            sheet.writeFormula(row, c, formula, column.sum, look);
    }
    // Widths come last because any row may have held the longest text.
    for (int c = 0; c < count; ++c)
        sheet.setColumnWidth(c, c, std::min(MaxColumnWidth, double(columns[size_t(c)].width + 2)));
}

} // namespace velmora
