/*
 * Shows a prepared report in a scrolling page view, with a toolbar for printing, export, paging
 * and zoom, and can run the engine itself without freezing the window. prepare() runs the engine
 * in slices between events and hands the result to setReport(); the view then reads the pages
 * straight from m_report. Page and zoom changes come back through the view's viewChanged signal,
 * which brings the boxes and the status line up to date. While m_busy is set, the toolbar is
 * disabled and printing, exporting and a second prepare() are refused.
 */
#include "platform/report/ui/ReportPreview.h"

#include "platform/Errors.h"
#include "platform/PausableCall.h"
#include "platform/report/CsvExport.h"
#include "platform/report/HtmlExport.h"
#include "platform/report/ImageExport.h"
#include "platform/report/RtfExport.h"
#include "platform/report/TextExport.h"
#include "platform/report/ui/PageView.h"
#include "platform/report/XlsxExport.h"
#include "platform/report/XmlSpreadsheetExport.h"

#include <QAction>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QProgressBar>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <exception>

namespace velmora::report {

namespace {

// Choices of the zoom box. applyZoomText() reads these as percentages and compares the two fitting
// captions below as whole texts.
const char* const kZoomTexts[] = {"25%", "50%", "75%", "100%", "150%", "200%"};
const char* const kPageWidth = "Sayfa Genişliği";
const char* const kWholePage = "Tam Sayfa";

struct FormatInfo {
    const char* caption;
    const char* filter;
};

// The caption is the menu text, the save dialog's title and the end of the action's object name:
// Text gives "actExportMetin". Changing a caption therefore renames its action.
FormatInfo infoOf(ReportPreview::ExportFormat format)
{
    switch (format) {
    case ReportPreview::ExportFormat::Pdf: return {"PDF", "PDF Dosyası (*.pdf)"};
    case ReportPreview::ExportFormat::Html: return {"HTML", "Web Sayfası (*.html)"};
    case ReportPreview::ExportFormat::Xlsx: return {"Excel", "Excel Çalışma Kitabı (*.xlsx)"};
    case ReportPreview::ExportFormat::Csv: return {"CSV", "CSV Dosyası (*.csv)"};
    case ReportPreview::ExportFormat::Text: return {"Metin", "Metin Dosyası (*.txt)"};
    case ReportPreview::ExportFormat::Jpeg: return {"JPEG", "JPEG Resmi (*.jpg)"};
    case ReportPreview::ExportFormat::Rtf: return {"RTF", "RTF Belgesi (*.rtf)"};
    case ReportPreview::ExportFormat::XmlSpreadsheet: return {"XML", "XML Çalışma Kitabı (*.xml)"};
    }
    return {"", ""};
}

} // namespace

ReportPreview::ReportPreview(QWidget* parent) : QWidget(parent)
{
    auto* bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("tbPreview"));
    m_toolBar = bar;
    // Makes a toolbar action and enters it in m_idleActions, the list setBusy() disables during a
    // preparation.
    const auto action = [&](const char* name, const char* caption, auto slot) {
        QAction* a = bar->addAction(QString::fromUtf8(caption));
        a->setObjectName(QLatin1String(name));
        connect(a, &QAction::triggered, this, slot);
        m_idleActions << a;
        return a;
    };
    action("actPrint", "Yazdır", &ReportPreview::print);
    auto* exportButton = new QToolButton(bar);
    exportButton->setObjectName(QStringLiteral("btnExport"));
    exportButton->setText(QStringLiteral("Dışa Aktar"));
    exportButton->setPopupMode(QToolButton::InstantPopup);
    auto* exportMenu = new QMenu(exportButton);
    for (ExportFormat format : {ExportFormat::Pdf, ExportFormat::Html, ExportFormat::Xlsx, ExportFormat::XmlSpreadsheet,
                                ExportFormat::Csv, ExportFormat::Rtf, ExportFormat::Text, ExportFormat::Jpeg}) {
        QAction* a = exportMenu->addAction(QString::fromUtf8(infoOf(format).caption));
        a->setObjectName(QStringLiteral("actExport") + QString::fromUtf8(infoOf(format).caption));
        connect(a, &QAction::triggered, this, [this, format] { exportAs(format); });
        m_idleActions << a;
    }
    exportButton->setMenu(exportMenu);
    // addWidget() returns the action that stands for the button in the toolbar; disabling that
    // action disables the button.
    m_idleActions << bar->addWidget(exportButton);
    bar->addSeparator();
    action("actFirst", "İlk Sayfa", &ReportPreview::firstPage);
    action("actPrior", "Önceki Sayfa", &ReportPreview::previousPage);
    m_pageBox = new QSpinBox(bar);
    m_pageBox->setObjectName(QStringLiteral("pageBox"));
    m_pageBox->setToolTip(QStringLiteral("Görüntülenen Sayfa"));
    m_pageBox->setRange(0, 0);
    // Goes to the page when the entry is finished, so typing 12 does not jump to page 1 first.
    connect(m_pageBox, &QSpinBox::editingFinished, this, [this] { setCurrentPage(m_pageBox->value()); });
    bar->addWidget(m_pageBox);
    action("actNext", "Sonraki Sayfa", &ReportPreview::nextPage);
    action("actLast", "Son Sayfa", &ReportPreview::lastPage);
    bar->addSeparator();
    action("actZoomOut", "Küçült", &ReportPreview::zoomOut);
    m_zoomBox = new QComboBox(bar);
    m_zoomBox->setObjectName(QStringLiteral("zoomBox"));
    m_zoomBox->setEditable(true);
    // A typed zoom such as 62% is applied but not added to the list.
    m_zoomBox->setInsertPolicy(QComboBox::NoInsert);
    for (const char* text : kZoomTexts)
        m_zoomBox->addItem(QLatin1String(text));
    m_zoomBox->addItem(QString::fromUtf8(kPageWidth));
    m_zoomBox->addItem(QString::fromUtf8(kWholePage));
    // Raised only by the user's choice, not by the text showZoom() sets. A text that is no zoom is
    // replaced by the zoom in force.
    connect(m_zoomBox, &QComboBox::textActivated, this, [this](const QString& text) {
        if (!applyZoomText(text))
            showZoom();
    });
    bar->addWidget(m_zoomBox);
    action("actZoomIn", "Büyüt", &ReportPreview::zoomIn);

