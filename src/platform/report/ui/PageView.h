#pragma once

#include "platform/report/PreparedReport.h"

#include <QAbstractScrollArea>

#include <vector>

namespace velmora::report {

// Prepared pages one under the other on a grey ground, each painted only while it is in sight:
// a report of hundreds of pages shows as soon as it is prepared, and scrolling costs the pages
// on the screen. Zoom 1 is the paper's own size on the screen.
class PageView : public QAbstractScrollArea {
    Q_OBJECT
public:
    enum class ZoomMode { Custom, FitToWidth, FitInView };

    explicit PageView(QWidget* parent = nullptr);

    // The pages to show, kept by the caller until the next call; the view goes to the first.
    void setPages(const std::vector<PreparedPage>* pages);
    // The page that fills most of the view, from 1; 0 without pages.
    int currentPage() const { return m_current; }
    // Scrolls to the page's top; a page outside the report is ignored.
    void setCurrentPage(int page);

    double zoomFactor() const { return m_zoom; }
    ZoomMode zoomMode() const { return m_mode; }
    void setZoomFactor(double zoom);
    // The widest page fills the view's width; the current page fits in the view whole.
    void fitToWidth();
    void fitInView();

signals:
    // The current page or the zoom changed.
    void viewChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    int pageCount() const { return m_pages ? static_cast<int>(m_pages->size()) : 0; }
    // Screen pixels per report pixel.
    double scale() const;
    // The zoom of a fitting mode for the view's present size.
    double fittedZoom() const;
    // Page places in the view's content and the scroll ranges, for the zoom in force.
    void layOut();
    QRect pageRect(int index) const;
    int mostVisiblePage() const;

    const std::vector<PreparedPage>* m_pages = nullptr;
    std::vector<int> m_tops; // each page's top in the content, and the content's end last
    int m_contentWidth = 0;
    double m_zoom = 1;
    ZoomMode m_mode = ZoomMode::FitToWidth;
    int m_current = 0;
    bool m_scrolling = false; // the view moves to a page it was told to show
};

} // namespace velmora::report
