/*
 * Serves the time through Clock::instance(), which looks up the installed clock on each call and
 * falls back to one shared system clock.
 */
#include "platform/Clock.h"

#include <QElapsedTimer>

#include <atomic>

namespace velmora {
Replaceable<Clock>& Clock::replaceable()
{
    static Replaceable<Clock> slot;
    return slot;
}

Clock& Clock::instance()
{
    static SystemClock systemClock;
    Clock* installed = replaceable().installed();
    return installed ? *installed : systemClock;
}

QDateTime SystemClock::now() const
{
    return QDateTime::currentDateTime();
}

qint64 SystemClock::tickMs() const
{
    // The timer starts at the first call, so a tick has meaning just as a difference from another
    // tick.
    static const QElapsedTimer timer = [] {
        QElapsedTimer started;
        started.start();
        return started;
    }();
    return timer.elapsed();
}

ManualClock::ManualClock(QDateTime start)
    : m_start(std::move(start))
{
}

QDateTime ManualClock::now() const
{
    return m_start.addMSecs(m_elapsed);
}

qint64 ManualClock::tickMs() const
{
    // Returns the tick before the step: with a step of 10, calls from 0 give 0, 10, 20.
    const qint64 tick = m_elapsed;
    m_elapsed += m_autoAdvance;
    return tick;
}

void ManualClock::advance(qint64 ms)
{
    m_elapsed += ms;
}

void ManualClock::setNow(const QDateTime& now)
{
    // The wall clock jumps; the tick keeps counting from where it was.
    m_start = now.addMSecs(-m_elapsed);
}

} // namespace velmora
