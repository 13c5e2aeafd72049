/*
 * Exports rows held in memory to CSV and compares the resulting files byte by byte.
 * SpreadsheetExport is called directly, through the list export when the settings ask for CSV, or
 * through TextReportEngine as its Excel sink. The settings in services.pcConfig are read by the
 * export, so each test sets them before calling it. Opening the finished file hangs on the test's
 * clock, which moves only when a test advances it.
 */
#include "support/ReportTestSupport.h"

#include "platform/ClockTimer.h"
#include "platform/Errors.h"
#include "reports/export/CsvExport.h"
#include "reports/export/SpreadsheetExport.h"
#include "reports/text/TextReportEngine.h"
#include "support/Settle.h"

#include <QDir>

namespace VELMORA_TEST_FILE {

using namespace velmora;

// Each test fills rows itself, first the fields and then the records. The exporter is built from
// the services and context of the base class.
class CsvExportTest : public test::ReportTest {
protected:
    MemoryRowSource rows;
    QObject owner; // bounds a pending open to the test
    // Stands after owner because members are built in declaration order and destroyed in reverse,
    // so owner exists for as long as the exporter does.
    SpreadsheetExport exporter{services, context, &owner};
};

// The folder keeps its case, the name is upper-cased, and an extension gives way to a lower-case
// .csv or is added where there was none. A backslash counts as a folder separator too, so C:\Rapor
// stays as it is while gun.rpr becomes GUN.csv.
TEST(CsvFileNameTest, UpperCasesTheFileNameAlone)
{
    const QList<std::pair<QString, QString>> cases = {
        {"Rapor1.RPR", "RAPOR1.csv"},
        {"/x/Export/Kasa Raporu", "/x/Export/KASA RAPORU.csv"},
        {"/x/Export/liste.xls", "/x/Export/LISTE.csv"},
        {"/x/Export/liste.xlsx", "/x/Export/LISTE.csv"},
        {"C:\\Rapor\\gun.rpr", "C:\\Rapor\\GUN.csv"},
    };
    for (const auto& [name, expected] : cases)
        EXPECT_EQ(CsvExport::fileNameOf(name), expected) << name.toStdString();
}

// A line of field names comes first. Every value, numbers included, stands in quotes and is
// followed by a semicolon, the last one as well.
TEST_F(CsvExportTest, WritesQuotedValuesInCodePage1254WithCrLf)
{
    rows.addField("KODU", ReportFieldKind::Integer);
    rows.addField("ADI", ReportFieldKind::Text);
    rows.addRow({1, QStringLiteral("Çay")});
    const QString path = exporter.ExportDataSetToCsv(folder.filePath("Rapor1.RPR"), rows);
    EXPECT_EQ(path, folder.filePath("RAPOR1.csv"));
    // Ç is the single byte C7 in code page 1254. The literal is split after it because the a that
    // follows is a hex digit and would be read as part of the escape.
    EXPECT_EQ(folder.readFile("RAPOR1.csv"), QByteArray("\"KODU\";\"ADI\";\r\n\"1\";\"\xC7" "ay\";\r\n"));
}

// A value of two quotes becomes four, and with the enclosing pair six stand in the file. A null
// gives just the enclosing pair, and a semicolon inside the quotes needs no treatment.
TEST_F(CsvExportTest, QuotesInsideValuesAreDoubledAndNullIsEmpty)
{
    rows.addField("A", ReportFieldKind::Text);
    rows.addField("B\"", ReportFieldKind::Text);
    rows.addRow({QStringLiteral("a\"b"), QVariant()});
    rows.addRow({QStringLiteral("x;y"), QStringLiteral("\"\"")});
    exporter.ExportDataSetToCsv(folder.filePath("q"), rows);
    EXPECT_EQ(folder.readFile("Q.csv"), QByteArray("\"A\";\"B\"\"\";\r\n\"a\"\"b\";\"\";\r\n\"x;y\";\"\"\"\"\"\";\r\n"));
}

// Texts beginning with = or @ get an apostrophe in front, so a spreadsheet does not evaluate them.
// The text -5 begins with a sign but is a plain number and stays unchanged, as do the negative
// values of the numeric fields.
TEST_F(CsvExportTest, ATextThatReadsAsAFormulaStaysTextAndNumbersStayNumbers)
{
    rows.addField("ADI", ReportFieldKind::Text);
    rows.addField("TUTAR", ReportFieldKind::Float);
    rows.addField("ADET", ReportFieldKind::Integer);
    rows.addRow({QStringLiteral("=HYPERLINK(\"http://x.example\")"), -12.5, -3});
    rows.addRow({QStringLiteral("-5"), 1.0, 0});
    rows.addRow({QStringLiteral("@x"), QVariant(), QVariant()});
    exporter.ExportDataSetToCsv(folder.filePath("f"), rows);
    EXPECT_EQ(folder.readFile("F.csv"), QByteArray("\"ADI\";\"TUTAR\";\"ADET\";\r\n"
                                                   "\"'=HYPERLINK(\"\"http://x.example\"\")\";\"-12,5\";\"-3\";\r\n"
                                                   "\"-5\";\"1\";\"0\";\r\n"
                                                   "\"'@x\";\"\";\"\";\r\n"));
}

// The cursor stands on record 5 beforehand, yet all six records are written, so the export rewinds
// first. It does not put the cursor back afterwards.
TEST_F(CsvExportTest, StartsAtTheFirstRecordAndLeavesTheDataAtItsEnd)
{
    rows.addField("N", ReportFieldKind::Integer);
    for (int i = 1; i <= 6; ++i)
        rows.addRow({i});
    for (int i = 1; i < 5; ++i)
        rows.next(); // on record 5
    exporter.ExportDataSetToCsv(folder.filePath("n"), rows);
    EXPECT_EQ(folder.readFile("N.csv"), QByteArray("\"N\";\r\n\"1\";\r\n\"2\";\r\n\"3\";\r\n\"4\";\r\n\"5\";\r\n\"6\";\r\n"));
    EXPECT_TRUE(rows.eof());
}

// With this setting the list export writes CSV instead of a workbook: the title gives the
// upper-cased file name, and the file is not opened.
TEST_F(CsvExportTest, ListExportWritesCsvIntoTheExportFolderWhenSoSet)
{
    services.pcConfig.insert("Excel|CSV formatinda kaydet", "1");
    rows.addField("KODU", ReportFieldKind::Text);
    rows.addRow({"K"});
    const QString path = exporter.ExportListToExcel(rows, QStringLiteral("Kasa Raporu"));
    EXPECT_EQ(path, QDir(folder.filePath("EXPORT")).filePath("KASA RAPORU.csv"));
    EXPECT_EQ(folder.readFile("EXPORT/KASA RAPORU.csv"), QByteArray("\"KODU\";\r\n\"K\";\r\n"));
    EXPECT_TRUE(services.openedFiles.isEmpty());
}

TEST_F(CsvExportTest, OpensTheFileASecondLaterWhenSoSet)
{
    services.pcConfig.insert("Excel|CSV formatini Open Office ile ac", "1");
    rows.addField("KODU", ReportFieldKind::Text);
    const QString path = exporter.ExportDataSetToCsv(folder.filePath("acik"), rows);
    // The export returns at once: the pause is no wait on the caller.
    EXPECT_TRUE(services.openedFiles.isEmpty());
    clock.advance(999);
    // The condition never holds, so this waits out two check intervals of the timer. At 999 ms on
    // the test clock it has had its chance to fire and must not have done so.
    test::settle([] { return false; }, 2 * ClockTimer::CheckMs);
    EXPECT_TRUE(services.openedFiles.isEmpty());
    // The last millisecond completes the 1000, and the next check of the timer opens the file.
    clock.advance(1);
    EXPECT_TRUE(test::settle([&] { return !services.openedFiles.isEmpty(); }));
    EXPECT_EQ(services.openedFiles, QStringList{path});
}

TEST_F(CsvExportTest, UnwritableFolderRaisesWithThePathAndKeepsTheOldFile)
{
    rows.addField("KODU", ReportFieldKind::Text);
    rows.addRow({"yeni"});
    // A plain file takes the name of the folder, so yok/LISTE.csv cannot be created.
    folder.writeFile("yok", "a file, not a folder");
    try {
        exporter.ExportDataSetToCsv(folder.filePath("yok/liste"), rows);
        // FAIL returns from the test, so the checks after the try block run only when the error
        // was raised.
        FAIL() << "no error";
    } catch (const AppError& error) {
        EXPECT_TRUE(error.message().contains(QDir::toNativeSeparators(folder.filePath("yok/LISTE.csv")))) << error.what();
    }
    EXPECT_EQ(folder.readFile("yok"), QByteArray("a file, not a folder"));
}

// The same date and number come back in following records, and the same date with another time, so
// a text kept from the record before would show up here. A DateTime at midnight is written as the
// date alone, while 08:15 adds 08:15:00. Currency has two decimals, 0.1 giving 0,10, and Float
// only those it needs.
TEST_F(CsvExportTest, RepeatedDatesAndNumbersKeepTheirOwnTexts)
{
    rows.addField("F", ReportFieldKind::Float);
    rows.addField("P", ReportFieldKind::Currency);
    rows.addField("D", ReportFieldKind::Date);
    rows.addField("S", ReportFieldKind::DateTime);
    const QDate day(2024, 3, 5);
    rows.addRow({2.5, 10.0, day, QDateTime(day, QTime(0, 0))});
    rows.addRow({2.5, 10.0, day, QDateTime(day, QTime(8, 15))});
    rows.addRow({-2.5, 0.1, day.addDays(1), QDateTime(day.addDays(1), QTime(8, 15))});
    rows.addRow({QVariant(), QVariant(), QVariant(), QVariant()});
    exporter.ExportDataSetToCsv(folder.filePath("t"), rows);
    EXPECT_EQ(folder.readFile("T.csv"), QByteArray("\"F\";\"P\";\"D\";\"S\";\r\n"
                                                   "\"2,5\";\"10,00\";\"05.03.2024\";\"05.03.2024\";\r\n"
                                                   "\"2,5\";\"10,00\";\"05.03.2024\";\"05.03.2024 08:15:00\";\r\n"
                                                   "\"-2,5\";\"0,10\";\"06.03.2024\";\"06.03.2024 08:15:00\";\r\n"
                                                   "\"\";\"\";\"\";\"\";\r\n"));
}

TEST_F(CsvExportTest, AClassicReportSentToExcelByTheTextEngineLandsInTheExportFolder)
{
    services.pcConfig.insert("Excel|CSV formatinda kaydet", "1");
    // Output type 2 sends the report to the Excel sink, where the setting above turns it into CSV.
    // The file is named after the report, so Kasa.RPR becomes KASA.csv.
    context.ListOutputType = 2;
    rows.addField("KODU", ReportFieldKind::Text);
    rows.addRow({"K1"});
    TextReportSinks sinks;
    sinks.excel = &exporter;
    TextReportEngine engine(context, services, nullptr, sinks);
    EXPECT_TRUE(engine.RunTextReport(QStringLiteral("Kasa.RPR"), &rows, &rows));
    EXPECT_EQ(folder.readFile("EXPORT/KASA.csv"), QByteArray("\"KODU\";\r\n\"K1\";\r\n"));
}

} // namespace
