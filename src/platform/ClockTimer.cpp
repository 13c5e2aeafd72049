/*
 * Turns short single-shot QTimer waits into a repeating timer on the replaceable clock. start()
 * fixes a due time, and check() compares it with the clock, then waits again.
 */
#include "platform/ClockTimer.h"

#include "platform/Clock.h"

#include <algorithm>

namespace velmora {

ClockTimer::ClockTimer(QObject* parent)
    : QObject(parent)
    , m_check(this)
{
    m_check.setSingleShot(true);
    connect(&m_check, &QTimer::timeout, this, &ClockTimer::check);
}

void ClockTimer::singleShot(int ms, QObject* context, std::function<void()> fn)
{
    auto* timer = new ClockTimer(context);
    timer->setInterval(ms);
    connect(timer, &ClockTimer::timeout, timer, [timer, fn = std::move(fn)] {
        // Stopped before fn runs, since the timer repeats and fn might run an event loop of its
        // own.
        timer->stop();
        timer->deleteLater();
        fn();
    });
    timer->start();
}

void ClockTimer::start()
{
    m_active = true;
    m_dueMs = Clock::instance().tickMs() + m_intervalMs;
    scheduleCheck();
}

void ClockTimer::stop()
{
    m_active = false;
    m_check.stop();
}

void ClockTimer::check()
{
    if (!m_active)
        return;
    const qint64 now = Clock::instance().tickMs();
    if (now >= m_dueMs) {
        // The next period counts from now: a clock that jumped gives one timeout, not a burst.
        m_dueMs = now + m_intervalMs;
        emit timeout(); // may stop or restart the timer
        // An active m_check means a handler restarted the timer, which already scheduled the next
        // look.
        if (!m_active || m_check.isActive())
            return;
    }
    scheduleCheck();
}

void ClockTimer::scheduleCheck()
{
    const qint64 left = m_dueMs - Clock::instance().tickMs();
    // With 120 ms left the waits are about 50, 50 and 20; an overdue time gives 0.
    m_check.start(int(std::clamp<qint64>(left, 0, CheckMs)));
}

} // namespace velmora
