// What the engine reads of its rows. "[TotalPages#]": the pages are counted by a layout run
// before the final one; whatever the groups break on (a field, a report variable, an aggregate)
// and however the bands grow, the total printed is the number of pages, and counting reads no
// field the group conditions do not. A field only printed as its display text is read once a
// row, for that text; one that an expression reads is read for its value too.

#include "report_test_data.h"

#include "platform/report/BandDataSource.h"
#include "platform/report/Report.h"
#include "platform/report/ReportBand.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/TextMeasurer.h"
#include "platform/report/TextObject.h"

#include <gtest/gtest.h>

#include <map>

namespace velmora::test {
namespace VELMORA_TEST_FILE {

using namespace velmora::report;

// Six calls on three floors, each field's reads counted.
class CountedCalls final : public BandDataSource {
public:
    int fieldCount() const override { return 3; }
    QString fieldName(int index) const override { return QString::fromLatin1(kNames[index]); }
    BandFieldKind fieldKind(int index) const override { return index == 1 ? BandFieldKind::Integer : BandFieldKind::Text; }
    QVariant value(int index) const override
    {
        ++reads[index];
        switch (index) {
        case 0: return QStringLiteral("Kat %1").arg(1 + m_row / 2);
        case 1: return 101 + m_row;
        default: return QStringLiteral("%1. arama").arg(m_row + 1).repeated(m_noteRepeats);
        }
    }
    void first() override { m_row = 0; }
    void next() override { ++m_row; }
    bool eof() const override { return m_row >= count(); }
    int count() const override { return 6; }

    void setNoteRepeats(int repeats) { m_noteRepeats = repeats; }
    mutable std::map<int, int> reads;

private:
    static constexpr const char* kNames[] = {"KAT", "ODA", "NOT"};
    int m_row = 0;
    int m_noteRepeats = 1;
};

// 10 pixels a line, 10 characters a line in 100 pixels.
class LineMeasurer final : public TextMeasurer {
public:
    double textHeight(const QString& text, const ReportFont&, double width, bool) const override
    {
        const auto perLine = std::max<qsizetype>(1, static_cast<qsizetype>(width / 10));
        return static_cast<double>((text.size() + perLine - 1) / perLine) * 10.0;
    }
};

class RowReading : public ::testing::Test {
protected:
    ReportBand* band(BandKind kind, double height, const QString& text = QString())
    {
        return addTextBand(report, page, kind, height, text);
    }

    PreparedReport run()
    {
        LineMeasurer measurer;
        PrepareOptions options;
        options.measurer = &measurer;
        ReportEngine engine(report);
        engine.setDataSource(QStringLiteral("frDB"), &calls);
        PreparedReport out;
        EXPECT_TRUE(engine.prepare(out, options));
        return out;
    }

    // The page footer's "page/pages" texts.
    QStringList prepare() { return textsOf(run(), QStringLiteral("PageFooter1Text")); }

    static QStringList numbered(int pages)
    {
        QStringList numbers;
        for (int p = 1; p <= pages; ++p)
            numbers << QStringLiteral("%1/%2").arg(p).arg(pages);
        return numbers;
    }

