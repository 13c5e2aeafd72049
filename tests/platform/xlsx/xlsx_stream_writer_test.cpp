/*
 * Checks XlsxStreamWriter against XlsxWorkbook: the same cells go through both, and XlsxReadBack
 * compares what the two files hold. Cells must reach the stream writer in row order and, within a
 * row, in column order, while widths may come last. Other tests cover failure: until save
 * succeeds, the old file under the target name stays as it was, and no scratch file outlives the
 * writer. The finished file is also tested as a zip archive, with unzip and by reading its records
 * byte by byte.
 */
#include "platform/Errors.h"
#include "platform/FormatSettings.h"
#include "platform/xlsx/XlsxSheetReader.h"
#include "platform/xlsx/XlsxStreamWriter.h"
#include "platform/xlsx/XlsxWorkbook.h"
#include "support/FileSizeLimit.h"
#include "support/XlsxReadBack.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <variant>

namespace VELMORA_TEST_FILE {

using namespace velmora;

using Look = XlsxStreamWriter::Look;

// Either half may be null: a null time goes with a day alone, a null date with a time of day, so
// QTime(6, 0) without a date becomes the number 0.25.
struct DateTimeCell {
    QDate date;
    QTime time;
};

// Row and column count from 0, as both writers take them; refOf turns them into the references the
// reader works with. The type held by the variant picks the write call in writeOld and writeNew.
struct Cell {
    int row;
    int column;
    std::variant<QString, double, DateTimeCell> value;
    Look look = Look::Plain;
};

// Cells whose writing goes wrong easily: markup, characters XML cannot hold, blanks at the
// ends, text past a cell's length, numbers with more digits than are stored, dates.
std::vector<Cell> awkwardCells()
{
    // MaxTextLength - 1 letters leave room for one more code unit, but the emoji takes two. It
    // must be dropped whole, along with the tail, and not cut in half.
    const QString longText = QString(XlsxWorksheet::MaxTextLength - 1, QLatin1Char('x')) + QStringLiteral("😀tail");
    // The list runs in row and column order because the stream writer refuses a cell that lies
    // before the last one. The text with control characters is split after \x01 so that the b is
    // not read as part of the escape. The last entry sits in column 16383, the last one a sheet
    // has.
    return {
        {0, 0, QStringLiteral("Başlık"), Look::Bold},
        {0, 3, QStringLiteral(""), Look::Bold},
        {1, 0, QStringLiteral("Çağla <Öz> & \"Şen\" 'x'")},
        {1, 1, 12.5},
        {1, 2, DateTimeCell{QDate(2024, 3, 1), QTime()}, Look::Date},
        {1, 3, DateTimeCell{QDate(2024, 3, 1), QTime(13, 45, 30)}, Look::DateTime},
        {1, 27, QStringLiteral("AB sütunu")},
        {2, 0, QStringLiteral(" baştan boşluk")},
        {2, 1, 57 * 0.02},
        {2, 2, DateTimeCell{QDate(1900, 2, 28), QTime()}, Look::Date},
        {2, 3, DateTimeCell{QDate(), QTime(6, 0)}, Look::DateTime},
        {3, 0, QStringLiteral("sonda boşluk\t")},
        {3, 1, -1e20},
        {3, 2, QStringLiteral("a\x01" "b\rc\nd\x1f")},
        {4, 0, longText},
        {4, 1, 0.1 + 0.2},
        {4, 2, QStringLiteral("_x0041_ kalır")},
        {40, 16383, 7.0},
    };
}

void writeOld(const QString& path, const std::vector<Cell>& cells)
{
    XlsxWorkbook book(path);
    XlsxWorksheet& sheet = book.addSheet(QString());
    XlsxCellFormat bold;
    bold.bold = true;
    XlsxCellFormat date;
    date.numberFormat = QStringLiteral("dd.mm.yyyy");
    XlsxCellFormat dateTime;
    dateTime.numberFormat = QStringLiteral("dd.mm.yyyy hh:mm:ss");
    // Indexed by the number behind Look, so the order here must follow its enumerators: plain,
    // bold, date, date with time. An index of -1 means no format.
    const int formats[] = {-1, book.addFormat(bold), book.addFormat(date), book.addFormat(dateTime)};
    sheet.setColumnWidth(0, 0, 14);
    sheet.setColumnWidth(1, 1, 0.5);
    for (const Cell& c : cells) {
        const int format = formats[int(c.look)];
        if (const auto* text = std::get_if<QString>(&c.value))
            sheet.writeText(c.row, c.column, *text, format);
        else if (const auto* number = std::get_if<double>(&c.value))
            sheet.writeNumber(c.row, c.column, *number, format);
        else if (const auto* stamp = std::get_if<DateTimeCell>(&c.value))
            sheet.writeDateTime(c.row, c.column, stamp->date, stamp->time, format);
    }
    book.save();
}

void writeNew(const QString& path, const std::vector<Cell>& cells)
{
    XlsxStreamWriter sheet(path);
    sheet.setColumnWidth(0, 14);
    sheet.setColumnWidth(1, 0.5);
    for (const Cell& c : cells) {
        if (const auto* text = std::get_if<QString>(&c.value))
            sheet.writeText(c.row, c.column, *text, c.look);
        else if (const auto* number = std::get_if<double>(&c.value))
            sheet.writeNumber(c.row, c.column, *number, c.look);
        else if (const auto* stamp = std::get_if<DateTimeCell>(&c.value))
            sheet.writeDateTime(c.row, c.column, stamp->date, stamp->time, c.look);
    }
    sheet.save();
}

// Turns a position counted from 0 into a cell reference. The letters are base 26 digits without a
// zero, which is why 1 is taken off before each division: column 27 starts with n = 28, gives B
// and n = 1, then A, so AB. Column 16383 gives D, F and X from the right, so XFD.
QString refOf(int row, int column)
{
    QString letters;
    for (int n = column + 1; n > 0; n = (n - 1) / 26)
        letters.prepend(QChar(u'A' + (n - 1) % 26));
    return letters + QString::number(row + 1);
}

QStringList filesIn(const QTemporaryDir& dir)
{
    return QDir(dir.path()).entryList(QDir::Files);
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray readBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(XlsxStreamWriterTest, ADateWithoutASerialDayIsWrittenAsItsTextByBothWriters)
{
    struct Case {
        QDate date;
        QTime time;
        Look look;
        QString value;
        bool text;
    };
    // Serial days count 1 January 1900 as 1. From March 1900 on they run one ahead, for the 29
    // February that spreadsheets wrongly include, so 1 March is 61 although it is the 60th day.
    // Dates before day 1 become text, except 30 December 1899, which is day 0 and carries a time
    // alone: 12:00 gives 0.5. After 31 December 9999, number 2958465, dates are text again.
    const Case cases[] = {
        {QDate(1899, 12, 31), QTime(), Look::Date, QStringLiteral("31.12.1899"), true}, // not day 1 (1 January 1900)
        {QDate(1850, 6, 15), QTime(), Look::Date, QStringLiteral("15.06.1850"), true},  // not day -18095
        {QDate(1850, 6, 15), QTime(14, 30), Look::DateTime, QStringLiteral("15.06.1850 14:30:00"), true},
        {QDate(1850, 6, 15), QTime(), Look::DateTime, QStringLiteral("15.06.1850 00:00:00"), true},
        {QDate(1850, 6, 15), QTime(14, 30), Look::Date, QStringLiteral("15.06.1850"), true},
        {QDate(10000, 1, 1), QTime(), Look::Date, QStringLiteral("01.01.10000"), true},
        {QDate(1900, 1, 1), QTime(), Look::Date, QStringLiteral("1"), false},
        {QDate(1900, 2, 28), QTime(), Look::Date, QStringLiteral("59"), false}, // 60 is the false 29 February
        {QDate(1900, 3, 1), QTime(), Look::Date, QStringLiteral("61"), false},
        {QDate(9999, 12, 31), QTime(), Look::Date, QStringLiteral("2958465"), false},
        {QDate(1899, 12, 30), QTime(12, 0), Look::DateTime, QStringLiteral("0.5"), false}, // a time-of-day value
        {QDate(), QTime(6, 0), Look::DateTime, QStringLiteral("0.25"), false},
    };
    std::vector<Cell> cells;
    for (const Case& c : cases)
        cells.push_back({int(cells.size()), 0, DateTimeCell{c.date, c.time}, c.look});
    QTemporaryDir dir;
    const QString oldPath = dir.filePath(QStringLiteral("eski.xlsx"));
    const QString newPath = dir.filePath(QStringLiteral("yeni.xlsx"));
    writeOld(oldPath, cells);
    writeNew(newPath, cells);
    for (const QString& path : {oldPath, newPath}) {
        const test::XlsxReadBack back(path);
        ASSERT_TRUE(back.ok());
        for (size_t i = 0; i < std::size(cases); ++i) {
            const test::XlsxReadBack::Cell cell = back.cell(refOf(int(i), 0));
            EXPECT_EQ(cell.value, cases[i].value) << path.toStdString() << " " << i;
            EXPECT_EQ(cell.text, cases[i].text) << path.toStdString() << " " << i;
        }
    }

    // The text follows the format settings.
    FormatSettings::current().shortDateFormat = QStringLiteral("yyyy-MM-dd");
    // The settings are global, so the guard puts the defaults back however the test ends. The
    // dates with dots expected above count on those defaults.
    const auto restore = qScopeGuard([] { FormatSettings::reset(); });
    writeOld(oldPath, {{0, 0, DateTimeCell{QDate(1850, 6, 15), QTime(9, 5)}, Look::DateTime}});
    writeNew(newPath, {{0, 0, DateTimeCell{QDate(1850, 6, 15), QTime(9, 5)}, Look::DateTime}});
    for (const QString& path : {oldPath, newPath})
        EXPECT_EQ(test::XlsxReadBack(path).cell(QStringLiteral("A1")).value, QStringLiteral("1850-06-15 09:05:00"));
}

TEST(XlsxStreamWriterTest, HoldsTheSameCellsAsTheWorkbookWriter)
{
    QTemporaryDir dir;
    const std::vector<Cell> cells = awkwardCells();
    const QString oldPath = dir.filePath(QStringLiteral("eski.xlsx"));
    const QString newPath = dir.filePath(QStringLiteral("yeni.xlsx"));
    writeOld(oldPath, cells);
    writeNew(newPath, cells);
    const test::XlsxReadBack before(oldPath);
    const test::XlsxReadBack after(newPath);
    ASSERT_TRUE(before.ok());
    ASSERT_TRUE(after.ok());
    for (const Cell& c : cells) {
        const QString ref = refOf(c.row, c.column);
        SCOPED_TRACE(ref.toStdString());
        EXPECT_EQ(after.has(ref), before.has(ref));
        EXPECT_EQ(after.cell(ref).value, before.cell(ref).value);
        EXPECT_EQ(after.cell(ref).text, before.cell(ref).text);
        EXPECT_EQ(after.style(ref).bold, before.style(ref).bold);
        EXPECT_EQ(after.style(ref).numberFormat, before.style(ref).numberFormat);
    }
    EXPECT_EQ(after.lastRow(), before.lastRow());
    // XlsxReadBack counts columns from 1 and the writers from 0, so 1 and 2 are the widths set for
    // columns 0 and 1.
    EXPECT_EQ(after.width(1), before.width(1));
    EXPECT_EQ(after.width(2), before.width(2));
    // What the two hold, in short: text kept whole up to a cell's length, numbers typed.
    EXPECT_EQ(after.cell(QStringLiteral("A2")).value, QStringLiteral("Çağla <Öz> & \"Şen\" 'x'"));
    EXPECT_EQ(after.cell(QStringLiteral("A5")).value.size(), XlsxWorksheet::MaxTextLength - 1);
    // As a double, 57 * 0.02 is 1.1400000000000001; the file must hold 1.14, with the stray last
    // digits rounded away.
    EXPECT_EQ(after.cell(QStringLiteral("B3")).value, QStringLiteral("1.14"));
    EXPECT_FALSE(after.cell(QStringLiteral("B2")).text);
    // The program's own reader takes it too.
    const XlsxSheet sheet = XlsxSheet::readFirstSheet(newPath);
    ASSERT_GE(sheet.rows.size(), 3u);
    EXPECT_EQ(sheet.rows[2].value(0), QStringLiteral(" baştan boşluk"));
    // The date in C2 comes back as its serial day: 1 January 2024 is 45292, and 1 March lies 60
    // days later at 45352.
    EXPECT_EQ(sheet.rows[1].value(2), QStringLiteral("45352"));
}

// Cells with their own looks, a merged range, formulas and widths given after the cells, written
// through the interface both writers share.
void writeFormatted(XlsxSheetWriter& sheet)
{
    XlsxCellFormat title;
    title.fontName = QStringLiteral("Arial");
    title.fontSize = 14;
    title.bold = true;
    title.fontColor = QColor(0, 0, 128);
    title.align = XlsxCellFormat::Align::Center;
    XlsxCellFormat boxed;
    boxed.background = QColor(255, 255, 204);
    boxed.border = XlsxCellFormat::Border::Thin;
    XlsxCellFormat money = boxed;
    money.numberFormat = QStringLiteral("#,##0.00 \"TL\"");
    XlsxCellFormat total;
    total.border = XlsxCellFormat::Border::Double;
    total.wrap = true;
    total.align = XlsxCellFormat::Align::Right;
    total.numberFormat = QStringLiteral("#,##0.00");
    XlsxCellFormat stamp;
    stamp.numberFormat = QStringLiteral("[$-41F]dd.mm.yyyy hh:mm");
    const int titleLook = sheet.addFormat(title);
    const int boxedLook = sheet.addFormat(boxed);
    const int moneyLook = sheet.addFormat(money);
    const int totalLook = sheet.addFormat(total);
    const int stampLook = sheet.addFormat(stamp);
    // Registering an equal format again, or one that no cell uses, must not change the result: the
    // test compares the look of each cell and not the format numbers.
    const int sameAsBoxed = sheet.addFormat(boxed);
    const int unused = sheet.addFormat(title);
    (void)unused;

    sheet.mergeRange(0, 1, 0, 3, QStringLiteral("Başlık <&>"), titleLook);
    sheet.writeBlank(0, 4, boxedLook);
    sheet.writeText(1, 0, QStringLiteral("Çay"), boxedLook);
    sheet.writeNumber(1, 1, 12.5, moneyLook);
    // This date has no serial day and becomes text. The text takes its form from the format
    // settings and not from stampLook, which is why the test expects 15.06.1850 09:05:00, with
    // seconds.
    sheet.writeDateTime(1, 2, QDate(1850, 6, 15), QTime(9, 5), stampLook);
    sheet.writeDateTime(1, 3, QDate(2024, 3, 1), QTime(9, 5), stampLook);
    sheet.writeText(1, 4, QString(), sameAsBoxed);
    // An empty text with a format still leaves a cell to carry the look. Here there is no format
    // either, so no cell is to appear in the file.
    sheet.writeText(1, 5, QString(), -1);
    sheet.writeNumber(2, 1, 0.1 + 0.2, moneyLook);
    sheet.writeText(2, 2, QStringLiteral("=1+1"), -1);
    // The formula is given with its equals sign and read back without it. The 12.8 is the result
    // to store beside it, passed in by the caller: 12.5 and 0.3 from the two cells above.
    sheet.writeFormula(3, 1, QStringLiteral("=SUM(B2:B3)"), 12.8, totalLook);
    sheet.writeFormula(3, 2, QStringLiteral("=IF(B4>1;\"<çok>\";\"az\")"), 0, -1);
    sheet.mergeRange(4, 0, 5, 1, QString(), boxedLook);
    sheet.setColumnWidth(0, 0, 30);
    sheet.setColumnWidth(1, 3, 12.25);
    sheet.setColumnWidth(5, 5, 0.5);
}

TEST(XlsxStreamWriterTest, FormatsMergesFormulasAndLateWidthsReadBackAsTheWorkbookWriters)
{
    QTemporaryDir dir;
    const QString oldPath = dir.filePath(QStringLiteral("eski.xlsx"));
    const QString newPath = dir.filePath(QStringLiteral("yeni.xlsx"));
    {
        XlsxWorkbook book(oldPath);
        writeFormatted(book.addSheet(QStringLiteral("Özet & <1>")));
        book.save();
    }
    {
        XlsxStreamWriter sheet(newPath, QStringLiteral("Özet & <1>"));
        writeFormatted(sheet);
        sheet.save();
    }
    const test::XlsxReadBack before(oldPath);
    const test::XlsxReadBack after(newPath);
    ASSERT_TRUE(before.ok());
    ASSERT_TRUE(after.ok());
    const QStringList refs = before.refs();
    EXPECT_EQ(after.refs(), refs);
    // Row by row these are 4, 5, 2, 2, 2 and 2 cells. Every cell of a merged range counts, while
    // F2, empty and without a format, does not.
    EXPECT_EQ(refs.size(), 17);
    for (const QString& ref : refs)
        EXPECT_EQ(after.describe(ref), before.describe(ref)) << ref.toStdString();
    EXPECT_EQ(after.merges(), before.merges());
    EXPECT_EQ(after.sheetName(), before.sheetName());
    for (int column = 1; column <= 7; ++column)
        EXPECT_EQ(after.width(column), before.width(column)) << column;
    // In short: the formula and its value, the date without a serial as text with its time.
    EXPECT_EQ(after.cell(QStringLiteral("B4")).formula, QStringLiteral("SUM(B2:B3)"));
    EXPECT_EQ(after.cell(QStringLiteral("B4")).value, QStringLiteral("12.8"));
    EXPECT_EQ(after.cell(QStringLiteral("C2")).value, QStringLiteral("15.06.1850 09:05:00"));
    EXPECT_EQ(after.merges(), (QStringList{"B1:D1", "A5:B6"}));
}

TEST(XlsxStreamWriterTest, ASheetNameTheSpreadsheetRefusesFailsAtOnce)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("liste.xlsx"));
    // The first name has 32 letters, one more than a sheet name may have. The constructor itself
    // must refuse these names, before a file is left in the folder.
    for (const QString& name : {QString(32, QLatin1Char('x')), QStringLiteral("a:b"), QStringLiteral("a[1]"),
                                QStringLiteral("'tırnak'"), QStringLiteral("a/b"),
                                QStringLiteral("a\tb")}) // no control character in the workbook's XML
        EXPECT_THROW({ XlsxStreamWriter writer(path, name); }, AppError) << name.toStdString();
    EXPECT_EQ(filesIn(dir), QStringList());
}

