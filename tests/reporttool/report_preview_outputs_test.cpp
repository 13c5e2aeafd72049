// The saved views and the outputs of the report preview window: views saved into both
// definitions and restored, the workbook and web page, the workbook page and its work file,
// PDF and print.
#include "PreviewWindowFixture.h"

namespace velmora::test {
namespace VELMORA_TEST_FILE {

// Drives the report preview window through its commands and checks the grid, the stored definition
// and the files written. Fixture fields stand in for the user's answers: viewRow picks the view to
// save and saveAs names the output file, so both must be set before the command runs. A saved view
// is checked in the window's own designer, in the caller's definition while that lives, and in the
// database by the report's id. Rows, groups and totals may arrive from the background, so some
// tests run the event loop before they look.
class PreviewOutputsTest : public ReportPreviewWindowTest {};

TEST_F(PreviewOutputsTest, ASavedViewComesBackWithItsFilterSummariesAndMargins)
{
    // Saved first so that the database has a row under this id, which stored() reads below.
    report->FForPreview = true;
    report->SaveReport();
    const QString guid = reportGuidText(report->ReportId());
    TFReportingToolPreview& w = show();
    EXPECT_FALSE(w.action(QStringLiteral("AView3"))->isVisible());

    GridView& view = *w.gridView();
    filter(filterOf({criterion("ADI", "=", QStringLiteral("Ali"))}));
    view.column(QStringLiteral("TUTAR"))->footerKind = SummaryKind::Sum;
    // The footer kind is written straight on the column, so this call follows to tell the view
    // about it.
    view.columnsChanged();
    view.moveColumn(QStringLiteral("TUTAR"), 0);
    w.pageSettings().marginLeft = 12700;
    // Counted from zero: 2 is view 3, just as 1 is view 2 in the next test.
    viewRow = 2;
    w.views().SaveViewCommand();

    EXPECT_GT(stored(QStringLiteral("VIEW3"), guid).toString().size(), 10);
    EXPECT_EQ(stored(QStringLiteral("VIEW3_TITLE"), guid).toString(), QStringLiteral("Görünüm 3"));
    EXPECT_EQ(w.Designer()->PreviewCaption(3), QStringLiteral("Görünüm 3"));
    EXPECT_EQ(report->PreviewCaption(3), QStringLiteral("Görünüm 3"));
    // Saving updates two designers, the window's own and the caller's, and both must hold the same
    // bytes.
    EXPECT_EQ(report->Preview(3), w.Designer()->Preview(3));
    EXPECT_TRUE(w.action(QStringLiteral("AView3"))->isVisible());
    EXPECT_TRUE(w.action(QStringLiteral("AView3"))->isChecked());
    EXPECT_FALSE(w.action(QStringLiteral("AView4"))->isVisible());

    // Filter, summary, column place and margin are all moved away from their saved values.
    // Otherwise the checks after the restore would pass even if it did nothing.
    filter(FilterCriteria());
    view.column(QStringLiteral("TUTAR"))->footerKind = SummaryKind::None;
    view.moveColumn(QStringLiteral("TUTAR"), 2);
    view.columnsChanged();
    w.pageSettings().marginLeft = 8000;
    ASSERT_EQ(ids().size(), 4);

    w.views().RestoreView(3);
    // An equals sign typed in the filter row reaches the statement as a prefix match, so Ali also
    // finds Alim. The row itself must still show the typed sign and text, not the LIKE form.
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
    // The loop gives up after 50 rounds. A total that never came would read as 0 and fail here.
    EXPECT_DOUBLE_EQ(view.footerValue(QStringLiteral("TUTAR")).toDouble(), 120.5);

    // A view not in our format changes nothing.
    w.Designer()->Preview(2) = QByteArray("TPF0\x0eTcxGridDBTableView...", 30);
    try {
        w.views().RestoreView(2);
        ADD_FAILURE();
    } catch (const AppError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Görünüm okunamadı."));
    }
    // The refused view must leave the last good one in force, both its filter and its checked
    // button.
    EXPECT_EQ(w.GridFilter(), QStringLiteral(" (ADI  LIKE  'Ali%')"));
    EXPECT_TRUE(w.action(QStringLiteral("AView3"))->isChecked());

    // Nor does one whose operator would widen it: it is refused naming the operator.
    QByteArray widening = report->Preview(3);
    // Put between field and value, this operator would give (ADI = 'x') OR (1=1) OR (ADI = 'Ali'),
    // which is true for every row.
    widening.replace(QByteArray("\"op\":\"=\""), QByteArray("\"op\":\"= 'x') OR (1=1) OR (ADI =\""));
    widening.replace(QStringLiteral("Görünüm 3").toUtf8(), QStringLiteral("Görünüm 2").toUtf8());
    // Fails if neither replacement found its text, for then the view would be a plain copy of view
    // 3 and be restored without complaint.
    ASSERT_NE(widening, report->Preview(3));
    w.Designer()->Preview(2) = widening;
    // The stored view has this column at 0. Finding it still at 2 afterwards shows that the
    // refusal came before the column order was touched.
    view.moveColumn(QStringLiteral("TUTAR"), 2);
    try {
        w.views().RestoreView(2);
        ADD_FAILURE();
    } catch (const AppError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Karşılaştırma kabul edilmedi: \"ADI = 'x') OR (1=1) OR (ADI =\" "
                                              "(bilinmeyen karşılaştırma)"));
    }
    EXPECT_EQ(w.GridFilter(), QStringLiteral(" (ADI  LIKE  'Ali%')"));
    EXPECT_TRUE(w.action(QStringLiteral("AView3"))->isChecked());
    EXPECT_EQ(view.columnIndex(QStringLiteral("TUTAR")), 2);
}

