/*
 * Pins how raw record text becomes numbers, times and substrings, with unusable input giving zero,
 * midnight or an empty string. Each test feeds literals straight to the static functions. The time
 * test also changes the shared format settings, so it resets them before and after.
 */
#include "exchange/records/RecordFields.h"

#include "platform/FormatSettings.h"

#include <gtest/gtest.h>

namespace velmora {
namespace VELMORA_TEST_FILE {

TEST(RecordFields, ReadsIntegersOrZero)
{
    // One bad character voids the whole field: 12ab gives 0, not 12. The lowest int is written as
    // a subtraction because 2147483648 does not fit an int before the minus applies.
    const struct {
        const char* text;
        int value;
    } cases[] = {
        {"0012", 12}, {"  12", 12}, {"12  ", 12}, {"+5", 5}, {"  -1", -1}, {"", 0}, {"    ", 0},
        {"12ab", 0},  {"-", 0},     {"1 2", 0},   {"$1F", 0}, {"1.5", 0},  {"2147483647", 2147483647},
        {"2147483648", 0}, {"-2147483648", -2147483647 - 1}, {"99999999999999999999", 0}, {"١٢", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(RecordFields::readInteger(QString::fromUtf8(c.text)), c.value);
    }
}

TEST(RecordFields, ReadsTimesOfDayOrMidnight)
{
    FormatSettings::reset();
    const struct {
        const char* text;
        QTime time;
    } cases[] = {
        {"10:06:02", QTime(10, 6, 2)}, {" 7:30 ", QTime(7, 30)}, {"7", QTime(7, 0)},
        {"23:59:59", QTime(23, 59, 59)}, {"24:00:00", QTime(0, 0)}, {"10:60", QTime(0, 0)},
        {"10:", QTime(0, 0)}, {"", QTime(0, 0)}, {"ab:cd:ef", QTime(0, 0)}, {"10.06.02", QTime(0, 0)},
        {"1:2:3:4", QTime(0, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(RecordFields::readTimeOfDay(QString::fromUtf8(c.text)), c.time);
    }
    // The separator is taken from the current settings, so text that gave midnight above now reads
    // as a time.
    FormatSettings::current().timeSeparator = QLatin1Char('.');
    EXPECT_EQ(RecordFields::readTimeOfDay(QStringLiteral("10.06.02")), QTime(10, 6, 2));
    FormatSettings::reset();
}

TEST(RecordFields, CutsLikeCopy)
{
    // Positions count from 1, so start 2 with length 3 gives BCD.
    EXPECT_EQ(RecordFields::cut(QStringLiteral("ABCDEF"), 2, 3), QStringLiteral("BCD"));
    EXPECT_EQ(RecordFields::cut(QStringLiteral("ABCDEF"), 5, 8), QStringLiteral("EF"));
    EXPECT_EQ(RecordFields::cut(QStringLiteral("ABCDEF"), 7, 2), QString());
    EXPECT_EQ(RecordFields::cut(QStringLiteral("ABCDEF"), 0, 2), QString());
}

} // namespace
} // namespace velmora
