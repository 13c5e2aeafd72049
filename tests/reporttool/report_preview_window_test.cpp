// The report preview window over a real local file, offscreen: run modes, the grid's filter
// and sort as SQL, zoom and status texts, saved views, exports and the workbook page.
#include "ReportToolFixture.h"

#include "platform/Errors.h"
#include "platform/dataset/DataField.h"
#include "platform/dataset/DataSet.h"
#include "platform/grid/ui/FilterRow.h"
#include "platform/grid/ui/GridView.h"
#include "platform/report/ui/ReportPreview.h"
#include "platform/xlsx/XlsxSheetReader.h"
#include "platform/xlsx/XlsxWorkbook.h"
#include "reports/band/PageTextSearch.h"
#include "reporttool/ui/ReportGridViews.h"
#include "reporttool/ReportGuid.h"
#include "reporttool/ui/Ribbon.h"
#include "reporttool/ui/FilterEditors.h"
#include "reporttool/ui/TFReportingToolPreview.h"
#include "reporttool/ui/TfrmFilter.h"
#include "platform/report/ui/ReportPrinter.h"
#include "support/PrivateCupsServer.h"
#include "support/ReportTestSupport.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QLineEdit>
#include <QEventLoop>
#include <QFile>
#include <QPointer>
#include <QProgressBar>
#include <QProcess>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>

