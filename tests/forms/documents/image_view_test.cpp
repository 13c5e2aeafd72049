/*
 * Sends mouse and wheel events to an ImageView and checks the selection, which is in pixels of the
 * page, and the zoom. The fixture fits a page of 200 x 100 into a view of about twice that size,
 * so a mix-up of view and page coordinates would show in the numbers.
 */
#include "forms/documents/ImageView.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace velmora {
namespace VELMORA_TEST_FILE {

class ImageViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QImage page(200, 100, QImage::Format_RGB32);
        page.fill(Qt::white);
        view.resize(420, 220);
        view.setImage(page);
        view.show();
        // Fitting depends on both page and view size, so it comes last: 420 / 200 and 220 / 100
        // give a little over 2 before margins.
        view.fit();
    }

    // Takes a point of the page and converts it to the viewport, in whole view pixels. The buttons
    // are those held after the event, hence none for a release.
    void mouse(QEvent::Type type, QPointF imagePoint, Qt::MouseButtons buttons)
    {
        const QPointF at = view.mapFromScene(imagePoint);
        QMouseEvent event(type, at, view.viewport()->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(view.viewport(), &event);
    }

    ImageView view;
};

TEST_F(ImageViewTest, ADragSelectsPartOfThePageInPagePixels)
{
    mouse(QEvent::MouseButtonPress, {10, 10}, Qt::LeftButton);
    mouse(QEvent::MouseMove, {40, 30}, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, {60, 40}, Qt::NoButton);
    const QRect selected = view.selection();
    EXPECT_NEAR(selected.left(), 10, 1);
    EXPECT_NEAR(selected.top(), 10, 1);
    EXPECT_NEAR(selected.right(), 60, 1);
    EXPECT_NEAR(selected.bottom(), 40, 1);

    // Beyond the page: cut to it. A new page clears the selection.
    mouse(QEvent::MouseButtonPress, {150, 80}, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, {400, 300}, Qt::NoButton);
    // The release at (400, 300) lies outside the page. QRect counts its last pixel in, so the
    // corner of a page of 200 x 100 is (199, 99).
    EXPECT_EQ(view.selection().bottomRight(), QPoint(199, 99));
    view.setImage(QImage(10, 10, QImage::Format_RGB32));
    EXPECT_TRUE(view.selection().isEmpty());
}

TEST_F(ImageViewTest, TheWheelZooms)
{
    const double fitted = view.zoom();
    EXPECT_NEAR(fitted, 2.0, 0.1); // the page filling the window
    const QPointF centre(view.viewport()->width() / 2.0, view.viewport()->height() / 2.0);
    QWheelEvent up(centre, view.viewport()->mapToGlobal(centre), QPoint(), QPoint(0, 240), Qt::NoButton,
                   Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(view.viewport(), &up);
    // A wheel notch is 120 units and zooms by 1.25. The 240 sent are two notches, 1.25 * 1.25 =
    // 1.5625; the notch back leaves 1.25.
    EXPECT_NEAR(view.zoom(), fitted * 1.5625, 1e-6);
    QWheelEvent down(centre, view.viewport()->mapToGlobal(centre), QPoint(), QPoint(0, -120), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(view.viewport(), &down);
    EXPECT_NEAR(view.zoom(), fitted * 1.25, 1e-6);
}

} // namespace
} // namespace velmora