    m_view = new PageView(this);
    m_view->setObjectName(QStringLiteral("previewArea"));
    connect(m_view, &PageView::viewChanged, this, [this] {
        updateStatus();
        showZoom();
    });

    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("lblStatus"));
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("prgrs"));
    // An empty range shows a moving bar without an end, as the number of pages is not known
    // beforehand.
    m_progress->setRange(0, 0);
    m_progress->setTextVisible(false);
    m_progress->hide();
    m_stop = new QPushButton(QStringLiteral("Durdur"), this);
    m_stop->setObjectName(QStringLiteral("btnStop"));
    m_stop->setEnabled(false);
    connect(m_stop, &QPushButton::clicked, this, &ReportPreview::stop);

    m_statusLine = new QWidget(this);
    m_statusLine->setObjectName(QStringLiteral("statusLine"));
    auto* statusLine = new QHBoxLayout(m_statusLine);
    statusLine->setContentsMargins(0, 0, 0, 0);
    statusLine->addWidget(m_status, 1);
    statusLine->addWidget(m_progress);
    statusLine->addWidget(m_stop);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(bar);
    layout->addWidget(m_view, 1);
    layout->addWidget(m_statusLine);

    m_showError = [this](const QString& message) { QMessageBox::critical(this, windowTitle(), message); };
    m_askSaveFile = [this](const QString& caption, const QString& filter) {
        return QFileDialog::getSaveFileName(this, caption, QString(), filter);
    };
    updateStatus();
}

ReportPreview::~ReportPreview() = default;

void ReportPreview::setSaveFileAsker(std::function<QString(const QString&, const QString&)> asker)
{
    m_askSaveFile = std::move(asker);
}

// The handler must be callable: guarded() calls it without a test, and an empty function would
// throw out of the slot.
void ReportPreview::setErrorHandler(std::function<void(const QString&)> handler)
{
    m_showError = std::move(handler);
}

void ReportPreview::setControlsVisible(bool visible)
{
    m_toolBar->setVisible(visible);
    m_statusLine->setVisible(visible);
}

template <typename F>
void ReportPreview::guarded(F&& action)
{
    // Slots end here: an export or print error is shown, never thrown into the event loop.
    try {
        action();
    } catch (const AppError& e) {
        m_showError(e.message());
    } catch (const std::exception& e) {
        m_showError(QString::fromUtf8(e.what()));
    }
}

// Switches the widgets between idle and busy. m_busy is set first because updateStatus() does
// nothing while it is true; on the way back to idle it must already be false for the page status
// to return. The signal goes out last, when the widgets are in their new state.
void ReportPreview::setBusy(bool busy)
{
    m_busy = busy;
    m_stop->setEnabled(busy);
    m_progress->setVisible(busy);
    for (QAction* a : std::as_const(m_idleActions))
        a->setEnabled(!busy);
    m_pageBox->setEnabled(!busy);
    m_zoomBox->setEnabled(!busy);
    if (busy)
        m_status->setText(QStringLiteral("Hazırlanıyor..."));
    else
        updateStatus();
    emit busyChanged(busy);
}