TEST_F(PreviewOutputsTest, AViewIsSavedAfterTheCallerFreedItsDefinition)
{
    report->FForPreview = true;
    report->SaveReport();
    const QString guid = reportGuidText(report->ReportId());
    TFReportingToolPreview& w = show();
    ASSERT_EQ(w.OrgDesigner(), report.get());
    // The window works on its own designer and must notice that the caller's is gone:
    // OrgDesigner() turns null, and saving then goes to the window's designer and the database.
    report.reset(); // the caller is done with its definition; the window runs on
    EXPECT_EQ(w.OrgDesigner(), nullptr);
    viewRow = 1;
    w.views().SaveViewCommand();
    EXPECT_EQ(w.Designer()->PreviewCaption(2), QStringLiteral("Görünüm 2"));
    EXPECT_EQ(stored(QStringLiteral("VIEW2_TITLE"), guid).toString(), QStringLiteral("Görünüm 2"));
    EXPECT_TRUE(w.action(QStringLiteral("AView2"))->isChecked());
}

TEST_F(PreviewOutputsTest, SavingAViewOfADefinitionReadWithoutViewsKeepsTheOthers)
{
    // Not a real view, just bytes to recognize; nothing here restores it.
    report->Preview(1) = QByteArray("a stored view of an earlier day");
    report->SetPreviewCaption(1, QStringLiteral("Görünüm 1"));
    report->FForPreview = true;
    report->SaveReport();
    const QString guid = reportGuidText(report->ReportId());
    // A fresh designer replaces the one that had view 1 set in memory, so from here on that view
    // can come only from the stored row. Saving view 3 must not write an empty view over it.
    report = std::make_unique<TVlmReportDesigner>();
    report->SetCnn(&db);
    ASSERT_TRUE(report->LoadReport(guid, false));
    TFReportingToolPreview& w = show();
    viewRow = 2;
    w.views().SaveViewCommand();
    EXPECT_EQ(stored(QStringLiteral("VIEW1"), guid).toString(), QStringLiteral("a stored view of an earlier day"));
    EXPECT_EQ(stored(QStringLiteral("VIEW1_TITLE"), guid).toString(), QStringLiteral("Görünüm 1"));
    EXPECT_GT(stored(QStringLiteral("VIEW3"), guid).toString().size(), 10);
    EXPECT_TRUE(w.action(QStringLiteral("AView1"))->isVisible());
}

TEST_F(PreviewOutputsTest, TheWorkbookHasEveryRowAndOpensOnceAfterThePause)
{
    TFReportingToolPreview& w = show();
    // Given without an extension; the command adds .xlsx itself.
    saveAs = dir.filePath(QStringLiteral("satis"));
    w.outputs().ExcelCommand();
    const QString path = dir.filePath(QStringLiteral("satis.xlsx"));
    const XlsxSheet sheet = XlsxSheet::readFirstSheet(path);
    ASSERT_EQ(sheet.rows.size(), 6u); // the title, the captions and four rows
    EXPECT_EQ(sheet.rows[0].value(0), QStringLiteral("Satışlar"));
    EXPECT_EQ(sheet.rows[5].mid(0, 3), (QStringList{QStringLiteral("4"), QStringLiteral("Veli"), QStringLiteral("300")}));
    EXPECT_EQ(w.outputs().pendingOpens(), QStringList{path});

    // The file opens 4000 after the export on the test's clock: at 3999 nothing has happened, one
    // more step opens it. The later jump of 8000 shows that it is not opened a second time.
    env.clock().advance(3999);
    runEvents(60);
    EXPECT_TRUE(services.openedFiles.isEmpty());
    env.clock().advance(1);
    runEvents(60);
    EXPECT_EQ(services.openedFiles, QStringList{path});
    env.clock().advance(8000);
    runEvents(60);
    EXPECT_EQ(services.openedFiles.size(), 1);
    EXPECT_TRUE(w.outputs().pendingOpens().isEmpty());
}

