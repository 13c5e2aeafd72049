// The report's number formatter must print exactly what formatNumber prints.

#include "ReportTestSupport.h"

#include "platform/FormatSettings.h"
#include "reports/text/ReportNumberFormat.h"

#include <cmath>
#include <limits>
#include <random>

namespace velmora::test {
namespace {

class ReportNumberFormatTest : public ReportTest {
protected:
    // The ASSERT ends this helper at the first differing count of decimals, but the caller's loop
    // goes on with its next value.
    void expectSameAsFormatNumber(double value)
    {
        for (int decimals = 0; decimals <= 5; ++decimals)
            ASSERT_EQ(ReportNumberFormat::format(value, decimals), formatNumber(value, decimals))
                << value << " decimals " << decimals;
    }
};

TEST_F(ReportNumberFormatTest, EdgeValuesMatchFormatNumber)
{
    // Among these are negative zero, ties a double cannot hold exactly such as 1.005, values where
    // rounding carries into a new digit such as 999.5, and both ends of the double range.
    const double values[] = {0.0,        -0.0,       0.5,       -0.5,       0.05,      0.004,      0.0049999,
                             1.005,      2.345,      9.995,     99.5,       999.5,     999999.5,   -999999.995,
                             1234567.891, 1e14,      99999999999999.9, 123456789012345.0, 1e15,   1e18,
                             1e-7,       30.50000000001, 1264.75, -60.0,     1e-20,     5e-324,     1.7e308};
    for (double v : values)
        expectSameAsFormatNumber(v);
    // A literal is needed besides the comparisons, since two formatters wrong in the same way
    // would still agree.
    EXPECT_EQ(ReportNumberFormat::format(1234567.891, 2), QStringLiteral("1.234.567,89"));
    EXPECT_EQ(ReportNumberFormat::format(std::numeric_limits<double>::infinity(), 2), formatNumber(INFINITY, 2));
}

TEST_F(ReportNumberFormatTest, RandomValuesAndOtherSeparatorsMatchFormatNumber)
{
    // The fixed seed repeats the same values on each run, so a failure can be reproduced.
    std::mt19937_64 random(17);
    std::uniform_real_distribution<double> mantissa(-1.0, 1.0);
    std::uniform_int_distribution<int> scale(-6, 16);
    for (int i = 0; i < 20000; ++i)
        expectSameAsFormatNumber(mantissa(random) * std::pow(10.0, scale(random)));
    for (int i = 0; i < 5000; ++i)
        expectSameAsFormatNumber(std::round(mantissa(random) * 1e8) / 100.0); // amounts in cents

    // format() takes no separators as arguments, so it has to notice this change itself;
    // separators remembered from earlier calls would fail the checks below.
    FormatSettings::current().decimalSeparator = QLatin1Char('.');
    FormatSettings::current().thousandSeparator = QLatin1Char(',');
    EXPECT_EQ(ReportNumberFormat::format(-1234.5, 2), QStringLiteral("-1,234.50"));
    expectSameAsFormatNumber(9876543.21);
}

} // namespace
} // namespace velmora::test
