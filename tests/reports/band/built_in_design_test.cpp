// The front end's built-in design: its options, styles, bands and objects as the program
// relies on them, and a save and reload that changes nothing.

#include "platform/report/Report.h"
#include "platform/report/ReportBand.h"
#include "platform/report/ReportPage.h"
#include "platform/report/TextObject.h"
#include "reports/band/BuiltInDesign.h"

#include <gtest/gtest.h>

namespace velmora::test {
namespace VELMORA_TEST_FILE {

using namespace velmora::report;

TEST(BuiltInDesign, CarriesTheOptionsStylesAndPage)
{
    Report design;
    BuiltInDesign::build(design);
    EXPECT_TRUE(design.compressed());
    EXPECT_EQ(design.author(), QStringLiteral("Velmora"));
    EXPECT_EQ(design.printerName(), QStringLiteral("HP LaserJet 1015 PCL 5e"));
    EXPECT_EQ(design.scriptText(), QStringLiteral("begin\r\n\r\nend."));
    EXPECT_EQ(design.dataSetNames(), QStringList{QStringLiteral("frDB")});
    // Collected into a list so that the comparison covers the order of the styles as well as their
    // names.
    QStringList styles;
    for (ReportNode* style : design.styles())
        styles.append(style->name());
    EXPECT_EQ(styles, (QStringList{QStringLiteral("Title"), QStringLiteral("Header"), QStringLiteral("Group header"),
                                   QStringLiteral("Group footer"), QStringLiteral("Data"), QStringLiteral("Header line")}));
    EXPECT_EQ(ReportFont::read(*design.style(QStringLiteral("Title"))),
              (ReportFont{QStringLiteral("Arial"), 12, true, false, false, false, Qt::white}));
    EXPECT_EQ(ReportFrame::read(*design.style(QStringLiteral("Header line"))).sides, ReportFrame::Bottom);

    const auto pages = design.pages();
    // An ASSERT, because the lines below index both pages. The data page comes first, so the page
    // that is printed is at index 1.
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_TRUE(pages[0]->isDataPage());
    EXPECT_EQ(pages[1]->name(), QStringLiteral("Page1"));
    EXPECT_EQ(pages[1]->paperSizeMm(), QSizeF(210, 297));
    EXPECT_FALSE(pages[1]->isLandscape());
    EXPECT_EQ(pages[1]->marginsMm(), QMarginsF(10, 10, 10, 10));
}

TEST(BuiltInDesign, BandsAndObjectsStandWhereTheConversionExpectsThem)
{
    Report design;
    BuiltInDesign::build(design);
    // The paper's 210 mm less two margins of 10 leaves 190 mm, here in pixels. Widths and
    // right-hand positions below are derived from it, so they follow the page's own conversion
    // from millimetres.
    const double full = design.find<ReportPage>(QStringLiteral("Page1"))->printableSizePx().width();
    // Positions count from the parent's corner. Memo1 ends at 31.78 + 30.68 = 62.46, exactly the
    // height of ReportTitle1 below, and Memo4 fills its band's 18.9. Memo36 and Memo5 start at
    // full less their own width, so they end at the right margin. Memo5 has the page as its parent
    // and belongs to no band.
    const struct {
        const char* name;
        const char* parent;
        QRectF rect;
        const char* text;
    } objects[] = {
        {"Memo1", "ReportTitle1", QRectF(0, 31.78, full, 30.68), "Report"},
        {"Unvan1", "ReportTitle1", QRectF(0, 4, 248, 26.44), "Velmora"},
        {"Kosullar", "PageHeader1", QRectF(0, 0, full, 16), ""},
        {"GMemo", "GroupHeader1", QRectF(0, 0, full, 16), ""},
        {"Memo4", "MasterData1", QRectF(0, 0, full, 18.9), ""},
        {"Memo3", "Footer1", QRectF(0, 0, full, 26), ""},
        {"Memo2", "GroupFooter1", QRectF(0, 0, full, 22), ""},
        {"Memo36", "PageFooter1", QRectF(full - 115.59, 8, 115.59, 18.9), " [Page#]"},
        {"Yetkili", "PageFooter1", QRectF(0, 8, 246, 18.9), "Yetkili"},
        {"Memo5", "Page1", QRectF(full - 136, 15.9, 136, 34), "[Date]\r\n[Time]"},
    };
    for (const auto& o : objects) {
        // Adds the object's name to failure messages, which would otherwise all point at the same
        // lines of the loop.
        SCOPED_TRACE(o.name);
        auto* text = design.find<TextObject>(QString::fromLatin1(o.name));
        // Ends the test at a missing object, since the checks after it dereference the pointer.
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->parent()->name(), QString::fromLatin1(o.parent));
        // The tolerance allows for rounding in positions computed from the page width; the band
        // heights further down are plain constants and are compared exactly.
        EXPECT_NEAR(text->left(), o.rect.left(), 0.01);
        EXPECT_NEAR(text->top(), o.rect.top(), 0.01);
        EXPECT_NEAR(text->width(), o.rect.width(), 0.01);
        EXPECT_NEAR(text->height(), o.rect.height(), 0.01);
        EXPECT_EQ(text->text(), QString::fromUtf8(o.text));
    }
    const struct {
        const char* name;
        double height;
    } bands[] = {{"ReportTitle1", 62.46}, {"PageHeader1", 20.68}, {"GroupHeader1", 20}, {"Header1", 20},
                 {"MasterData1", 18.9},   {"Footer1", 30},         {"GroupFooter1", 24}, {"PageFooter1", 40}};
    for (const auto& b : bands) {
        SCOPED_TRACE(b.name);
        auto* band = design.find<ReportBand>(QString::fromLatin1(b.name));
        ASSERT_NE(band, nullptr);
        EXPECT_EQ(band->height(), b.height);
    }
    // The band reads the same data set name that the design lists in dataSetNames, so a rename has
    // to change both.
    EXPECT_EQ(design.find<ReportBand>(QStringLiteral("MasterData1"))->dataSetName(), QStringLiteral("frDB"));
    auto* memo4 = design.find<TextObject>(QStringLiteral("Memo4"));
    EXPECT_TRUE(memo4->hideZeros());
    EXPECT_EQ(memo4->highlightCondition(), QStringLiteral("<Line#> mod 2"));
    EXPECT_EQ(memo4->highlightFont().color, QColor(Qt::red));
    EXPECT_EQ(memo4->highlightFont().pointSize, 10);
    EXPECT_EQ(design.find<TextObject>(QStringLiteral("Memo3"))->frame().width, 2);
    EXPECT_EQ(design.find<TextObject>(QStringLiteral("Memo36"))->hAlign(), TextObject::HAlign::Right);
    // Looked up without a type: the object has to exist, but its kind, place and text are left
    // open here.
    EXPECT_NE(design.findObject(QStringLiteral("Memo34")), nullptr);
}

TEST(BuiltInDesign, ReloadsEqual)
{
    Report design;
    BuiltInDesign::build(design);
    // Comparing two saves finds a property that is lost or altered on loading without listing the
    // properties one by one. It cannot find one that is never saved, which is what the literal
    // checks in the other tests are for.
    const QByteArray saved = design.saveToBytes();
    Report reloaded;
    reloaded.loadFromBytes(saved, QStringLiteral("builtin"));
    EXPECT_EQ(reloaded.saveToBytes(), saved);
    // Checked on the object as well, so the flag is known to have come back with the load.
    EXPECT_TRUE(reloaded.compressed());
}

} // namespace
} // namespace velmora::test
