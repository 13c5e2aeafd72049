// Dot-matrix pages as character lines: placement on the 10 cpi / 6 lpi grid, alignment,
// cutting, wrapping, lines on rows of their own, and what is dropped.

#include "report_test_data.h"

#include "platform/report/CharacterGrid.h"
#include "platform/report/MemoryBandSource.h"
#include "platform/report/Report.h"
#include "platform/report/ReportBand.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/ReportPage.h"
#include "platform/report/TextObject.h"

#include <gtest/gtest.h>

namespace velmora::test {
namespace VELMORA_TEST_FILE {

using namespace velmora::report;

// Coordinates are pixels at 96 per inch, so one column is 96 / 10 = 9.6 wide and one row 96 / 6 =
// 16 high.
PreparedItem text(double left, double top, double width, double height, const QString& value,
                  Qt::Alignment align = Qt::AlignLeft, bool wrap = false)
{
    PreparedItem item;
    item.setKind(PreparedItem::Kind::Text);
    item.rect = QRectF(left, top, width, height);
    item.text = value;
    item.editLook().alignment = align | Qt::AlignTop;
    item.editLook().wordWrap = wrap;
    return item;
}

// Direction follows from the size: a height of 0 makes a horizontal line, a width of 0 a vertical
// one.
PreparedItem line(double left, double top, double width, double height)
{
    PreparedItem item;
    item.setKind(PreparedItem::Kind::Line);
    item.rect = QRectF(left, top, width, height);
    return item;
}

TEST(CharacterGrid, PlacesItemsOnTheGrid)
{
    // Worked on the grid: left 96 is column 10 and top 32 is row 2. Left 19 is 1.98 columns and
    // rounds to 2; top 15 is 0.94 rows and counts as row 1, yet 30 is 1.875 rows and stays on row
    // 1, so only a top close to the edge moves down. A width of 57.6 is 6 columns, which leaves
    // two blanks before "7,50"; 38.4 is 4, which cuts to "Çiko". A height of 32 has room for two
    // of the three lines. "bir iki üç" fills its 10 columns exactly.
    const struct {
        const char* name;
        PreparedItem item;
        // One string for each row from the top of the page to the last printed one, without
        // trailing blanks; a page that prints nothing gives an empty list.
        QStringList expected;
    } cases[] = {
        {"column and line from the edges", text(96, 32, 96, 16, QStringLiteral("Oda")), {"", "", "          Oda"}},
        {"near edges round to the grid", text(19, 15, 48, 16, QStringLiteral("A")), {"", "  A"}},
        {"the row its top starts in", text(0, 30, 48, 16, QStringLiteral("B")), {"", "B"}},
        {"right aligned in its width", text(0, 0, 57.6, 16, QStringLiteral("7,50"), Qt::AlignRight), {"  7,50"}},
        {"centred", text(0, 0, 96, 16, QStringLiteral("AB"), Qt::AlignHCenter), {"    AB"}},
        {"cut to its width", text(0, 0, 38.4, 16, QStringLiteral("Çikolata")), {"Çiko"}},
        {"line breaks go down", text(0, 0, 96, 32, QStringLiteral("a\nb\nc")), {"a", "b"}},
        {"wrapped at blanks", text(0, 0, 96, 48, QStringLiteral("bir iki üç dört"), Qt::AlignLeft, true),
         {"bir iki üç", "dört"}},
        {"a horizontal line", line(9.6, 16, 48, 0), {"", " -----"}},
        {"a vertical line", line(0, 0, 0, 48), {"|", "|", "|"}},
        {"a line between rows", line(0, 24, 48, 0), {"", "-----"}},
        {"empty text", text(0, 0, 96, 16, QString()), {}},
    };
    for (const auto& c : cases) {
        PreparedPage page;
        page.dotMatrix = true;
        page.items.push_back(c.item);
        EXPECT_EQ(CharacterGrid::lines(page), c.expected) << c.name;
    }
}

TEST(CharacterGrid, LaterItemsOverwriteAndTrailingBlanksGo)
{
    PreparedPage page;
    page.items.push_back(text(0, 0, 192, 16, QStringLiteral("xxxxxxxxxx")));
    // Starts at column 4 (38.4 / 9.6) and is four wide, so its two blanks wipe out x's just as its
    // letters do: columns 4 to 7 become "ab  ".
    page.items.push_back(text(38.4, 0, 38.4, 16, QStringLiteral("ab  ")));
    // Blanks on row 10 leave nothing to print, so the result must not grow to eleven rows.
    page.items.push_back(text(0, 160, 96, 16, QStringLiteral("   ")));
    // A picture has no form in characters; it is skipped and adds no rows, although it lies lowest
    // on the page.
    PreparedItem picture;
    picture.setKind(PreparedItem::Kind::Picture);
    picture.rect = QRectF(0, 200, 50, 50);
    page.items.push_back(picture);
    EXPECT_EQ(CharacterGrid::lines(page), QStringList{QStringLiteral("xxxxab  xx")});
}

TEST(CharacterGrid, LinesKeepRowsOfTheirOwnNeverOverText)
{
    // Rows are top / 16. In the first case the line (33) and "101" (36) both fall on row 2, and
    // since the text starts lower, the line moves up to row 1. In the second both fall on row 1,
    // but the text starts higher, so the line moves down to row 2. In the third the texts hold
    // rows 0, 1 and 2 and the line on row 1 has nowhere to go. In the last the line gives up only
    // the cell in column 1 where the "d" stands.
    const struct {
        const char* name;
        std::vector<PreparedItem> items;
        QStringList expected;
    } cases[] = {
        {"over a text that starts below it: a row up", {text(0, 0, 96, 16, "Oda"), text(0, 36, 96, 16, "101"), line(0, 33, 96, 0)},
         {"Oda", "----------", "101"}},
        {"over a text that starts above it: a row down", {text(0, 16, 96, 16, "Oda"), line(0, 24, 96, 0)}, {"", "Oda", "----------"}},
        {"no free row: left out", {text(0, 0, 96, 16, "a"), text(0, 20, 96, 16, "b"), text(0, 40, 96, 16, "c"), line(0, 22, 96, 0)},
         {"a", "b", "c"}},
        {"beside a text it does not cross", {text(0, 16, 48, 16, "Oda"), line(48, 20, 48, 0)}, {"", "Oda  -----"}},
        {"a vertical line passes a text", {text(0, 16, 48, 16, "Oda"), line(9.6, 0, 0, 48)}, {" |", "Oda", " |"}},
    };
    for (const auto& c : cases) {
        PreparedPage page;
        page.dotMatrix = true;
        page.items = c.items;
        EXPECT_EQ(CharacterGrid::lines(page), c.expected) << c.name;
    }
}

// A band takes whole character rows on a dot-matrix page: rows of 20 pixels (as generated
// designs have them) print on consecutive lines, without an empty line after every fourth.
TEST(CharacterGrid, DataRowsOfTwentyPixelsPrintOnConsecutiveLines)
{
    Report report;
    auto* page = static_cast<ReportPage*>(report.addPage(NodeKind::DotMatrixPage));
    ReportBand* data = report.addBand(*page, BandKind::MasterData);
    data->setHeight(20);
    data->setDataSetName(QStringLiteral("frDB"));
    auto* t = static_cast<TextObject*>(report.addObject(*data, NodeKind::DotMatrixText));
    t->setRect(QRectF(0, 0, 96, 20));
    t->setText(QStringLiteral("[frDB.\"ODA\"]"));
    MemoryBandSource rows;
    rows.addField(QStringLiteral("ODA"), BandFieldKind::Integer);
    QStringList expected;
    // Nine rows reach past the place where plain 20 pixel steps would leave a gap: tops of 60 and
    // 80 fall on rows 3 and 5.
    for (int i = 0; i < 9; ++i) {
        rows.addRow({101 + i});
        expected << QString::number(101 + i);
    }
    ReportEngine engine(report);
    // The name must match the band's dataset name and the prefix used in the expressions, as it is
    // what ties the rows to them.
    engine.setDataSource(QStringLiteral("frDB"), &rows);
    PreparedReport out;
    ASSERT_TRUE(engine.prepare(out));
    ASSERT_EQ(out.pageCount(), 1);
    QStringList lines;
    // Empty lines above the data are passed over, but one between or after the data rows is kept,
    // so a gap fails the comparison.
    for (const QString& line : CharacterGrid::lines(out.pages.front())) {
        if (!lines.isEmpty() || !line.isEmpty()) // from the first printed line on
            lines << line.trimmed();
    }
    EXPECT_EQ(lines, expected);
}

// A dot-matrix design with the band heights generated designs use (53, 31.5, 40, 20): the bands
// take whole rows, rule lines go on rows of their own, and a rule in a one-row band whose row
// holds text finds none.
TEST(CharacterGrid, DotMatrixPageWithLinesAtOffGridTops)
{
    Report report;
    auto* page = static_cast<ReportPage*>(report.addPage(NodeKind::DotMatrixPage));
    // No name is given, so the model numbers the bands by kind; the SUM expressions below count on
    // the data band being MasterData1.
    const auto band = [&](BandKind kind, double height) {
        ReportBand* b = report.addBand(*page, kind);
        b->setHeight(height);
        return b;
    };
    // Hides the file's own text() here: that one makes a finished item, this one adds a design
    // object whose expressions the engine still has to work out.
    const auto text = [&](ReportBand* b, double left, double top, double width, const QString& content, bool right = false) {
        auto* t = static_cast<TextObject*>(report.addObject(*b, NodeKind::DotMatrixText));
        t->setRect(QRectF(left, top, width, 20));
        t->setText(content);
        if (right)
            t->setHAlign(TextObject::HAlign::Right);
    };
    const auto rule = [&](ReportBand* b, double top) {
        report.addObject(*b, NodeKind::Line)->setRect(QRectF(0, top, 384, 0));
    };
    text(band(BandKind::ReportTitle, 53), 0, 0, 384, QStringLiteral("ÇAĞRI LİSTESİ"));
    ReportBand* header = band(BandKind::PageHeader, 31.5);
    text(header, 0, 0, 96, QStringLiteral("Oda"));
    text(header, 96, 0, 96, QStringLiteral("Tutar"), true);
    // Top 20 is 1.25 rows, so the rule falls on the header's second row, below the captions on the
    // first.
    rule(header, 20);
    ReportBand* group = band(BandKind::GroupHeader, 40);
    group->setCondition(QStringLiteral("frDB.\"GRUP\""));
    text(group, 0, 2, 192, QStringLiteral("Grup : [frDB.\"GRUP\"]"));
    ReportBand* data = band(BandKind::MasterData, 20);
    data->setDataSetName(QStringLiteral("frDB"));
    text(data, 0, 0, 96, QStringLiteral("[frDB.\"ODA\"]"));
    text(data, 96, 0, 96, QStringLiteral("[frDB.\"TUTAR\"]"), true);
    ReportBand* groupFooter = band(BandKind::GroupFooter, 20);
    // This rule finds no row: a band of 20 pixels takes one, and the sum at columns 10 to 19 lies
    // in the way of a rule across columns 0 to 39.
    rule(groupFooter, 0);
    text(groupFooter, 96, 0, 96, QStringLiteral("[SUM(<frDB.\"TUTAR\">,MasterData1)]"), true);
    ReportBand* footer = band(BandKind::Footer, 40);
    rule(footer, 0);
    text(footer, 0, 20, 96, QStringLiteral("Toplam"));
    text(footer, 96, 20, 96, QStringLiteral("[SUM(<frDB.\"TUTAR\">,MasterData1)]"), true);

    MemoryBandSource rows;
    rows.addField(QStringLiteral("GRUP"), BandFieldKind::Text);
    rows.addField(QStringLiteral("ODA"), BandFieldKind::Integer);
    rows.addField(QStringLiteral("TUTAR"), BandFieldKind::Integer);
    // i / 3 puts three rows in G01 and two in G02, with amounts of 10 + 20 + 30 = 60 and 40 + 50 =
    // 90, or 150 in all. Rows of one group must come one after the other.
    for (int i = 0; i < 5; ++i)
        rows.addRow({QStringLiteral("G0%1").arg(1 + i / 3), 101 + i, 10 * (i + 1)});
    ReportEngine engine(report);
    engine.setDataSource(QStringLiteral("frDB"), &rows);
    PreparedReport out;
    ASSERT_TRUE(engine.prepare(out));
    ASSERT_EQ(out.pageCount(), 1);
    // join puts no break after the last line, so one is added for a text file that ends in a
    // newline.
    expectReportGolden(QStringLiteral("dotmatrix_offgrid.txt"), CharacterGrid::lines(out.pages.front()).join(QLatin1Char('\n')) + QLatin1Char('\n'));
}

} // namespace
} // namespace velmora::test
