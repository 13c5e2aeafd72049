// A grid view printed as the list forms print it: the pages as PDF read back by poppler
// (pdftotext, pdfinfo), once written directly and once sent through a private CUPS queue.
#include "platform/Clock.h"
#include "platform/Errors.h"
#include "platform/dataset/DataSet.h"
#include "platform/grid/GridExporter.h"
#include "platform/grid/ui/GridPrinter.h"
#include "platform/grid/ui/GridView.h"
#include "platform/report/ui/ReportPreview.h"
#include "platform/report/ui/ReportPreviewWindow.h"
#include "support/FileSizeLimit.h"
#include "support/PrivateCupsServer.h"
#include "support/SqliteTestDatabase.h"
#include "support/XlsxReadBack.h"

#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace VELMORA_TEST_FILE {

using namespace velmora;

// Runs a tool without a shell and returns its standard output as UTF-8. A timeout after 60 seconds
// or a non-zero exit code is recorded as a failure but does not stop the test: gtest's fatal
// assertions cannot be used in a function that returns a value. The caller then goes on with
// whatever output there was.
QString run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    EXPECT_TRUE(process.waitForFinished(60000)) << program.toStdString();
    EXPECT_EQ(process.exitCode(), 0) << program.toStdString() << ": " << process.readAllStandardError().toStdString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString pdfText(const QString& path)
{
    // -layout keeps the cells of a row on one line, and "-" sends the text to standard output.
    // pdftotext ends a page with a form feed, which the tests count to get the number of pages.
    return run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
}

// "page / pages" as it prints; pdftotext drops the blanks around a "/" between digits,
// although the page holds them.
bool hasPageOf(const QString& text, int page, int pages)
{
    // The word boundaries keep longer numbers out: for page 1 of 2, both "1 / 2" and "1/2" match,
    // but "11/2" and "1/23" do not.
    return text.contains(QRegularExpression(QStringLiteral("\\b%1 ?/ ?%2\\b").arg(page).arg(pages)));
}

// A private CUPS server with one raw queue to a device of its own, and the print request that
// names the queue.
struct CupsQueue {
    // The request keeps a pointer to this object's own catalog, so the object has to stay where it
    // was built for as long as the request or a copy of it is in use.
    explicit CupsQueue(const QString& name) : name(name)
    {
        request.printerName = name;
        request.catalog = &catalog;
    }
    // The queue is added only if the server started; callers assert the result, because without
    // the queue the rest of the test means nothing.
    bool start(QString* error) { return cups.start(error) && cups.addRawQueue(name, device.port(), error); }

    // Names the private queue as the one printer and as the default, so a request that asks this
    // catalog does not depend on the printers set up on the machine.
    struct Catalog : report::PrinterCatalog {
        explicit Catalog(const QString& name) : name(name) {}
        QStringList printerNames() const override { return {name}; }
        QString defaultPrinterName() const override { return name; }
        QString name;
    };
    // Declared before catalog, whose initializer reads it; members are initialized in order of
    // declaration.
    QString name;
    test::PrivateCupsServer cups;
    test::RawPrintDevice device;
    Catalog catalog{name};
    report::PrintRequest request;
};

