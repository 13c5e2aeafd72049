/*
 * Exports row sources to xlsx workbooks and reads the files back to check cells, styles, merges,
 * widths and names. Most tests go through SpreadsheetExport, which picks folder and file name from
 * the title and the settings; one drives ExcelRpr directly on two different writers and compares
 * the results. The sheet layout is shared by all of them: header block in rows 1 to 3, captions in
 * row 5, data from row 6 and a summary row below the data. Settings have to be in place before the
 * export is called, as they decide between saving and opening.
 */
#include "support/ReportTestSupport.h"

#include "platform/Errors.h"
#include "platform/dataset/DataSet.h"
#include "platform/xlsx/XlsxSheetReader.h"
#include "platform/xlsx/XlsxStreamWriter.h"
#include "platform/xlsx/XlsxWorkbook.h"
#include "reports/export/ExcelColumnLetter.h"
#include "reports/export/ExcelRpr.h"
#include "reports/export/SpreadsheetExport.h"
#include "reports/text/DataSetRowSource.h"
#include "support/SqliteTestDatabase.h"
#include "support/XlsxReadBack.h"

#include <QDir>
#include <QFile>

#include <functional>

namespace VELMORA_TEST_FILE {

using namespace velmora;
using velmora::test::XlsxReadBack;

class ExcelExportTest : public test::ReportTest {
protected:
    // This title is what the header block shows in A2.
    ExcelExportTest() { context.CompanyTitle = QStringLiteral("Otel Deniz"); }

    // Twelve fields, eight of them visible (KODU ADI TARIH TUTAR ADET NOT SAAT ORAN),
    // two rows.
    MemoryRowSource twelveFields()
    {
        MemoryRowSource rows;
        const QList<std::pair<QString, ReportFieldKind>> fields = {
            {"ID", ReportFieldKind::Integer},      {"KODU", ReportFieldKind::Text},
            {"GIZLI1", ReportFieldKind::Text},     {"ADI", ReportFieldKind::Text},
            {"TARIH", ReportFieldKind::Date},      {"GIZLI2", ReportFieldKind::Integer},
            {"TUTAR", ReportFieldKind::Currency},  {"ADET", ReportFieldKind::Integer},
            {"GIZLI3", ReportFieldKind::DateTime}, {"NOT", ReportFieldKind::Text},
            {"SAAT", ReportFieldKind::Time},       {"ORAN", ReportFieldKind::Float}};
        for (const auto& [name, kind] : fields)
            rows.addField(name, kind);
        // Indexes count all fields, hidden ones included: ID, GIZLI1, GIZLI2 and GIZLI3 drop out.
        // The sheet closes the gaps, so KODU lands in column A and ORAN, field 11, in column H.
        for (int hidden : {0, 2, 5, 8})
            rows.setFieldVisible(hidden, false);
        rows.addRow({7, "K1", "x", QStringLiteral("Çay"), QDate(2024, 3, 1), 9, 12.5, 3, QDateTime(), "kısa",
                     QTime(8, 30), 0.25});
        // The date is null here, while the other visible fields have values in both rows, so sums
        // and widths can be worked out by hand.
        rows.addRow({8, "K2", "y", "Su", QVariant(), 9, 100.0, 4, QDateTime(), "biraz daha uzun bir not",
                     QTime(23, 0), 1.5});
        return rows;
    }

    QString exportFolder() const { return folder.filePath(QStringLiteral("EXPORT")); }

    // Lists plain files only, not those in subfolders. A folder that does not exist gives an empty
    // list too, so a check for emptiness also holds when the export never created it.
    QStringList filesIn(const QString& relative) const
    {
        return QDir(folder.filePath(relative)).entryList(QDir::Files);
    }

