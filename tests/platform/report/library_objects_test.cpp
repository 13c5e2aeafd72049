// The object libraries of designs: check boxes, gradients and bar codes drawn from their values
// (golden images), a value a bar code cannot hold, rich text printed as its plain text, and
// every kind read and written back by its element name.

#include "support/ImageGolden.h"

#include "platform/report/BarcodeObject.h"
#include "platform/report/CheckBoxObject.h"
#include "platform/report/GradientObject.h"
#include "platform/report/MemoryBandSource.h"
#include "platform/report/PreparedReport.h"
#include "platform/report/Report.h"
#include "platform/report/ReportBand.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/ReportPage.h"
#include "platform/report/ReportPainter.h"
#include "platform/report/RichTextObject.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace velmora::test {
namespace VELMORA_TEST_FILE {

using namespace velmora::report;

// One band of objects over two rows: (room 101, VIP, code "OTEL-101"), (102, not VIP, "OTEL-102").
class LibraryObjectsTest : public ::testing::Test {
protected:
    // The band finds its rows through the name frDB, so the data set name set here has to match
    // the one prepare() registers with the engine. GoogleTest builds a new fixture for each test,
    // so objects added by one test do not show up in another.
    LibraryObjectsTest()
    {
        rows.addField(QStringLiteral("ODA"), BandFieldKind::Integer);
        rows.addField(QStringLiteral("VIP"), BandFieldKind::Boolean);
        rows.addField(QStringLiteral("KOD"), BandFieldKind::Text);
        rows.addRow({101, true, QStringLiteral("OTEL-101")});
        rows.addRow({102, false, QStringLiteral("OTEL-102")});
        page = design.addPage(NodeKind::ReportPage, QStringLiteral("Page1"));
        data = design.addBand(*page, BandKind::MasterData, QStringLiteral("MasterData1"));
        data->setDataSetName(QStringLiteral("frDB"));
        data->setHeight(90);
    }

    // The cast is unchecked: T has to be the class that the design creates for `kind`.
    template <typename T>
    T* add(NodeKind kind, const QString& name, const QRectF& rect)
    {
        auto* node = static_cast<T*>(design.addObject(*data, kind, name));
        node->setRect(rect);
        return node;
    }

    // The result reflects the band as it stands at the call, so tests add and set up their objects
    // first. EXPECT_ is used because ASSERT_ cannot return from a function that gives back a
    // value.
    PreparedReport prepare()
    {
        ReportEngine engine(design);
        engine.setDataSource(QStringLiteral("frDB"), &rows);
        PreparedReport out;
        EXPECT_TRUE(engine.prepare(out));
        return out;
    }

