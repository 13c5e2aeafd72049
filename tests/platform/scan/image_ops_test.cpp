#include "platform/scan/ImageOps.h"

#include <QPainter>
#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

namespace velmora {
namespace VELMORA_TEST_FILE {

// A white page with a black block, turned by degrees (clockwise) about the block's centre.
QImage pageWithBlock(QSize page, QRect block, double degrees = 0)
{
    QImage image(page, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(QRectF(block).center());
    painter.rotate(degrees);
    painter.translate(-QRectF(block).center());
    painter.fillRect(QRectF(block), Qt::black);
    return image;
}

// The slope of the block's rows, measured apart from the code under test: the darkness
// centroid of each column across the middle of the block, fitted with a line.
double measuredDegrees(const QImage& image)
{
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    const QRect dark = ImageOps::contentRect(grey, qRgb(255, 255, 255), 127);
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    int n = 0;
    for (int x = dark.left() + dark.width() / 5; x <= dark.right() - dark.width() / 5; ++x) {
        double weight = 0, moment = 0;
        for (int y = 0; y < grey.height(); ++y) {
            const double d = 255 - grey.constScanLine(y)[x];
            weight += d;
            moment += d * y;
        }
        const double centre = moment / weight;
        sx += x;
        sy += centre;
        sxx += double(x) * x;
        sxy += x * centre;
        ++n;
    }
    const double slope = (n * sxy - sx * sy) / (n * sxx - sx * sx);
    return std::atan(slope) * 180.0 / std::numbers::pi;
}

TEST(ImageOpsTest, AutoCropCutsToWhatDiffersFromWhite)
{
    const QImage page = pageWithBlock({200, 100}, {30, 40, 50, 20});
    const QImage cropped = ImageOps::autoCrop(page);
    EXPECT_EQ(cropped.size(), QSize(50, 20));
    EXPECT_EQ(QColor(cropped.pixel(0, 0)), QColor(Qt::black));
    EXPECT_EQ(QColor(cropped.pixel(49, 19)), QColor(Qt::black));
}

TEST(ImageOpsTest, AutoCropToleranceZeroKeepsTheFaintestMark)
{
    QImage page = pageWithBlock({200, 100}, {30, 40, 50, 20});
    page.setPixel(190, 5, qRgb(255, 255, 254));
    EXPECT_EQ(ImageOps::contentRect(page), QRect(QPoint(30, 5), QPoint(190, 59)));
    EXPECT_EQ(ImageOps::contentRect(page, qRgb(255, 255, 255), 1), QRect(30, 40, 50, 20));
}

TEST(ImageOpsTest, BlankPageIsLeftAsItIs)
{
    QImage blank(120, 80, QImage::Format_RGB32);
    blank.fill(Qt::white);
    EXPECT_TRUE(ImageOps::contentRect(blank).isEmpty());
    EXPECT_EQ(ImageOps::autoCrop(blank).size(), blank.size());
    EXPECT_EQ(ImageOps::estimateSkew(blank), 0.0);
    EXPECT_EQ(ImageOps::deskew(blank).size(), blank.size());
}

TEST(ImageOpsTest, SkewIsFoundWithinHalfADegree)
{
    for (double turned : {-7.0, -3.0, 0.0, 0.5, 1.5, 3.0, 6.0}) {
        SCOPED_TRACE(turned);
        const QImage page = pageWithBlock({200, 100}, {75, 40, 50, 20}, turned);
        EXPECT_NEAR(ImageOps::estimateSkew(page), turned, 0.5);
    }
}

TEST(ImageOpsTest, PageTurnedByThreeDegreesComesBackStraight)
{
    for (double turned : {3.0, -3.0}) {
        SCOPED_TRACE(turned);
        const QImage page = pageWithBlock({200, 100}, {75, 40, 50, 20}, turned);
        ASSERT_NEAR(measuredDegrees(page), turned, 0.3); // the measure itself sees the turn
        const QImage straight = ImageOps::deskew(page);
        EXPECT_NEAR(measuredDegrees(straight), 0.0, 0.5);
        // Turned onto white: the page's own edges leave no mark, so the crop finds the block.
        const QImage cropped = ImageOps::autoCrop(straight);
        EXPECT_NEAR(cropped.width(), 50, 4);
        EXPECT_NEAR(cropped.height(), 20, 4);
    }
}

} // namespace
} // namespace velmora
