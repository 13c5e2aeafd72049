// Dot-matrix pages as character lines: placement on the 10 cpi / 6 lpi grid, alignment,
// cutting, wrapping, lines, and what is dropped.

#include "platform/report/CharacterGrid.h"

#include <gtest/gtest.h>

namespace velmora::test {
namespace {

using namespace velmora::report;

PreparedItem text(double left, double top, double width, double height, const QString& value,
                  Qt::Alignment align = Qt::AlignLeft, bool wrap = false)
{
    PreparedItem item;
    item.kind = PreparedItem::Kind::Text;
    item.rect = QRectF(left, top, width, height);
    item.text = value;
    item.alignment = align | Qt::AlignTop;
    item.wordWrap = wrap;
    return item;
}

PreparedItem line(double left, double top, double width, double height)
{
    PreparedItem item;
    item.kind = PreparedItem::Kind::Line;
    item.rect = QRectF(left, top, width, height);
    return item;
}

TEST(CharacterGrid, PlacesItemsOnTheGrid)
{
    const struct {
        const char* name;
        PreparedItem item;
        QStringList expected;
    } cases[] = {
        {"column and line from the edges", text(96, 32, 96, 16, QStringLiteral("Oda")), {"", "", "          Oda"}},
        {"near edges round to the grid", text(19, 15, 48, 16, QStringLiteral("A")), {"", "  A"}},
        {"right aligned in its width", text(0, 0, 57.6, 16, QStringLiteral("7,50"), Qt::AlignRight), {"  7,50"}},
        {"centred", text(0, 0, 96, 16, QStringLiteral("AB"), Qt::AlignHCenter), {"    AB"}},
        {"cut to its width", text(0, 0, 38.4, 16, QStringLiteral("Çikolata")), {"Çiko"}},
        {"line breaks go down", text(0, 0, 96, 32, QStringLiteral("a\nb\nc")), {"a", "b"}},
        {"wrapped at blanks", text(0, 0, 96, 48, QStringLiteral("bir iki üç dört"), Qt::AlignLeft, true),
         {"bir iki üç", "dört"}},
        {"a horizontal line", line(9.6, 16, 48, 0), {"", " -----"}},
        {"a vertical line", line(0, 0, 0, 48), {"|", "|", "|"}},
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
    page.items.push_back(text(38.4, 0, 38.4, 16, QStringLiteral("ab  ")));
    page.items.push_back(text(0, 160, 96, 16, QStringLiteral("   ")));
    PreparedItem picture;
    picture.kind = PreparedItem::Kind::Picture;
    picture.rect = QRectF(0, 200, 50, 50);
    page.items.push_back(picture);
    EXPECT_EQ(CharacterGrid::lines(page), QStringList{QStringLiteral("xxxxab  xx")});
}

} // namespace
} // namespace velmora::test