TEST_F(PreviewOutputsTest, AWorkbookOfALongListIsWrittenOnceItsRowsHaveComeFromTheBackground)
{
    // The ten digits joined with themselves, the thousands limited to 0, 1 and 2, give 3000 rows
    // with ids 10 to 3009. They follow on from the four rows of the fixture without a clash.
    env.run({QStringLiteral("CREATE TABLE D (N INT)"),
             QStringLiteral("INSERT INTO D VALUES (0),(1),(2),(3),(4),(5),(6),(7),(8),(9)"),
             QStringLiteral("INSERT INTO T_SATIS (ID, ADI, TUTAR) SELECT 10 + A.N + 10 * B.N + 100 * C.N + 1000 * E.N, "
                            "'Ad', 1 FROM D A CROSS JOIN D B CROSS JOIN D C CROSS JOIN D E WHERE E.N < 3")});
    TFReportingToolPreview& w = show();
    auto* bar = w.findChild<QProgressBar*>(QStringLiteral("ProgressBar1"));
    saveAs = dir.filePath(QStringLiteral("uzun.xlsx"));
    w.outputs().ExcelCommand();
    // The window answers meanwhile: the rows come in parts, the bar shows while they do.
    EXPECT_FALSE(QFile::exists(saveAs));
    // Checked before the event loop runs again: the command has returned while the rows are still
    // being fetched, and no file exists yet.
    EXPECT_TRUE(w.QAdo()->fetching());
    EXPECT_TRUE(bar->isVisibleTo(&w));
    ASSERT_TRUE(settle([&] { return QFile::exists(saveAs); }));
    // Title and captions, then 3000 new rows and the 4 of the fixture.
    EXPECT_EQ(XlsxSheet::readFirstSheet(saveAs).rows.size(), 2u + 3004u);
    EXPECT_FALSE(bar->isVisibleTo(&w));
    EXPECT_EQ(w.outputs().pendingOpens(), QStringList{saveAs});
}

TEST_F(PreviewOutputsTest, AGroupedGridGoesToTheWorkbookExpanded)
{
    TFReportingToolPreview& w = show();
    w.gridView()->groupBy({QStringLiteral("ADI")});
    ASSERT_TRUE(settle([&] { return !w.gridView()->groupsPending(); })); // the groups come from the background
    // Called before the export, yet the rows under the groups must still reach the workbook.
    w.gridView()->expandAll(false);
    saveAs = dir.filePath(QStringLiteral("gruplu.xlsx"));
    w.outputs().ExcelCommand();
    const XlsxSheet sheet = XlsxSheet::readFirstSheet(saveAs);
    QStringList ids;
    for (const QStringList& row : sheet.rows)
        ids.append(row.value(0));
    // The title, the captions, and under each of the three groups its rows.
    EXPECT_EQ(sheet.rows.size(), 2u + 3u + 4u) << ids.join(u'|').toStdString();
    for (const char* id : {"1", "2", "3", "4"})
        EXPECT_TRUE(ids.contains(QLatin1String(id))) << id;
}

