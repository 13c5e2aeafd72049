// The design page of the report preview window: zoom, pages and status, the ribbon as its only
// tool bar, closing while a design is prepared, raw printing of a dot-matrix design, mail.
#include "PreviewWindowFixture.h"

#include "reports/mail/ReportMail.h"
#include "reports/text/TTranPrn.h"

namespace velmora::test {
namespace VELMORA_TEST_FILE {

class PreviewDesignPageTest : public ReportPreviewWindowTest {};

TEST_F(PreviewDesignPageTest, ZoomBoxAndStatusTexts)
{
    for (int i = 5; i < 120; ++i)
        env.run({QStringLiteral("INSERT INTO T_SATIS (ID, ADI, TUTAR) VALUES (%1, 'Ad %1', %1)").arg(i)});
    TFReportingToolPreview& w = show(TVlmReportTypes::tvlmRTDynLaser);
    EXPECT_EQ(w.ribbon()->currentTab(), TFReportingToolPreview::PageReport);
    const int pages = w.frxPreview1()->pageCount();
    ASSERT_GT(pages, 1);
    EXPECT_EQ(w.statusText(0), QStringLiteral("Hazır - 1 / %1").arg(pages));
    w.designPage().GoToPage(2);
    EXPECT_EQ(w.statusText(0), QStringLiteral("Hazır - 2 / %1").arg(pages));

    auto* box = w.findChild<QComboBox*>(QStringLiteral("cbZoom"));
    w.designPage().ApplyZoomText(QStringLiteral("150 %"));
    EXPECT_DOUBLE_EQ(w.frxPreview1()->zoom(), 1.5);
    QCoreApplication::processEvents(); // the box shows it once the window's own message comes
    EXPECT_EQ(box->currentText(), QStringLiteral("150%"));
    w.designPage().SetZoom(1.125);
    EXPECT_EQ(box->currentText(), QStringLiteral("112%"));
    try {
        w.designPage().ApplyZoomText(QStringLiteral("abc"));
        ADD_FAILURE();
    } catch (const AppError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("'abc' geçerli bir sayı değil."));
    }
    EXPECT_DOUBLE_EQ(w.frxPreview1()->zoom(), 1.125);
}

TEST_F(PreviewDesignPageTest, TheRibbonAloneCarriesTheCommandsAndItsZoomBoxFollowsThePreview)
{
    TFReportingToolPreview& w = show(TVlmReportTypes::tvlmRTDynLaser);
    w.resize(1000, 700);
    ASSERT_GT(w.frxPreview1()->pageCount(), 0);
    // The preview's own tool and status lines stay hidden under the ribbon and the status bar.
    for (const char* line : {"tbPreview", "statusLine"}) {
        auto* own = w.frxPreview1()->findChild<QWidget*>(QLatin1String(line));
        ASSERT_NE(own, nullptr) << line;
        EXPECT_FALSE(own->isVisibleTo(&w)) << line;
    }
    auto* box = w.findChild<QComboBox*>(QStringLiteral("cbZoom"));
    const auto shown = [&] { return QStringLiteral("%1%").arg(std::lround(w.frxPreview1()->zoom() * 100)); };
    EXPECT_EQ(box->currentText(), shown());
    // A zoom the preview sets itself (page width on the widget's own terms) shows in the box.
    w.frxPreview1()->fitToWidth();
    EXPECT_EQ(box->currentText(), shown());
    w.frxPreview1()->setZoom(1.39);
    EXPECT_EQ(box->currentText(), QStringLiteral("139%"));
}

TEST_F(PreviewDesignPageTest, ClosingWhileADesignIsPreparedStopsItAndClosesOnceStopped)
{
    TFReportingToolPreview& w = show();
    bool busyAtClose = false;
    bool closed = true;
    QTimer::singleShot(0, &w, [&] {
        busyAtClose = w.isBusy();
        w.action(QStringLiteral("ADotMatrix"))->trigger(); // nothing while busy
        closed = w.close();
    });
    w.designPage().RunDynamic(false);
    EXPECT_TRUE(busyAtClose);
    EXPECT_FALSE(closed); // refused while busy, without waiting
    ASSERT_TRUE(window);
    EXPECT_FALSE(w.isBusy());
    EXPECT_TRUE(w.action(QStringLiteral("ALaser"))->isChecked());
    EXPECT_EQ(w.frxPreview1()->pageCount(), 0);
    // The close comes once the preparation has stopped.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(window);
}

TEST_F(PreviewDesignPageTest, PrintingADotMatrixDesignSendsItsLinesRaw)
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
    // The printer hears its job's end through the event loop before the queue goes.
    EXPECT_TRUE(settle([] { return !TranPrn1().Printing(); }));
}

TEST_F(PreviewDesignPageTest, MailHandsThePreviewAsAPdfToTheMailProgram)
{
    QStringList nothing;
    QStringList args;
    {
        FakeXdgEmail program; // the only program on PATH while it lives
        TFReportingToolPreview& w = show();
        w.outputs().MailCommand(); // the grid page has no prepared pages: nothing is sent
        nothing = program.arguments();
        w.designPage().RunDynamic(false);
        w.action(QStringLiteral("AMail"))->trigger();
        // The mail program runs beside the program; its end is heard through the event loop.
        test::settle([] { return ReportMail::instance().openMailPrograms() == 0; });
        args = program.arguments();
    }
    EXPECT_EQ(nothing, QStringList{QStringLiteral("<not run>")});
    const qsizetype attach = args.indexOf(QStringLiteral("--attach"));
    ASSERT_GE(attach, 0) << args.join(u'|').toStdString();
    ASSERT_EQ(args.first(), QStringLiteral("--subject"));
    const QString pdf = args.value(attach + 1);
    // Written in the program's own "Temp" folder, not the computer's shared one.
    const QString guidPdf = reportGuidText(report->ReportId()) + QStringLiteral(".pdf");
    EXPECT_TRUE(pdf.startsWith(QDir(env.folder().path()).filePath(QStringLiteral("Temp/")))) << pdf.toStdString();
    EXPECT_TRUE(pdf.endsWith(guidPdf)) << pdf.toStdString();
    EXPECT_FALSE(QFile::exists(QDir(QDir::tempPath()).filePath(guidPdf)));
    EXPECT_TRUE(pdfText(pdf).contains(QStringLiteral("Alim")));
    EXPECT_TRUE(env.prompter().shownTexts().isEmpty());
}

} // namespace
} // namespace velmora::test
