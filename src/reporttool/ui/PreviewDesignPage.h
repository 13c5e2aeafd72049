#pragma once

#include <QString>

namespace velmora {

class PreviewHost;

namespace report {
class Report;
struct PrepareOptions;
} // namespace report

// The design page of the report preview window: the stored design ("Özel Tasarım") and the
// two made from the grid's layout ("Dinamik (Lazer)", "Dinamik (Nokta Vuruşlu)") laid out over
// every row of the run, the progress of a preparation and "Durdur", the pages and the zoom. The
// ribbon's page and zoom boxes and the status bar follow the preview.
class PreviewDesignPage {
public:
    explicit PreviewDesignPage(PreviewHost& host);

    // Connects the preview, the page box and the zoom box to the page.
    void wire();

    bool isBusy() const { return m_busy; }
    void RunCustomDesign();
    void RunDynamic(bool dotMatrix);
    void Stop();
    // Runs again the mode whose button is down, over the rows read again.
    void runCheckedMode();
    // On a first visit, when nothing is shown yet: the stored design, else the laser one.
    void showFirstTime();

    void GoToPage(int page);
    int currentPage() const;
    void SetZoom(double zoom);
    // "Büyüt" (1) and "Küçült" (-1): a quarter up or down.
    void zoomBy(int steps);
    // The zoom box's text; the box shows the zoom once the change has settled.
    void ApplyZoomText(const QString& text);
    void showZoomText();

    void updateModeButtons();
    // The preview's busy flag: the progress panel, "Durdur", the mode buttons and the status.
    void setBusy(bool busy);

private:
    void showPageState();
    // Lays the design out over the rows in memory into the preview.
    void prepare(report::Report& frx);
    report::PrepareOptions progressOptions();
    bool canPrepare() const;

    PreviewHost& m_host;
    bool m_busy = false;
};

} // namespace velmora
