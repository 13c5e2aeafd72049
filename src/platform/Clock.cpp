#include "platform/Clock.h"

#include <QElapsedTimer>

#include <atomic>

namespace velmora {
namespace {

std::atomic<Clock*> installedClock{nullptr};

} // namespace

Clock& Clock::instance()
{
    static SystemClock systemClock;
    Clock* installed = installedClock.load(std::memory_order_acquire);
    return installed ? *installed : systemClock;
}

void Clock::setInstance(Clock* clock)
{
    installedClock.store(clock, std::memory_order_release);
}

QDateTime SystemClock::now() const
{
    return QDateTime::currentDateTime();
}

qint64 SystemClock::tickMs() const
{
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
