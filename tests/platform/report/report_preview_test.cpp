// The preview offscreen: "Durdur" stopping a preparation of 10,000 rows, the busy flag, the
// page box following the page buttons, zoom limits and texts, exports and printing through
// the hooks, a window that does not close while busy and one deleted meanwhile, and pages
// prepared in slices between the event loop's turns equal to the engine's own.

#include "report_output_data.h"

#include "support/TempProgramFolder.h"

#include "platform/report/ui/ReportPreview.h"
#include "platform/report/ui/ReportPreviewWindow.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>

namespace velmora::test {
namespace VELMORA_TEST_FILE {

using namespace velmora::report;

// The laser design over 10,000 rooms in groups of 500.
std::unique_ptr<OutputFixture> tenThousandRows()
{
    // Starts from the laser fixture, so only the rows differ and a test binds this one to an
    // engine like any other.
    auto fixture = OutputFixture::laser();
    // Assigning a fresh source drops the laser rows together with their fields, so the four fields
    // have to be added again before any row. The values of a row follow the order in which the
    // fields were added.
    fixture->rooms = MemoryBandSource();
    fixture->rooms.addField(QStringLiteral("ODA"), BandFieldKind::Integer);
    fixture->rooms.addField(QStringLiteral("AD"), BandFieldKind::Text);
    fixture->rooms.addField(QStringLiteral("GRUP"), BandFieldKind::Text);
    fixture->rooms.addField(QStringLiteral("TUTAR"), BandFieldKind::Float);
    // The integer division i / 500 makes the groups: rows 0 to 499 fall in "Grup 0" and rows 9500
    // to 9999 in "Grup 19", twenty in all. Row 501 is room 1501, "Misafir 501", "Grup 1", with the
    // amount 751.5.
    for (int i = 0; i < 10000; ++i)
        fixture->rooms.addRow({1000 + i, QStringLiteral("Misafir %1").arg(i), QStringLiteral("Grup %1").arg(i / 500), i * 1.5});
    return fixture;
}

// Drives one preview through the object names of its child widgets and actions. The helpers use
// what findChild returns without a check, so renaming a widget in the preview crashes these tests
// instead of failing an expectation.
class ReportPreviewTest : public ::testing::Test {
protected:
    ReportPreviewTest()
    {
        preview.setErrorHandler([this](const QString& message) { errors << message; });
        // The path is read at the moment of each export, so a test sets savePath just before it
        // triggers one, and an empty path plays the cancelled file choice.
        preview.setSaveFileAsker([this](const QString&, const QString&) { return savePath; });
        preview.resize(800, 600);
    }

    QString status() const { return preview.findChild<QLabel*>(QStringLiteral("lblStatus"))->text(); }
    int pageBox() const { return preview.findChild<QSpinBox*>(QStringLiteral("pageBox"))->value(); }
    void trigger(const char* name) { preview.findChild<QAction*>(QLatin1String(name))->trigger(); }