// Runs the engine to its end, while the event loop keeps the window answering, and shows the
// result. False when a preparation is already running, the engine does not complete or the preview
// is deleted meanwhile; the former report then stays. The engine's errors are thrown to the
// caller. Events are handled during the call, so the caller must keep the engine alive until it
// returns.
bool ReportPreview::prepare(ReportEngine& engine, PrepareOptions options)
{
    if (m_busy)
        return false;
    // A stop left over from an earlier run would otherwise cancel this one at its first check.
    m_stopRequested = false;
    setBusy(true);
    // The preview may go while the event loop has its turn: nothing touches it after that.
    const QPointer<ReportPreview> self(this);
    // Ends the busy state on every way out, the rethrown error included. On success it runs after
    // setReport(), whose own updateStatus() is skipped because m_busy is still true; the status
    // and pageChanged come from setBusy(false).
    struct ClearBusy {
        QPointer<ReportPreview> preview;
        ~ClearBusy()
        {
            if (preview)
                preview->setBusy(false);
        }
    } clearBusy{self};

    // The caller's callback is copied before options.progress is replaced; the new one would
    // otherwise call itself.
    const auto progress = options.progress;
    options.progress = [self, progress](int page) {
        if (self) {
            self->m_progress->setRange(0, 0);
            self->m_progress->setValue(page);
        }
        if (progress)
            progress(page);
    };
    // The engine runs in slices on a stack of its own; between them the event loop has its
    // turn, so "Durdur" answers while no handler runs inside the engine.
    PreparedReport prepared;
    bool completed = false;
    // options is captured by reference, so the engine sees the cancelled callback assigned below.
    // That one needs run to pause, and so can only be made after it.
    PausableCall run([&] { completed = engine.prepare(prepared, options); });
    QElapsedTimer slice;
    const auto cancelled = options.cancelled;
    options.cancelled = [&run, &slice, self, cancelled] {
        // Often enough that "Durdur" answers at once, seldom enough to cost nothing; the first
        // pause comes at the first band.
        if (!slice.isValid() || slice.elapsed() >= 25)
            run.pause();
        // Evaluated after the pause, so a click on stop or the deletion of the preview during the
        // events just handled is noticed at once.
        return !self || self->m_stopRequested || (cancelled && cancelled());
    };

    std::exception_ptr failure;
    // True while the engine has paused and has more to do. An exception is kept and not let
    // through, because most slices are started from a timer's slot and Qt does not carry
    // exceptions through its event loop.
    const auto nextSlice = [&]() -> bool {
        try {
            return run.resume();
        } catch (...) {
            failure = std::current_exception();
            return false;
        }
    };
    // The first slice runs directly. An engine that ends without asking whether it is cancelled
    // never pauses, and no event loop is started for it.
    if (nextSlice()) {
        QEventLoop loop;
        QTimer slices;
        // A zero interval fires again as soon as the waiting events are handled, so the engine
        // gets the time the window does not need.
        slices.setInterval(0);
        QObject::connect(&slices, &QTimer::timeout, &loop, [&] {
            // A modal window opened from inside the engine runs its own loop: no slice then.
            if (run.inside())
                return;
            // Restarted before the engine goes on, so the 25 ms count from the start of this slice
            // and leave out the time spent on events.
            slice.restart();
            if (!nextSlice())
                loop.quit();
        });
        slices.start();
        loop.exec();
    }
    // Tested before completed: a failed run has not completed either and would pass for a stopped
    // one.
    if (failure)
        std::rethrow_exception(failure);
    if (!completed || !self)
        return false;
    setReport(std::move(prepared));
    return true;
}

// Only leaves a request; the engine ends when it next asks whether it is cancelled. Ignored while
// idle.
void ReportPreview::stop()
{
    if (m_busy)
        m_stopRequested = true;
}

// Takes the report over and shows it. The view holds a pointer to m_report.pages, and although
// that address does not change, it must be told again because the pages behind it have. The page
// box's range is set first, since the box would cut a page number down to the old range.
void ReportPreview::setReport(PreparedReport report)
{
    m_report = std::move(report);
    m_pageBox->setRange(m_report.pages.empty() ? 0 : 1, m_report.pageCount());
    m_view->setPages(&m_report.pages);
    updateStatus();
}

int ReportPreview::currentPage() const
{
    return m_report.pages.empty() ? 0 : m_view->currentPage();
}

// Numbers outside the report go to the nearest page. The test for no pages comes first, because
// std::clamp needs a lower bound not above the upper one.
void ReportPreview::setCurrentPage(int page)
{
    if (m_report.pages.empty())
        return;
    m_view->setCurrentPage(std::clamp(page, 1, pageCount()));
    updateStatus();
}

