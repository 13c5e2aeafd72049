// Painting prepared pages: every page of the laser and dot-matrix designs against golden
// images at 96 dpi, device scaling, and a picture that does not decode.

#include "report_output_data.h"

#include "platform/report/ReportPainter.h"

#include <QPainter>

namespace velmora::test {
namespace VELMORA_TEST_FILE {

using namespace velmora::report;

TEST(ReportPainter, LaserPagesMatchTheirGoldenImages)
{
    auto fixture = OutputFixture::laser();
    const PreparedReport prepared = fixture->prepare();
    ASSERT_EQ(prepared.pageCount(), 3);
    EXPECT_FALSE(prepared.pages[0].landscape);
    EXPECT_TRUE(prepared.pages[2].landscape);
    for (int p = 0; p < prepared.pageCount(); ++p) {
        const QImage image = ReportPainter::renderPage(prepared.pages[static_cast<size_t>(p)]);
        expectImageGolden(QStringLiteral("report/golden/laser-%1.png").arg(p + 1), image);
    }
}

TEST(ReportPainter, DotMatrixPageMatchesItsGoldenImage)
{
    auto fixture = OutputFixture::dotMatrix();
    const PreparedReport prepared = fixture->prepare();
    ASSERT_EQ(prepared.pageCount(), 1);
    expectImageGolden(QStringLiteral("report/golden/dotmatrix-1.png"), ReportPainter::renderPage(prepared.pages[0]));
}

TEST(ReportPainter, PaintsAtTheDevicesResolution)
{
    auto fixture = OutputFixture::laser();
    const PreparedReport prepared = fixture->prepare();
    const QImage at96 = ReportPainter::renderPage(prepared.pages[0]);
    const QImage at192 = ReportPainter::renderPage(prepared.pages[0], 192);
    EXPECT_NEAR(at192.width(), at96.width() * 2, 1);
    EXPECT_NEAR(at192.height(), at96.height() * 2, 1);
    // The title's maroon fill sits at the same place in report pixels.
    const QPoint inTitle(38 + 80, 38 + 20);
    EXPECT_EQ(at96.pixelColor(inTitle), QColor(128, 0, 0));
    EXPECT_EQ(at192.pixelColor(inTitle * 2), QColor(128, 0, 0));
    // The picture's red quarter, top left of the title band.
    const QPoint inPicture(38 + 6, 38 + 10);
    EXPECT_EQ(at96.pixelColor(inPicture).red(), 200);
    EXPECT_EQ(at192.pixelColor(inPicture * 2).red(), 200);
}

// Laid-out texts are kept for reuse: the same text in another font, width or wrap is laid out
// for that font, width and wrap, whichever came first.
TEST(ReportPainter, TheSameTextIsLaidOutForEachFontAndWidth)
{
    const QString text = QStringLiteral("Misafir Şahin 1.250,00");
    ReportFont small;
    small.pointSize = 8;
    ReportFont large = small;
    large.pointSize = 16;
    const double smallFirst = ReportPainter::textHeight(text, small, 400, true);
    const double largeAfter = ReportPainter::textHeight(text, large, 400, true);
    EXPECT_GT(largeAfter, smallFirst * 1.6);
    EXPECT_GT(ReportPainter::textHeight(text, small, 60, true), smallFirst * 1.9); // wraps
    EXPECT_EQ(ReportPainter::textHeight(text, small, 60, false), smallFirst);      // does not

    // Regular, then bold: each item is drawn in its own font.
    PreparedPage page;
    page.sizePx = QSizeF(400, 80);
    for (int i = 0; i < 2; ++i) {
        PreparedItem item;
        item.rect = QRectF(10, 10 + 30 * i, 380, 24);
        item.text = text;
        item.editLook().font.pointSize = 12;
        item.editLook().font.bold = i == 1;
        page.items.push_back(item);
    }
    const QImage image = ReportPainter::renderPage(page);
    const auto ink = [&](int top) {
        int dark = 0;
        for (int y = top; y < top + 24; ++y)
            for (int x = 10; x < 390; ++x)
                dark += qGray(image.pixel(x, y)) < 128;
        return dark;
    };
    EXPECT_GT(ink(40), ink(10) * 1.2);
}

TEST(ReportPainter, PictureThatDoesNotDecodeLeavesAnEmptyFrame)
{
    PreparedPage page;
    page.sizePx = QSizeF(100, 100);
    PreparedItem broken;
    broken.setKind(PreparedItem::Kind::Picture);
    broken.rect = QRectF(10, 10, 50, 50);
    broken.editLook().image = QImage::fromData(QByteArray("\x01\x02\x03", 3));
    page.items.push_back(broken);
    PreparedItem after;
    after.setKind(PreparedItem::Kind::Rectangle);
    after.rect = QRectF(70, 70, 20, 20);
    after.editLook().fillColor = Qt::blue;
    page.items.push_back(after);

    const QImage image = ReportPainter::renderPage(page);
    int darkest = 255;
    for (int x = 9; x <= 11; ++x)
        darkest = std::min(darkest, qGray(image.pixel(x, 35)));
    EXPECT_LT(darkest, 200);                                // the frame's left side
    EXPECT_EQ(image.pixelColor(35, 35), QColor(Qt::white)); // nothing inside
    EXPECT_EQ(image.pixelColor(80, 80), QColor(Qt::blue)); // and the page goes on
}

} // namespace
} // namespace velmora::test