    TempProgramFolder folder;
    ReportPreview preview;
    QStringList errors;
    QString savePath;
};

TEST_F(ReportPreviewTest, StatusLineNamesWhatDidNotPrint)
{
    PreparedReport report;
    PreparedPage page;
    // The two sizes describe the same A4 sheet: 210 mm / 25.4 * 96 is about 794 pixels, and 297 mm
    // gives about 1123.
    page.paperSizeMm = QSizeF(210, 297);
    page.sizePx = QSizeF(794, 1123);
    report.pages.push_back(page);
    report.notes << QStringLiteral("Tanınmayan nesneler basılmadı: BarCode1 (TfrxBarCodeView).");
    preview.setReport(std::move(report));
    EXPECT_EQ(status(), QStringLiteral("Hazır - 1 / 1 - Tanınmayan nesneler basılmadı: BarCode1 (TfrxBarCodeView)."));
}

// The click has to come from inside the run, because prepare() returns only once the preparation
// has ended. The progress callback therefore queues a zero timer, which fires when the event loop
// next gets a turn. The lambdas hold the test's locals by reference, which works because those
// locals outlive the call to prepare().
TEST_F(ReportPreviewTest, DurdurStopsAPreparationOfTenThousandRowsAndClearsBusy)
{
    auto fixture = tenThousandRows();
    ReportEngine engine(fixture->design);
    fixture->bind(engine);

    auto* stop = preview.findChild<QPushButton*>(QStringLiteral("btnStop"));
    EXPECT_FALSE(stop->isEnabled());
    bool busyWhenClicked = false;
    QString statusWhenClicked;
    PrepareOptions options;
    options.progress = [&](int page) {
        if (page == 3) // clicked while the preparation runs
            QTimer::singleShot(0, stop, [&] {
                // The flag and the status are copied before the click, since they have to show the
                // running state and not what the stop leaves behind.
                busyWhenClicked = preview.isBusy();
                statusWhenClicked = status();
                stop->click();
            });
    };
    EXPECT_FALSE(preview.prepare(engine, options));
    EXPECT_TRUE(busyWhenClicked);
    EXPECT_EQ(statusWhenClicked, QStringLiteral("Hazırlanıyor..."));
    EXPECT_FALSE(preview.isBusy());
    EXPECT_FALSE(stop->isEnabled());
    // A stopped run leaves no partial report, although at least three pages had been reported by
    // then; the status line counts 0 / 0 accordingly.
    EXPECT_EQ(preview.pageCount(), 0);
    EXPECT_EQ(status(), QStringLiteral("Hazır - 0 / 0"));
}

TEST_F(ReportPreviewTest, PageBoxFollowsThePageButtons)
{
    auto fixture = OutputFixture::laser();
    ReportEngine engine(fixture->design);
    fixture->bind(engine);
    ASSERT_TRUE(preview.prepare(engine));
    ASSERT_EQ(preview.pageCount(), 3);
    EXPECT_EQ(pageBox(), 1);
    EXPECT_EQ(status(), QStringLiteral("Hazır - 1 / 3"));

    // Each step starts from the page the previous one left, so the order matters. Next on page 3
    // and prior on page 1 stay where they are, and the final next leaves page 2 for the check of
    // the box below.
    const struct {
        const char* action;
        int page;
    } steps[] = {{"actLast", 3}, {"actNext", 3}, {"actPrior", 2}, {"actFirst", 1}, {"actPrior", 1}, {"actNext", 2}};
    for (const auto& step : steps) {
        trigger(step.action);
        EXPECT_EQ(preview.currentPage(), step.page) << step.action;
        EXPECT_EQ(pageBox(), step.page) << step.action;
        EXPECT_EQ(status(), QStringLiteral("Hazır - %1 / 3").arg(step.page)) << step.action;
    }
    auto* box = preview.findChild<QSpinBox*>(QStringLiteral("pageBox"));
    box->setValue(3);
    // QSpinBox does not emit editingFinished for a value set from code, so the test emits it as
    // Enter or a lost focus would. The preview stood on page 2, so reaching 3 shows that the box
    // moved it.
    emit box->editingFinished();
    EXPECT_EQ(preview.currentPage(), 3);
}

TEST_F(ReportPreviewTest, ZoomStaysBetweenAQuarterAndTwice)
{
    auto fixture = OutputFixture::dotMatrix();
    preview.setReport(fixture->prepare());
    auto* box = preview.findChild<QComboBox*>(QStringLiteral("zoomBox"));
    preview.setZoom(1);
    trigger("actZoomIn");
    EXPECT_DOUBLE_EQ(preview.zoom(), 1.25);
    EXPECT_EQ(box->currentText(), QStringLiteral("125%"));
    // The percent sign and the space before it are optional. Values out of range are accepted but
    // limited: "500%" becomes 2.0 and "10" becomes 0.25.
    const struct {
        const char* text;
        double zoom;
    } cases[] = {{"150 %", 1.5}, {"75%", 0.75}, {"500%", 2.0}, {"10", 0.25}};
    for (const auto& c : cases) {
        EXPECT_TRUE(preview.applyZoomText(QLatin1String(c.text))) << c.text;
        EXPECT_DOUBLE_EQ(preview.zoom(), c.zoom) << c.text;
    }
    // Text that is no number is refused and leaves the zoom of the last case, 0.25, which is also
    // where the zoom-out below starts.
    EXPECT_FALSE(preview.applyZoomText(QStringLiteral("yüz")));
    EXPECT_DOUBLE_EQ(preview.zoom(), 0.25);
    trigger("actZoomOut");
    EXPECT_DOUBLE_EQ(preview.zoom(), 0.25);
    preview.setZoom(2);
    trigger("actZoomIn");
    EXPECT_DOUBLE_EQ(preview.zoom(), 2.0);
    // For the two fitting modes only the acceptance of their names is checked, not the zoom that
    // results.
    EXPECT_TRUE(preview.applyZoomText(QStringLiteral("Tam Sayfa")));
    EXPECT_TRUE(preview.applyZoomText(QStringLiteral("Sayfa Genişliği")));
}

TEST_F(ReportPreviewTest, ExportsAndPrintsThroughItsHooks)
{
    auto fixture = OutputFixture::dotMatrix();
    preview.setReport(fixture->prepare());

    savePath = folder.filePath(QStringLiteral("dokum.csv"));
    trigger("actExportCSV");
    EXPECT_TRUE(QFile::exists(savePath));
    savePath.clear(); // the file choice cancelled: nothing written, no error
    trigger("actExportPDF");
    savePath = folder.filePath(QStringLiteral("yok/dokum.pdf"));
    trigger("actExportPDF");
    // One check covers both PDF exports: a single error means that the cancelled one reported
    // nothing and the one into the absent folder "yok" reported once.
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains(savePath)) << errors[0].toStdString();

