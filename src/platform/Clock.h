#pragma once

#include "platform/Replaceable.h"

#include <QDateTime>

namespace velmora {

// The one source of time: wall-clock stamps and a monotonic millisecond tick.
// Tests install a ManualClock so that time-outs and the program date run on demand.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
    virtual qint64 tickMs() const = 0;

    // The clock installed, else the system clock.
    static Clock& instance();
    static Replaceable<Clock>& replaceable();
};

class SystemClock final : public Clock {
public:
    QDateTime now() const override;
    qint64 tickMs() const override;
};

// A clock moved by hand. With an auto-advance step every tickMs() call moves time on,
// so a loop that polls until a time-out ends without real waiting.
class ManualClock final : public Clock {
public:
    explicit ManualClock(QDateTime start = QDateTime(QDate(2024, 1, 1), QTime(12, 0)));
    QDateTime now() const override;
    qint64 tickMs() const override;
    void advance(qint64 ms);
    void setNow(const QDateTime& now);
    void setAutoAdvance(qint64 msPerTick) { m_autoAdvance = msPerTick; }

private:
    QDateTime m_start;
    mutable qint64 m_elapsed = 0;
    qint64 m_autoAdvance = 0;
};

// Installs a clock for the life of a scope.
using ScopedClock = ScopedReplacement<Clock>;

} // namespace velmora
