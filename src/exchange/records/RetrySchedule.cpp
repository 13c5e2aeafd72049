/*
 * Keeps a failure count and due time for each failed frame-list index, and apart from them the
 * error texts already reported.
 */
#include "exchange/records/RetrySchedule.h"

namespace velmora {

qint64 RetrySchedule::delayMs(int failures)
{
    switch (failures) {
    case 0:
    case 1:
        return 0; // the next tick
    case 2:
        return 30 * 1000;
    case 3:
        return 2 * 60 * 1000;
    default:
        return 10 * 60 * 1000;
    }
}

void RetrySchedule::fail(qsizetype index, qint64 nowMs)
{
    Retry& retry = m_retries[index];
    // Counted before the pause is looked up: a second failure at 1000 ms is due at 31000.
    ++retry.failures;
    retry.dueMs = nowMs + delayMs(retry.failures);
}

bool RetrySchedule::isDue(qsizetype index, qint64 nowMs) const
{
    const auto retry = m_retries.constFind(index);
    return retry == m_retries.cend() || retry->dueMs <= nowMs;
}

void RetrySchedule::makeAllDue()
{
    // The failure counts stay, so a line that fails again goes on with the longer pauses.
    for (Retry& retry : m_retries)
        retry.dueMs = 0;
}

bool RetrySchedule::isNewError(const QString& message)
{
    if (m_reportedErrors.contains(message))
        return false;
    m_reportedErrors.insert(message);
    return true;
}

void RetrySchedule::forgetErrorsWhenIdle()
{
    if (m_retries.isEmpty())
        m_reportedErrors.clear();
}

} // namespace velmora