// The sheet's head goes before data compressed chunk by chunk on a second thread: the joined
// entry must still check out, its crc included.
TEST(XlsxStreamWriterTest, ALongSheetWithWidthsGivenLastPassesTheZipTest)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("liste.xlsx"));
    constexpr int rows = 40000;
    {
        XlsxStreamWriter sheet(path);
        for (int r = 0; r < rows; ++r) {
            sheet.writeNumber(r, 0, r * 1.5);
            sheet.writeText(r, 1, QStringLiteral("satır %1 %2").arg(r).arg(r * 7919 % 104729));
        }
        sheet.setColumnWidth(1, 22);
        sheet.save();
    }
    // The unzip program has to be installed; if it cannot start, waitForFinished returns false.
    // With -t it unpacks each entry and checks its crc without writing files.
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-tq"), path});
    ASSERT_TRUE(unzip.waitForFinished(60000));
    EXPECT_EQ(unzip.exitCode(), 0) << unzip.readAllStandardOutput().toStdString();
    const XlsxSheet back = XlsxSheet::readFirstSheet(path);
    ASSERT_EQ(back.rows.size(), size_t(rows));
    EXPECT_EQ(back.rows.back(), (QStringList{QStringLiteral("59998.5"), QStringLiteral("satır 39999 %1").arg(39999 * 7919 % 104729)}));
    EXPECT_GT(test::XlsxReadBack(path).width(2), 22);
    EXPECT_EQ(filesIn(dir), QStringList{"liste.xlsx"}) << "no scratch file is left";
}

