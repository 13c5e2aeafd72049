// The preview's page view offscreen: pages drawn where they stand at the zoom in force, the
// current page following the scroll bar, going to a page, and the fitting zooms.

#include "platform/report/ui/PageView.h"

#include <QApplication>
#include <QScrollBar>

#include <gtest/gtest.h>

namespace velmora::test {
namespace VELMORA_TEST_FILE {

using namespace velmora::report;

constexpr QSizeF kA4(794, 1123); // report pixels

// Pages of A4, each with a black square of 100 pixels at (200 + 100 * page, 300).
std::vector<PreparedPage> squarePages(int count)
{
    std::vector<PreparedPage> pages(static_cast<size_t>(count));
    for (int p = 0; p < count; ++p) {
        PreparedPage& page = pages[static_cast<size_t>(p)];
        page.sizePx = kA4;
        PreparedItem square;
        square.setKind(PreparedItem::Kind::Rectangle);
        square.rect = QRectF(200 + 100 * p, 300, 100, 100);
        square.editLook().fillColor = Qt::black;
        page.items.push_back(square);
    }
    return pages;
}

class PageViewTest : public ::testing::Test {
protected:
    PageViewTest()
    {
        view.resize(600, 500);
        view.show();
        QApplication::processEvents();
    }

    double scale() const { return view.zoomFactor() * view.logicalDpiX() / 96.0; }
    QScrollBar& scrollBar() { return *view.verticalScrollBar(); }

    std::vector<PreparedPage> pages = squarePages(3);
    PageView view;
};

TEST_F(PageViewTest, PagesAreDrawnAtTheirPlaceForTheZoom)
{
    view.setPages(&pages);
    view.setZoomFactor(0.5);
    view.setCurrentPage(2);
    const QImage shown = view.viewport()->grab().toImage();
    const int left = (view.viewport()->width() - qRound(kA4.width() * scale())) / 2;
    // Page 2 stands below a gap, page 1 and another gap; its square sits 100 pixels right of page 1's.
    const int top = 10 + qRound(kA4.height() * scale()) + 10 - scrollBar().value();
    const auto at = [&](double x, double y) {
        return shown.pixelColor(left + qRound(x * scale()), top + qRound(y * scale()));
    };
    EXPECT_EQ(at(350, 350), QColor(Qt::black));
    EXPECT_EQ(at(250, 350), QColor(Qt::white)); // page 1's square is not on page 2
    EXPECT_EQ(at(600, 600), QColor(Qt::white));
    EXPECT_NE(shown.pixelColor(2, 200), QColor(Qt::white)) << "grey beside the page";
}

TEST_F(PageViewTest, CurrentPageFollowsTheScrollBar)
{
    view.setPages(&pages);
    view.setZoomFactor(0.5);
    ASSERT_EQ(view.currentPage(), 1);
    int changed = 0;
    QObject::connect(&view, &PageView::viewChanged, [&] { ++changed; });
    const int pageHeight = qRound(kA4.height() * scale()) + 10;
    const struct {
        int scrolledTo;
        int page;
    } cases[] = {{pageHeight + 10, 2}, {pageHeight + 10 + pageHeight / 2 + 100, 3}, {scrollBar().maximum(), 3}, {0, 1}};
    for (const auto& c : cases) {
        scrollBar().setValue(c.scrolledTo);
        EXPECT_EQ(view.currentPage(), c.page) << c.scrolledTo;
    }
    EXPECT_EQ(changed, 3); // not for the end of page 3, which was current already
}

TEST_F(PageViewTest, GoingToAPageShowsItsTopAndIgnoresPagesOutside)
{
    view.setPages(&pages);
    view.setZoomFactor(0.25);
    view.setCurrentPage(2);
    EXPECT_EQ(view.currentPage(), 2);
    EXPECT_EQ(scrollBar().value(), std::min(scrollBar().maximum(), qRound(kA4.height() * scale()) + 10));
    for (int outside : {0, 4, -1}) {
        view.setCurrentPage(outside);
        EXPECT_EQ(view.currentPage(), 2) << outside;
    }
    std::vector<PreparedPage> none;
    view.setPages(&none);
    EXPECT_EQ(view.currentPage(), 0);
    view.setCurrentPage(1);
    EXPECT_EQ(view.currentPage(), 0);
}

TEST_F(PageViewTest, FittingZoomsFollowTheViewsSize)
{
    view.setPages(&pages);
    view.fitToWidth();
    const double dpi = view.logicalDpiX() / 96.0;
    EXPECT_NEAR(view.zoomFactor(), (view.viewport()->width() - 20) / (kA4.width() * dpi), 1e-9);
    view.resize(900, 500);
    QApplication::processEvents();
    EXPECT_NEAR(view.zoomFactor(), (view.viewport()->width() - 20) / (kA4.width() * dpi), 1e-9);
    view.fitInView();
    EXPECT_NEAR(view.zoomFactor(), (view.viewport()->height() - 20) / (kA4.height() * dpi), 1e-9);
    EXPECT_EQ(view.zoomMode(), PageView::ZoomMode::FitInView);
    view.setZoomFactor(1.5);
    view.resize(700, 400);
    QApplication::processEvents();
    EXPECT_DOUBLE_EQ(view.zoomFactor(), 1.5); // a chosen zoom stays
}

} // namespace
} // namespace velmora::test
