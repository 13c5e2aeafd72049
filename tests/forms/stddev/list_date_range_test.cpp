/*
 * Checks the date arithmetic behind a list's date filter: periods chosen by tag or by index, the
 * last date's adjustment when the first one moves, and the SQL text made from the finished range.
 * The period functions take today as an argument, so fixed dates give fixed answers.
 */
#include "forms/stddev/ListDateRange.h"

#include <gtest/gtest.h>

namespace velmora {
namespace VELMORA_TEST_FILE {

const QDate wednesday(2024, 3, 13);

TEST(ListDateRange, InitialPeriodsByTag)
{
    struct Case {
        int tag;
        QDate today;
        ListDateRange expected;
    };
    // Tag 4 runs from today to the end of the month, so 10 February 2024 ends on the 29th. Tags 0
    // and 7 name no period and give ZeroDate() at both ends.
    const Case cases[] = {
        {1, wednesday, {wednesday, wednesday}},
        {2, wednesday, {QDate(2024, 3, 1), QDate(2024, 3, 31)}},
        {3, wednesday, {QDate(2024, 1, 1), QDate(2024, 12, 31)}},
        {4, wednesday, {wednesday, QDate(2024, 3, 31)}},
        {4, QDate(2024, 2, 10), {QDate(2024, 2, 10), QDate(2024, 2, 29)}},
        {0, wednesday, {ZeroDate(), ZeroDate()}},
        {7, wednesday, {ZeroDate(), ZeroDate()}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(InitialDateRange(c.tag, c.today), c.expected) << "tag " << c.tag;
    // ZeroDate() is a valid QDate, so isNull() does not detect an unset range; compare with
    // ZeroDate() instead.
    EXPECT_EQ(ZeroDate(), QDate(1899, 12, 30));
}

TEST(ListDateRange, PeriodList)
{
    struct Case {
        int index;
        QDate today;
        ListDateRange expected;
    };
    // Weeks run from Monday to Sunday. Index 3 is the month before today's, so 15 January 2024
    // crosses the year into December 2023.
    const Case cases[] = {
        {0, wednesday, {wednesday, wednesday}},
        {1, wednesday, {QDate(2024, 3, 11), QDate(2024, 3, 17)}},
        {1, QDate(2024, 3, 17), {QDate(2024, 3, 11), QDate(2024, 3, 17)}}, // a Sunday ends its week
        {1, QDate(2024, 3, 11), {QDate(2024, 3, 11), QDate(2024, 3, 17)}},
        {2, wednesday, {QDate(2024, 3, 1), QDate(2024, 3, 31)}},
        {3, QDate(2024, 3, 1), {QDate(2024, 2, 1), QDate(2024, 2, 29)}},
        {3, QDate(2023, 3, 1), {QDate(2023, 2, 1), QDate(2023, 2, 28)}},
        {3, QDate(2024, 1, 15), {QDate(2023, 12, 1), QDate(2023, 12, 31)}},
        {4, wednesday, {QDate(2024, 1, 1), QDate(2024, 12, 31)}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PeriodDateRange(c.index, c.today), c.expected) << "index " << c.index;
    // A caption's position must equal the index PeriodDateRange understands: 3 is the previous
    // month in both.
    EXPECT_EQ(DatePeriodCaptions().at(3), QStringLiteral("Geçen Ay"));
}

TEST(ListDateRange, FirstDateLaterThanLastMovesTheLast)
{
    EXPECT_EQ(LastDateAfterFirstChanged(QDate(2024, 3, 20), QDate(2024, 3, 10)), QDate(2024, 3, 20));
    EXPECT_EQ(LastDateAfterFirstChanged(QDate(2024, 3, 1), QDate(2024, 3, 10)), QDate(2024, 3, 10));
}

TEST(ListDateRange, ConditionInTSql)
{
    const ListDateRange march{QDate(2024, 3, 1), QDate(2024, 3, 31)};
    // Both ends are included, and the parentheses hold the inner AND together when further
    // conditions are joined on.
    EXPECT_EQ(DateRangeCondition(QStringLiteral("TARIH"), march),
              QStringLiteral("(TARIH BETWEEN '20240301' AND '20240331')"));
}

} // namespace
} // namespace velmora