    SpreadsheetExport exporter{services, context};
};

// Turns a date into the day number a spreadsheet stores, counted from 30 December 1899: 1 March
// 2024 is 45352. This holds for dates from March 1900 on.
double serial(const QDate& date)
{
    return double(QDate(1899, 12, 30).daysTo(date));
}

// Numbers start at 1 for A. After Z the letters go on in pairs: 27 is AA, 52 is AZ and 53 is BA.
// The last pair, ZZ, is 26 + 26 * 26 = 702; larger numbers stay at ZZ, and numbers below 1 give A.
TEST(ExcelColumnLetterTest, NamesColumnsWithAtMostTwoLetters)
{
    const QList<std::pair<int, QString>> cases = {{-4, "A"},  {0, "A"},   {1, "A"},    {26, "Z"},   {27, "AA"},
                                                  {52, "AZ"}, {53, "BA"}, {702, "ZZ"}, {703, "ZZ"}, {5000, "ZZ"}};
    for (const auto& [n, letters] : cases)
        EXPECT_EQ(ExcelColumnLetter(n), letters) << n;
}

// Besides the characters Excel forbids in a sheet name, commas, round brackets, quotes, tabs and
// line breaks are dropped without a replacement, while inner spaces stay. A name of 40 letters is
// cut to 30, one less than Excel allows.
TEST(SheetNameTest, DropsTheForbiddenCharactersAndCutsTo30)
{
    EXPECT_EQ(SpreadsheetExport::SheetName(QStringLiteral("Cari: Hesap (2015)/Özet")), QStringLiteral("Cari Hesap 2015Özet"));
    EXPECT_EQ(SpreadsheetExport::SheetName(QStringLiteral("a,b\\c/d*e[f]g?h(i)j:k'l\"m")), QStringLiteral("abcdefghijklm"));
    EXPECT_EQ(SpreadsheetExport::SheetName(QString(40, QLatin1Char('x'))), QString(30, QLatin1Char('x')));
    EXPECT_EQ(SpreadsheetExport::SheetName(QStringLiteral("Gece\tRaporu\n")), QStringLiteral("GeceRaporu"));
}

TEST_F(ExcelExportTest, ListWithHiddenFieldsHasTheHeaderBlockOverItsVisibleColumns)
{
    services.pcConfig.insert("Excel|Exceli acmadan kaydet", "1");
    MemoryRowSource rows = twelveFields();
    // The title holds characters that a sheet name may not have. File and sheet get the cleaned
    // name, while the header in A3 keeps the title as given.
    const QString path = exporter.ExportListToExcel(rows, QStringLiteral("Cari: Hesap (2015)/Özet"));

    EXPECT_EQ(path, QDir(exportFolder()).filePath(QStringLiteral("Cari Hesap 2015Özet.xlsx")));
    EXPECT_EQ(filesIn("EXPORT"), QStringList{"Cari Hesap 2015Özet.xlsx"}) << "no temporary file is left";
    EXPECT_TRUE(services.openedFiles.isEmpty());
    // Zero means that every start of the wait cursor was matched by a stop.
    EXPECT_EQ(services.waitCursor, 0);

    const XlsxReadBack book(path);
    ASSERT_TRUE(book.ok());
    EXPECT_EQ(book.sheetName(), QStringLiteral("Cari Hesap 2015Özet"));
    // Header block: the date and the time in the eighth column, the title merged up to it.
    EXPECT_EQ(book.cell("A1").value, "Velmora");
    EXPECT_EQ(book.cell("A2").value, "Otel Deniz");
    EXPECT_EQ(book.cell("H1").value.toDouble(), serial(QDate(2024, 3, 5)));
    // A time of day is stored as a fraction of the day: 14:30:15 is 52215 seconds out of 86400,
    // about 0.6043. The comparison allows a tiny difference because the fraction is not exact in
    // binary.
    EXPECT_NEAR(book.cell("H2").value.toDouble(), (14 * 3600 + 30 * 60 + 15) / 86400.0, 1e-9);
    EXPECT_EQ(book.style("H1").numberFormat, "dd.mm.yyyy");
    EXPECT_EQ(book.style("H1").horizontal, "right");
    EXPECT_EQ(book.style("H2").numberFormat, "hh:mm:ss");
    EXPECT_EQ(book.style("A1").fontSize, 8);
    // The header rows are styled as far as column Z, although their values end at H in this list.
    EXPECT_EQ(book.style("Z2").fontSize, 8);
    EXPECT_EQ(book.merges(), QStringList{"A3:H3"});
    EXPECT_EQ(book.cell("A3").value, "Cari: Hesap (2015)/Özet");
    EXPECT_EQ(book.style("A3").fontSize, 14);
    // Colours are read back as eight hex digits with the opacity first, so FF000080 is a fully
    // opaque navy blue.
    EXPECT_EQ(book.style("A3").fontColor, "FF000080");
    EXPECT_EQ(book.style("A3").horizontal, "center");
    EXPECT_EQ(book.style("Z3").fontSize, 14);

    // Titles: the visible fields in order, nothing past H.
    QStringList titles;
    for (const char* column : {"A", "B", "C", "D", "E", "F", "G", "H"})
        titles << book.cell(QString::fromLatin1(column) + "5").value;
    EXPECT_EQ(titles, (QStringList{"KODU", "ADI", "TARIH", "TUTAR", "ADET", "NOT", "SAAT", "ORAN"}));
    // Twelve fields go in but only eight columns come out; a caption in I5 would mean that a
    // hidden field had slipped through.
    EXPECT_FALSE(book.has("I5"));
    const XlsxReadBack::Style title = book.style("A5");
    EXPECT_EQ(title.fontName, "Arial");
    EXPECT_EQ(title.fontSize, 10);
    EXPECT_TRUE(title.bold);
    EXPECT_EQ(title.fontColor, "FFFFFFFF");
    EXPECT_EQ(title.fill, "FF004080");
    EXPECT_EQ(title.border, "thin");
}

// Checks one data cell of each kind, then the summary row and the widths. Numbers, dates and times
// must arrive as numeric cells with a format, because as texts they could be neither summed nor
// sorted properly.
TEST_F(ExcelExportTest, DataKeepsNumbersAndDatesAndEndsWithASummaryOfTheNumericColumns)
{
    services.pcConfig.insert("Excel|Exceli acmadan kaydet", "1");
    MemoryRowSource rows = twelveFields();
    const XlsxReadBack book(exporter.ExportListToExcel(rows, QStringLiteral("Liste")));
    ASSERT_TRUE(book.ok());

    EXPECT_TRUE(book.cell("A6").text);
    EXPECT_EQ(book.cell("B6").value, "Çay");
    EXPECT_FALSE(book.cell("C6").text);
    EXPECT_EQ(book.cell("C6").value.toDouble(), serial(QDate(2024, 3, 1)));
    EXPECT_EQ(book.style("C6").numberFormat, "dd.mm.yyyy");
    EXPECT_EQ(book.cell("D6").value.toDouble(), 12.5);
    EXPECT_EQ(book.style("D6").numberFormat, "#,##0.00");
    EXPECT_FALSE(book.cell("E6").text);
    // 8:30 is 8.5 of 24 hours, about 0.354 of a day; the format in the next line makes a clock
    // time of it.
    EXPECT_NEAR(book.cell("G6").value.toDouble(), 8.5 / 24, 1e-9);
    EXPECT_EQ(book.style("G6").numberFormat, "hh:mm:ss");
    EXPECT_EQ(book.cell("H7").value.toDouble(), 1.5);
    const XlsxReadBack::Style data = book.style("B6");
    EXPECT_EQ(data.fontName, "Arial");
    EXPECT_EQ(data.fontSize, 8);
    EXPECT_EQ(data.fill, "FFFFFFCC");
    EXPECT_EQ(data.border, "thin");

    // Summary row 8: formulas with their values under the numbers only.
    EXPECT_EQ(book.lastRow(), 8);
    EXPECT_EQ(book.cell("D8").formula, "SUM(D6:D7)");
    // The stored result is checked besides the formula, 12.5 + 100 = 112.5, so that a program
    // which reads the file without calculating still finds the sum.
    EXPECT_EQ(book.cell("D8").value.toDouble(), 112.5);
    EXPECT_EQ(book.cell("E8").formula, "SUM(E6:E7)");
    EXPECT_EQ(book.cell("E8").value.toDouble(), 7);
    EXPECT_EQ(book.cell("H8").formula, "SUM(H6:H7)");
    EXPECT_TRUE(book.cell("A8").formula.isEmpty());
    EXPECT_TRUE(book.cell("C8").formula.isEmpty());
    const XlsxReadBack::Style summary = book.style("D8");
    EXPECT_EQ(summary.fontName, "Arial");
    EXPECT_EQ(summary.fontSize, 11);
    EXPECT_TRUE(summary.bold);
    EXPECT_EQ(summary.fontColor, "FFFFFFFF");
    EXPECT_TRUE(summary.wrap);
    EXPECT_EQ(summary.fill, "FF800040");
    EXPECT_EQ(summary.border, "double");
    // The summary look covers text columns too, although they have no formula.
    EXPECT_EQ(book.style("A8").fill, "FF800040");

    // Widths: the longer of caption and texts, plus 2.
    const QList<std::pair<int, int>> widths = {{1, 4 + 2}, {2, 3 + 2}, {3, 10 + 2}, {4, 6 + 2}, {5, 4 + 2}, {6, 23 + 2}};
    for (const auto& [column, width] : widths) {
        // The width in the file may be a fraction above the wanted number, so the check accepts
        // anything from it up to the next whole one.
        EXPECT_GE(book.width(column), width) << column;
        EXPECT_LT(book.width(column), width + 1) << column;
    }
}

// An Excel cell holds at most 32767 characters, so the 40000 given here must be cut. The width is
// limited separately: without its cap of 60 the column would follow the length of the text.
TEST_F(ExcelExportTest, LongTextIsCutToWhatACellHoldsAndTheColumnStaysAt60)
{
    services.pcConfig.insert("Excel|Exceli acmadan kaydet", "1");
    MemoryRowSource rows;
    rows.addField("NOT", ReportFieldKind::Text);
    rows.addRow({QString(40000, QLatin1Char('a'))});
    const XlsxReadBack book(exporter.ExportListToExcel(rows, QStringLiteral("Uzun")));
    ASSERT_TRUE(book.ok());
    EXPECT_EQ(book.cell("A6").value.size(), XlsxWorksheet::MaxTextLength);
    EXPECT_LT(book.width(1), 61);
    EXPECT_GE(book.width(1), 60);
}

// A leading = or + must produce neither a formula nor a changed value. The cell type says text, so
// no apostrophe is put in front as in the CSV export.
TEST_F(ExcelExportTest, ATextThatLooksLikeAFormulaIsWrittenAsText)
{
    services.pcConfig.insert("Excel|Exceli acmadan kaydet", "1");
    MemoryRowSource rows;
    rows.addField("ADI", ReportFieldKind::Text);
    rows.addRow({QStringLiteral("=HYPERLINK(\"http://x.example\";\"Oda\")")});
    rows.addRow({QStringLiteral("+90 532 111 22 33")});
    const XlsxReadBack book(exporter.ExportListToExcel(rows, QStringLiteral("Misafir")));
    ASSERT_TRUE(book.ok());
    for (const char* ref : {"A6", "A7"}) {
        EXPECT_TRUE(book.cell(ref).text) << ref;
        EXPECT_TRUE(book.cell(ref).formula.isEmpty()) << ref;
    }
    EXPECT_EQ(book.cell("A6").value, QStringLiteral("=HYPERLINK(\"http://x.example\";\"Oda\")"));
    EXPECT_EQ(book.cell("A7").value, QStringLiteral("+90 532 111 22 33"));
}

// No setting is made here, so the workbook goes to the Temp folder and is opened, and the export
// folder stays without files.
TEST_F(ExcelExportTest, ShownWorkbookIsWrittenToTempAndOpened)
{
    MemoryRowSource rows = twelveFields();
    const QString path = exporter.ExportListToExcel(rows, QStringLiteral("Kasa Raporu"));
    EXPECT_EQ(path, QDir(folder.filePath("Temp")).filePath("Kasa Raporu.xlsx"));
    EXPECT_EQ(services.openedFiles, QStringList{path});
    EXPECT_TRUE(filesIn("EXPORT").isEmpty());
}

TEST_F(ExcelExportTest, DataSetExportNamesItsSheetVelmoraAndKeepsThePosition)
{
    MemoryRowSource rows = twelveFields();
    rows.next(); // on the second row
    const QString shown = exporter.ExportDataSetToExcel(rows, QStringLiteral("Satışlar"));
    EXPECT_EQ(services.openedFiles, QStringList{shown});
    // Field 1 is KODU; K2 shows that the cursor is back on the second row after the export has run
    // through the whole list.
    EXPECT_EQ(rows.value(1).toString(), "K2");

    // This switch is set in config under its own spelling, not in pcConfig as for the list export.
    // It sends the second workbook to the export folder.
    services.config.insert("Excel|Exceli Açmadan Kaydet", "1");
    const QString saved = exporter.ExportDataSetToExcel(rows, QStringLiteral("Satışlar"));
    EXPECT_EQ(saved, QDir(exportFolder()).filePath("Satışlar.xlsx"));
    // Still the one file opened by the first export: the saved workbook was not opened.
    EXPECT_EQ(services.openedFiles.size(), 1);
    const XlsxReadBack book(saved);
    ASSERT_TRUE(book.ok());
    EXPECT_EQ(book.sheetName(), "Velmora");
    EXPECT_EQ(book.merges(), QStringList{"A3:H3"}) << "the header spans the exported columns only";
    // The export begins with the first row, although the cursor stood on the second one.
    EXPECT_EQ(book.cell("A6").value, "K1");
}

TEST_F(ExcelExportTest, HiddenFieldsOfAFrameworkDataSetStayOut)
{
    // Declared before the data set that uses its connection, so the database is destroyed after
    // it.
    test::SqliteTestDatabase data;
    data.run({QStringLiteral("CREATE TABLE STOK (STOKID INT, KODU NVARCHAR(10), FIYAT FLOAT)"),
              QStringLiteral("INSERT INTO STOK VALUES (1, 'S1', 2.5), (2, 'S2', 4)")});
    DataSet stock;
    stock.setConnection(&data.db());
    stock.setCommandText(QStringLiteral("SELECT * FROM STOK ORDER BY STOKID"));
    stock.open();
    // Visibility is set on the field itself; DataSetRowSource has to pass it on, or STOKID would
    // fill column A.
    stock.fieldByName(QStringLiteral("STOKID")).setVisible(false);
    stock.last();

    services.pcConfig.insert("Excel|Exceli acmadan kaydet", "1");
    DataSetRowSource source(stock);
    const XlsxReadBack book(exporter.ExportListToExcel(source, QStringLiteral("Stok")));
    ASSERT_TRUE(book.ok());
    EXPECT_EQ(book.cell("A5").value, "KODU");
    EXPECT_EQ(book.cell("B5").value, "FIYAT");
    EXPECT_FALSE(book.has("C5"));
    EXPECT_EQ(book.cell("A6").value, "S1");
    // Two records take rows 6 and 7, so the sum stands in row 8: 2.5 + 4 = 6.5.
    EXPECT_EQ(book.cell("B8").value.toDouble(), 6.5);
    EXPECT_EQ(book.merges(), QStringList{"A3:B3"});
    EXPECT_EQ(stock.recNo(), 2) << "the user's position is kept";
}

// A list whose scrolling fails (its detail cannot be read again, the connection is gone) ends
// the export with that error; putting the user's row back runs into it once more, and must
// not end the program.
TEST_F(ExcelExportTest, AListThatCannotScrollEndsTheExportWithItsErrorAndNotTheProgram)
{
    test::SqliteTestDatabase data;
    data.run({QStringLiteral("CREATE TABLE STOK (STOKID INT, KODU NVARCHAR(10))"),
              QStringLiteral("INSERT INTO STOK VALUES (1, 'S1'), (2, 'S2')")});
    DataSet stock;
    stock.setConnection(&data.db());
    stock.setCommandText(QStringLiteral("SELECT * FROM STOK ORDER BY STOKID"));
    stock.open();
    stock.last();
    // Set only after last(), since the scrolling of the setup itself would otherwise throw. From
    // here on every move of the cursor fails, both in the export and on the way back to the user's
    // row.
    stock.events.afterScroll = [](DataSet&) { throw AppError(QStringLiteral("Bağlantı koptu")); };

    services.pcConfig.insert("Excel|Exceli acmadan kaydet", "1");
    DataSetRowSource source(stock);
    try {
        exporter.ExportListToExcel(source, QStringLiteral("Stok"));
        FAIL() << "no error";
    } catch (const AppError& error) {
        // The error of the data set has to arrive with its own message, not wrapped in one about
        // the file.
        EXPECT_EQ(error.message(), QStringLiteral("Bağlantı koptu"));
    }
    // The wait cursor must be released on the way out through an error too, or the program would
    // go on showing it.
    EXPECT_EQ(services.waitCursor, 0);
}

TEST_F(ExcelExportTest, UnwritableExportFolderRaisesWithThePathAndWritesNothing)
{
    // A file already has the name of the export folder, so the folder cannot be made.
    folder.writeFile(QStringLiteral("EXPORT"), "a file where the folder should be");
    services.pcConfig.insert("Excel|Exceli acmadan kaydet", "1");
    MemoryRowSource rows = twelveFields();
    try {
        exporter.ExportListToExcel(rows, QStringLiteral("Kasa"));
        FAIL() << "no error";
    } catch (const AppError& error) {
        EXPECT_TRUE(error.message().contains(QDir::toNativeSeparators(exportFolder()))) << error.what();
        // The text says what failed and, as checked above, where, so the user can tell which
        // folder to look at.
        EXPECT_TRUE(error.message().startsWith("Excel dosyası yazılamadı")) << error.what();
    }
    EXPECT_EQ(services.waitCursor, 0);
}

// The export on the streaming writer holds what it held on the workbook writer (libxlsxwriter):
// every cell with its value, type, formula and look, the merged title, the widths, the sheet's
// name, for values that are easily written wrong.
TEST_F(ExcelExportTest, TheStreamedSheetHoldsWhatTheWorkbookWriterWrote)
{
    struct Case {
        const char* name;
        // Fills an empty source, so every case brings its own fields and starts from nothing.
        std::function<void(MemoryRowSource&)> fill;
    };
    const Case cases[] = {
        {"awkward values",
         [](MemoryRowSource& rows) {
             const QList<std::pair<QString, ReportFieldKind>> fields = {
                 {"ID", ReportFieldKind::Integer}, {"ADI", ReportFieldKind::Text},     {"TARIH", ReportFieldKind::Date},
                 {"TUTAR", ReportFieldKind::Currency}, {"SAAT", ReportFieldKind::Time}, {"KAYIT", ReportFieldKind::DateTime},
                 {"ORAN", ReportFieldKind::Float}, {"GIZLI", ReportFieldKind::Text}};
             for (const auto& [name, kind] : fields)
                 rows.addField(name, kind);
             // The hidden field has a value in every row, so it would be noticed if it reached the
             // sheet.
             rows.setFieldVisible(7, false);
             // The text holds the characters that XML has to escape, next to Turkish letters. 0.1
             // + 0.2 is not exactly 0.3 and comes back unchanged only if it is written with enough
             // digits.
             rows.addRow({1, QStringLiteral("Çağla <Öz> & \"Şen\" 'ı'"), QDate(2024, 3, 1), 12.5, QTime(8, 30),
                          QDateTime(QDate(2024, 3, 1), QTime(13, 45, 30)), 0.1 + 0.2, "x"});
             // Control characters cannot stand in XML as they are, and _x0041_ looks like the
             // escape xlsx uses for them, so it must not turn into the letter A. The literal is
             // split after \x01 because b is a hex digit. The year 1850 lies before the first day
             // a spreadsheet can count, and QTime() is an invalid time.
             rows.addRow({QVariant(), QStringLiteral("a\x01" "b\rc\nd\x1f _x0041_"), QDate(1850, 6, 15), QVariant(),
                          QTime(), QDateTime(QDate(1850, 6, 15), QTime(14, 30)), 57 * 0.02, "y"});
             // Excel's calendar has a 29 February 1900 that never existed, so day numbers before
             // March 1900 differ by one. The row also has a text too long for a cell, a very large
             // negative number and a DateTime at midnight.
             rows.addRow({3, QString(40000, QLatin1Char('a')), QDate(1900, 2, 28), -1e20, QTime(23, 59, 59),
                          QDateTime(QDate(2024, 3, 1), QTime(0, 0)), QVariant(), "z"});
             // Leading and trailing spaces are lost in XML unless they are marked to be kept.
             // Midnight is the time value 0 and must not be taken for an empty one, unlike the
             // invalid QDateTime() beside it.
             rows.addRow({4, QStringLiteral(" baştan boşluk "), QVariant(), 1234567.891, QTime(0, 0), QDateTime(), 1.5,
                          "z"});
         }},
        {"no rows", [](MemoryRowSource& rows) { rows.addField("NOT", ReportFieldKind::Text); }},
        {"one column",
         [](MemoryRowSource& rows) {
             rows.addField("SAYI", ReportFieldKind::Integer);
             rows.addRow({5});
         }},
        {"past Z",
         [](MemoryRowSource& rows) {
             QVariantList values;
             // Thirty fields run to column AD, so references and sums need two letters. Fields
             // with an even index are texts and those with an odd one numbers, S1 holding 1.25.
             for (int i = 0; i < 30; ++i) {
                 rows.addField(QStringLiteral("S%1").arg(i), i % 2 ? ReportFieldKind::Float : ReportFieldKind::Text);
                 values << (i % 2 ? QVariant(i * 1.25) : QVariant(QStringLiteral("metin %1").arg(i)));
             }
             rows.addRow(values);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryRowSource rows;
        c.fill(rows);
        // The title has outer spaces and XML characters as well. The date and time are fixed here,
        // so both sheets carry the same ones.
        const ExcelRpr::Header header{QStringLiteral("  Cari <Hesap> & Özet "), QStringLiteral("Otel Deniz"),
                                      QDateTime(QDate(2024, 3, 5), QTime(14, 30, 15))};
        const QString before = folder.filePath(QStringLiteral("eski.xlsx"));
        const QString after = folder.filePath(QStringLiteral("yeni.xlsx"));
        {
            // Each writer lives in a block of its own and is gone before the files are read back.
            XlsxWorkbook book(before);
            ExcelRpr(book.addSheet(QStringLiteral("Cari Özet"))).exportTo(rows, header);
            book.save();
        }
        {
            XlsxStreamWriter sheet(after, QStringLiteral("Cari Özet"));
            // The second pass over the same rows: it has to start at the first record wherever the
            // first pass left the cursor, or the sheets would differ.
            ExcelRpr(sheet).exportTo(rows, header);
            sheet.save();
        }
        const XlsxReadBack old(before);
        const XlsxReadBack streamed(after);
        ASSERT_TRUE(old.ok());
        ASSERT_TRUE(streamed.ok());
        // The lists of cell references are compared first, since the loop over the old ones would
        // not notice an additional cell in the streamed sheet.
        const QStringList refs = old.refs();
        EXPECT_EQ(streamed.refs(), refs);
        for (const QString& ref : refs)
            EXPECT_EQ(streamed.describe(ref), old.describe(ref)) << ref.toStdString();
        EXPECT_EQ(streamed.merges(), old.merges());
        EXPECT_EQ(streamed.sheetName(), old.sheetName());
        // 32 columns go two past the widest case, so a width set on an unused column is found too.
        for (int column = 1; column <= 32; ++column)
            EXPECT_EQ(streamed.width(column), old.width(column)) << column;
        // The program's own reader has to get the same rows from both files, independently of the
        // read-back helper.
        EXPECT_EQ(XlsxSheet::readFirstSheet(after).rows, XlsxSheet::readFirstSheet(before).rows);
    }
}

// Rows without end in memory: as many empty rows as asked.
class CountedRows : public ReportRowSource {
public:
    explicit CountedRows(int count) : m_count(count) {}
    int fieldCount() const override { return 1; }
    QString fieldName(int) const override { return QStringLiteral("SAYI"); }
    ReportFieldKind fieldKind(int) const override { return ReportFieldKind::Integer; }
    // Every value is null, so the size of the export comes from the number of rows alone.
    QVariant value(int) const override { return QVariant(); }
    void first() override { m_row = 0; }
    void next() override { ++m_row; }
    // The position is only a counter, with m_count as the first one past the end; a count of 0 is
    // at its end from the start.
    bool eof() const override { return m_row >= m_count; }

private:
    int m_count;
    int m_row = 0;
};

TEST_F(ExcelExportTest, MoreRowsThanASheetHoldsRaiseAndWriteNothing)
{
    services.pcConfig.insert("Excel|Exceli acmadan kaydet", "1");
    // This is the largest number of data rows that still leaves room for everything else on the
    // sheet.
    const int fits = XlsxWorksheet::MaxRows - 6; // five rows above the data, one summary row
    CountedRows tooMany(fits + 1);
    // One row more than fits must raise an error, not drop the last record or the summary without
    // a word.
    EXPECT_THROW(exporter.ExportListToExcel(tooMany, QStringLiteral("Büyük")), AppError);
    // The folder has to be empty afterwards: a workbook begun before the limit was noticed may not
    // stay behind.
    EXPECT_TRUE(filesIn("EXPORT").isEmpty());

    // The other side of the limit: exactly as many rows as fit must still be exported, so a check
    // that is off by one in either direction is caught.
    CountedRows full(fits);
    EXPECT_TRUE(QFile::exists(exporter.ExportListToExcel(full, QStringLiteral("Büyük"))));
}

} // namespace
