// The timer on the injected clock: it fires when the clock has moved, not when real time has.
#include "platform/Clock.h"
#include "platform/ClockTimer.h"

#include <QEventLoop>
#include <QTimer>

#include <memory>

#include <gtest/gtest.h>

namespace velmora {
namespace VELMORA_TEST_FILE {

class ClockTimerTest : public ::testing::Test {
protected:
    // Runs the event loop until the timer has fired `count` times in all, or for one look at
    // the clock past that (a guard against a timer that never fires).
    bool timeoutsReach(int count)
    {
        for (int slice = 0; slice < 40 && timeouts < count; ++slice)
            runFor(5);
        if (timeouts < count)
            return false;
        runFor(ClockTimer::CheckMs + 5); // and no more than that
        return timeouts == count;
    }
    static void runFor(int ms)
    {
        QEventLoop loop;
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
        loop.exec();
    }

    ManualClock clock;
    ScopedClock installed{clock};
    ClockTimer timer;
    int timeouts = 0;

    void SetUp() override
    {
        timer.setInterval(5000);
        QObject::connect(&timer, &ClockTimer::timeout, [this] { ++timeouts; });
    }
};

TEST_F(ClockTimerTest, FiresWhenTheClockHasMovedByTheInterval)
{
    timer.start();
    EXPECT_TRUE(timeoutsReach(0)); // real time passed, the clock did not

    clock.advance(4999);
    EXPECT_TRUE(timeoutsReach(0));
    clock.advance(1);
    EXPECT_TRUE(timeoutsReach(1));

    // A jump of several intervals gives one timeout; the next period counts from it.
    clock.advance(20000);
    EXPECT_TRUE(timeoutsReach(2));
    clock.advance(4999);
    EXPECT_TRUE(timeoutsReach(2));
}

TEST_F(ClockTimerTest, StopAndRestart)
{
    timer.start();
    clock.advance(3000);
    timer.stop();
    EXPECT_FALSE(timer.isActive());
    clock.advance(10000);
    EXPECT_TRUE(timeoutsReach(0));

    timer.start(); // a full interval from now
    clock.advance(4000);
    EXPECT_TRUE(timeoutsReach(0));
    clock.advance(1000);
    EXPECT_TRUE(timeoutsReach(1));
    EXPECT_TRUE(timer.isActive());
}

TEST_F(ClockTimerTest, AHandlerMayStopItsTimer)
{
    QObject::connect(&timer, &ClockTimer::timeout, &timer, &ClockTimer::stop);
    timer.start();
    clock.advance(5000);
    EXPECT_TRUE(timeoutsReach(1));
    clock.advance(5000);
    EXPECT_TRUE(timeoutsReach(1));
    EXPECT_FALSE(timer.isActive());
}

TEST_F(ClockTimerTest, ASingleShotRunsOnceAndNeverAfterItsContext)
{
    int kept = 0;
    int dropped = 0;
    QObject context;
    auto gone = std::make_unique<QObject>();
    ClockTimer::singleShot(1000, &context, [&] { ++kept; });
    ClockTimer::singleShot(1000, gone.get(), [&] { ++dropped; });
    gone.reset();
    clock.advance(999);
    EXPECT_TRUE(timeoutsReach(0));
    EXPECT_EQ(kept, 0);
    clock.advance(1);
    runFor(ClockTimer::CheckMs + 5);
    EXPECT_EQ(kept, 1);
    clock.advance(5000);
    runFor(ClockTimer::CheckMs + 5);
    EXPECT_EQ(kept, 1);
    EXPECT_EQ(dropped, 0);
    EXPECT_TRUE(context.findChildren<ClockTimer*>().isEmpty());
}

} // namespace
} // namespace velmora