// Gives each test a fresh database, dataset and view, and a fixed clock. Tests that need the usual
// amounts list call fill() first; the others create a table of their own and attach rows to the
// view themselves.
class GridPrinterTest : public ::testing::Test {
protected:
    // Creates table G with count rows and shows it in the view. Row i has the amount i * 1.5, so 3
    // rows add up to 9 and 60 rows to 2745. Because it creates the table, it can run just once in
    // a test.
    void fill(int count)
    {
        data.run({QStringLiteral("CREATE TABLE G (ID INT PRIMARY KEY, ADI NVARCHAR(30), TUTAR FLOAT)")});
        QStringList inserts;
        // arg(i) replaces both places of %1, the key and the number in the name. The amount is
        // written with a decimal point whatever the locale, as SQL needs it.
        for (int i = 1; i <= count; ++i)
            inserts << QStringLiteral("INSERT INTO G VALUES (%1, 'Misafir %1', %2)").arg(i).arg(i * 1.5);
        data.run(inserts);
        rows.setConnection(&data.db());
        rows.setCommandText(QStringLiteral("SELECT * FROM G ORDER BY ID"));
        rows.open();
        view.setDataSet(&rows);
        view.column(QStringLiteral("ADI"))->caption = QStringLiteral("Adı Soyadı");
        view.column(QStringLiteral("TUTAR"))->caption = QStringLiteral("Tutar");
        // The footer shows the sum of the amounts.
        view.column(QStringLiteral("TUTAR"))->footerKind = SummaryKind::Sum;
        view.column(QStringLiteral("TUTAR"))->footerFormat = QStringLiteral("#,##0.00");
        // Captions and footer settings are assigned straight to the columns, so the view is told
        // afterwards, and the summaries are computed last, when the footer kind is in place.
        view.columnsChanged();
        view.setShowFooter(true);
        view.refreshSummaries();
    }
    // The database's sum as the printout writes it.
    QString sqlSum()
    {
        // Computed by the database and not by the grid, so the two sums are independent. The
        // Turkish locale gives "9,00" for 3 rows and "2.745,00" for 60.
        return QLocale(QLocale::Turkish).toString(data.text(QStringLiteral("SELECT SUM(TUTAR) FROM G")).toDouble(), 'f', 2);
    }
    QString path(const QString& name) { return data.folder().filePath(name); }

    // A fixed time lets the tests look for the exact printed date and time, 05.03.2015 and
    // 14:30:00. The clock comes before the ScopedClock that refers to it, so it also outlives it.
    ManualClock clock{QDateTime(QDate(2015, 3, 5), QTime(14, 30, 0))};
    ScopedClock useClock{clock};
    // The order matters at the end of a test: members are destroyed in reverse, so the view goes
    // before the dataset it shows, and the dataset before its database.
    test::SqliteTestDatabase data;
    DataSet rows;
    GridView view;
    // The bracketed words are placeholders. In the printout they become the date, the time and a
    // page count such as "1 / 2".
    const GridPrintSettings listSettings =
        GridPrintSettings::standardList({QStringLiteral("[Tarih Yazdırma]"), QStringLiteral("[Saat Yazdırma]")},
                                        QStringLiteral("[Sayfa #] / [Toplam Sayfalar]"));
};

TEST_F(GridPrinterTest, FewRowsPrintTitleCaptionsSumAndOnePage)
{
    fill(3);
    GridPrinter(view, QStringLiteral("Misafir Listesi")).exportPdf(path(QStringLiteral("liste.pdf")));
    const QString text = pdfText(path(QStringLiteral("liste.pdf")));
    for (const QString& expected : {QStringLiteral("Misafir Listesi"), QStringLiteral("Adı Soyadı"), QStringLiteral("Tutar"),
                                    QStringLiteral("Misafir 3"), sqlSum()})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
    EXPECT_TRUE(hasPageOf(text, 1, 1)) << text.toStdString();
    // One form feed means one page.
    EXPECT_EQ(text.count(QLatin1Char('\f')), 1);
}

TEST_F(GridPrinterTest, ALookUpColumnPrintsItsNamesAndNoSumOfItsKeys)
{
    fill(3);
    // Keys 1 and 2 have a name in the list; key 3 of the grid has none.
    data.run({QStringLiteral("CREATE TABLE L (NO INT PRIMARY KEY, ACIKLAMA NVARCHAR(20))"),
              QStringLiteral("INSERT INTO L VALUES (1, 'Deniz')"), QStringLiteral("INSERT INTO L VALUES (2, 'Bahçe')")});
    DataSet list;
    list.setConnection(&data.db());
    list.setCommandText(QStringLiteral("SELECT * FROM L ORDER BY NO"));
    list.open();
    GridColumn* id = view.column(QStringLiteral("ID"));
    // ID now looks its value up in the list's NO and shows ACIKLAMA in its place, so row 1 prints
    // "Deniz".
    id->properties.keyFieldNames = QStringLiteral("NO");
    id->properties.listFieldNames = QStringLiteral("ACIKLAMA");
    id->lookupList = &list;
    view.columnsChanged();
    GridPrinter(view, QStringLiteral("Liste")).exportPdf(path(QStringLiteral("liste.pdf")));
    const QString text = pdfText(path(QStringLiteral("liste.pdf")));
    EXPECT_TRUE(text.contains(QStringLiteral("Deniz")) && text.contains(QStringLiteral("Bahçe"))) << text.toStdString();
    EXPECT_TRUE(text.contains(sqlSum())) << text.toStdString();
    // 6,00 would be 1 + 2 + 3, the sum of the ID keys. The amounts' own sum, 9,00, is still
    // expected above.
    EXPECT_FALSE(text.contains(QStringLiteral("6,00"))) << "the keys summed:\n" << text.toStdString();
}

