/*
 * Drives the design preview of a report: it takes the stored design or builds one from the grid,
 * waits until the run's rows are in memory, and lays the design out into the preview.
 * RunCustomDesign and RunDynamic both fill the definition's own report object and reach prepare
 * through the host's afterAllRows. m_busy is the state they share with the mode buttons and the
 * status text: setBusy sets it, and canPrepare refuses a new start while it is on. wire has to run
 * once before the page and zoom boxes react.
 */
#include "reporttool/ui/PreviewDesignPage.h"

#include "core/feedback/ErrorHandler.h"
#include "platform/dataset/DataSet.h"
#include "platform/grid/ui/GridView.h"
#include "platform/report/Report.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/ui/ReportPreview.h"
#include "reports/CoreReportServices.h"
#include "reports/text/RawTextPrint.h"
#include "reports/text/TTranPrn.h"
#include "reporttool/PreviewTexts.h"
#include "reporttool/ReportRun.h"
#include "reporttool/TVlmReportDesigner.h"
#include "reporttool/TfReportToolDM.h"
#include "reporttool/ui/PreviewControls.h"
#include "reporttool/ui/PreviewHost.h"
#include "reporttool/ui/PreviewSeams.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QSpinBox>

namespace velmora {

PreviewDesignPage::PreviewDesignPage(PreviewHost& host) : m_host(host) {}

// The window is the context of the connections, so they end with it; the lambdas hold this object,
// which must live as long as they can fire. editingFinished comes when typing ends, so entering 12
// does not first jump to page 1.
void PreviewDesignPage::wire()
{
    PreviewControls& c = m_host.controls();
    QObject::connect(c.frxPreview, &report::ReportPreview::zoomChanged, &m_host.widget(), [this] { showZoomText(); });
    QObject::connect(c.frxPreview, &report::ReportPreview::pageChanged, &m_host.widget(), [this] { showPageState(); });
    QObject::connect(c.pageBox, &QSpinBox::editingFinished, &m_host.widget(), [this, &c] { GoToPage(c.pageBox->value()); });
    // textActivated is sent for a choice made by the user, so the text that showZoomText writes
    // into the box does not come back here as a new zoom.
    QObject::connect(c.zoomBox, &QComboBox::textActivated, &m_host.widget(),
                     guard([this](const QString& text) { ApplyZoomText(text); }));
    showZoomText();
}

bool PreviewDesignPage::canPrepare() const
{
    return !m_busy && m_host.Designer();
}

void PreviewDesignPage::updateModeButtons()
{
    const TVlmReportDesigner* definition = m_host.Designer();
    m_host.controls().action(QStringLiteral("AStop"))->setEnabled(m_busy);
    // The bound is the one RunCustomDesign and showFirstTime use: a design of size 10 counts as
    // none, one of size 11 can be run.
    m_host.controls().action(QStringLiteral("ACustom"))->setEnabled(!m_busy && definition && definition->FastReportDesign().size() > 10);
    m_host.controls().action(QStringLiteral("ALaser"))->setEnabled(!m_busy);
    m_host.controls().action(QStringLiteral("ADotMatrix"))->setEnabled(!m_busy);
}

void PreviewDesignPage::setBusy(bool busy)
{
    PreviewControls& c = m_host.controls();
    // Set before the calls below, because updateModeButtons and showPageState both read it.
    m_busy = busy;
    updateModeButtons();
    c.panel1->setVisible(busy);
    if (busy) {
        // A range of 0 to 0 makes the bar a moving one without an end value, so the page numbers
        // set by progressOptions do not become a percentage.
        c.prgrs->setRange(0, 0);
        c.panel0->setText(QStringLiteral("Hazırlanıyor..."));
    } else {
        showPageState();
    }
}

void PreviewDesignPage::showPageState()
{
    PreviewControls& c = m_host.controls();
    const QSignalBlocker block(c.pageBox);
    // Without pages the range is 0 to 0 and the box shows 0. The status text further down is left
    // alone during a preparation, so that a page change does not overwrite the progress message.
    c.pageBox->setRange(0, std::max(0, c.frxPreview->pageCount()));
    c.pageBox->setValue(c.frxPreview->currentPage());
    if (!m_busy)
        c.panel0->setText(ReadyText(c.frxPreview->currentPage(), c.frxPreview->pageCount()));
}

report::PrepareOptions PreviewDesignPage::progressOptions()
{
    report::PrepareOptions options;
    options.progress = [this](int page) {
        PreviewControls& c = m_host.controls();
        c.prgrs->setValue(page);
        c.panel0->setText(QStringLiteral("Hazırlanıyor..."));
    };
    return options;
}

void PreviewDesignPage::Stop()
{
    m_host.controls().frxPreview->stop();
}

void PreviewDesignPage::RunCustomDesign()
{
    TVlmReportDesigner* definition = m_host.Designer();
    if (!canPrepare() || definition->FastReportDesign().size() <= 10)
        return;
    m_host.controls().action(QStringLiteral("ACustom"))->setChecked(true);
    m_host.controls().frxPreview->stop();
    // A design lays out every row.
    m_host.afterAllRows([this] {
        TVlmReportDesigner& definition = *m_host.Designer();
        // Time can pass before the rows are in, so what was true at the click is checked again
        // here.
        if (!canPrepare() || !m_host.controls().action(QStringLiteral("ACustom"))->isChecked())
            return;
        report::Report& frx = *definition.frxR();
        definition.LoadFRDesign(frx);
        fReportToolDM().applyReportValues(frx);
        prepare(frx);
    });
}

void PreviewDesignPage::RunDynamic(bool dotMatrix)
{
    if (!canPrepare())
        return;
    TVlmReportDesigner& definition = *m_host.Designer();
    report::ReportPreview& preview = *m_host.controls().frxPreview;
    QAction* mode = m_host.controls().action(dotMatrix ? QStringLiteral("ADotMatrix") : QStringLiteral("ALaser"));
    mode->setChecked(true);
    preview.stop();
    preview.setReport(report::PreparedReport());
    TfReportToolDM& dm = fReportToolDM();
    dm.DBG = m_host.gridView();
    dm.CompPrinterLink1 = m_host.pageSettings();
    // The data module builds the design in its own report object from the grid and page settings
    // assigned just above. The bytes then carry a copy into the definition's report, which is the
    // one laid out.
    dm.ACreateFRDesingExecute(&definition, dotMatrix ? 1 : 0, false);
    report::Report& frx = *definition.frxR();
    frx.loadFromBytes(dm.frx.saveToBytes());
    const QString link = definition.FRDataSet()->userName;
    if (!frx.dataSetNames().contains(link))
        frx.addDataSetName(link);
    dm.applyReportValues(frx);
    if (dotMatrix) {
        preview.printRequest().printRaw = [this](const QString& printer, const QList<QStringList>& pages) {
            // The pages are joined in order into one list of lines: pages of 60 and 5 lines go out
            // as 65, with nothing added between them.
            QStringList lines;
            for (const QStringList& page : pages)
                lines += page;
            ReportServices& services = m_host.previewSeams().services ? *m_host.previewSeams().services : CoreReportServices::program();
            PrintTextRaw(lines, QString(), QString(), printer, services, TranPrn1());
        };
    } else {
        // The preview outlives a run, so the hook of an earlier dot matrix run has to be cleared
        // here.
        preview.printRequest().printRaw = nullptr;
    }
    m_host.afterAllRows([this, mode, &frx] {
        // Another mode chosen meanwhile has its own turn.
        if (canPrepare() && mode->isChecked())
            prepare(frx);
    });
}

void PreviewDesignPage::prepare(report::Report& frx)
{
    report::ReportEngine engine(frx);
    m_host.Designer()->FRDataSet()->attachTo(engine);
    m_host.controls().frxPreview->prepare(engine, progressOptions());
    showPageState();
}

void PreviewDesignPage::runCheckedMode()
{
    if (m_host.controls().action(QStringLiteral("ACustom"))->isChecked())
        RunCustomDesign();
    else
        RunDynamic(m_host.controls().action(QStringLiteral("ADotMatrix"))->isChecked());
}

void PreviewDesignPage::showFirstTime()
{
    const TVlmReportDesigner* definition = m_host.Designer();
    if (!definition || m_host.controls().frxPreview->pageCount() > 0)
        return;
    if (definition->FastReportDesign().size() > 10)
        RunCustomDesign();
    else
        RunDynamic(false);
}

void PreviewDesignPage::GoToPage(int page)
{
    report::ReportPreview& preview = *m_host.controls().frxPreview;
    if (preview.pageCount() == 0)
        return;
    // Pages count from 1: with 7 pages, 0 becomes 1 and 9 becomes 7. The return above is needed
    // because clamp must not get an upper bound below its lower one.
    preview.setCurrentPage(std::clamp(page, 1, preview.pageCount()));
    showPageState();
}

int PreviewDesignPage::currentPage() const
{
    return m_host.controls().frxPreview->currentPage();
}

void PreviewDesignPage::SetZoom(double zoom)
{
    m_host.controls().frxPreview->setZoom(zoom);
    showZoomText();
}

void PreviewDesignPage::zoomBy(int steps)
{
    const report::ReportPreview& preview = *m_host.controls().frxPreview;
    SetZoom(std::clamp(preview.zoom() + steps * report::ReportPreview::kZoomStep, report::ReportPreview::kMinZoom,
                       report::ReportPreview::kMaxZoom));
}

void PreviewDesignPage::ApplyZoomText(const QString& text)
{
    // Text that is neither of the two names nor readable as a zoom changes nothing, and the queued
    // call then puts the current zoom back into the box.
    report::ReportPreview& preview = *m_host.controls().frxPreview;
    if (text == QLatin1String("Sayfa Genişliği"))
        preview.fitToWidth();
    else if (text == QLatin1String("Tam Sayfa"))
        preview.fitToPage();
    else if (const std::optional<double> zoom = ZoomFromText(text))
        preview.setZoom(*zoom);
    // The box shows the zoom once the change has settled, as a message the window sends itself.
    QMetaObject::invokeMethod(&m_host.widget(), [this] { showZoomText(); }, Qt::QueuedConnection);
}

void PreviewDesignPage::showZoomText()
{
    PreviewControls& c = m_host.controls();
    const QSignalBlocker block(c.zoomBox);
    c.zoomBox->setEditText(ZoomText(c.frxPreview->zoom()));
}

} // namespace velmora
