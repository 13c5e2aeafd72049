/*
 * Checks how numbers, dates and times become text and how typed text is read back, under the
 * regional settings in FormatSettings. Most tests walk a table of inputs and expected results and
 * count on the Turkish defaults: a comma for decimals, a dot for thousands and between the parts
 * of a date. Those settings are one shared object, reached through current(), which the formatters
 * and parsers consult when called. The last test changes it in place, so reset() has to run before
 * another test relies on the defaults.
 */
#include "platform/FormatSettings.h"

#include "platform/Clock.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace VELMORA_TEST_FILE {

using namespace velmora;

class FormatSettingsTest : public ::testing::Test {
protected:
    // Runs also after a failed assertion, so changed separators don't reach the next test.
    void TearDown() override { FormatSettings::reset(); }
};

TEST_F(FormatSettingsTest, FormatsNumbers)
{
    // The two texts differ only in the thousands separators; rounding, sign and decimals must
    // agree between formatNumber and formatFixed.
    struct Case {
        double value;
        int decimals;
        const char* grouped;
        const char* fixed;
    };
    // Ties go away from zero: 2.5 gives 3 and -2.5 gives -3. The double nearest to 1.005 lies
    // slightly below it, yet 1,01 is expected, so rounding has to follow the short decimal digits
    // and not the exact binary value. For the same reason 0.1 + 0.2 with 20 decimals ends in zeros
    // instead of showing the binary remainder. A value that rounds to zero, such as -0.001, loses
    // its sign.
    const Case cases[] = {
        {1234.5, 2, "1.234,50", "1234,50"},
        {0.005, 2, "0,01", "0,01"},
        {-1234.567, 2, "-1.234,57", "-1234,57"},
        {1.005, 2, "1,01", "1,01"},
        {2.5, 0, "3", "3"},
        {-2.5, 0, "-3", "-3"},
        {999.995, 2, "1.000,00", "1000,00"},
        {1234567.891, 0, "1.234.568", "1234568"},
        {-0.001, 2, "0,00", "0,00"},
        {0, 3, "0,000", "0,000"},
        {123, 2, "123,00", "123,00"},
        {1e20, 1, "100.000.000.000.000.000.000,0", "100000000000000000000,0"},
        {0.1 + 0.2, 20, "0,30000000000000000000", "0,30000000000000000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.grouped);
        EXPECT_EQ(formatNumber(c.value, c.decimals), QString::fromLatin1(c.grouped));
        EXPECT_EQ(formatFixed(c.value, c.decimals), QString::fromLatin1(c.fixed));
    }
}

TEST_F(FormatSettingsTest, FormatsGeneral)
{
    struct Case {
        double value;
        const char* expected;
    };
    // At most 15 significant digits are printed, which hides the remainder of 0.1 + 0.2.
    // 123456789012345 has exactly 15 digits before the decimal separator and stays plain, while
    // 1e15 needs 16 and turns to an exponent. On the small side 0.0001 is still plain and 0.00001
    // becomes 1E-5. No thousands separators are set.
    const Case cases[] = {
        {2.5, "2,5"}, {3, "3"}, {0.1 + 0.2, "0,3"}, {1e20, "1E20"}, {-1.5e20, "-1,5E20"},
        {0, "0"}, {-0.0, "0"}, {-12.75, "-12,75"}, {1.0 / 3, "0,333333333333333"},
        {123456789012345.0, "123456789012345"}, {1e15, "1E15"}, {0.0001, "0,0001"}, {0.00001, "1E-5"},
        {1234567.0, "1234567"}, {std::numeric_limits<double>::quiet_NaN(), "NAN"},
        {-std::numeric_limits<double>::infinity(), "-INF"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatGeneral(c.value), QString::fromLatin1(c.expected)) << c.expected;
}

TEST_F(FormatSettingsTest, ParsesNumbers)
{
    struct Case {
        const char* text;
        bool ok;
        double value;
    };
    // Thousands separators are optional, but where used they must be right: 1 to 3 digits first,
    // then groups of exactly 3. So "123.456" is 123456, while "1.23", "1234.567" and ".123" are no
    // numbers. Blanks and tabs are dropped around the text, not inside it. Digits may be missing
    // on one side of the decimal separator, as in ",5" and "12,".
    const Case cases[] = {
        {"1.234,5", true, 1234.5}, {"1234,5", true, 1234.5}, {" -1.234.567,25 ", true, -1234567.25},
        {"+7", true, 7}, {",5", true, 0.5}, {"12,", true, 12}, {"0", true, 0}, {"1E20", true, 1e20},
        {"123.456", true, 123456}, {"\t42\t", true, 42},
        {"", false, 0}, {"   ", false, 0}, {"-", false, 0}, {"abc", false, 0}, {"12a", false, 0},
        {"1.23", false, 0}, {"1234.567", false, 0}, {"1.2345", false, 0}, {".123", false, 0},
        {"1..234", false, 0}, {"1,2,3", false, 0}, {"1.234.", false, 0}, {"1,234.5", false, 0},
        {"- 5", false, 0}, {"1 234", false, 0}, {"1E", false, 0}, {"--1", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // No case expects -99, so a parser that returns true without storing a result is caught.
        double value = -99;
        EXPECT_EQ(tryParseNumber(QString::fromLatin1(c.text), &value), c.ok);
        // What the output holds after a refusal is not laid down here.
        if (c.ok) {
            EXPECT_DOUBLE_EQ(value, c.value);
        }
    }
}

TEST_F(FormatSettingsTest, ReadsFloatsWithoutThousandsSeparators)
{
    // As the Windows number conversion: a thousands separator makes the text no number, so
    // "0.250" never reads as 250.
    const struct {
        const char* text;
        bool ok;
        double value;
    } cases[] = {
        {"0,250", true, 0.25}, {" 1234,5 ", true, 1234.5}, {"-2", true, -2}, {"1E3", true, 1000},
        {"0.250", false, 0}, {"1.000", false, 0}, {"1.234,5", false, 0}, {"0,25,0", false, 0}, {"", false, 0},
    };
    // "1.234,5" marks the difference: tryParseNumber takes it as 1234.5, tryParseFloat refuses it.
    // Blanks around the text and exponents are still accepted.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        double value = -99;
        EXPECT_EQ(tryParseFloat(QString::fromLatin1(c.text), &value), c.ok);
        if (c.ok) {
            EXPECT_DOUBLE_EQ(value, c.value);
        }
    }
}

TEST_F(FormatSettingsTest, FormatsDatesAndTimes)
{
    // The 45 milliseconds tell z from zzz: 45 against 045.
    const QDateTime value(QDate(2024, 2, 5), QTime(9, 7, 3, 45));
    EXPECT_EQ(formatShortDate(value.date()), QStringLiteral("05.02.2024"));
    EXPECT_EQ(formatLongTime(value.time()), QStringLiteral("09:07:03"));
    EXPECT_EQ(formatDateTime(value), QStringLiteral("05.02.2024 09:07:03"));

    struct Case {
        const char* pattern;
        const char* expected;
    };
    // "/" stands for the date separator, hence the dots in the first result. n is minutes wherever
    // it stands, and m is minutes only right after the hours, even with nothing between them:
    // "yyyymmdd hhmm" has both meanings. ddddd is the whole short date, tt the long time and t the
    // time without seconds. Quoted text is copied, so "dd" in quotes is not a day.
    const Case cases[] = {
        {"dd/mm/yyyy", "05.02.2024"},
        {"d/m/yy", "5.2.24"},
        {"hh:mm:ss", "09:07:03"},
        {"h:n:s.z", "9:7:3.45"},
        {"hh:nn:ss.zzz", "09:07:03.045"},
        {"yyyymmdd hhmm", "20240205 0907"},
        {"HH:MM dd.MM", "09:07 05.02"},         // m after h is minutes; after ss it is the month again
        {"hh:nn:ss mm", "09:07:03 02"},
        {"ddddd tt", "05.02.2024 09:07:03"},
        {"ddddd t", "05.02.2024 09:07"},
        {"'Saat' hh \"dd\" d", "Saat 09 dd 5"},
        {"ddd dddd mmm mmmm", "Pzt Pazartesi Şub Şubat"},
        {"yyyy-mm-dd", "2024-02-05"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatDateTimeText(QString::fromUtf8(c.pattern), value), QString::fromUtf8(c.expected)) << c.pattern;
    // An invalid date and time gives empty text, without even the separators of the pattern.
    EXPECT_EQ(formatDateTimeText(QStringLiteral("dd/mm"), QDateTime()), QString());
}

TEST_F(FormatSettingsTest, ParsesShortDates)
{
    // Sets the current date to 2024, so that reading two-digit years, 24 as 2024 and 80 as 1980,
    // does not hang on the day of the run.
    ManualClock clock(QDateTime(QDate(2024, 6, 1), QTime(12, 0)));
    ScopedClock scoped(clock);
    struct Case {
        const char* text;
        QDate expected;
    };
    // An invalid QDate means refused: days and months that don't exist, a separator other than the
    // one set, a missing year or a negative day.
    const Case cases[] = {
        {"05.02.2024", QDate(2024, 2, 5)}, {"5.2.2024", QDate(2024, 2, 5)}, {" 29.02.2024 ", QDate(2024, 2, 29)},
        {"1.1.24", QDate(2024, 1, 1)},     {"1.1.80", QDate(1980, 1, 1)},   {"30.02.2024", QDate()},
        {"05/02/2024", QDate()},           {"05.02", QDate()},              {"a.b.c", QDate()},
        {"", QDate()},                     {"05.13.2024", QDate()},         {"-5.02.2024", QDate()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parseShortDate(QString::fromLatin1(c.text)), c.expected) << c.text;
}

TEST_F(FormatSettingsTest, ChangedSettingsAreUsedAndResetRestoresTurkish)
{
    // A reference to the live settings: each assignment takes effect with the next call.
    FormatSettings& fs = FormatSettings::current();
    fs.shortDateFormat = QStringLiteral("MM/dd/yyyy");
    fs.dateSeparator = QLatin1Char('/');
    fs.decimalSeparator = QLatin1Char('.');
    fs.thousandSeparator = QLatin1Char(',');
    const QDateTime value(QDate(2024, 2, 5), QTime(9, 7, 3));
    EXPECT_EQ(formatShortDate(value.date()), QStringLiteral("02/05/2024"));
    EXPECT_EQ(formatDateTimeText(QStringLiteral("dd/mm/yyyy"), value), QStringLiteral("05/02/2024"));
    // The order of day and month comes from shortDateFormat, so this is 5 February and not 2 May.
    // Leading zeros may be missing.
    EXPECT_EQ(parseShortDate(QStringLiteral("2/5/2024")), QDate(2024, 2, 5));
    EXPECT_EQ(formatNumber(1234.5, 2), QStringLiteral("1,234.50"));
    EXPECT_EQ(formatGeneral(2.5), QStringLiteral("2.5"));
    double parsed = 0;
    EXPECT_TRUE(tryParseNumber(QStringLiteral("1,234.5"), &parsed));
    EXPECT_DOUBLE_EQ(parsed, 1234.5);
    // The Turkish form, read with the same separators swapped, is no number any more.
    EXPECT_FALSE(tryParseNumber(QStringLiteral("1.234,5"), &parsed));

    // Called here and not left to TearDown, because the restored defaults are what the next two
    // lines check.
    FormatSettings::reset();
    EXPECT_EQ(formatShortDate(value.date()), QStringLiteral("05.02.2024"));
    EXPECT_EQ(formatNumber(1234.5, 2), QStringLiteral("1.234,50"));
}

} // namespace