TEST_F(GridPrinterTest, TheFooterLineIsTheOneTheGridShows)
{
    fill(3); // keys 1 to 3, amounts 1,5 3 4,5
    // For these rows 9,00 is the amounts' sum and 3,00 their average, (1.5 + 3 + 4.5) / 3. A 6 or
    // 6,00 would be the sum of the keys, which no footer may print.
    const struct {
        const char* name;
        bool shown;
        SummaryKind kind;
        QStringList printed;
        QStringList notPrinted;
    } cases[] = {
        {"footer hidden", false, SummaryKind::Sum, {}, {"9,00", "6,00", "6"}},
        {"the amounts' sum", true, SummaryKind::Sum, {"9,00"}, {"6,00", "6"}},
        {"the amounts' average", true, SummaryKind::Average, {"3,00"}, {"9,00", "6,00", "6"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        view.column(QStringLiteral("TUTAR"))->footerKind = c.kind;
        view.columnsChanged();
        view.setShowFooter(c.shown);
        view.refreshSummaries();
        GridPrinter(view, QStringLiteral("Liste")).exportPdf(path(QStringLiteral("liste.pdf")));
        // Split at white space so that whole words are compared; a search in the running text
        // would also find "6" inside a longer number.
        const QStringList words = pdfText(path(QStringLiteral("liste.pdf"))).split(QRegularExpression(QStringLiteral("\\s+")));
        for (const QString& word : c.printed)
            EXPECT_TRUE(words.contains(word)) << word.toStdString() << "\n" << words.join(u' ').toStdString();
        for (const QString& word : c.notPrinted)
            EXPECT_FALSE(words.contains(word)) << word.toStdString() << "\n" << words.join(u' ').toStdString();
    }
}

TEST_F(GridPrinterTest, ListSettingsGiveLandscapeA4PagesWithDateTimeAndPageOfPages)
{
    fill(60);
    GridPrinter(view, QStringLiteral("Gelir/Gider"), listSettings).exportPdf(path(QStringLiteral("liste.pdf")));
    const QString text = pdfText(path(QStringLiteral("liste.pdf")));
    // Two form feeds: the 60 rows take exactly two pages.
    EXPECT_EQ(text.count(QLatin1Char('\f')), 2);
    // The blank after "Misafir 1" keeps "Misafir 10" to "Misafir 19" from matching. Together with
    // "Misafir 60" it shows that the first and the last row were printed.
    for (const QString& expected : {QStringLiteral("Gelir/Gider"), QStringLiteral("05.03.2015"), QStringLiteral("14:30:00"),
                                    QStringLiteral("Misafir 1 "), QStringLiteral("Misafir 60"), sqlSum()})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
    EXPECT_TRUE(hasPageOf(text, 1, 2) && hasPageOf(text, 2, 2)) << text.toStdString();
    // Captions head both pages; the title only the first.
    EXPECT_EQ(text.count(QStringLiteral("Adı Soyadı")), 2);
    EXPECT_EQ(text.count(QStringLiteral("Gelir/Gider")), 1);
    // The paper size is not in the page text, so it comes from pdfinfo. A4 is 297 x 210 mm, which
    // is 842 x 595 points when the long side lies across.
    const QString info = run(QStringLiteral("pdfinfo"), {path(QStringLiteral("liste.pdf"))});
    EXPECT_TRUE(info.contains(QStringLiteral("842 x 595 pts (A4)"))) << info.toStdString(); // A4 landscape
}

TEST_F(GridPrinterTest, PagesGoThroughACupsQueueToThePrinter)
{
    fill(60);
    CupsQueue queue(QStringLiteral("liste_yazici"));
    QString error;
    ASSERT_TRUE(queue.start(&error)) << error.toStdString();
    const report::PrintOutcome outcome = GridPrinter(view, QStringLiteral("Gelir/Gider"), listSettings).print(queue.request);
    ASSERT_TRUE(outcome.printed);
    QByteArray job;
    // The job is taken at the device, behind the server. The queue is raw, so CUPS passes the data
    // on unconverted and it can be read back as a PDF.
    ASSERT_TRUE(queue.device.receiveJob(&job)) << queue.cups.log().toStdString();
    QFile out(path(QStringLiteral("job.pdf")));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(job);
    // Closing writes out the buffered bytes before pdftotext, a separate process, opens the file.
    out.close();
    const QString text = pdfText(path(QStringLiteral("job.pdf")));
    EXPECT_TRUE(hasPageOf(text, 1, 2) && hasPageOf(text, 2, 2)) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Misafir 60")));
    EXPECT_TRUE(text.contains(sqlSum()));
}

TEST_F(GridPrinterTest, AQueueThatRefusesJobsIsAnErrorAndNothingPrinted)
{
    fill(3);
    CupsQueue queue(QStringLiteral("kapali"));
    QString error;
    ASSERT_TRUE(queue.start(&error)) << error.toStdString();
    // Refusing starts after the queue is up, so the failure comes from the job and not from a
    // missing printer.
    ASSERT_TRUE(queue.cups.refuseJobs(QStringLiteral("kapali"), &error)) << error.toStdString();
    try {
        GridPrinter(view, QStringLiteral("Liste")).print(queue.request);
        // Reached only if print() returns without throwing.
        ADD_FAILURE() << "reported as printed";
    } catch (const AppError& e) {
        // The message has to name the queue and give the reason, that it is not accepting jobs.
        EXPECT_TRUE(e.message().contains(QStringLiteral("kapali"))) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(QStringLiteral("accepting"), Qt::CaseInsensitive)) << e.message().toStdString();
    }
    // From the preview window: the error is shown there.
    QStringList shown;
    GridPrinter(view, QStringLiteral("Liste")).preview(nullptr, [&](QDialog& dialog) {
        // The cast is unchecked; it relies on preview() handing its callback a
        // ReportPreviewWindow.
        report::ReportPreview& preview = static_cast<report::ReportPreviewWindow&>(dialog).preview();
        // The handler collects messages in place of showing them, so the test can count them. It
        // has to be set before print(), which is expected to report its error there and not to
        // throw.
        preview.setErrorHandler([&](const QString& message) { shown << message; });
        preview.printRequest() = queue.request;
        preview.print();
    });
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].contains(QStringLiteral("kapali"))) << shown[0].toStdString();
    QByteArray job;
    // Checked after both attempts, so a job from either the direct print or the preview would be
    // found here.
    EXPECT_FALSE(queue.device.receiveJob(&job, 300));
}

