/*
 * Fills a report with a complete starting design: first the report's own settings and styles, then
 * a data page and one portrait page whose bands receive their text objects and lines. The helpers
 * create each node through the report and then set its size and font; the pointers they return are
 * used only to adjust the node further. Band widths and right-hand positions come from the page's
 * printable width, so paper size and margins have to be set before the first band is added.
 */
#include "reports/band/BuiltInDesign.h"

#include "platform/report/LineObject.h"
#include "platform/report/Report.h"
#include "platform/report/ReportBand.h"
#include "platform/report/ReportPage.h"
#include "platform/report/TextObject.h"

namespace velmora {

namespace {

using namespace report;

const QColor kMaroon(128, 0, 0);

ReportFont arial(double points, bool bold = false, const QColor& color = Qt::black)
{
    ReportFont font;
    font.family = QStringLiteral("Arial");
    font.pointSize = points;
    font.bold = bold;
    font.color = color;
    return font;
}

void addStyle(Report& design, const QString& name, const ReportFont& font, int frameSides = 0, double frameWidth = 1)
{
    ReportNode* style = design.addStyle(name);
    font.write(*style);
    // Without sides no frame is written and frameWidth has no effect; of the styles built here
    // only "Header line" has one.
    if (frameSides) {
        ReportFrame frame;
        frame.sides = frameSides;
        frame.width = frameWidth;
        frame.write(*style);
    }
}

TextObject* addText(Report& design, ReportNode& parent, const QString& name, const QRectF& rect, double points,
                    const QString& text = QString())
{
    // The cast relies on NodeKind::Text producing a TextObject, so the kind and the cast must be
    // changed together.
    auto* memo = static_cast<TextObject*>(design.addObject(parent, NodeKind::Text, name));
    memo->setRect(rect);
    memo->setFont(arial(points));
    // An empty text is not written at all; "Kosullar" and "GMemo", for example, are created
    // without one.
    if (!text.isEmpty())
        memo->setText(text);
    return memo;
}

ReportBand* addBand(Report& design, ReportPage& page, BandKind kind, const QString& name, double height, double width)
{
    ReportBand* band = design.addBand(page, kind, name);
    // Bands are all given the origin 0, 0; only their width and height differ in meaning, and no
    // vertical place on the page is worked out here.
    band->setRect(QRectF(0, 0, width, height));
    return band;
}

// The width here is the thickness of the line, not its length: the footer gets 2 and the group
// footer 1.
void topFrame(TextObject& memo, double width)
{
    ReportFrame frame;
    frame.sides = ReportFrame::Top;
    frame.width = width;
    memo.setFrame(frame);
}

} // namespace

namespace BuiltInDesign {

void build(Report& design)
{
    // Clearing comes first so that nothing the report held before mixes with the nodes and names
    // added below.
    design.clear();
    design.setAttribute(QStringLiteral("Version"), QStringLiteral("5.1.5"));
    design.setCompressed(true);
    design.setAuthor(QStringLiteral("Velmora"));
    design.setPrinterName(QStringLiteral("HP LaserJet 1015 PCL 5e"));
    design.setAttribute(QStringLiteral("PreviewOptions.Buttons"),
                        QStringLiteral("[pbPrint,pbLoad,pbSave,pbExport,pbZoom,pbFind,pbOutline,pbPageSetup,pbTools,"
                                       "pbNavigator,pbExportQuick]"));
    design.setScriptText(QStringLiteral("begin\r\n\r\nend."));
    // The data band below names the same data set, so the two strings must stay equal.
    design.addDataSetName(QStringLiteral("frDB"));

    addStyle(design, QStringLiteral("Title"), arial(12, true, Qt::white));
    addStyle(design, QStringLiteral("Header"), arial(10, true, kMaroon));
    addStyle(design, QStringLiteral("Group header"), arial(10, true));
    addStyle(design, QStringLiteral("Group footer"), arial(10, true));
    addStyle(design, QStringLiteral("Data"), arial(10));
    addStyle(design, QStringLiteral("Header line"), arial(10), ReportFrame::Bottom, 2);

    design.addPage(NodeKind::DataPage, QStringLiteral("Data"));
    ReportPage& page = *design.addPage(NodeKind::ReportPage, QStringLiteral("Page1"));
    page.setPaperSizeMm(QSizeF(210, 297));
    page.setAttribute(QStringLiteral("Orientation"), QStringLiteral("poPortrait"));
    page.setMarginsMm(QMarginsF(10, 10, 10, 10));
    // Read only after paper and margins are set: 210 mm less two margins of 10 mm leaves 190 mm,
    // given here in pixels.
    const double width = page.printableSizePx().width();

    // The band's height fits its contents: "Unvan1" ends at 4 + 26.44 = 30.44, above "Memo1",
    // which starts at 31.78 and ends at 31.78 + 30.68 = 62.46, the bottom of the band.
    ReportBand* title = addBand(design, page, BandKind::ReportTitle, QStringLiteral("ReportTitle1"), 62.46, width);
    TextObject* memo1 = addText(design, *title, QStringLiteral("Memo1"), QRectF(0, 31.78, width, 30.68), 12,
                                QStringLiteral("Report"));
    memo1->setAttribute(QStringLiteral("Style"), QStringLiteral("Title"));
    // This replaces the plain black font that addText has just set with the same values as the
    // "Title" style.
    memo1->setFont(arial(12, true, Qt::white));
    // White letters need the style's ground to be seen.
    memo1->setFillColor(QColor(128, 128, 128));
    memo1->setHAlign(TextObject::HAlign::Center);
    memo1->setVAlign(TextObject::VAlign::Center);
    addText(design, *title, QStringLiteral("Unvan1"), QRectF(0, 4, 248, 26.44), 9, QStringLiteral("Velmora"));

    ReportBand* pageHeader = addBand(design, page, BandKind::PageHeader, QStringLiteral("PageHeader1"), 20.68, width);
    addText(design, *pageHeader, QStringLiteral("Kosullar"), QRectF(0, 0, width, 16), 9);

    ReportBand* groupHeader = addBand(design, page, BandKind::GroupHeader, QStringLiteral("GroupHeader1"), 20, width);
    addText(design, *groupHeader, QStringLiteral("GMemo"), QRectF(0, 0, width, 16), 9);

    addBand(design, page, BandKind::Header, QStringLiteral("Header1"), 20, width);

    ReportBand* data = addBand(design, page, BandKind::MasterData, QStringLiteral("MasterData1"), 18.9, width);
    data->setDataSetName(QStringLiteral("frDB"));
    TextObject* memo4 = addText(design, *data, QStringLiteral("Memo4"), QRectF(0, 0, width, 18.9), 9);
    memo4->setHideZeros(true);
    memo4->setHighlightCondition(QStringLiteral("<Line#> mod 2"));
    memo4->setHighlightFont(arial(10, false, Qt::red));

    ReportBand* footer = addBand(design, page, BandKind::Footer, QStringLiteral("Footer1"), 30, width);
    topFrame(*addText(design, *footer, QStringLiteral("Memo3"), QRectF(0, 0, width, 26), 10), 2);

    ReportBand* groupFooter = addBand(design, page, BandKind::GroupFooter, QStringLiteral("GroupFooter1"), 24, width);
    topFrame(*addText(design, *groupFooter, QStringLiteral("Memo2"), QRectF(0, 0, width, 22), 10), 1);

    ReportBand* pageFooter = addBand(design, page, BandKind::PageFooter, QStringLiteral("PageFooter1"), 40, width);
    // Left edge and width add up to the printable width, so the right-aligned page number ends at
    // the right margin.
    TextObject* pageNo =
        addText(design, *pageFooter, QStringLiteral("Memo36"), QRectF(width - 115.59, 8, 115.59, 18.9), 10,
                QStringLiteral(" [Page#]"));
    pageNo->setHAlign(TextObject::HAlign::Right);
    addText(design, *pageFooter, QStringLiteral("Yetkili"), QRectF(0, 8, 246, 18.9), 10, QStringLiteral("Yetkili"));
    auto* rule = static_cast<LineObject*>(design.addObject(*pageFooter, NodeKind::Line, QStringLiteral("Memo34")));
    // The rectangle has no height, which makes the line horizontal; its thickness of 2 comes from
    // the top frame set below.
    rule->setRect(QRectF(0, 2, width, 0));
    ReportFrame ruleFrame;
    ruleFrame.sides = ReportFrame::Top;
    ruleFrame.width = 2;
    rule->setFrame(ruleFrame);

    // The date and time stamp hangs on the page itself, not on a band, so its position is not tied
    // to any band's. Its left edge is 136 short of the printable width, which puts its right edge
    // on the margin.
    TextObject* stamp = addText(design, page, QStringLiteral("Memo5"), QRectF(width - 136, 15.9, 136, 34), 10,
                                QStringLiteral("[Date]\r\n[Time]"));
    stamp->setHAlign(TextObject::HAlign::Right);
}

} // namespace BuiltInDesign
} // namespace velmora