TEST_F(PreviewOutputsTest, AnUnwritableExportPathLeavesNoFile)
{
    TFReportingToolPreview& w = show();
    // The folder yok does not exist. The export must throw and not create it, and must neither
    // leave a file in the parent folder nor queue one for opening.
    saveAs = dir.filePath(QStringLiteral("yok/satis.xlsx"));
    EXPECT_THROW(w.outputs().ExcelCommand(), AppError);
    saveAs = dir.filePath(QStringLiteral("yok/satis.html"));
    EXPECT_THROW(w.outputs().HtmlCommand(), AppError);
    EXPECT_FALSE(QDir(dir.filePath(QStringLiteral("yok"))).exists());
    EXPECT_TRUE(w.outputs().pendingOpens().isEmpty());
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

TEST_F(PreviewOutputsTest, TheWorkbookPageReusesItsFileUntilReloaded)
{
    TFReportingToolPreview& w = show(TVlmReportTypes::tvlmRTExcel);
    const QString work = w.outputs().excelWorkFile();
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.ribbon()->currentTab(), TFReportingToolPreview::PageExcel);
    // In the program's own "Temp" folder, not the computer's shared one.
    EXPECT_EQ(work, QDir(env.folder().path()).filePath(QStringLiteral("Temp/") + reportGuidText(report->ReportId())
                                                       + QStringLiteral(".xlsx")));
    // The captions and four rows. This workbook has no title line, unlike the one ExcelCommand
    // writes, which has six rows for the same data.
    EXPECT_EQ(w.dxSpreadSheet1()->rowCount(), 5);

    filter(filterOf({criterion("ADI", "=", QStringLiteral("Ali"))}));
    // Leaving the page and coming back does not write the file anew, so the filter set meanwhile
    // does not show. Only the reload command brings the rows down to the captions and two.
    w.ribbon()->setCurrentTab(TFReportingToolPreview::PageGrid);
    w.ribbon()->setCurrentTab(TFReportingToolPreview::PageExcel);
    EXPECT_EQ(w.dxSpreadSheet1()->rowCount(), 5); // the work file as it was
    w.action(QStringLiteral("AReloadExcel"))->trigger();
    EXPECT_EQ(w.dxSpreadSheet1()->rowCount(), 3);
    EXPECT_EQ(XlsxSheet::readFirstSheet(work).rows.size(), 3u);

    // The workbook is written as xlsx whatever was typed, so the extension .xls is replaced and no
    // file appears under the typed name.
    saveAs = dir.filePath(QStringLiteral("kopya.xls"));
    w.outputs().SaveExcelCommand();
    EXPECT_FALSE(QFile::exists(saveAs));
    EXPECT_EQ(XlsxSheet::readFirstSheet(dir.filePath(QStringLiteral("kopya.xlsx"))).rows.size(), 3u);
}

TEST_F(PreviewOutputsTest, TheWorkbookPageOfANewWindowShowsItsOwnRowsNotAFileLeftBefore)
{
    // What an earlier run (yesterday's filter) left under the report's work file name.
    QDir(env.folder().path()).mkpath(QStringLiteral("Temp"));
    const QString work = QDir(env.folder().path()).filePath(QStringLiteral("Temp/") + reportGuidText(report->ReportId())
                                                            + QStringLiteral(".xlsx"));
    {
        // The inner block ends the life of this workbook before the window writes to the same
        // path.
        XlsxWorkbook stale(work);
        stale.addSheet(QString()).writeText(0, 0, QStringLiteral("eski"));
        stale.save();
    }
    TFReportingToolPreview& w = show(TVlmReportTypes::tvlmRTExcel);
    ASSERT_EQ(w.outputs().excelWorkFile(), work);
    // One row would mean that the old file was shown. Reuse holds within a window; a new window
    // writes its file first.
    EXPECT_EQ(w.dxSpreadSheet1()->rowCount(), 5);
    EXPECT_EQ(XlsxSheet::readFirstSheet(work).rows.size(), 5u);
}

TEST_F(PreviewOutputsTest, ThePdfIsA4LandscapeWithPageNumbers)
{
    TFReportingToolPreview& w = show();
    saveAs = dir.filePath(QStringLiteral("satis.pdf"));
    w.outputs().PdfCommand();
    QProcess info;
    // Needs the pdfinfo and pdftotext programs on the computer. If one cannot be started,
    // waitForFinished() returns false and the test stops there.
    info.start(QStringLiteral("pdfinfo"), {saveAs});
    ASSERT_TRUE(info.waitForFinished());
    const QString facts = QString::fromUtf8(info.readAllStandardOutput());
    // A4 on its side is about 841.89 x 595.28 points, so the pattern takes 841 or 842 with or
    // without decimals.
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

TEST_F(PreviewOutputsTest, PrintingTheGridGoesThroughTheQueueWithItsTitleAndPageNumbers)
{
    CupsQueue queue;
    QString error;
    ASSERT_TRUE(queue.start(&error)) << error.toStdString();
    TFReportingToolPreview& w = show();
    // The window must be pointed at the test queue before the print command, or the job would not
    // reach the device read below.
    queue.useFor(w);
    w.action(QStringLiteral("APrint"))->trigger();
    // A print failure shown to the user would appear here, with its text, before the wait for the
    // job.
    EXPECT_TRUE(env.prompter().shownTexts().isEmpty()) << env.prompter().shownTexts().join(u'\n').toStdString();
    QByteArray job;
    ASSERT_TRUE(queue.device.receiveJob(&job)) << queue.cups.log().toStdString();
    QFile out(dir.filePath(QStringLiteral("job.pdf")));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(job);
    // Closed before reading, since bytes still in the buffer would be missing from the file that
    // pdfText() opens by name.
    out.close();
    const QString text = pdfText(out.fileName());
    EXPECT_TRUE(text.contains(QStringLiteral("Satışlar"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Alim")));
    EXPECT_TRUE(text.contains(QStringLiteral("Sayfa : 1/1")));
}

} // namespace
} // namespace velmora::test
