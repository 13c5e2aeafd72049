// FormatFloat patterns: digits, groups, optional decimals, text around the number and the
// positive;negative;zero sections, in the regional separators of the moment.

#include "platform/DisplayFormat.h"
#include "platform/FormatSettings.h"

#include <gtest/gtest.h>


namespace velmora::test {
namespace VELMORA_TEST_FILE {

struct PatternCase {
    const char* pattern;
    double value;
    const char* expected;
};

class FloatPatternTest : public ::testing::Test {
protected:
    void SetUp() override { FormatSettings::reset(); }
    void TearDown() override { FormatSettings::reset(); }

    static void expectAll(std::initializer_list<PatternCase> cases)
    {
        for (const PatternCase& c : cases) {
            EXPECT_EQ(formatFloatPattern(c.value, QString::fromUtf8(c.pattern)).toStdString(), c.expected)
                << "pattern \"" << c.pattern << "\" value " << c.value;
        }
    }
};

TEST_F(FloatPatternTest, PatternsAndValues)
{
    expectAll({
        {"#,##0.00", 1234.5, "1.234,50"},
        {"#,##0.00", -1234.5, "-1.234,50"},
        {"#,##0.00", 0, "0,00"},
        {"#,##0.00", -0.001, "0,00"}, // rounds to zero: no sign
        {"#,##0.00", 999.999, "1.000,00"},
        {"#,##0.00", 1e15, "1.000.000.000.000.000,00"},
        {"0.00", 1234567.891, "1234567,89"},
        {"###,###", 1234567, "1.234.567"},
        {"###,###", 0, ""},
        {"###,###.##", 12.5, "12,5"},
        {"#.##", 0.5, ",5"},
        {"#", 0, ""},
        {"0", -7.5, "-8"},
        {"00000", 42, "00042"},
        {"0.0#", 1.5, "1,5"},
        {"0.0#", 1.25, "1,25"},
        {"0.0#", 2, "2,0"},
        {"0.###", 3.14159, "3,142"},
        {"#,##0 TL", 1500, "1.500 TL"},
        {"TL #,##0.00", 2.5, "TL 2,50"},
        {"0.00 %", 12.5, "12,50 %"},
        {"No. 000", 7, "No7,000"},
        {"0.00;(0.00)", -3.2, "(3,20)"},
        {"0.00;(0.00)", 3.2, "3,20"},
        {"0.00;(0.00);sıfır", 0, "sıfır"},
        {"0.00;;sıfır", -1, "-1,00"}, // an empty negative section: the positive one, signed
        {"#,##0.00;-#,##0.00;-", 0, "-"},
        {"abc", 5, "abc"},
        {"", 5, ""},
    });
}

// The pattern's "." and "," are syntax; the text takes the separators set now, also for a
// pattern formatted before they changed.
TEST_F(FloatPatternTest, SeparatorsAreTheCurrentOnes)
{
    expectAll({{"#,##0.00", 1234.5, "1.234,50"}, {"0.0#", 1.5, "1,5"}});
    FormatSettings::current().decimalSeparator = QLatin1Char('.');
    FormatSettings::current().thousandSeparator = QLatin1Char(',');
    expectAll({{"#,##0.00", 1234.5, "1,234.50"}, {"0.0#", 1.5, "1.5"}, {"#.##", 0.5, ".5"}});
}

} // namespace VELMORA_TEST_FILE
} // namespace velmora::test
