// Printing prepared pages: the named printer without the dialog, the dialog once without a
// name, an unknown printer of a design on the default one, each page in its own orientation,
// and dot-matrix pages handed over raw as text lines.

#include "report_output_data.h"

#include "support/TempProgramFolder.h"

#include "platform/report/ui/ReportPrinter.h"

#include <QPrinter>
#include <QProcess>

namespace velmora::test {
namespace VELMORA_TEST_FILE {

using namespace velmora::report;

// A fixed catalog keeps the tests independent of the printers installed on the machine. "Kasa" is
// deliberately not the default, so the printer name in an outcome tells a match by name from a
// fall back to "Lazer".
class TwoPrinters final : public PrinterCatalog {
public:
    QStringList printerNames() const override { return {QStringLiteral("Kasa"), QStringLiteral("Lazer")}; }
    QString defaultPrinterName() const override { return QStringLiteral("Lazer"); }
};

// Every test prints through one request whose hooks count the dialogs and turn the device into a
// PDF file. The existence of that file therefore shows whether pages went to a QPrinter at all.
class ReportPrinterTest : public ::testing::Test {
protected:
    ReportPrinterTest()
    {
        // The request keeps only a pointer, so the catalog is a member that lives as long as the
        // request.
        request.catalog = &catalog;
        request.askPrinter = [this](QPrinter& printer) {
            ++dialogs;
            printer.setPrinterName(QStringLiteral("Kasa"));
            // Read at each call, so a test can turn a later dialog into a cancelled one.
            return answer;
        };
        // The chosen printer prints into a PDF file, which poppler reads back.
        request.prepareDevice = [this](QPrinter& printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(output());
        };
    }

    QString output() const { return folder.filePath(QStringLiteral("baski.pdf")); }

    // Needs the pdfinfo program on the path. If it cannot start or takes over 30 seconds, the
    // expectation fails, and the text returned may be empty. Extra arguments go before the file
    // name.
    QString pdfInfo(const QStringList& extra = {}) const
    {
        QProcess info;
        info.start(QStringLiteral("pdfinfo"), extra + QStringList{output()});
        EXPECT_TRUE(info.waitForFinished(30000));
        return QString::fromUtf8(info.readAllStandardOutput());
    }

    TempProgramFolder folder;
    TwoPrinters catalog;
    PrintRequest request;
    int dialogs = 0;
    bool answer = true;
};

TEST_F(ReportPrinterTest, NamedPrinterPrintsWithoutTheDialog)
{
    auto laser = OutputFixture::laser();
    // Lower case on purpose: the name matches "Kasa" without regard to case, and the outcome
    // carries the catalog's spelling.
    request.printerName = QStringLiteral("kasa");
    const PrintOutcome outcome = ReportPrinter::print(laser->prepare(), request);
    EXPECT_TRUE(outcome.printed);
    EXPECT_EQ(outcome.printerName, QStringLiteral("Kasa"));
    EXPECT_EQ(dialogs, 0);
    // Without a page range pdfinfo gives the size of the first page only. A4 is 210 / 25.4 * 72,
    // about 595 points, by 842; page 3 has the two swapped because it lies in landscape.
    const QString info = pdfInfo({QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("3")});
    EXPECT_TRUE(info.contains(QStringLiteral("Pages:           3"))) << info.toStdString();
    EXPECT_TRUE(info.contains(QStringLiteral("Page    1 size:  595 x 842 pts (A4)"))) << info.toStdString();
    EXPECT_TRUE(info.contains(QStringLiteral("Page    3 size:  842 x 595 pts (A4)"))) << info.toStdString();
}

TEST_F(ReportPrinterTest, EmptyNameAsksTheDialogOnce)
{
    auto laser = OutputFixture::laser();
    const PrintOutcome outcome = ReportPrinter::print(laser->prepare(), request);
    EXPECT_TRUE(outcome.printed);
    EXPECT_EQ(dialogs, 1);
    EXPECT_TRUE(pdfInfo().contains(QStringLiteral("Pages:           3")));

    answer = false; // cancelled: nothing printed
    // The first print left its PDF here, so it must go before the cancelled one, or the last check
    // would find the old file.
    QFile::remove(output());
    EXPECT_FALSE(ReportPrinter::print(laser->prepare(), request).printed);
    EXPECT_EQ(dialogs, 2);
    EXPECT_FALSE(QFile::exists(output()));
}

TEST_F(ReportPrinterTest, UnknownPrinterOfADesignGoesToTheDefault)
{
    auto laser = OutputFixture::laser();
    PreparedReport prepared = laser->prepare();
    // A name the catalog does not hold is no reason to ask: the dialog count stays 0 and the
    // default printer takes the job.
    request.printerName = QStringLiteral("HP LaserJet 1015 PCL 5e");
    const PrintOutcome outcome = ReportPrinter::print(prepared, request);
    EXPECT_TRUE(outcome.printed);
    EXPECT_EQ(outcome.printerName, QStringLiteral("Lazer"));
    EXPECT_EQ(dialogs, 0);
}

TEST_F(ReportPrinterTest, DotMatrixPagesGoRawAsTextLines)
{
    auto dot = OutputFixture::dotMatrix();
    QString rawPrinter;
    QList<QStringList> rawPages;
    request.printerName = QStringLiteral("Kasa");
    // Records what is handed over in place of sending it. One list of lines arrives for each page.
    request.printRaw = [&](const QString& printer, const QList<QStringList>& pages) {
        rawPrinter = printer;
        rawPages = pages;
    };
    const PrintOutcome outcome = ReportPrinter::print(dot->prepare(), request);
    EXPECT_TRUE(outcome.raw);
    EXPECT_EQ(rawPrinter, QStringLiteral("Kasa"));
    ASSERT_EQ(rawPages.size(), 1);
    // value(0) gives an empty string for a page without lines, so the comparison fails instead of
    // the test crashing.
    EXPECT_EQ(rawPages[0].value(0).trimmed(), QStringLiteral("VELMORA OTEL"));
    EXPECT_FALSE(QFile::exists(output()));

    // Laser pages are never sent raw.
    auto laser = OutputFixture::laser();
    // The raw hook is still set on this request, so it is the kind of page, not the hook, that
    // decides the way.
    EXPECT_FALSE(ReportPrinter::print(laser->prepare(), request).raw);
    EXPECT_TRUE(QFile::exists(output()));
}

} // namespace
} // namespace velmora::test