namespace velmora::test {
namespace {

FilterCriteriaItem criterion(const char* field, const char* op, QVariant value)
{
    return FilterCriteriaItem::of(FilterCriterion{QString::fromLatin1(field), QString::fromLatin1(op), false, value});
}

FilterCriteria filterOf(std::vector<FilterCriteriaItem> items, FilterListOperator op = FilterListOperator::And)
{
    FilterCriteria criteria;
    criteria.root.op = op;
    criteria.root.items = std::move(items);
    return criteria;
}

void runEvents(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// A desktop mail program of the test's own, first on PATH: it writes its arguments, one a
// line, to a file.
class FakeXdgEmail {
public:
    FakeXdgEmail() : m_path(qgetenv("PATH"))
    {
        QFile script(m_dir.filePath(QStringLiteral("xdg-email")));
        script.open(QIODevice::WriteOnly);
        script.write("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$XDG_FAKE_LOG\"\n");
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("PATH", m_dir.path().toLocal8Bit());
        qputenv("XDG_FAKE_LOG", m_dir.filePath(QStringLiteral("args")).toLocal8Bit());
    }
    ~FakeXdgEmail()
    {
        qputenv("PATH", m_path);
        qunsetenv("XDG_FAKE_LOG");
    }
    QStringList arguments() const
    {
        QFile file(m_dir.filePath(QStringLiteral("args")));
        if (!file.open(QIODevice::ReadOnly))
            return {QStringLiteral("<not run>")};
        QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
        lines.removeLast();
        return lines;
    }

private:
    QTemporaryDir m_dir;
    QByteArray m_path;
};

// The queue of a private CUPS scheduler and the device behind it.
struct CupsQueue {
    static constexpr const char* kName = "rapor_yazici";
    PrivateCupsServer cups;
    RawPrintDevice device;
    struct Catalog : report::PrinterCatalog {
        QStringList printerNames() const override { return {QString::fromLatin1(kName)}; }
        QString defaultPrinterName() const override { return QString::fromLatin1(kName); }
    } catalog;

    bool start(QString* error)
    {
        return cups.start(error) && cups.addRawQueue(QString::fromLatin1(kName), device.port(), error);
    }
    void useFor(TFReportingToolPreview& w)
    {
        report::PrintRequest& request = w.frxPreview1()->printRequest();
        request.printerName = QString::fromLatin1(kName);
        request.catalog = &catalog;
    }
};

QString pdfText(const QString& path)
{
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    text.waitForFinished();
    return QString::fromUtf8(text.readAllStandardOutput());
}

class ReportPreviewWindowTest : public ReportToolTest {
protected:
    static constexpr const char* kSql = "SELECT * FROM T_SATIS";
    FakeReportServices services;
    QTemporaryDir dir;
    QString saveAs;       // what the save dialog answers
    int viewRow = -1;     // what the views dialog answers
    int printPreviews = 0;
    std::unique_ptr<TVlmReportDesigner> report;
    QPointer<TFReportingToolPreview> window;

    void SetUp() override
    {
        env.run({QStringLiteral("CREATE TABLE T_SATIS (ID INT PRIMARY KEY, ADI NVARCHAR(30), TUTAR FLOAT, "
                                "TARIH DATETIME, SAAT DATETIME)"),
                 QStringLiteral("INSERT INTO T_SATIS VALUES (1, 'Ali', 100.5, '2024-01-05 00:00:00', '1899-12-30 14:30:00')"),
                 QStringLiteral("INSERT INTO T_SATIS VALUES (2, 'Alim', 20, '2024-01-20 00:00:00', '1899-12-30 09:15:00')"),
                 QStringLiteral("INSERT INTO T_SATIS VALUES (3, 'Veli', 100.5, '2024-02-10 00:00:00', '1899-12-30 14:30:00')"),
                 QStringLiteral("INSERT INTO T_SATIS VALUES (4, 'Veli', 300, '2024-02-11 00:00:00', '1899-12-30 00:00:00')")});
        TFReportingToolPreview::Seams& seams = TFReportingToolPreview::defaultSeams();
        seams.services = &services;
        seams.askSaveFile = [this](const QString&, const QString&) { return saveAs; };
        seams.chooseView = [this](const QStringList&, const QList<bool>&, int) { return viewRow; };
        seams.showPrintPreview = [this](TFReportingToolPreview&) { ++printPreviews; };
        seams.editPage = [](GridPageSettings&) { return true; };
        report = newReport(QString::fromLatin1(kSql));
        report->SetReportCaption(QStringLiteral("Satışlar"));
    }
    void TearDown() override
    {
        delete window.data();
        TFReportingToolPreview::defaultSeams() = TFReportingToolPreview::Seams();
    }

    TFReportingToolPreview& show(TVlmReportTypes type = TVlmReportTypes::tvlmRTGrid)
    {
        window = TFReportingToolPreview::ShowReport(report, nullptr, type, true);
        if (!window)
            throw AppError(QStringLiteral("no window"));
        return *window;
    }
    // The ID of every row the grid shows, in order.
    QList<int> ids() const
    {
        DataSet& data = *window->gridData();
        const int id = data.fieldByName(QStringLiteral("ID")).index();
        QList<int> out;
        for (int row = 0; row < data.recordCount(); ++row)
            out.append(data.rowValue(row, id).toInt());
        return out;
    }
    void filter(const FilterCriteria& criteria) { emit window->gridView()->filterChanged(criteria); }
};

TEST_F(ReportPreviewWindowTest, AKeyedReportIsReadInPagesByItsKeyAndAnotherWhole)
{
    report->SetKeyFields(QStringLiteral("ID"));
    TFReportingToolPreview& keyed = show();
    EXPECT_TRUE(keyed.isKeyed());
    EXPECT_EQ(keyed.gridView()->dataSet(), keyed.Q());
    EXPECT_TRUE(keyed.Q()->readsInPages());
    EXPECT_FALSE(keyed.QAdo()->isActive());
    EXPECT_EQ(ids(), (QList<int>{1, 2, 3, 4}));
    EXPECT_FALSE(keyed.action(QStringLiteral("AGridMode"))->isVisible());
    delete window.data();

    report->SetKeyFields(QString());
    TFReportingToolPreview& plain = show();
    EXPECT_EQ(plain.gridView()->dataSet(), plain.QAdo());
    EXPECT_FALSE(plain.QAdo()->readsInPages());
    EXPECT_EQ(ids().size(), 4);
    EXPECT_EQ(plain.windowTitle(), QStringLiteral("Satışlar"));
}

TEST_F(ReportPreviewWindowTest, ALongListShowsItsFirstScreenWhileTheRestComes)
{
    env.run({QStringLiteral("CREATE TABLE D (N INT)"),
             QStringLiteral("INSERT INTO D VALUES (0),(1),(2),(3),(4),(5),(6),(7),(8),(9)"),
             QStringLiteral("INSERT INTO T_SATIS (ID, ADI, TUTAR) SELECT 10 + A.N + 10 * B.N + 100 * C.N, "
                            "'Ad ' + CAST(A.N + 10 * B.N + 100 * C.N AS NVARCHAR(10)), 1 "
                            "FROM D A CROSS JOIN D B CROSS JOIN D C")});
    const auto settle = [](const std::function<bool()>& done) {
        QDeadlineTimer deadline(20000); // a bound against hanging, not a measure
        while (!done() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        return done();
    };
    TFReportingToolPreview& w = show();
    DataSet& q = *w.QAdo();
    auto* bar = w.findChild<QProgressBar*>(QStringLiteral("ProgressBar1"));
    EXPECT_EQ(q.recordCount(), 500);
    EXPECT_TRUE(q.fetching());
    EXPECT_TRUE(bar->isVisible());
    ASSERT_TRUE(settle([&] { return !q.fetching(); }));
    EXPECT_EQ(ids().size(), 1004);
    EXPECT_EQ(w.gridView()->table()->model()->rowCount(), 1004);
    EXPECT_FALSE(bar->isVisible());

    // A new read stops the rows still coming: the filtered rows come once.
    filter(FilterCriteria());
    EXPECT_TRUE(q.fetching());
    filter(filterOf({criterion("ADI", "=", QStringLiteral("Ad 99"))}));
    QCoreApplication::processEvents();
    EXPECT_FALSE(q.fetching());
    EXPECT_EQ(ids().size(), 11); // "Ad 99" and "Ad 990" to "Ad 999"
    EXPECT_FALSE(bar->isVisible());

    // So does a close: the window goes while rows are coming.
    filter(FilterCriteria());
    ASSERT_TRUE(q.fetching());
    EXPECT_TRUE(w.close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(window);
    QCoreApplication::processEvents();
}

TEST_F(ReportPreviewWindowTest, BugunRunsAsTheLatestProgramDate)
{
    env.run({QStringLiteral("INSERT INTO PTARIH (TARIH) VALUES ('2024-01-10 00:00:00')"),
             QStringLiteral("INSERT INTO PTARIH (TARIH) VALUES ('2024-02-10 00:00:00')")});
    report->SetReportSql(QStringLiteral("SELECT * FROM T_SATIS WHERE TARIH>=BUGUN"));
    TFReportingToolPreview& w = show();
    // The report's lines keep their line ends, so a closing comment cannot swallow a wrapping.
    EXPECT_EQ(w.FinalSql(), QStringLiteral("SELECT * FROM T_SATIS WHERE TARIH>=(SELECT MAX(P.TARIH) FROM PTARIH AS P)\r\n"));
    EXPECT_EQ(ids(), (QList<int>{3, 4}));
}

TEST_F(ReportPreviewWindowTest, TheDesignsSortWrapsTheFinalSqlOnce)
{
    {
        DataSet data;
        data.setConnection(&db);
        data.setCommandText(QString::fromLatin1(kSql));
        data.open();
        GridView view;
        view.setDataSet(&data);
        view.column(QStringLiteral("ADI"))->sortOrder = SortDirection::Ascending;
        view.column(QStringLiteral("ADI"))->sortIndex = 0;
        SaveGridDesign(&view, *report);
    }
    TFReportingToolPreview& w = show();
    EXPECT_EQ(w.FinalSql(), QStringLiteral("SELECT TOP 100 PERCENT * FROM (SELECT * FROM T_SATIS\r\n) T ORDER BY ADI"));
    EXPECT_EQ(w.GridOrder(), QString());
    EXPECT_EQ(ids().front(), 1);
}

TEST_F(ReportPreviewWindowTest, TypeOneShowsThePrintPreviewAndLeavesNoWindow)
{
    EXPECT_EQ(TFReportingToolPreview::ShowReport(report, nullptr, TVlmReportTypes::tvlmRTGridPre, true), nullptr);
    EXPECT_EQ(printPreviews, 1);
    for (QWidget* top : QApplication::topLevelWidgets())
        EXPECT_EQ(qobject_cast<TFReportingToolPreview*>(top), nullptr);
    EXPECT_NE(report, nullptr); // the caller keeps its definition
}

TEST_F(ReportPreviewWindowTest, TheGridsFilterGoesToSql)
{
    TFReportingToolPreview& w = show();
    w.gridView()->column(QStringLiteral("SAAT"))->properties.displayFormat = QStringLiteral("hh:mm");
    EXPECT_EQ(w.QAdoStatement(), w.FinalSql() + u' ');
    EXPECT_EQ(w.FinalSql(), report->GetSql());

    struct Case {
        const char* name;
        FilterCriteria criteria;
        QString condition; // empty: not compared
        QList<int> rows;
    };
    const std::vector<Case> cases{
        {"prefix", filterOf({criterion("ADI", "=", QStringLiteral("Ali"))}), QStringLiteral(" (ADI  LIKE  'Ali%')"), {1, 2}},
        {"number", filterOf({criterion("TUTAR", "=", 100.5)}), QStringLiteral(" (TUTAR = 100.5)"), {1, 3}},
        {"not or",
         filterOf({criterion("ADI", "=", QStringLiteral("Veli")), criterion("TUTAR", "=", 20.0)}, FilterListOperator::OrNot),
         QStringLiteral("NOT ( (ADI  LIKE  'Veli%') OR  (TUTAR = 20))"), {1}},
        {"hour and minute", filterOf({criterion("SAAT", "=", QTime(14, 30))}), QString(), {1, 3}},
        {"between days", filterOf({criterion("TARIH", "BETWEEN", QVariantList{QDate(2024, 1, 1), QDate(2024, 1, 31)})}),
         QString(), {1, 2}},
        {"quote", filterOf({criterion("ADI", "=", QStringLiteral("O'B"))}), QStringLiteral(" (ADI  LIKE  'O''B%')"), {}},
        {"none", FilterCriteria(), QString(), {1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        filter(c.criteria);
        if (!c.condition.isEmpty()) {
            EXPECT_EQ(w.GridFilter(), c.condition) << c.name;
        }
        EXPECT_EQ(ids(), c.rows) << c.name;
    }
    EXPECT_EQ(w.GridFilter(), QString());
    EXPECT_EQ(w.QAdoStatement(), w.FinalSql() + u' ');
}

TEST_F(ReportPreviewWindowTest, TwoSortColumnsOrderTheStatement)
{
    TFReportingToolPreview& w = show();
    GridView& view = *w.gridView();
    view.titleClicked(view.columnIndex(QStringLiteral("ADI")), false);
    view.titleClicked(view.columnIndex(QStringLiteral("TUTAR")), true);
    view.titleClicked(view.columnIndex(QStringLiteral("TUTAR")), true);
    EXPECT_EQ(w.GridOrder(), QStringLiteral("ADI,TUTAR DESC"));
    EXPECT_EQ(ids(), (QList<int>{1, 2, 4, 3}));
}

TEST_F(ReportPreviewWindowTest, ARejectedFilterIsShownAndTheFilterInUseStays)
{
    TFReportingToolPreview& w = show();
    filter(filterOf({criterion("ADI", "=", QStringLiteral("Ali"))}));
    const QString inUse = w.GridFilter();
    filter(filterOf({criterion("YOK_BOYLE", "=", QStringLiteral("x"))}));
    EXPECT_FALSE(env.prompter().shownTexts().isEmpty());
    EXPECT_EQ(w.GridFilter(), inUse);
    EXPECT_EQ(ids(), (QList<int>{1, 2}));
}

TEST_F(ReportPreviewWindowTest, ZoomBoxAndStatusTexts)
{
    for (int i = 5; i < 120; ++i)
        env.run({QStringLiteral("INSERT INTO T_SATIS (ID, ADI, TUTAR) VALUES (%1, 'Ad %1', %1)").arg(i)});
    TFReportingToolPreview& w = show(TVlmReportTypes::tvlmRTDynLaser);
    EXPECT_EQ(w.ribbon()->currentTab(), TFReportingToolPreview::PageReport);
    const int pages = w.frxPreview1()->pageCount();
    ASSERT_GT(pages, 1);
    EXPECT_EQ(w.statusText(0), QStringLiteral("Hazır - 1 / %1").arg(pages));
    w.GoToPage(2);
    EXPECT_EQ(w.statusText(0), QStringLiteral("Hazır - 2 / %1").arg(pages));

    auto* box = w.findChild<QComboBox*>(QStringLiteral("cbZoom"));
    w.ApplyZoomText(QStringLiteral("150 %"));
    EXPECT_DOUBLE_EQ(w.frxPreview1()->zoom(), 1.5);
    QCoreApplication::processEvents(); // the box shows it once the window's own message comes
    EXPECT_EQ(box->currentText(), QStringLiteral("150%"));
    w.SetZoom(1.125);
    EXPECT_EQ(box->currentText(), QStringLiteral("112%"));
    try {
        w.ApplyZoomText(QStringLiteral("abc"));
        ADD_FAILURE();
    } catch (const AppError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("'abc' geçerli bir sayı değil."));
    }
    EXPECT_DOUBLE_EQ(w.frxPreview1()->zoom(), 1.125);
}

TEST_F(ReportPreviewWindowTest, TheRibbonsTabsShowTheirPages)
{
    TFReportingToolPreview& w = show();
    Ribbon& ribbon = *w.ribbon();
    const QStringList tabs{QStringLiteral("Grid"), QStringLiteral("Çapraz"), QStringLiteral("Fast-Report"),
                           QStringLiteral("Velmora Excel")};
    ASSERT_EQ(ribbon.tabCount(), tabs.size());
    for (int i = 0; i < tabs.size(); ++i)
        EXPECT_EQ(ribbon.tabBar()->tabText(i), tabs.at(i));
    EXPECT_FALSE(ribbon.isTabVisible(TFReportingToolPreview::PagePivot));
    auto* gridTools = w.findChild<QWidget*>(QStringLiteral("SBarPanel3"));
    EXPECT_TRUE(gridTools->isVisible());
    for (const char* view : {"AView1", "AView2", "AView3", "AView4", "AView5"})
        EXPECT_FALSE(w.action(QLatin1String(view))->isVisible()) << view;

    ribbon.setCurrentTab(TFReportingToolPreview::PageReport);
    EXPECT_EQ(w.findChild<QStackedWidget*>(QStringLiteral("PC"))->currentIndex(), TFReportingToolPreview::PageReport);
    EXPECT_FALSE(gridTools->isVisible());
    // No stored design: the generated laser design comes.
    EXPECT_TRUE(w.action(QStringLiteral("ALaser"))->isChecked());
    EXPECT_FALSE(w.action(QStringLiteral("ACustom"))->isEnabled());
    EXPECT_GT(w.frxPreview1()->pageCount(), 0);
}

TEST_F(ReportPreviewWindowTest, APivotRunShowsTheGridAndThePivotPageStaysUnbound)
{
    TFReportingToolPreview& w = show(TVlmReportTypes::tvlmRTPivot);
    EXPECT_EQ(w.ribbon()->currentTab(), TFReportingToolPreview::PageGrid);
    EXPECT_EQ(w.findChild<QStackedWidget*>(QStringLiteral("PC"))->currentIndex(), TFReportingToolPreview::PageGrid);
    EXPECT_FALSE(w.ribbon()->isTabVisible(TFReportingToolPreview::PagePivot));
    EXPECT_EQ(ids().size(), 4);
    ASSERT_NE(w.pivotGrid(), nullptr);
    EXPECT_EQ(w.pivotGrid()->model(), nullptr);
}

TEST_F(ReportPreviewWindowTest, FilteringAgainRunsTheFilterFramesConditions)
{
    TFReportingToolPreview::defaultSeams().showFilterForm = [](TfrmFilter* frame) {
        frame->setRowText(0, QStringLiteral("ADI"));
        SetFilterEditorText(frame->firstEditor(0), QStringLiteral("Veli"));
        return true;
    };
    report->SetKeyFields(QStringLiteral("ID"));
    TFReportingToolPreview& keyed = show();
    keyed.RefreshReport();
    EXPECT_TRUE(keyed.FinalSql().contains(QStringLiteral("WHERE")));
    EXPECT_EQ(ids(), (QList<int>{3, 4}));
    delete window.data();

    // On the design page the generated design is made again over the new rows.
    report->SetKeyFields(QString());
    TFReportingToolPreview& w = show(TVlmReportTypes::tvlmRTDynLaser);
    EXPECT_EQ(PageTextSearch::find(w.frxPreview1()->report(), QStringLiteral("Alim"), 0), 0);
    w.RefreshReport();
    EXPECT_EQ(PageTextSearch::find(w.frxPreview1()->report(), QStringLiteral("Alim"), 0), -1);
    EXPECT_EQ(PageTextSearch::find(w.frxPreview1()->report(), QStringLiteral("Veli"), 0), 0);
    EXPECT_EQ(ids(), (QList<int>{3, 4}));
    EXPECT_TRUE(w.action(QStringLiteral("ALaser"))->isChecked());
    EXPECT_EQ(w.frxPreview1()->pageCount(), 1);
    EXPECT_EQ(w.statusText(0), QStringLiteral("Hazır - 1 / 1"));
}

TEST_F(ReportPreviewWindowTest, ClosingWhileADesignIsPreparedStopsItAndIsRefused)
{
    TFReportingToolPreview& w = show();
    env.clock().setAutoAdvance(50); // the second the window waits passes at once
    bool busyAtClose = false;
    bool closed = true;
    QTimer::singleShot(0, &w, [&] {
        busyAtClose = w.isBusy();
        w.action(QStringLiteral("ADotMatrix"))->trigger(); // nothing while busy
        closed = w.close();
    });
    w.RunDynamic(false);
    env.clock().setAutoAdvance(0);
    EXPECT_TRUE(busyAtClose);
    EXPECT_FALSE(closed);
    ASSERT_TRUE(window);
    EXPECT_FALSE(w.isBusy());
    EXPECT_TRUE(w.action(QStringLiteral("ALaser"))->isChecked());
    EXPECT_EQ(w.frxPreview1()->pageCount(), 0);
    EXPECT_EQ(w.statusText(0), QStringLiteral("Hazır - 0 / 0"));
    EXPECT_TRUE(w.close());
}

TEST_F(ReportPreviewWindowTest, ASavedViewComesBackWithItsFilterSummariesAndMargins)
{
    report->FForPreview = true;
    report->SaveReport();
    const QString guid = reportGuidText(report->ReportId());
    TFReportingToolPreview& w = show();
    EXPECT_FALSE(w.action(QStringLiteral("AView3"))->isVisible());

    GridView& view = *w.gridView();
    filter(filterOf({criterion("ADI", "=", QStringLiteral("Ali"))}));
    view.column(QStringLiteral("TUTAR"))->footerKind = SummaryKind::Sum;
    view.columnsChanged();
    view.moveColumn(QStringLiteral("TUTAR"), 0);
    w.pageSettings().marginLeft = 12700;
    viewRow = 2;
    w.SaveViewCommand();

    EXPECT_GT(stored(QStringLiteral("VIEW3"), guid).toString().size(), 10);
    EXPECT_EQ(stored(QStringLiteral("VIEW3_TITLE"), guid).toString(), QStringLiteral("Görünüm 3"));
    EXPECT_EQ(w.Designer()->PreviewCaption(3), QStringLiteral("Görünüm 3"));
    EXPECT_EQ(report->PreviewCaption(3), QStringLiteral("Görünüm 3"));
    EXPECT_EQ(report->Preview(3), w.Designer()->Preview(3));
    EXPECT_TRUE(w.action(QStringLiteral("AView3"))->isVisible());
    EXPECT_TRUE(w.action(QStringLiteral("AView3"))->isChecked());
    EXPECT_FALSE(w.action(QStringLiteral("AView4"))->isVisible());

    filter(FilterCriteria());
    view.column(QStringLiteral("TUTAR"))->footerKind = SummaryKind::None;
    view.moveColumn(QStringLiteral("TUTAR"), 2);
    view.columnsChanged();
    w.pageSettings().marginLeft = 8000;
    ASSERT_EQ(ids().size(), 4);

    w.RestoreView(3);
    EXPECT_EQ(w.GridFilter(), QStringLiteral(" (ADI  LIKE  'Ali%')"));
    // The filter row shows the restored filter where it was typed.
    FilterRow& filterRow = *view.filterRow();
    EXPECT_EQ(filterRow.editor(view.columnIndex(QStringLiteral("ADI")))->text(), QStringLiteral("Ali"));
    EXPECT_EQ(filterRow.operatorBox(view.columnIndex(QStringLiteral("ADI")))->currentText(), QStringLiteral("="));
    EXPECT_EQ(filterRow.criteria().root.items.size(), 1u);
    EXPECT_EQ(ids(), (QList<int>{1, 2}));
    EXPECT_EQ(view.columnIndex(QStringLiteral("TUTAR")), 0);
    EXPECT_EQ(view.column(QStringLiteral("TUTAR"))->footerKind, SummaryKind::Sum);
    EXPECT_EQ(w.pageSettings().marginLeft, 12700);
    // The total is over the filtered statement: the rows of Ali and Alim.
    for (int i = 0; i < 50 && !view.footerValue(QStringLiteral("TUTAR")).isValid(); ++i)
        runEvents(2);
    EXPECT_DOUBLE_EQ(view.footerValue(QStringLiteral("TUTAR")).toDouble(), 120.5);

    // A view not in our format changes nothing.
    w.Designer()->Preview(2) = QByteArray("TPF0\x0eTcxGridDBTableView...", 30);
    try {
        w.RestoreView(2);
        ADD_FAILURE();
    } catch (const AppError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Görünüm okunamadı."));
    }
    EXPECT_EQ(w.GridFilter(), QStringLiteral(" (ADI  LIKE  'Ali%')"));
    EXPECT_TRUE(w.action(QStringLiteral("AView3"))->isChecked());
}

TEST_F(ReportPreviewWindowTest, AViewIsSavedAfterTheCallerFreedItsDefinition)
{
    report->FForPreview = true;
    report->SaveReport();
    const QString guid = reportGuidText(report->ReportId());
    TFReportingToolPreview& w = show();
    ASSERT_EQ(w.OrgDesigner(), report.get());
    report.reset(); // the caller is done with its definition; the window runs on
    EXPECT_EQ(w.OrgDesigner(), nullptr);
    viewRow = 1;
    w.SaveViewCommand();
    EXPECT_EQ(w.Designer()->PreviewCaption(2), QStringLiteral("Görünüm 2"));
    EXPECT_EQ(stored(QStringLiteral("VIEW2_TITLE"), guid).toString(), QStringLiteral("Görünüm 2"));
    EXPECT_TRUE(w.action(QStringLiteral("AView2"))->isChecked());
}

TEST_F(ReportPreviewWindowTest, SavingAViewOfADefinitionReadWithoutViewsKeepsTheOthers)
{
    report->Preview(1) = QByteArray("a stored view of an earlier day");
    report->SetPreviewCaption(1, QStringLiteral("Görünüm 1"));
    report->FForPreview = true;
    report->SaveReport();
    const QString guid = reportGuidText(report->ReportId());
    report = std::make_unique<TVlmReportDesigner>();
    report->SetCnn(&db);
    ASSERT_TRUE(report->LoadReport(guid, false));
    TFReportingToolPreview& w = show();
    viewRow = 2;
    w.SaveViewCommand();
    EXPECT_EQ(stored(QStringLiteral("VIEW1"), guid).toString(), QStringLiteral("a stored view of an earlier day"));
    EXPECT_EQ(stored(QStringLiteral("VIEW1_TITLE"), guid).toString(), QStringLiteral("Görünüm 1"));
    EXPECT_GT(stored(QStringLiteral("VIEW3"), guid).toString().size(), 10);
    EXPECT_TRUE(w.action(QStringLiteral("AView1"))->isVisible());
}

TEST_F(ReportPreviewWindowTest, TheWorkbookHasEveryRowAndOpensOnceAfterThePause)
{
    TFReportingToolPreview& w = show();
    saveAs = dir.filePath(QStringLiteral("satis"));
    w.ExcelCommand();
    const QString path = dir.filePath(QStringLiteral("satis.xlsx"));
    const XlsxSheet sheet = XlsxSheet::readFirstSheet(path);
    ASSERT_EQ(sheet.rows.size(), 6u); // the title, the captions and four rows
    EXPECT_EQ(sheet.rows[0].value(0), QStringLiteral("Satışlar"));
    EXPECT_EQ(sheet.rows[5].mid(0, 3), (QStringList{QStringLiteral("4"), QStringLiteral("Veli"), QStringLiteral("300")}));
    EXPECT_EQ(w.pendingOpens(), QStringList{path});

    env.clock().advance(3999);
    runEvents(60);
    EXPECT_TRUE(services.openedFiles.isEmpty());
    env.clock().advance(1);
    runEvents(60);
    EXPECT_EQ(services.openedFiles, QStringList{path});
    env.clock().advance(8000);
    runEvents(60);
    EXPECT_EQ(services.openedFiles.size(), 1);
    EXPECT_TRUE(w.pendingOpens().isEmpty());
}

TEST_F(ReportPreviewWindowTest, AGroupedGridGoesToTheWorkbookExpanded)
{
    TFReportingToolPreview& w = show();
    w.gridView()->groupBy({QStringLiteral("ADI")});
    w.gridView()->expandAll(false);
    saveAs = dir.filePath(QStringLiteral("gruplu.xlsx"));
    w.ExcelCommand();
    const XlsxSheet sheet = XlsxSheet::readFirstSheet(saveAs);
    QStringList ids;
    for (const QStringList& row : sheet.rows)
        ids.append(row.value(0));
    // The title, the captions, and under each of the three groups its rows.
    EXPECT_EQ(sheet.rows.size(), 2u + 3u + 4u) << ids.join(u'|').toStdString();
    for (const char* id : {"1", "2", "3", "4"})
        EXPECT_TRUE(ids.contains(QLatin1String(id))) << id;
}

TEST_F(ReportPreviewWindowTest, AnUnwritableExportPathLeavesNoFile)
{
    TFReportingToolPreview& w = show();
    saveAs = dir.filePath(QStringLiteral("yok/satis.xlsx"));
    EXPECT_THROW(w.ExcelCommand(), AppError);
    saveAs = dir.filePath(QStringLiteral("yok/satis.html"));
    EXPECT_THROW(w.HtmlCommand(), AppError);
    EXPECT_FALSE(QDir(dir.filePath(QStringLiteral("yok"))).exists());
    EXPECT_TRUE(w.pendingOpens().isEmpty());
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

TEST_F(ReportPreviewWindowTest, TheWorkbookPageReusesItsFileUntilReloaded)
{
    TFReportingToolPreview& w = show(TVlmReportTypes::tvlmRTExcel);
    const QString work = w.excelWorkFile();
    struct Cleanup {
        QString path;
        ~Cleanup() { QFile::remove(path); }
    } cleanup{work};
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.ribbon()->currentTab(), TFReportingToolPreview::PageExcel);
    EXPECT_TRUE(work.endsWith(reportGuidText(report->ReportId()) + QStringLiteral(".xlsx")));
    EXPECT_EQ(w.dxSpreadSheet1()->rowCount(), 5);

    filter(filterOf({criterion("ADI", "=", QStringLiteral("Ali"))}));
    w.ribbon()->setCurrentTab(TFReportingToolPreview::PageGrid);
    w.ribbon()->setCurrentTab(TFReportingToolPreview::PageExcel);
    EXPECT_EQ(w.dxSpreadSheet1()->rowCount(), 5); // the work file as it was
    w.action(QStringLiteral("AReloadExcel"))->trigger();
    EXPECT_EQ(w.dxSpreadSheet1()->rowCount(), 3);
    EXPECT_EQ(XlsxSheet::readFirstSheet(work).rows.size(), 3u);

    saveAs = dir.filePath(QStringLiteral("kopya.xls"));
    w.SaveExcelCommand();
    EXPECT_FALSE(QFile::exists(saveAs));
    EXPECT_EQ(XlsxSheet::readFirstSheet(dir.filePath(QStringLiteral("kopya.xlsx"))).rows.size(), 3u);
}

TEST_F(ReportPreviewWindowTest, TheWorkbookPageOfANewWindowShowsItsOwnRowsNotAFileLeftBefore)
{
    // What an earlier run (yesterday's filter, another program folder on this computer) left
    // under the report's work file name.
    const QString work = QDir(QDir::tempPath()).filePath(reportGuidText(report->ReportId()) + QStringLiteral(".xlsx"));
    struct Cleanup {
        QString path;
        ~Cleanup() { QFile::remove(path); }
    } cleanup{work};
    {
        XlsxWorkbook stale(work);
        stale.addSheet(QString()).writeText(0, 0, QStringLiteral("eski"));
        stale.save();
    }
    TFReportingToolPreview& w = show(TVlmReportTypes::tvlmRTExcel);
    ASSERT_EQ(w.excelWorkFile(), work);
    EXPECT_EQ(w.dxSpreadSheet1()->rowCount(), 5);
    EXPECT_EQ(XlsxSheet::readFirstSheet(work).rows.size(), 5u);
}

TEST_F(ReportPreviewWindowTest, ThePdfIsA4LandscapeWithPageNumbers)
{
    TFReportingToolPreview& w = show();
    saveAs = dir.filePath(QStringLiteral("satis.pdf"));
    w.PdfCommand();
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {saveAs});
    ASSERT_TRUE(info.waitForFinished());
    const QString facts = QString::fromUtf8(info.readAllStandardOutput());
    const QRegularExpression a4Landscape(QStringLiteral("Page size:\\s+84[12](\\.\\d+)? x 595"));
    EXPECT_TRUE(a4Landscape.match(facts).hasMatch()) << facts.toStdString();
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), saveAs, QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished());
    const QString pages = QString::fromUtf8(text.readAllStandardOutput());
    EXPECT_TRUE(pages.contains(QStringLiteral("Sayfa : 1/1"))) << pages.toStdString();
    EXPECT_TRUE(pages.contains(QStringLiteral("Satışlar")));
    EXPECT_TRUE(pages.contains(QStringLiteral("Alim")));
}

TEST_F(ReportPreviewWindowTest, PrintingTheGridGoesThroughTheQueueWithItsTitleAndPageNumbers)
{
    CupsQueue queue;
    QString error;
    ASSERT_TRUE(queue.start(&error)) << error.toStdString();
    TFReportingToolPreview& w = show();
    queue.useFor(w);
    w.action(QStringLiteral("APrint"))->trigger();
    EXPECT_TRUE(env.prompter().shownTexts().isEmpty()) << env.prompter().shownTexts().join(u'\n').toStdString();
    QByteArray job;
    ASSERT_TRUE(queue.device.receiveJob(&job)) << queue.cups.log().toStdString();
    QFile out(dir.filePath(QStringLiteral("job.pdf")));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(job);
    out.close();
    const QString text = pdfText(out.fileName());
    EXPECT_TRUE(text.contains(QStringLiteral("Satışlar"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Alim")));
    EXPECT_TRUE(text.contains(QStringLiteral("Sayfa : 1/1")));
}

TEST_F(ReportPreviewWindowTest, PrintingADotMatrixDesignSendsItsLinesRaw)
{
    CupsQueue queue;
    QString error;
    ASSERT_TRUE(queue.start(&error)) << error.toStdString();
    TFReportingToolPreview& w = show(TVlmReportTypes::tvlmRTDynDotMatrix);
    ASSERT_GT(w.frxPreview1()->pageCount(), 0);
    queue.useFor(w);
    w.action(QStringLiteral("APrint"))->trigger();
    QByteArray job;
    ASSERT_TRUE(queue.device.receiveJob(&job)) << queue.cups.log().toStdString();
    EXPECT_FALSE(job.startsWith("%PDF"));
    EXPECT_TRUE(job.contains("Alim"));
    EXPECT_TRUE(job.contains("Veli"));
    EXPECT_TRUE(job.contains('\f'));
}

TEST_F(ReportPreviewWindowTest, MailHandsThePreviewAsAPdfToTheMailProgram)
{
    QStringList nothing;
    QStringList args;
    {
        FakeXdgEmail program; // the only program on PATH while it lives
        TFReportingToolPreview& w = show();
        w.MailCommand(); // the grid page has no prepared pages: nothing is sent
        nothing = program.arguments();
        w.RunDynamic(false);
        w.action(QStringLiteral("AMail"))->trigger();
        args = program.arguments();
    }
    EXPECT_EQ(nothing, QStringList{QStringLiteral("<not run>")});
    const qsizetype attach = args.indexOf(QStringLiteral("--attach"));
    ASSERT_GE(attach, 0) << args.join(u'|').toStdString();
    ASSERT_EQ(args.first(), QStringLiteral("--subject"));
    const QString pdf = args.value(attach + 1);
    EXPECT_TRUE(pdf.endsWith(reportGuidText(report->ReportId()) + QStringLiteral(".pdf"))) << pdf.toStdString();
    EXPECT_TRUE(pdfText(pdf).contains(QStringLiteral("Alim")));
    EXPECT_TRUE(env.prompter().shownTexts().isEmpty());
    QFile::remove(pdf);
}

} // namespace
} // namespace velmora::test
