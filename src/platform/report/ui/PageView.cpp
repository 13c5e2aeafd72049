/*
 * Shows prepared pages one below the other in a scrolling, zoomable view. The zoom is settled
 * first, layOut then derives page tops and scroll ranges from it, and setCurrentPage scrolls last,
 * since it reads those tops. Scrolling by the user picks the current page by visibility;
 * m_scrolling suppresses that while the code itself moves the bars. Page numbers count from 1,
 * with 0 for no pages, while indexes count from 0.
 */
#include "platform/report/ui/PageView.h"

#include "platform/report/ReportPainter.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace velmora::report {

namespace {

// Grey around and between the pages, in screen pixels.
constexpr int kGap = 10;
// A fitting zoom stays within these, so a view not yet shown (a few pixels wide) is usable.
constexpr double kFitMin = 0.05;
constexpr double kFitMax = 10;

// At least one pixel each way, so a tiny zoom cannot make a page vanish.
QSize scaled(const QSizeF& size, double scale)
{
    return QSize(std::max(1, static_cast<int>(std::lround(size.width() * scale))),
                 std::max(1, static_cast<int>(std::lround(size.height() * scale))));
}

} // namespace

PageView::PageView(QWidget* parent) : QAbstractScrollArea(parent)
{
    // Always there, so fitting the width does not make it come and go.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    viewport()->setAutoFillBackground(false);
}

// Page sizes are in pixels of 96 per inch: zoom 1 on a 120 dpi screen gives 1.25.
double PageView::scale() const
{
    return m_zoom * logicalDpiX() / 96.0;
}

// A custom zoom comes back unchanged, so resizeEvent can call this in every mode. Fitting the
// width, a viewport of 820 leaves 800 between the gaps; a widest page of 400 at 96 dpi then gives
// 2.0.
double PageView::fittedZoom() const
{
    if (pageCount() == 0 || m_mode == ZoomMode::Custom)
        return m_zoom;
    const double dpi = logicalDpiX() / 96.0;
    const double width = viewport()->width() - 2 * kGap;
    double zoom = 0;
    if (m_mode == ZoomMode::FitToWidth) {
        double widest = 0;
        for (const PreparedPage& page : *m_pages)
            widest = std::max(widest, page.sizePx.width());
        zoom = width / (widest * dpi);
    } else {
        const QSizeF size = (*m_pages)[static_cast<size_t>(std::max(m_current, 1) - 1)].sizePx;
        zoom = std::min(width / (size.width() * dpi), (viewport()->height() - 2 * kGap) / (size.height() * dpi));
    }
    return std::clamp(zoom, kFitMin, kFitMax);
}

// m_tops gets one entry more than there are pages, the last being the content's height: two pages
// 100 tall give 10, 120, 230.
void PageView::layOut()
{
    m_tops.clear();
    int y = kGap;
    int widest = 0;
    const double s = scale();
    for (int i = 0; i < pageCount(); ++i) {
        const QSize size = scaled((*m_pages)[static_cast<size_t>(i)].sizePx, s);
        m_tops.push_back(y);
        y += size.height() + kGap;
        widest = std::max(widest, size.width());
    }
    m_tops.push_back(y);
    m_contentWidth = widest + 2 * kGap;
    // Changing a range can move the bar's value and so reach scrollContentsBy. The old flag is
    // restored, not cleared, to keep a caller's guard in force.
    const bool scrolling = m_scrolling;
    m_scrolling = true;
    verticalScrollBar()->setRange(0, std::max(0, y - viewport()->height()));
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setSingleStep(20);
    horizontalScrollBar()->setRange(0, std::max(0, m_contentWidth - viewport()->width()));
    horizontalScrollBar()->setPageStep(viewport()->width());
    horizontalScrollBar()->setSingleStep(20);
    m_scrolling = scrolling;
    viewport()->update();
}

// In content coordinates, before scrolling, and centred when there is room; valid only after
// layOut has filled m_tops.
QRect PageView::pageRect(int index) const
{
    const QSize size = scaled((*m_pages)[static_cast<size_t>(index)].sizePx, scale());
    const int width = std::max(m_contentWidth, viewport()->width());
    const int left = std::max(kGap, (width - size.width()) / 2);
    return QRect(QPoint(left, m_tops[static_cast<size_t>(index)]), size);
}

