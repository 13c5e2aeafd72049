/*
 * Checks how a list of report lines is split into pages: where a page breaks, which footer and
 * headings it gets and which lines come out bold. The tests build numbered lines with report(),
 * run PrintTextPaged into a sink that stores what it is given, and compare the stored sequence.
 * The dashed rule in the list drives the layout, so one test leaves it out and expects its lines
 * back unchanged.
 */
#include "reports/text/PagedTextPrint.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace velmora {
namespace VELMORA_TEST_FILE {

struct WrittenLine {
    QString text;
    bool bold;
    int size;
};

class RecordingLineSink : public PagedLineSink {
public:
    std::vector<WrittenLine> lines;
    void writeLine(const QString& text, bool bold, int pointSize) override { lines.push_back({text, bold, pointSize}); }
    QStringList texts() const
    {
        QStringList all;
        for (const WrittenLine& line : lines)
            all << line.text;
        return all;
    }
};

// ruleAt is the index of the dashed rule and the titles go on the line before it, so it must be at
// least 1 and below count; a negative value leaves plain numbered lines.
QStringList report(int count, int ruleAt)
{
    QStringList lines;
    for (int i = 0; i < count; ++i)
        lines << QStringLiteral("Satir %1").arg(i);
    if (ruleAt >= 0) {
        lines[ruleAt - 1] = QStringLiteral("Oda  Tutar");
        lines[ruleAt] = QStringLiteral("---- -----");
    }
    return lines;
}

TEST(PagedTextPrint, PagesCloseWithAFooterAndRepeatTheColumnHeadings)
{
    RecordingLineSink sink;
    PrintTextPaged(report(100, 3), 75, 9, sink);
    const QStringList out = sink.texts();
    const qsizetype footer = out.indexOf(QStringLiteral(" Sayfa : 1 ") + QChar(12));
    ASSERT_EQ(footer, 77); // lines 0 to 74, an empty line, the rule
    EXPECT_EQ(out.mid(73, 11), QStringList({QStringLiteral("Satir 73"), QStringLiteral("Satir 74"), QString(),
                                            QStringLiteral(" ___________"), QStringLiteral(" Sayfa : 1 ") + QChar(12),
                                            QString(), QString(), QString(), QStringLiteral("Oda  Tutar"),
                                            QStringLiteral("---- -----"), QStringLiteral("Satir 75")}));
    // The last page: 100 lines modulo the 72 of a later page, padded to 70.
    const qsizetype last = out.indexOf(QStringLiteral("Satir 99"));
    // 100 mod 72 is 28, and 70 - 28 gives the 42 empty lines; the 2 more end with the footer,
    // which has no form feed here.
    EXPECT_EQ(out.size() - last - 1, 42 + 2);
    EXPECT_EQ(out.mid(last + 1, 42), QStringList(42, QString()));
    EXPECT_EQ(out.last(), QStringLiteral(" Sayfa : 2"));
    EXPECT_EQ(out.filter(QStringLiteral("Sayfa")).size(), 2);
}

TEST(PagedTextPrint, ColumnHeadingsBoldTheBodyRegularTotalsUnderADoubleRuleBold)
{
    QStringList lines = report(8, 3);
    // Index 6 starts the totals: bold from there on, while 4 and 5, between the two rules, stay
    // regular.
    lines[6] = QStringLiteral("==== =====");
    RecordingLineSink sink;
    PrintTextPaged(lines, 75, 11, sink);
    std::vector<bool> bold;
    for (int i = 0; i < 8; ++i)
        bold.push_back(sink.lines.at(i).bold);
    EXPECT_EQ(bold, std::vector<bool>({true, true, true, true, false, false, true, true}));
    EXPECT_EQ(sink.lines.at(0).size, 11);
}

TEST(PagedTextPrint, AReportWithoutADashedRuleHasNoPages)
{
    RecordingLineSink sink;
    PrintTextPaged(report(200, -1), 75, 9, sink);
    EXPECT_EQ(sink.texts(), report(200, -1));
}

TEST(PagedTextPrint, LinesPerPageFromTheEditAndTheOrientation)
{
    // Text that is no number falls back to 75 lines; landscape cuts 75 to 53 and 60 to 42.
    const struct {
        const char* text;
        bool landscape;
        int lines;
    } cases[] = {{"75", false, 75}, {"75", true, 53}, {"satir", false, 75}, {"60", true, 42}};
    for (const auto& c : cases)
        EXPECT_EQ(LinesPerPage(QString::fromLatin1(c.text), c.landscape), c.lines) << c.text << c.landscape;
}

} // namespace
} // namespace velmora