    Report report;
    ReportPage* page = nullptr;
    CountedCalls calls;
};

TEST_F(RowReading, TheTotalIsThePagesPrintedWhateverTheGroupsBreakOn)
{
    const struct {
        const char* name;
        const char* condition;
        bool stretched; // the data band grows with a note of 1,000 pixels a row
        bool tall;      // a summary of 2,500 pixels that does not stretch goes on over pages
        int pages;
    } cases[] = {
        {"a field", "frDB.\"KAT\"", false, false, 3},
        {"a report variable that reads a field", "Kat", false, false, 3},
        // true for three rows, then a new group (its header resets the count): false for one row,
        // true for the last two
        {"an aggregate", "COUNT(MasterData1) < 3", false, false, 3},
        {"a field, rows that stretch", "frDB.\"KAT\"", true, false, 6},
        {"a field, a summary taller than a page", "frDB.\"KAT\"", false, true, 5},
    };
    for (const auto& c : cases) {
        report.clear();
        page = nullptr;
        report.setVariable(QStringLiteral("Kat"), QStringLiteral("<frDB.\"KAT\">"));
        calls.setNoteRepeats(c.stretched ? 100 : 1);
        band(BandKind::PageFooter, 20, QStringLiteral("[Page#]/[TotalPages#]"));
        ReportBand* floor = band(BandKind::GroupHeader, 20, QStringLiteral("[frDB.\"KAT\"]"));
        floor->setCondition(QString::fromLatin1(c.condition));
        floor->setStartNewPage(true);
        band(BandKind::MasterData, 20, QStringLiteral("[frDB.\"NOT\"]"))->setStretched(c.stretched);
        report.find<TextObject>(QStringLiteral("MasterData1Text"))
            ->setStretch(c.stretched ? TextObject::Stretch::ActualHeight : TextObject::Stretch::None);
        if (c.tall)
            band(BandKind::ReportSummary, 2500, QStringLiteral("[COUNT(MasterData1)]"));
        EXPECT_EQ(prepare(), numbered(c.pages)) << c.name;
    }
}

TEST_F(RowReading, CountingReadsOnlyTheFieldsTheGroupsBreakOn)
{
    band(BandKind::PageFooter, 20, QStringLiteral("[Page#]"));
    band(BandKind::GroupHeader, 20, QStringLiteral("[frDB.\"KAT\"]"))->setCondition(QStringLiteral("frDB.\"KAT\""));
    band(BandKind::MasterData, 20, QStringLiteral("[frDB.\"ODA\"] [frDB.\"NOT\"]"));
    ASSERT_EQ(prepare(), QStringList{QStringLiteral("1")});
    const std::map<int, int> once = calls.reads;

    calls.reads.clear();
    report.find<TextObject>(QStringLiteral("PageFooter1Text"))->setText(QStringLiteral("[Page#]/[TotalPages#]"));
    ASSERT_EQ(prepare(), QStringList{QStringLiteral("1/1")});
    EXPECT_EQ(calls.reads[0], once.at(0) + calls.count()); // the condition's field, once a row more
    EXPECT_EQ(calls.reads[1], once.at(1));
    EXPECT_EQ(calls.reads[2], once.at(2));
}

TEST_F(RowReading, AFieldIsReadForItsValueOnlyWhereAnExpressionReadsIt)
{
    const struct {
        const char* name;
        const char* summary; // beside the rooms printed by the data band
        const char* printed;
        int roomReads;
    } cases[] = {
        {"printed alone: once a row, for its text", "", "", 6},
        {"summed too", "[SUM(<frDB.\"ODA\">,MasterData1)]", "621", 12},
        {"through a report variable", "[Oda]", "106", 12},
    };
    for (const auto& c : cases) {
        report.clear();
        page = nullptr;
        calls.reads.clear();
        report.setVariable(QStringLiteral("Oda"), QStringLiteral("<frDB.\"ODA\">"));
        band(BandKind::MasterData, 20, QStringLiteral("[frDB.\"ODA\"]"));
        band(BandKind::ReportSummary, 20, QString::fromLatin1(c.summary));
        const PreparedReport out = run();
        EXPECT_EQ(textsOf(out, QStringLiteral("MasterData1Text")).join(QLatin1Char(' ')),
                  QStringLiteral("101 102 103 104 105 106"))
            << c.name;
        EXPECT_EQ(textsOf(out, QStringLiteral("ReportSummary1Text")).join(QString()), QString::fromLatin1(c.printed)) << c.name;
        EXPECT_EQ(calls.reads[1], c.roomReads) << c.name;
    }
}

} // namespace VELMORA_TEST_FILE
} // namespace velmora::test