// Keeps the pointer, not a copy: the pages must outlive their use here. m_current is set before
// the zoom because fitting a whole page measures the current one.
void PageView::setPages(const std::vector<PreparedPage>* pages)
{
    m_pages = pages;
    m_current = pageCount() > 0 ? 1 : 0;
    m_zoom = fittedZoom();
    layOut();
    m_scrolling = true;
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    m_scrolling = false;
    emit viewChanged();
}

// Numbers out of range are ignored. Near the end the bar may stop short of the page's top; the
// guard keeps the requested page current even if another shows more.
void PageView::setCurrentPage(int page)
{
    if (page < 1 || page > pageCount())
        return;
    m_current = page;
    m_scrolling = true;
    verticalScrollBar()->setValue(m_tops[static_cast<size_t>(page - 1)] - kGap);
    m_scrolling = false;
    viewport()->update();
}

void PageView::setZoomFactor(double zoom)
{
    m_mode = ZoomMode::Custom;
    m_zoom = zoom;
    layOut();
    setCurrentPage(m_current);
    emit viewChanged();
}

void PageView::fitToWidth()
{
    m_mode = ZoomMode::FitToWidth;
    m_zoom = fittedZoom();
    layOut();
    setCurrentPage(m_current);
    emit viewChanged();
}

void PageView::fitInView()
{
    m_mode = ZoomMode::FitInView;
    m_zoom = fittedZoom();
    layOut();
    setCurrentPage(m_current);
    emit viewChanged();
}

// Ranges depend on the viewport, so layOut runs even at an unchanged zoom; the view returns to the
// current page's top.
void PageView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    const double zoom = fittedZoom();
    const bool changed = zoom != m_zoom;
    m_zoom = zoom;
    layOut();
    setCurrentPage(m_current);
    if (changed)
        emit viewChanged();
}

// Starts at the last page whose top is at or above the view's. With tops 10 and 120, pages 100
// tall and a view from 60 to 160, the overlaps are 50 and 40, so page 1 wins; a tie goes to the
// earlier page.
int PageView::mostVisiblePage() const
{
    const int top = verticalScrollBar()->value();
    const int bottom = top + viewport()->height();
    const int count = pageCount();
    int best = m_current;
    int bestOverlap = 0;
    auto it = std::upper_bound(m_tops.begin(), m_tops.begin() + count, top);
    for (int i = std::max(0, static_cast<int>(it - m_tops.begin()) - 1); i < count; ++i) {
        const QRect r = pageRect(i);
        if (r.top() >= bottom)
            break;
        const int overlap = std::min(r.bottom() + 1, bottom) - std::max(r.top(), top);
        if (overlap > bestOverlap) {
            bestOverlap = overlap;
            best = i + 1;
        }
    }
    return best;
}

// Repaints before the guard, as scrolling by code must show too.
void PageView::scrollContentsBy(int, int)
{
    viewport()->update();
    if (m_scrolling || pageCount() == 0)
        return;
    const int page = mostVisiblePage();
    if (page != m_current) {
        m_current = page;
        emit viewChanged();
    }
}

void PageView::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    painter.fillRect(event->rect(), QColor(0x80, 0x80, 0x80));
    const int count = pageCount();
    if (count == 0)
        return;
    const QPoint scroll(horizontalScrollBar()->value(), verticalScrollBar()->value());
    const QRect shown = event->rect().translated(scroll);
    // The search leaves out the extra last entry of m_tops, which is no page.
    auto it = std::upper_bound(m_tops.begin(), m_tops.begin() + count, shown.top());
    const double s = scale();
    for (int i = std::max(0, static_cast<int>(it - m_tops.begin()) - 1); i < count; ++i) {
        const QRect r = pageRect(i);
        if (r.top() > shown.bottom())
            break;
        if (!r.intersects(shown))
            continue;
        const QRect onScreen = r.translated(-scroll);
        painter.save();
        painter.setClipRect(onScreen.intersected(event->rect()));
        painter.translate(onScreen.topLeft());
        ReportPainter::paintPage(painter, (*m_pages)[static_cast<size_t>(i)], s);
        painter.restore();
        painter.setPen(Qt::black);
        // Drawn after restore, since the frame lies one pixel outside the page and its clip would
        // cut it off.
        painter.drawRect(onScreen.adjusted(-1, -1, 0, 0));
    }
}

} // namespace velmora::report