    // The picture items of the first page, painted side by side on white.
    static QImage strip(const PreparedReport& out, const QString& name)
    {
        // Items are picked by object name, so other objects in the band, even overlapping ones,
        // stay out of the picture. The pointers refer into `out` and are used only while it is
        // alive.
        std::vector<const PreparedItem*> items;
        for (const PreparedItem& item : out.pages.at(0).items) {
            if (item.objectName() == name)
                items.push_back(&item);
        }
        // Each item gets a slot 210 wide, so a 200 wide object leaves a gap of 10 and two rows
        // make a 420 by 90 image. An object's position in the band is ignored: the second row's
        // picture starts at x = 210, which the tests use when they cut it out.
        QImage image(QSize(int(items.size()) * 210, 90), QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        for (size_t i = 0; i < items.size(); ++i)
            painter.drawImage(QRectF(i * 210.0, 0, items[i]->rect.width(), items[i]->rect.height()), items[i]->image());
        return image;
    }

    // `page` and `data` point into `design`, so they must not be used after it is cleared.
    Report design;
    ReportPage* page = nullptr;
    ReportBand* data = nullptr;
    MemoryBandSource rows;
};

TEST_F(LibraryObjectsTest, CheckBoxesFollowTheirFieldOrTheirFlag)
{
    // Vip is bound to the VIP field and so differs between the two rows; Sabit has no field and
    // falls back on its own flag.
    auto* vip = add<CheckBoxObject>(NodeKind::CheckBox, QStringLiteral("Vip"), QRectF(0, 0, 30, 30));
    vip->setAttribute(QStringLiteral("DataSetName"), QStringLiteral("frDB"));
    vip->setAttribute(QStringLiteral("DataField"), QStringLiteral("VIP"));
    vip->setCheckStyle(CheckBoxObject::Mark::Check);
    auto* fixed = add<CheckBoxObject>(NodeKind::CheckBox, QStringLiteral("Sabit"), QRectF(40, 0, 30, 30));
    fixed->setChecked(true);
    const PreparedReport out = prepare();
    expectImageGolden(QStringLiteral("report/golden/library_checkbox.png"), strip(out, QStringLiteral("Vip")));
    const QImage fixedStrip = strip(out, QStringLiteral("Sabit"));
    EXPECT_EQ(fixedStrip.copy(0, 0, 30, 30), fixedStrip.copy(210, 0, 30, 30)); // checked on both rows

    // The value arrives as text. "0", "False" and empty text leave the box unchecked, while "Evet"
    // and the comma decimal "2,5" check it, so reading the text as a whole number or as True alone
    // would not be enough.
    const struct {
        const char* value;
        bool checked;
    } cases[] = {{"1", true}, {"0", false}, {"True", true}, {"False", false}, {"Evet", true}, {"", false}, {"2,5", true}};
    for (const auto& c : cases)
        EXPECT_EQ(vip->isChecked(QString::fromUtf8(c.value)), c.checked) << c.value;
}

TEST_F(LibraryObjectsTest, BarCodesAreDrawnFromTheirValue)
{
    // The Code 128 object takes its value from text with the field in square brackets; the QR
    // object below takes it from its Expression attribute, a bare expression that joins a string
    // and the integer ODA.
    auto* code128 = add<BarcodeObject>(NodeKind::Barcode, QStringLiteral("Kod"), QRectF(0, 0, 200, 60));
    code128->setBarType(QStringLiteral("bcCode128"));
    code128->setText(QStringLiteral("[frDB.\"KOD\"]"));
    auto* qr = static_cast<BarcodeObject*>(design.addObject(*data, NodeKind::Barcode, QStringLiteral("Karekod")));
    // Both bar codes start at the band's corner and overlap there, which does not matter because
    // strip() paints one name at a time.
    qr->setRect(QRectF(0, 0, 80, 80));
    qr->setBarType(QStringLiteral("bcCodeQR"));
    qr->setAttribute(QStringLiteral("Expression"), QStringLiteral("'ODA ' + <frDB.\"ODA\">"));
    const PreparedReport out = prepare();
    expectImageGolden(QStringLiteral("report/golden/library_code128.png"), strip(out, QStringLiteral("Kod")));
    expectImageGolden(QStringLiteral("report/golden/library_qr.png"), strip(out, QStringLiteral("Karekod")));
    const QImage codes = strip(out, QStringLiteral("Kod"));
    // The rows hold OTEL-101 and OTEL-102, so equal pictures would mean that one row's code was
    // used for both.
    EXPECT_NE(codes.copy(0, 0, 200, 60), codes.copy(210, 0, 200, 60)); // one code a row
}

TEST(BarcodeObject, AValueTheCodeCannotHoldIsCrossedOutWithTheReason)
{
    // draw() is called directly with a value, so this needs no data rows and no engine.
    Report design;
    ReportPage* page = design.addPage(NodeKind::ReportPage);
    ReportBand* band = design.addBand(*page, BandKind::ReportTitle);
    auto* ean = static_cast<BarcodeObject*>(design.addObject(*band, NodeKind::Barcode, QStringLiteral("Ean")));
    ean->setBarType(QStringLiteral("bcCodeEAN13"));
    // EAN-13 encodes digits only, so letters cannot be drawn. The pixel at (0, 20) is halfway down
    // the left edge of a 120 by 40 picture, where the crossed box has its red side.
    const QImage bad = ean->draw(QStringLiteral("harfler"), QSizeF(120, 40), 1);
    EXPECT_EQ(bad.pixelColor(0, 20), QColor(Qt::red)); // the crossed box's left side
    // Twelve digits are enough, since the thirteenth digit of an EAN-13 is a check digit computed
    // from them.
    const QImage good = ean->draw(QStringLiteral("869000000001"), QSizeF(120, 40), 1);
    EXPECT_NE(good.pixelColor(0, 20), QColor(Qt::red));
    // An unknown type name ends in the same crossed box, even for a value that is plain digits.
    ean->setBarType(QStringLiteral("bcYok"));
    EXPECT_EQ(ean->draw(QStringLiteral("1"), QSizeF(120, 40), 1).pixelColor(0, 20), QColor(Qt::red));
    // Type names are looked up without regard to case.
    EXPECT_EQ(BarcodeObject::symbology(QStringLiteral("BCCODEQR")), BarcodeObject::symbology(QStringLiteral("bcCodeQR")));
}

TEST_F(LibraryObjectsTest, GradientsRunFromTheBeginToTheEndColour)
{
    // White to blue keeps the blue channel at 255 and lowers red from 255 to 0, so red alone tells
    // how far along the gradient a pixel is. No style is set at first, and the default runs from
    // left to right.
    auto* g = add<GradientObject>(NodeKind::Gradient, QStringLiteral("Zemin"), QRectF(0, 0, 100, 20));
    g->setBeginColor(Qt::white);
    g->setEndColor(QColor(0, 0, 255));
    const QImage horizontal = g->draw(QString(), QSizeF(100, 20), 1);
    // Over 100 pixels red drops by about 2.55 a pixel: roughly 252 at x = 1 and 5 at x = 98, so
    // the limits leave room for rounding.
    EXPECT_GT(horizontal.pixelColor(1, 10).red(), 240);
    EXPECT_LT(horizontal.pixelColor(98, 10).red(), 15);
    g->setStyle(GradientObject::Style::VertCenter);
    const QImage centred = g->draw(QString(), QSizeF(100, 20), 1);
    // VertCenter starts with the begin colour at the top edge and reaches the end colour in the
    // middle, row 10 of 20. One row is about a tenth of that way, hence the wider limits.
    EXPECT_GT(centred.pixelColor(50, 0).red(), 220);
    EXPECT_LT(centred.pixelColor(50, 10).red(), 40);
    EXPECT_EQ(prepare().pages.at(0).items.size(), 2u); // one a row
}

TEST(RichTextObject, PrintsAsPlainText)
{
    const struct {
        const char* rtf;
        const char* text;
    } cases[] = {
        {R"({\rtf1\ansi\ansicpg1254{\fonttbl{\f0 Arial;}}{\colortbl;\red0\green0\blue0;}\f0\fs20 Say\'fdn \b Misafir\b0\par Oda 101})",
         "Sayın Misafir\nOda 101"},
        {R"({\rtf1{\*\generator Writer;}A\tab B\line C \{x\} \\})", "A\tB\nC {x} \\"},
        {R"({\rtf1\uc1 \u350?ule \u-3988?})", "Şule \xEF\x81\xAC"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RichTextObject::toPlainText(QString::fromUtf8(c.rtf)), QString::fromUtf8(c.text)) << c.rtf;

    Report design;
    ReportPage* page = design.addPage(NodeKind::ReportPage);
    ReportBand* band = design.addBand(*page, BandKind::ReportTitle);
    band->setHeight(40);
    auto* rich = static_cast<RichTextObject*>(design.addObject(*band, NodeKind::RichText, QStringLiteral("Not")));
    rich->setRect(QRectF(0, 0, 300, 30));
    // The bracketed expression is evaluated in the printed text, giving 42, and the closing \par
    // must not leave an empty line at the end.
    rich->setRtf(QStringLiteral(R"({\rtf1\ansi Toplam: [2*21]\par})"));
    ReportEngine engine(design);
    PreparedReport out;
    ASSERT_TRUE(engine.prepare(out));
    ASSERT_EQ(out.pages.at(0).items.size(), 1u);
    EXPECT_EQ(out.pages.at(0).items[0].kind(), PreparedItem::Kind::Text);
    EXPECT_EQ(out.pages.at(0).items[0].text, QStringLiteral("Toplam: 42"));
}

TEST(LibraryObjects, AreReadAndWrittenBackUnderTheirElementNames)
{
    // The elements set values in their file spelling, such as csPlus and gsElliptic. Q carries no
    // BarType, which shows the type a 2D bar code takes when the file names none.
    const QByteArray xml = R"(<?xml version="1.0" encoding="utf-8"?>
<TfrxReport><TfrxReportPage Name="Page1"><TfrxReportTitle Name="T" Height="100">
<TfrxCheckBoxView Name="C" Checked="False" CheckStyle="csPlus"/>
<TfrxGradientView Name="G" Style="gsElliptic"/>
<TfrxBarCodeView Name="B" BarType="bcCodeEAN13" Text="8690000000001"/>
<TfrxBarcode2DView Name="Q"/>
<TfrxRichView Name="R" RichText="{\rtf1 x}"/>
</TfrxReportTitle></TfrxReportPage></TfrxReport>
)";
    Report design;
    design.loadFromBytes(xml, QStringLiteral("objects"));
    // Stops the test before the lines below dereference the result of find().
    ASSERT_NE(design.find<CheckBoxObject>(QStringLiteral("C")), nullptr);
    EXPECT_FALSE(design.find<CheckBoxObject>(QStringLiteral("C"))->checked());
    EXPECT_EQ(design.find<CheckBoxObject>(QStringLiteral("C"))->checkStyle(), CheckBoxObject::Mark::Plus);
    EXPECT_EQ(design.find<GradientObject>(QStringLiteral("G"))->style(), GradientObject::Style::Elliptic);
    EXPECT_EQ(design.find<BarcodeObject>(QStringLiteral("B"))->barType(), QStringLiteral("bcCodeEAN13"));
    EXPECT_EQ(design.find<BarcodeObject>(QStringLiteral("Q"))->barType(), QStringLiteral("bcCodeQR"));
    EXPECT_EQ(design.find<RichTextObject>(QStringLiteral("R"))->plainText(), QStringLiteral("x"));
    // Two saves are compared rather than a save with the input, because the writer need not repeat
    // the layout of the text above. A value lost or changed on reading back its own output would
    // make them differ.
    Report again;
    again.loadFromBytes(design.saveToBytes(), QStringLiteral("again"));
    EXPECT_EQ(again.saveToBytes(), design.saveToBytes());
}

} // namespace
} // namespace velmora::test