TEST(XlsxStreamWriterTest, HalfACharacterBecomesTheReplacementCharacterAndTheRestStays)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("liste.xlsx"));
    XlsxStreamWriter sheet(path);
    // 0xD800 is the first half of a surrogate pair and the y after it is no second half, so it has
    // no UTF-8 form. One replacement character must take its place without cutting the text short
    // or spoiling the next cell.
    sheet.writeText(0, 0, QString(QChar(0xD800)) + QStringLiteral("yarım"));
    sheet.writeText(0, 1, QStringLiteral("tam"));
    sheet.save();
    const XlsxSheet back = XlsxSheet::readFirstSheet(path);
    ASSERT_EQ(back.rows.size(), 1u);
    EXPECT_EQ(back.rows[0], (QStringList{QStringLiteral("\uFFFDyarım"), QStringLiteral("tam")}));
}

TEST(XlsxStreamWriterTest, AnUnsavedOrRefusedWorkbookLeavesTheOldFileAndNoPart)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("liste.xlsx"));
    writeBytes(path, "old");
    {
        // Nothing is saved here. The block destroys the writer before the folder is read, because
        // the part of an unsaved workbook has to be gone by then.
        XlsxStreamWriter sheet(path);
        sheet.writeText(5, 1, QStringLiteral("a"));
        EXPECT_THROW(sheet.writeText(5, 0, QStringLiteral("an earlier column")), AppError);
        EXPECT_THROW(sheet.writeText(4, 3, QStringLiteral("an earlier row")), AppError);
        EXPECT_THROW(sheet.setColumnWidth(XlsxWorksheet::MaxColumns, 10), AppError) << "no such column";
        EXPECT_THROW(sheet.writeNumber(XlsxWorksheet::MaxRows, 0, 1), AppError);
    }
    EXPECT_EQ(filesIn(dir), QStringList{"liste.xlsx"});
    EXPECT_EQ(readBytes(path), QByteArray("old"));
}

