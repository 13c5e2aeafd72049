/*
 * Feeds clipboard text to PastedCells::lines and compares the whole result with the expected
 * lines, each a list of cells. One table holds the cases and one loop runs them, so another
 * splitting rule is tested by adding a row. The rows pin down line ends, empty cells, quoting and
 * cells longer than a hundred UTF-16 units.
 */
#include "forms/stddev/PastedCells.h"

#include "support/QtPrint.h"

#include <gtest/gtest.h>

namespace velmora {
namespace VELMORA_TEST_FILE {

using Lines = QList<QStringList>;

TEST(PastedCellsTest, SplitsLinesAndCellsAsSpreadsheetsCopyThem)
{
    // The lengths lie around 100 units on purpose. With 99 units in front, the smile takes units
    // 100 and 101, so a cut after 100 would tear its pair apart.
    const QString hundred(100, u'x');
    const QString smile = QString::fromUtf8("\xF0\x9F\x98\x80"); // a character of two UTF-16 units
    const struct {
        const char* name;
        QString text;
        Lines lines;
    } cases[] = {
        {"CR LF with a final line end", "A\tB\r\n1\t2\r\n", {{"A", "B"}, {"1", "2"}}},
        {"LF only, no final line end", "A\tB\n1\t2", {{"A", "B"}, {"1", "2"}}},
        {"CR only", "A\rB\r", {{"A"}, {"B"}}},
        {"empty line in the middle is one empty cell", "A\r\n\r\nB\r\n", {{"A"}, {""}, {"B"}}},
        {"an empty last cell is not counted, one before it is", "1\t\t\r\n2\t\r\n3\t", {{"1", ""}, {"2"}, {"3"}}},
        {"empty cells inside a line stay", "\t2\t\t4", {{"", "2", "", "4"}}},
        {"a quoted cell keeps its TAB", "\"a\tb\"\tc\r\n", {{"a\tb", "c"}}},
        {"a quoted cell keeps its line breaks", "1\t\"iki\r\nsatır\"\t3\r\n4\r\n", {{"1", "iki\r\nsatır", "3"}, {"4"}}},
        {"doubled quotes inside a quoted cell", "\"5\"\" boru\"\t\"\"\"a\"\"\"", {{"5\" boru", "\"a\""}}},
        {"quotes that do not enclose the cell are text", "\"a\" b\t5\"\t\"açık", {{"\"a\" b", "5\"", "\"açık"}}},
        {"Unicode text is kept", "Çağrı\tŞişli\tğüöı", {{"Çağrı", "Şişli", "ğüöı"}}},
        {"a long cell is kept whole", hundred + "yz\t" + hundred, {{hundred + "yz", hundred}}},
        {"characters of two units stay whole", QString(99, u'x') + smile + "z", {{QString(99, u'x') + smile + "z"}}},
        {"a long line keeps all its cells whole", QString(1500, u'x') + "\tson", {{QString(1500, u'x'), "son"}}},
        {"nothing", "", {}},
    };
    // The check does not stop the loop, so one failing row still lets the others run, and the
    // trace names the row.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PastedCells::lines(c.text), c.lines);
    }
}

} // namespace
} // namespace velmora
