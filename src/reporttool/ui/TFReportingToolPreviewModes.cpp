// The design preview page of the preview window: the stored and the generated designs, the
// progress of a preparation, pages and zoom; the tabs, closing and designing again.
#include "reporttool/ui/TFReportingToolPreview.h"

#include "core/feedback/ErrorHandler.h"
#include "platform/Clock.h"
#include "platform/dataset/DataSet.h"
#include "platform/grid/ui/GridView.h"
#include "platform/report/Report.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/ui/ReportPreview.h"
#include "reports/CoreReportServices.h"
#include "reports/text/RawTextPrint.h"
#include "reports/text/TTranPrn.h"
#include "reporttool/PreviewTexts.h"
#include "reporttool/ReportToolCalls.h"
#include "reporttool/TVlmReportDesigner.h"
#include "reporttool/TfReportToolDM.h"
#include "reporttool/ui/Ribbon.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QSpinBox>
#include <QStackedWidget>

namespace velmora {

namespace {

// The window tells itself to show the zoom once a change made in the zoom box has settled.
const QEvent::Type kShowZoomEvent = static_cast<QEvent::Type>(QEvent::User + 1);

} // namespace

int TFReportingToolPreview::currentPage() const
{
    return m_frxPreview->currentPage();
}

// Stop is enabled exactly while FBusy is set and the other three only while it is not. ACustom
// also needs a stored design of size above 10: size 10 leaves it disabled, 11 enables it. The
// designer is tested first because it can be null.
void TFReportingToolPreview::updateModeButtons()
{
    action(QStringLiteral("AStop"))->setEnabled(FBusy);
    action(QStringLiteral("ACustom"))->setEnabled(!FBusy && m_designer && m_designer->FastReportDesign().size() > 10);
    action(QStringLiteral("ALaser"))->setEnabled(!FBusy);
    action(QStringLiteral("ADotMatrix"))->setEnabled(!FBusy);
}

void TFReportingToolPreview::setBusy(bool busy)
{
    // FBusy changes before the two calls below read it: updateModeButtons takes its states from
    // it, and onPreviewPage writes the ready text only once it is false.
    FBusy = busy;
    updateModeButtons();
    m_panel1->setVisible(busy);
    if (busy) {
        // A range of 0 to 0 makes QProgressBar show a moving busy indicator instead of a
        // percentage.
        m_prgrs->setRange(0, 0);
        m_panel0->setText(QStringLiteral("Hazırlanıyor..."));
    } else {
        onPreviewPage();
    }
}

void TFReportingToolPreview::onPreviewPage()
{
    // Filling the box must not look like a page typed by the user, so it emits no signals until
    // the function ends.
    const QSignalBlocker block(m_pageBox);
    m_pageBox->setRange(0, std::max(0, m_frxPreview->pageCount()));
    m_pageBox->setValue(m_frxPreview->currentPage());
    // During a preparation the panel keeps its "Hazırlanıyor..." text; setBusy(false) calls this
    // method again to replace it.
    if (!FBusy)
        m_panel0->setText(ReadyText(m_frxPreview->currentPage(), m_frxPreview->pageCount()));
}

report::PrepareOptions TFReportingToolPreview::progressOptions()
{
    report::PrepareOptions options;
    // The callback holds this window's pointer, so the options must not outlive the window. Both
    // run methods pass them straight to prepare.
    options.progress = [this](int page) {
        m_prgrs->setValue(page);
        m_panel0->setText(QStringLiteral("Hazırlanıyor..."));
    };
    return options;
}

void TFReportingToolPreview::StopPreparing()
{
    m_frxPreview->stop();
}

void TFReportingToolPreview::RunCustomDesign()
{
    // The size test matches the one that enables ACustom, since ShowPage starts this method
    // without going through the button.
    if (FBusy || !m_designer || m_designer->FastReportDesign().size() <= 10)
        return;
    action(QStringLiteral("ACustom"))->setChecked(true);
    m_frxPreview->stop();
    if (!m_qAdo->isActive())
        m_qAdo->open();
    // The data set is read in pages, so the rest is fetched before the engine starts; otherwise
    // the report would cover just the rows read so far.
    allRows();
    report::Report& frx = *m_designer->frxR();
    m_designer->LoadFRDesign(frx);
    // The values go in once the design is loaded and before the engine is built over frx;
    // RunDynamic keeps the same order.
    fReportToolDM().applyReportValues(frx);
    report::ReportEngine engine(frx);
    m_designer->FRDataSet()->attachTo(engine);
    m_frxPreview->prepare(engine, progressOptions());
    onPreviewPage();
}

void TFReportingToolPreview::RunDynamic(bool dotMatrix)
{
    if (FBusy || !m_designer)
        return;
    action(dotMatrix ? QStringLiteral("ADotMatrix") : QStringLiteral("ALaser"))->setChecked(true);
    m_frxPreview->stop();
    // The pages of the former design are dropped first, so they do not stay on show as if they
    // belonged to the one being generated.
    m_frxPreview->setReport(report::PreparedReport());
    TfReportToolDM& dm = fReportToolDM();
    // The generator takes the grid and the page settings from the data module, not as arguments,
    // so both are set before the call.
    dm.DBG = FGridView;
    dm.CompPrinterLink1 = m_page;
    dm.ACreateFRDesingExecute(m_designer, dotMatrix ? 1 : 0, false);
    report::Report& frx = *m_designer->frxR();
    // The generated design is copied as bytes into the designer's own report. A later generation
    // that overwrites dm.frx then leaves this one unchanged.
    frx.loadFromBytes(dm.frx.saveToBytes());
    const QString link = m_designer->FRDataSet()->userName;
    // The name of the data set attached below must be listed in the report; it is added once,
    // without duplicates.
    if (!frx.dataSetNames().contains(link))
        frx.addDataSetName(link);
    dm.applyReportValues(frx);
    if (!m_qAdo->isActive())
        m_qAdo->open();
    allRows();
    if (dotMatrix) {
        // The pages are joined in order into one list of lines: pages of 60 and 20 lines become 80
        // lines. The services are looked up when printing starts, not when the hook is set.
        m_frxPreview->printRequest().printRaw = [this](const QString& printer, const QList<QStringList>& pages) {
            QStringList lines;
            for (const QStringList& page : pages)
                lines += page;
            ReportServices& services = seams.services ? *seams.services : CoreReportServices::program();
            PrintTextRaw(lines, QString(), QString(), printer, services, TranPrn1());
        };
    } else {
        // The print request outlasts a single run, so the hook of an earlier dot matrix run is
        // removed here.
        m_frxPreview->printRequest().printRaw = nullptr;
    }
    report::ReportEngine engine(frx);
    m_designer->FRDataSet()->attachTo(engine);
    m_frxPreview->prepare(engine, progressOptions());
    onPreviewPage();
}

void TFReportingToolPreview::GoToPage(int page)
{
    // Without pages the clamp below would have a lower bound of 1 above an upper bound of 0, which
    // std::clamp does not allow. With 7 pages, 0 becomes 1 and 99 becomes 7.
    if (m_frxPreview->pageCount() == 0)
        return;
    m_frxPreview->setCurrentPage(std::clamp(page, 1, m_frxPreview->pageCount()));
    onPreviewPage();
}

void TFReportingToolPreview::SetZoom(double zoom)
{
    m_frxPreview->setZoom(zoom);
    showZoomText();
}

void TFReportingToolPreview::ApplyZoomText(const QString& text)
{
    if (text == QLatin1String("Sayfa Genişliği"))
        m_frxPreview->fitToWidth();
    else if (text == QLatin1String("Tam Sayfa"))
        m_frxPreview->fitToPage();
    else if (const std::optional<double> zoom = ZoomFromText(text))
        m_frxPreview->setZoom(*zoom);
    // The zoom text is rewritten even when the entry could not be read, so the box returns to the
    // zoom in force. Posting lets the box finish its own change first; the event queue owns the
    // event.
    QCoreApplication::postEvent(this, new QEvent(kShowZoomEvent));
}

void TFReportingToolPreview::showZoomText()
{
    const QSignalBlocker block(m_zoomBox);
    m_zoomBox->setEditText(ZoomText(m_frxPreview->zoom()));
}

bool TFReportingToolPreview::event(QEvent* event)
{
    if (event->type() == kShowZoomEvent) {
        showZoomText();
        return true;
    }
    return TFormML::event(event);
}

void TFReportingToolPreview::ShowPage(int page)
{
    m_pc->setCurrentIndex(page);
    m_panel3->setVisible(page == PageGrid);
    if (!m_designer)
        return;
    if (page == PageGrid && isKeyed()) {
        if (!m_q->isActive())
            m_q->open();
    } else if (page == PageExcel) {
        LoadExcelPage(false);
    } else {
        if (!m_qAdo->isActive())
            m_qAdo->open();
        // A design is prepared only while the preview has no pages, so returning to the tab keeps
        // those already there. A stored design is preferred; otherwise the laser form is
        // generated.
        if (m_frxPreview->pageCount() == 0) {
            if (m_designer->FastReportDesign().size() > 10)
                RunCustomDesign();
            else
                RunDynamic(false);
        }
    }
}

void TFReportingToolPreview::closeEvent(QCloseEvent* event)
{
    if (FBusy) {
        // The preparation is asked to stop and given a second; a window still busy stays.
        m_frxPreview->stop();
        // Events are handled in slices of at most 10 ms, so the preparation can notice the stop
        // and clear FBusy. A stop at tick 5000 is waited for until 6000 at the latest, and the
        // loop ends as soon as FBusy falls.
        Clock& clock = Clock::instance();
        const qint64 until = clock.tickMs() + 1000;
        while (FBusy && clock.tickMs() < until)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        if (FBusy) {
            event->ignore();
            return;
        }
    }
    TFormML::closeEvent(event);
}

void TFReportingToolPreview::DesignCommand()
{
    if (!m_designer || !reportToolCalls().DesignReport)
        return;
    reportToolCalls().DesignReport(m_designer, QStringLiteral("RAVUVIRIVA"));
    // The new window takes a copy over: this window and its definition are going.
    auto copy = std::make_unique<TVlmReportDesigner>();
    copy->CopyFrom(*m_designer);
    ShowReport(copy, FFilter.get(), m_designer->SelectedReportType, false);
    // Closing comes last because the call above still reads the filter and the report type from
    // this window.
    close();
}

} // namespace velmora
