#pragma once

#include "platform/report/PdfExport.h"
#include "platform/report/PreparedReport.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/ui/ReportPrinter.h"

#include <QWidget>

#include <functional>

class QAction;
class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QSpinBox;

namespace velmora::report {

class PageView;

// Shows prepared pages (each painted as it comes into sight): print, export (PDF, HTML, xlsx,
// XML spreadsheet, CSV, RTF, text, JPEG), zoom from 25 % to 200 %, page width and whole page,
// first, previous, next and last page and a page box. While a report is prepared the status line says
// "Hazırlanıyor...", the progress bar counts pages and "Durdur" stops it; the busy flag holds
// meanwhile.
class ReportPreview : public QWidget {
    Q_OBJECT
public:
    enum class ExportFormat { Pdf, Html, Xlsx, Csv, Text, Jpeg, Rtf, XmlSpreadsheet };

    static constexpr double kMinZoom = 0.25;
    static constexpr double kMaxZoom = 2.0;
    static constexpr double kZoomStep = 0.25;

    explicit ReportPreview(QWidget* parent = nullptr);
    ~ReportPreview() override;

    // Prepares the engine's report and shows it; false when "Durdur" stopped it (the pages shown
    // before stay) or the preview went meanwhile. The engine runs in slices on this thread and
    // the event loop has its turn between them, until it ends. Errors of the engine reach the
    // caller; the busy flag is cleared either way.
    bool prepare(ReportEngine& engine, PrepareOptions options = {});
    void setReport(PreparedReport report);
    const PreparedReport& report() const { return m_report; }
    bool isBusy() const { return m_busy; }
    void stop();

    int currentPage() const;
    int pageCount() const { return m_report.pageCount(); }
    void setCurrentPage(int page);
    double zoom() const;
    void setZoom(double zoom);
    // A zoom box text: "150 %", "75%", "Sayfa Genişliği", "Tam Sayfa"; false when it is none.
    bool applyZoomText(const QString& text);

    // The title of exported files; the print request (printer, dialog, raw printing); the PDF's
    // information; the save-file choice (empty: cancelled) and the error display. Tests set the
    // last two so no modal window opens.
    void setTitle(const QString& title) { m_title = title; }
    PrintRequest& printRequest() { return m_printRequest; }
    PdfExportSettings& pdfSettings() { return m_pdfSettings; }
    void setSaveFileAsker(std::function<QString(const QString& caption, const QString& filter)> asker);
    void setErrorHandler(std::function<void(const QString& message)> handler);
    // The tool and status lines; hidden where the owner carries the commands and the state.
    void setControlsVisible(bool visible);

public slots:
    void print();
    void exportAs(ReportPreview::ExportFormat format);
    void zoomIn();
    void zoomOut();
    void fitToWidth();
    void fitToPage();
    void firstPage();
    void previousPage();
    void nextPage();
    void lastPage();

signals:
    void busyChanged(bool busy);
    // The zoom changed: set, fitted, or refitted as the view's size changed.
    void zoomChanged(double zoom);
    // The page shown or the pages changed.
    void pageChanged(int page);

private:
    void setBusy(bool busy);
    void updateStatus();
    void showZoom();
    template <typename F>
    void guarded(F&& action);

    PreparedReport m_report;
    QString m_title;
    PrintRequest m_printRequest;
    PdfExportSettings m_pdfSettings;
    std::function<QString(const QString&, const QString&)> m_askSaveFile;
    std::function<void(const QString&)> m_showError;
    bool m_busy = false;
    bool m_stopRequested = false;

    PageView* m_view = nullptr;
    QWidget* m_toolBar = nullptr;
    QWidget* m_statusLine = nullptr;
    QSpinBox* m_pageBox = nullptr;
    QComboBox* m_zoomBox = nullptr;
    QLabel* m_status = nullptr;
    QProgressBar* m_progress = nullptr;
    QPushButton* m_stop = nullptr;
    QList<QAction*> m_idleActions;
};

} // namespace velmora::report