TEST(XlsxStreamWriterTest, AFullDiskFailsNamingTheFileAndKeepsTheOldOne)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("liste.xlsx"));
    writeBytes(path, "old");
    QString message;
    {
        // The limit starts only after the old file is written. The error may come from a cell or
        // from save, whichever meets the limit first, so all of them stand inside the try.
        const test::FileSizeLimit full(64 * 1024);
        ASSERT_TRUE(full.active());
        try {
            XlsxStreamWriter sheet(path);
            for (int r = 0; r < 100000; ++r) {
                sheet.writeNumber(r, 0, r * 1.5);
                sheet.writeText(r, 1, QStringLiteral("satır %1 %2").arg(r).arg(r * 7919 % 104729));
            }
            sheet.save();
        } catch (const AppError& error) {
            message = error.message();
        }
    }
    EXPECT_TRUE(message.contains(QDir::toNativeSeparators(path))) << message.toStdString();
    EXPECT_EQ(filesIn(dir), QStringList{"liste.xlsx"});
    EXPECT_EQ(readBytes(path), QByteArray("old"));
}

// The rows fit in the scratch file, but the disk fills while the workbook is put together at
// save: while the rows are copied in, and on the directory's last byte.
TEST(XlsxStreamWriterTest, ADiskThatFillsWhileTheWorkbookIsPutTogetherKeepsTheOldOne)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("liste.xlsx"));
    const auto fill = [](XlsxStreamWriter& sheet) {
        for (int r = 0; r < 4000; ++r)
            sheet.writeText(r, 0, QStringLiteral("oda %1 %2").arg(r * 7919 % 104729).arg(r * 31 % 997));
    };
    {
        XlsxStreamWriter sheet(path);
        fill(sheet);
        sheet.save();
    }
    // The size of a complete file written without a limit. The same rows must give the same size
    // again, or whole - 1 would not fail on the very last byte.
    const qint64 whole = QFileInfo(path).size();
    ASSERT_GT(whole, 20000);
    for (const qint64 limit : {whole - 2000, whole - 1}) {
        SCOPED_TRACE(limit);
        writeBytes(path, "old");
        QString message;
        {
            // The braces are needed: with parentheses the line would declare a function with an
            // rlim_t parameter named limit, and no limit would be set.
            const test::FileSizeLimit full{rlim_t(limit)};
            ASSERT_TRUE(full.active());
            // The writer and fill stand outside the try, so an error while rows are still being
            // added fails the test; only save is expected to raise one.
            XlsxStreamWriter sheet(path);
            fill(sheet);
            try {
                sheet.save();
            } catch (const AppError& error) {
                message = error.message();
            }
        }
        EXPECT_TRUE(message.contains(QDir::toNativeSeparators(path))) << "save reported no failure: " << message.toStdString();
        EXPECT_EQ(filesIn(dir), QStringList{"liste.xlsx"});
        EXPECT_EQ(readBytes(path), QByteArray("old"));
    }
}