    int dialogs = 0;
    // The hook is set on the preview's own request, so it must be in place before actPrint.
    // Returning true accepts the printer, which by then writes to a PDF file.
    preview.printRequest().askPrinter = [&](QPrinter& printer) {
        ++dialogs;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(folder.filePath(QStringLiteral("baski.pdf")));
        return true;
    };
    trigger("actPrint");
    EXPECT_EQ(dialogs, 1);
    EXPECT_TRUE(QFile::exists(folder.filePath(QStringLiteral("baski.pdf"))));
}

// Each entry of the export menu writes its own kind of file.
TEST_F(ReportPreviewTest, ExportMenuWritesEveryFormat)
{
    auto fixture = OutputFixture::laser();
    preview.setReport(fixture->prepare());
    const struct {
        const char* action;
        const char* file;
        QByteArray start;
    } cases[] = {
        {"actExportPDF", "liste.pdf", "%PDF"},
        {"actExportHTML", "liste.html", "<!DOCTYPE"},
        {"actExportExcel", "liste.xlsx", "PK"},
        {"actExportXML", "liste.xml", "<?xml"},
        {"actExportCSV", "liste.csv", ""},
        {"actExportRTF", "liste.rtf", "{\\rtf1"},
        {"actExportMetin", "liste.txt", ""},
        {"actExportJPEG", "liste.jpg", "\xFF\xD8"},
    };
    // The path changes before each trigger, so every format gets its own file in the same folder.
    // A file that does not open ends the whole test, and the trace names the action responsible.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action);
        savePath = folder.filePath(QLatin1String(c.file));
        trigger(c.action);
        QFile file(savePath);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        EXPECT_FALSE(bytes.isEmpty());
        EXPECT_TRUE(bytes.startsWith(c.start)) << bytes.left(20).toStdString();
    }
    // Reads the file the loop wrote for actExportXML, so it has to come after the loop.
    QFile workbook(folder.filePath(QStringLiteral("liste.xml")));
    ASSERT_TRUE(workbook.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(workbook.readAll()).contains(QStringLiteral("Ayşe Yılmaz")));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

TEST_F(ReportPreviewTest, WindowDoesNotCloseWhileBusy)
{
    auto fixture = tenThousandRows();
    ReportEngine engine(fixture->design);
    fixture->bind(engine);
    ReportPreviewWindow window(QStringLiteral("Oda Satış Raporu"));
    window.show();
    // Starts as true so that the test also fails if the timer never fires.
    bool closedWhileBusy = true;
    PrepareOptions options;
    options.progress = [&](int page) {
        if (page == 2)
            QTimer::singleShot(0, &window, [&] { closedWhileBusy = window.close(); });
    };
    // The refused close still ends the preparation: close() returns false and the window stays
    // visible, while prepare() returns false. Once idle, the same window closes at the next
    // request.
    EXPECT_FALSE(window.preview().prepare(engine, options)); // the close stopped it
    EXPECT_FALSE(closedWhileBusy);
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(window.close());
}

TEST_F(ReportPreviewTest, PagesPreparedBetweenTheLoopsTurnsAreTheEnginesOwn)
{
    auto fixture = tenThousandRows();
    // The reference comes from a run without the preview over the same rows, and the two dumps
    // must match in full, so slicing may not change a single page.
    const QString direct = fixture->prepare().dump();
    ReportEngine engine(fixture->design);
    fixture->bind(engine);
    int timerTurns = 0;
    QTimer turns;
    // A zero interval fires whenever the loop has nothing else waiting, so one count is enough to
    // show that prepare() let the loop run. The timer has to be started before prepare() for that.
    turns.setInterval(0);
    QObject::connect(&turns, &QTimer::timeout, [&] { ++timerTurns; });
    turns.start();
    ASSERT_TRUE(preview.prepare(engine));
    EXPECT_GT(timerTurns, 0); // the event loop had its turns during the preparation
    EXPECT_EQ(preview.report().dump(), direct);
    EXPECT_FALSE(preview.isBusy());
}

TEST_F(ReportPreviewTest, AWindowDeletedDuringAPreparationStopsIt)
{
    auto fixture = tenThousandRows();
    ReportEngine engine(fixture->design);
    fixture->bind(engine);
    // Allocated on the heap because the timer deletes it in the middle of prepare(). Once that
    // call returns, window dangles and only the QPointer, which clears itself on deletion, may be
    // looked at.
    auto* window = new ReportPreviewWindow(QStringLiteral("Oda Satış Raporu"));
    window->show();
    const QPointer<ReportPreviewWindow> alive(window);
    PrepareOptions options;
    options.progress = [&](int page) {
        if (page == 2)
            QTimer::singleShot(0, [&] { delete window; });
    };
    EXPECT_FALSE(window->preview().prepare(engine, options));
    EXPECT_FALSE(alive);

    // The engine is whole for another run.
    PreparedReport again;
    // The same engine, cut off after a few pages, must give the full report again, equal to a run
    // from the fixture, so nothing of the broken run may stay in it.
    EXPECT_TRUE(engine.prepare(again));
    EXPECT_EQ(again.dump(), fixture->prepare().dump());
}

} // namespace
} // namespace velmora::test