TEST_F(GridPrinterTest, APrintFileCutShortByAFullDiskIsAnErrorAndNothingPrinted)
{
    // Enough rows for the print file to outgrow the limit set below.
    fill(60);
    CupsQueue queue(QStringLiteral("tam"));
    QString error;
    ASSERT_TRUE(queue.start(&error)) << error.toStdString();
    {
        // The limit lasts for this block only. The CUPS server was started before it, and the
        // check of the device follows after it is lifted, so just the printing runs into it.
        test::FileSizeLimit full(2000);
        // Without an active limit the print would succeed and the test would prove nothing.
        ASSERT_TRUE(full.active());
        EXPECT_THROW(GridPrinter(view, QStringLiteral("Liste")).print(queue.request), AppError);
    }
    QByteArray job;
    EXPECT_FALSE(queue.device.receiveJob(&job, 300)) << "a cut print file went to the printer";
}

TEST_F(GridPrinterTest, WorkbookCellsAreValuesOrTheTextTheGridShows)
{
    fill(3);
    // The format separates the two exports: the amount 3 stays 3 as a value but is shown as 3,00.
    rows.fieldByName(QStringLiteral("TUTAR")).setDisplayFormat(QStringLiteral("#,##0.00"));
    GridExporter values(*view.model());
    values.exportTo(path(QStringLiteral("degerler.xlsx")));
    GridExporter shown(*view.model());
    shown.setCellsAsShown(true);
    shown.exportTo(path(QStringLiteral("gorunen.xlsx")));
    const test::XlsxReadBack byValue(path(QStringLiteral("degerler.xlsx")));
    const test::XlsxReadBack byText(path(QStringLiteral("gorunen.xlsx")));
    ASSERT_TRUE(byValue.ok() && byText.ok());
    // Row 1 of the sheet holds the captions and TUTAR is the third column, so C3 is the amount of
    // the second record, 2 * 1.5 = 3. The value export stores it as a number, the other as text.
    EXPECT_FALSE(byValue.cell(QStringLiteral("C3")).text);
    EXPECT_EQ(byValue.cell(QStringLiteral("C3")).value, QStringLiteral("3"));
    EXPECT_TRUE(byText.cell(QStringLiteral("C3")).text);
    EXPECT_EQ(byText.cell(QStringLiteral("C3")).value, QStringLiteral("3,00"));
}