TEST(XlsxStreamWriterTest, AMissingFolderFailsAtOnceNamingTheFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("yok/liste.xlsx"));
    try {
        XlsxStreamWriter sheet(path);
        FAIL() << "no error";
    } catch (const AppError& error) {
        EXPECT_TRUE(error.message().contains(QDir::toNativeSeparators(path))) << error.what();
    }
}

// Reads a little-endian number of up to four bytes, starting with the highest byte: 50 4b 01 02
// gives 0x02014b50. The caller sees to it that all the bytes lie inside the data.
quint32 le(const QByteArray& bytes, qsizetype at, int width)
{
    quint32 value = 0;
    for (int i = width - 1; i >= 0; --i)
        value = value << 8 | quint8(bytes.at(at + i));
    return value;
}

// Spreadsheet programs refuse ZIP64 records they do not expect: a workbook within the plain
// zip limits has none, and each local header carries the crc and sizes of its central entry.
TEST(XlsxStreamWriterTest, WritesPlainZipRecordsThatAgreeWithTheDirectory)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("liste.xlsx"));
    {
        XlsxStreamWriter writer(path);
        for (int row = 0; row < 3000; ++row)
            writer.writeText(row, 0, QStringLiteral("satır %1").arg(row));
        writer.save();
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The end record is looked for from the back, because it closes the archive and compressed
    // data before it could hold the same four bytes by chance.
    const qsizetype end = bytes.lastIndexOf(QByteArray("PK\x05\x06", 4));
    ASSERT_GT(end, 0);
    EXPECT_EQ(bytes.indexOf(QByteArray("PK\x06\x06", 4)), -1) << "a ZIP64 end record";
    const quint32 entries = le(bytes, end + 10, 2);
    qsizetype at = qsizetype(le(bytes, end + 16, 4));
    EXPECT_EQ(entries, 6u);
    for (quint32 i = 0; i < entries; ++i) {
        ASSERT_EQ(le(bytes, at, 4), 0x02014b50u);
        const quint32 local = le(bytes, at + 42, 4);
        const QByteArray name = bytes.mid(at + 46, le(bytes, at + 28, 2));
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(le(bytes, at + 30, 2), 0u) << "extra field in the directory";
        EXPECT_EQ(le(bytes, at + 6, 2), 20u);
        ASSERT_EQ(le(bytes, local, 4), 0x04034b50u);
        EXPECT_EQ(le(bytes, local + 4, 2), 20u);
        EXPECT_EQ(le(bytes, local + 28, 2), 0u) << "extra field in the local header";
        // Twelve bytes are compared at once: crc, packed size and unpacked size, which start at 14
        // in the local header and at 16 in the directory. A local header that left them zero would
        // fail here.
        EXPECT_EQ(bytes.mid(local + 14, 12), bytes.mid(at + 16, 12)) << "crc and sizes";
        EXPECT_GT(le(bytes, local + 22, 4), 0u);
        // A directory header has 46 fixed bytes, followed by the name, the extra field and the
        // comment. All three lengths are needed to land on the signature of the next entry.
        at += 46 + name.size() + qsizetype(le(bytes, at + 30, 2)) + qsizetype(le(bytes, at + 32, 2));
    }
}

} // namespace