void ReportPreview::firstPage() { setCurrentPage(1); }
// No test for the ends is needed here or in nextPage(): before page 1 comes 0, which
// setCurrentPage() brings back to 1.
void ReportPreview::previousPage() { setCurrentPage(currentPage() - 1); }
void ReportPreview::nextPage() { setCurrentPage(currentPage() + 1); }
void ReportPreview::lastPage() { setCurrentPage(pageCount()); }

// Writes the page number into the box and the status, as in "Hazır - 3 / 12", followed by the
// report's notes. During a preparation it leaves the busy text alone. pageChanged is sent even
// when the page is the same, for example after a zoom, so receivers must bear repeats.
void ReportPreview::updateStatus()
{
    if (m_busy)
        return;
    const QSignalBlocker block(m_pageBox);
    m_pageBox->setValue(currentPage());
    QString status = QStringLiteral("Hazır - %1 / %2").arg(currentPage()).arg(pageCount());
    for (const QString& note : m_report.notes)
        status += QStringLiteral(" - ") + note;
    m_status->setText(status);
    emit pageChanged(currentPage());
}

double ReportPreview::zoom() const
{
    return m_view->zoomFactor();
}

void ReportPreview::setZoom(double zoom)
{
    m_view->setZoomFactor(std::clamp(zoom, kMinZoom, kMaxZoom));
    showZoom();
}

// A step past either limit ends at the limit, as setZoom() clamps the sum.
void ReportPreview::zoomIn() { setZoom(zoom() + kZoomStep); }
void ReportPreview::zoomOut() { setZoom(zoom() - kZoomStep); }

void ReportPreview::fitToWidth()
{
    m_view->fitToWidth();
    showZoom();
}

void ReportPreview::fitToPage()
{
    m_view->fitInView();
    showZoom();
}

bool ReportPreview::applyZoomText(const QString& text)
{
    if (text == QString::fromUtf8(kPageWidth)) {
        fitToWidth();
        return true;
    }
    if (text == QString::fromUtf8(kWholePage)) {
        fitToPage();
        return true;
    }
    QString number = text;
    number.remove(QLatin1Char('%')).remove(QLatin1Char(' '));
    number.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double percent = number.toDouble(&ok);
    if (!ok || percent <= 0)
        return false;
    setZoom(percent / 100);
    return true;
}

// The box shows a rounded figure while the zoom itself stays exact: 0.625 is shown as 62%. The
// blocker silences the box only, so zoomChanged still goes out.
void ReportPreview::showZoom()
{
    const QSignalBlocker block(m_zoomBox);
    // The nearest whole percent, a half to the even neighbour.
    m_zoomBox->setEditText(QStringLiteral("%1%").arg(static_cast<long>(std::nearbyint(zoom() * 100))));
    emit zoomChanged(zoom());
}

void ReportPreview::print()
{
    if (m_busy || m_report.pages.empty())
        return;
    m_status->setText(QStringLiteral("Yazdırılıyor..."));
    guarded([this] { ReportPrinter::print(m_report, m_printRequest); });
    // Reached after a failure too, since guarded() keeps the error; the page status replaces the
    // printing text either way.
    updateStatus();
}

// Asks for a file and writes the report in the chosen format. An empty path means the user
// cancelled, and the status is left as it was.
void ReportPreview::exportAs(ExportFormat format)
{
    if (m_busy || m_report.pages.empty())
        return;
    const FormatInfo info = infoOf(format);
    const QString path = m_askSaveFile(QString::fromUtf8(info.caption), QString::fromUtf8(info.filter));
    if (path.isEmpty())
        return;
    m_status->setText(QStringLiteral("Dışa Aktarılıyor..."));
    // Painted at once, because the export runs inside this call and the label would otherwise not
    // be redrawn until it is over.
    m_status->repaint();
    guarded([&] {
        switch (format) {
        case ExportFormat::Pdf: PdfExport::write(m_report, path, m_pdfSettings); break;
        case ExportFormat::Html: HtmlExport::write(m_report, path, m_title); break;
        case ExportFormat::Xlsx: XlsxExport::write(m_report, path); break;
        case ExportFormat::Csv: CsvExport::write(m_report, path); break;
        case ExportFormat::Text: TextExport::write(m_report, path); break;
        case ExportFormat::Jpeg: ImageExport::write(m_report, path); break;
        case ExportFormat::Rtf: RtfExport::write(m_report, path); break;
        case ExportFormat::XmlSpreadsheet: XmlSpreadsheetExport::write(m_report, path); break;
        }
    });
    updateStatus();
}

} // namespace velmora::report