TEST_F(GridPrinterTest, CopyTextQuotesCellsThatWouldSplit)
{
    // Each row tries one case: plain text, a tab, a line break, a quotation mark, and two texts
    // that begin like a formula. A tab or line break left bare would split the cell when pasted.
    data.run({QStringLiteral("CREATE TABLE C (ID INT PRIMARY KEY, ADI NVARCHAR(40))"),
              QStringLiteral("INSERT INTO C VALUES (1, 'düz')"), QStringLiteral("INSERT INTO C VALUES (2, 'a\tb')"),
              QStringLiteral("INSERT INTO C VALUES (3, 'iki' || char(13) || char(10) || 'satır')"),
              QStringLiteral("INSERT INTO C VALUES (4, '5\" boru')"), QStringLiteral("INSERT INTO C VALUES (5, '=1+1')"),
              QStringLiteral("INSERT INTO C VALUES (6, '-')")});
    rows.setConnection(&data.db());
    rows.setCommandText(QStringLiteral("SELECT * FROM C ORDER BY ID"));
    rows.open();
    view.setDataSet(&rows);
    GridExporter exporter(*view.model());
    // A text a spreadsheet would take for a formula is marked as text, here and in the text file.
    EXPECT_EQ(exporter.copyText(), QStringLiteral("ID\tADI\r\n1\tdüz\r\n2\t\"a\tb\"\r\n3\t\"iki\r\nsatır\"\r\n4\t\"5\"\" boru\"\r\n"
                                                  "5\t'=1+1\r\n6\t'-\r\n"));
    exporter.exportTo(path(QStringLiteral("liste.txt")));
    QFile file(path(QStringLiteral("liste.txt")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(file.readAll()).endsWith(QStringLiteral("5\t'=1+1\r\n6\t'-\r\n")));
    // Only the rows taken, by dataset position.
    EXPECT_EQ(exporter.copyText([](int row) { return row == 0 || row == 3; }),
              QStringLiteral("ID\tADI\r\n1\tdüz\r\n4\t\"5\"\" boru\"\r\n"));
}

TEST_F(GridPrinterTest, CheckBoxColumnsPrintAndExportTheirTicksAndCopyTheirValues)
{
    // DURUM is a check box over text, with NULL in the third row as neither state; ONAY is one
    // over the numbers 1 and 0.
    data.run({QStringLiteral("CREATE TABLE T (ID INT PRIMARY KEY, ADI NVARCHAR(20), DURUM NVARCHAR(5), ONAY INT)"),
              QStringLiteral("INSERT INTO T VALUES (1, 'Ada', 'EVT', 1)"),
              QStringLiteral("INSERT INTO T VALUES (2, 'Bora', 'HYR', 0)"),
              QStringLiteral("INSERT INTO T VALUES (3, 'Cem', NULL, 1)")});
    rows.setConnection(&data.db());
    rows.setCommandText(QStringLiteral("SELECT * FROM T ORDER BY ID"));
    rows.open();
    view.setDataSet(&rows);
    GridColumn* state = view.column(QStringLiteral("DURUM"));
    state->properties.className = QStringLiteral("TcxCheckBoxProperties");
    // These two texts stand for ticked and unticked. ONAY is given none and is expected to take 1
    // as ticked and 0 as unticked.
    state->checkBox.valueChecked = QStringLiteral("EVT");
    state->checkBox.valueUnchecked = QStringLiteral("HYR");
    view.column(QStringLiteral("ONAY"))->properties.className = QStringLiteral("TcxCheckBoxProperties");
    view.columnsChanged();
    const QString tick = QStringLiteral("\u2713");
    // The dash stands for the third state, a value that is neither the checked nor the unchecked
    // one, here the NULL.
    const QString greyed = QStringLiteral("\u2013");

    GridPrinter(view, QStringLiteral("Liste")).exportPdf(path(QStringLiteral("liste.pdf")));
    const QString printed = pdfText(path(QStringLiteral("liste.pdf")));
    // Ticks come from DURUM in row 1 and ONAY in rows 1 and 3; the dash is DURUM in row 3.
    // Unticked boxes print neither sign.
    EXPECT_EQ(printed.count(tick), 3) << printed.toStdString();
    EXPECT_EQ(printed.count(greyed), 1) << printed.toStdString();
    EXPECT_FALSE(printed.contains(QStringLiteral("EVT")) || printed.contains(QStringLiteral("HYR"))) << printed.toStdString();
    // 2,00 would be the sum of ONAY, 1 + 0 + 1.
    EXPECT_FALSE(printed.contains(QStringLiteral("2,00"))) << "the ticks summed:\n" << printed.toStdString();

    GridExporter values(*view.model());
    values.exportTo(path(QStringLiteral("degerler.xlsx")));
    GridExporter shown(*view.model());
    shown.setCellsAsShown(true);
    shown.exportTo(path(QStringLiteral("gorunen.xlsx")));
    const test::XlsxReadBack byValue(path(QStringLiteral("degerler.xlsx")));
    const test::XlsxReadBack byText(path(QStringLiteral("gorunen.xlsx")));
    ASSERT_TRUE(byValue.ok() && byText.ok());
    struct Case {
        const char* ref;
        QString value; // as read back; empty: no cell
        bool text;
    };
    // Ticked and unticked boxes are stored as 1 and 0 even where the field holds text, as EVT in
    // C2. The third state has no such value, so C4 holds the dash as text.
    const Case asValues[] = {{"C2", QStringLiteral("1"), false}, {"C3", QStringLiteral("0"), false},
                             {"C4", greyed, true},              {"D2", QStringLiteral("1"), false},
                             {"D3", QStringLiteral("0"), false}};
    for (const Case& c : asValues) {
        EXPECT_EQ(byValue.cell(QLatin1String(c.ref)).value, c.value) << c.ref;
        EXPECT_EQ(byValue.cell(QLatin1String(c.ref)).text, c.text) << c.ref;
    }
    // The read-back gives only the value and whether it is text, so a number 1 would pass above.
    // In the sheet's XML, t="b" marks the cell as a boolean.
    EXPECT_TRUE(test::XlsxReadBack::part(path(QStringLiteral("degerler.xlsx")), QStringLiteral("xl/worksheets/sheet1.xml"))
                    .contains("<c r=\"C2\" t=\"b\"><v>1</v></c>"));
    // As shown, a tick is text and an unticked box leaves no cell at all, so C3 has to be absent
    // and not merely empty.
    const Case asShown[] = {{"C2", tick, true}, {"C3", QString(), false}, {"C4", greyed, true}, {"D4", tick, true}};
    for (const Case& c : asShown) {
        EXPECT_EQ(byText.cell(QLatin1String(c.ref)).value, c.value) << c.ref;
        EXPECT_EQ(byText.has(QLatin1String(c.ref)), !c.value.isEmpty()) << c.ref;
    }

    for (const char* name : {"liste.html", "liste.txt"}) {
        // Exported without setCellsAsShown(), yet these two formats are expected to carry the
        // ticks; the file's extension is all that differs between the runs.
        GridExporter(*view.model()).exportTo(path(QLatin1String(name)));
        QFile file(path(QLatin1String(name)));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        EXPECT_EQ(text.count(tick), 3) << name;
        EXPECT_FALSE(text.contains(QStringLiteral("EVT"))) << name;
    }
    // Copied rows keep the values, which the import takes back.
    EXPECT_EQ(GridExporter(*view.model()).copyText(),
              QStringLiteral("ID\tADI\tDURUM\tONAY\r\n1\tAda\tEVT\t1\r\n2\tBora\tHYR\t0\r\n3\tCem\t\t1\r\n"));
}

} // namespace
