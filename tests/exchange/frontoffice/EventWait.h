#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTimer>

namespace velmora::test {

// Runs the event loop until the condition holds or the deadline passes; returns the condition.
// A ticking timer wakes the loop, so it never blocks past the deadline.
template <typename Condition>
bool waitUntil(Condition condition, int deadlineMs = 5000)
{
    QDeadlineTimer deadline(deadlineMs);
    QTimer tick;
    tick.start(2);
    while (!condition()) {
        if (deadline.hasExpired())
            return condition();
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return true;
}

// Runs the event loop for a few milliseconds, letting bytes in flight be read.
inline void pumpEvents(int ms)
{
    waitUntil([] { return false; }, ms);
}

} // namespace velmora::test
