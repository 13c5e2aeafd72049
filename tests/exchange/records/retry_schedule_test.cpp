// When failed records are tried again, and which errors are written once.
#include "exchange/records/RetrySchedule.h"

#include <gtest/gtest.h>

namespace velmora {
namespace VELMORA_TEST_FILE {

TEST(RetryScheduleTest, ThePauseGrowsWithTheFailures)
{
    const struct {
        int failures;
        qint64 pauseMs;
    } cases[] = {
        {0, 0}, {1, 0}, {2, 30 * 1000}, {3, 2 * 60 * 1000}, {4, 10 * 60 * 1000}, {50, 10 * 60 * 1000},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RetrySchedule::delayMs(c.failures), c.pauseMs) << c.failures;
}

TEST(RetryScheduleTest, AFailedLineIsDueAfterItsPauseAndOthersAlways)
{
    RetrySchedule schedule;
    const struct {
        qint64 failAtMs;
        qint64 dueAtMs; // the first moment it may be tried again
    } tries[] = {
        {1000, 1000},     // the first failure: the next tick
        {6000, 36000},    // the second: 30 s
        {36000, 156000},  // the third: 2 min
        {156000, 756000}, // from then on: 10 min
        {756000, 1356000},
    };
    for (const auto& t : tries) {
        schedule.fail(7, t.failAtMs);
        EXPECT_FALSE(schedule.isDue(7, t.dueAtMs - 1) && t.dueAtMs > t.failAtMs) << t.failAtMs;
        EXPECT_TRUE(schedule.isDue(7, t.dueAtMs)) << t.failAtMs;
        EXPECT_TRUE(schedule.isDue(8, t.failAtMs)); // a line that never failed
    }
    EXPECT_EQ(schedule.pendingCount(), 1);

    schedule.makeAllDue();
    EXPECT_TRUE(schedule.isDue(7, 0));
    schedule.fail(7, 0); // the count goes on after the operator's retry
    EXPECT_FALSE(schedule.isDue(7, 10 * 60 * 1000 - 1));

    schedule.forget(7);
    EXPECT_EQ(schedule.pendingCount(), 0);
    EXPECT_TRUE(schedule.isDue(7, 0));
}

TEST(RetryScheduleTest, AnErrorIsNewOnceWhileLinesArePending)
{
    RetrySchedule schedule;
    schedule.fail(1, 0);
    EXPECT_TRUE(schedule.isNewError(QStringLiteral("kilitli")));
    EXPECT_FALSE(schedule.isNewError(QStringLiteral("kilitli")));
    EXPECT_TRUE(schedule.isNewError(QStringLiteral("disk dolu")));

    schedule.forgetErrorsWhenIdle(); // still pending: remembered
    EXPECT_FALSE(schedule.isNewError(QStringLiteral("kilitli")));

    schedule.forget(1);
    schedule.forgetErrorsWhenIdle();
    EXPECT_TRUE(schedule.isNewError(QStringLiteral("kilitli")));

    schedule.fail(2, 0);
    schedule.clear(); // a new day's list
    EXPECT_EQ(schedule.pendingCount(), 0);
}

} // namespace
} // namespace velmora
