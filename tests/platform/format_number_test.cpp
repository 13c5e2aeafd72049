// formatNumber's fast path must print exactly what the general decimal digits give.

#include "platform/FormatSettings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

namespace velmora::test {
namespace VELMORA_TEST_FILE {

// Both functions read the shared settings, so each test starts from the defaults and leaves them
// behind.
class FormatNumberTest : public ::testing::Test {
protected:
    void SetUp() override { FormatSettings::reset(); }
    void TearDown() override { FormatSettings::reset(); }
    // The ASSERT returns from this helper only: a failing value stops at its first bad count of
    // decimals, and the caller goes on to the next value.
    void expectSameAsDecimalDigits(double value)
    {
        for (int decimals = 0; decimals <= 5; ++decimals)
            ASSERT_EQ(formatNumber(value, decimals), formatNumberByDecimalDigits(value, decimals))
                << value << " decimals " << decimals;
    }
};

TEST_F(FormatNumberTest, EdgeValuesMatchTheDecimalDigits)
{
    // Rounding can add a digit and a group: 999.5 with no decimals is 1.000, and 999999.5 is
    // 1.000.000. The other values probe negative zero, ties, and the smallest and nearly the
    // largest double.
    const double values[] = {0.0,        -0.0,       0.5,       -0.5,       0.05,      0.004,      0.0049999,
                             1.005,      2.345,      9.995,     99.5,       999.5,     999999.5,   -999999.995,
                             1234567.891, 1e14,      99999999999999.9, 123456789012345.0, 1e15,   1e18,
                             1e-7,       30.50000000001, 1264.75, -60.0,     1e-20,     5e-324,     1.7e308};
    for (double v : values)
        expectSameAsDecimalDigits(v);
    EXPECT_EQ(formatNumber(1234567.891, 2), QStringLiteral("1.234.567,89"));
    EXPECT_EQ(formatNumber(std::numeric_limits<double>::infinity(), 2), QStringLiteral("INF"));
}

TEST_F(FormatNumberTest, RandomValuesAndOtherSeparatorsMatchTheDecimalDigits)
{
    // A fixed seed repeats the same values on each run, so a failure can be reproduced.
    std::mt19937_64 random(17);
    std::uniform_real_distribution<double> mantissa(-1.0, 1.0);
    // Powers from -6 to 16 spread the magnitudes from tiny fractions up to 1e16.
    std::uniform_int_distribution<int> scale(-6, 16);
    for (int i = 0; i < 20000; ++i)
        expectSameAsDecimalDigits(mantissa(random) * std::pow(10.0, scale(random)));
    for (int i = 0; i < 5000; ++i)
        expectSameAsDecimalDigits(std::round(mantissa(random) * 1e8) / 100.0); // amounts in cents

    // Changed after thousands of calls with the defaults, so separators remembered from an earlier
    // call would show here.
    FormatSettings::current().decimalSeparator = QLatin1Char('.');
    FormatSettings::current().thousandSeparator = QLatin1Char(',');
    EXPECT_EQ(formatNumber(-1234.5, 2), QStringLiteral("-1,234.50"));
    expectSameAsDecimalDigits(9876543.21);
}

} // namespace
} // namespace velmora::test
