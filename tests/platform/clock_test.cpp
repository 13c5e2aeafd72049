/*
 * Checks a hand-moved ManualClock, its installation through ScopedClock, and the system clock
 * behind Clock::instance(). ManualClock has a date-time and a millisecond tick: advance() moves
 * both, setNow() only the date-time. ScopedClock puts a clock in place for a block and restores
 * the one it replaced, so scopes must end in the reverse of the order they began.
 */
#include "platform/Clock.h"

#include <gtest/gtest.h>

namespace VELMORA_TEST_FILE {

using namespace velmora;

TEST(Clock, ManualClockMovesOnlyWhenTold)
{
    const QDateTime start(QDate(2024, 3, 1), QTime(23, 59, 59));
    ManualClock clock(start);
    EXPECT_EQ(clock.now(), start);
    EXPECT_EQ(clock.tickMs(), 0);
    EXPECT_EQ(clock.tickMs(), 0);
    clock.advance(1500);
    EXPECT_EQ(clock.tickMs(), 1500);
    EXPECT_EQ(clock.now(), QDateTime(QDate(2024, 3, 2), QTime(0, 0, 0, 500)));
}

TEST(Clock, AutoAdvanceReturnsThenSteps)
{
    ManualClock clock;
    clock.setAutoAdvance(10);
    EXPECT_EQ(clock.tickMs(), 0);
    EXPECT_EQ(clock.tickMs(), 10);
    EXPECT_EQ(clock.tickMs(), 20);
    EXPECT_EQ(clock.now(), QDateTime(QDate(2024, 1, 1), QTime(12, 0, 0, 30)));

    // A poll loop waiting for a 5000 ms time-out ends without real waiting.
    const qint64 begin = clock.tickMs();
    int polls = 0;
    while (clock.tickMs() - begin < 5000)
        ++polls;
    // begin is 30 and the n-th poll reads 30 + 10n, so the 500th gives a difference of 5000 and
    // ends the loop after 499 counted passes.
    EXPECT_EQ(polls, 499);
}

TEST(Clock, SetNowMovesTheDateButNotTheTick)
{
    ManualClock clock;
    clock.advance(700);
    const QDateTime later(QDate(2025, 6, 15), QTime(8, 30));
    clock.setNow(later);
    EXPECT_EQ(clock.now(), later);
    EXPECT_EQ(clock.tickMs(), 700);
    clock.advance(300);
    EXPECT_EQ(clock.now(), later.addMSecs(300));
}

TEST(Clock, InstanceIsInstalledAndRestored)
{
    Clock& system = Clock::instance();
    ManualClock manual;
    {
        ScopedClock scoped(manual);
        EXPECT_EQ(&Clock::instance(), &manual);
        EXPECT_EQ(Clock::instance().now(), manual.now());
    }
    EXPECT_EQ(&Clock::instance(), &system);
    ManualClock inner;
    {
        ScopedClock outer(manual);
        {
            ScopedClock nested(inner);
            EXPECT_EQ(&Clock::instance(), &inner);
        }
        EXPECT_EQ(&Clock::instance(), &manual) << "a scope puts back the clock it replaced";
    }
    EXPECT_EQ(&Clock::instance(), &system);

    const qint64 first = system.tickMs();
    EXPECT_GE(system.tickMs(), first);
    // A second's slack, as the two times are read one after the other.
    EXPECT_LE(qAbs(system.now().secsTo(QDateTime::currentDateTime())), 1);
}

} // namespace
