#pragma once

#include <QHash>
#include <QSet>
#include <QString>

namespace velmora {

// When the frame-list lines whose booking failed are tried again: the next tick, then after
// 30 s, 2 min, and every 10 min from then on, while older and newer lines go on. It also
// remembers which errors were written to the error log, so each distinct error is written
// once while lines are pending.
class RetrySchedule {
public:
    // The pause before the next try of a line that failed `failures` times.
    static qint64 delayMs(int failures);

    // A try of the line failed at nowMs: its next try is due after the pause its failures give.
    void fail(qsizetype index, qint64 nowMs);
    // The line was booked, or needs no more tries.
    void forget(qsizetype index) { m_retries.remove(index); }
    // Whether the line may be tried at nowMs: always for a line that never failed.
    bool isDue(qsizetype index, qint64 nowMs) const;
    bool isPending(qsizetype index) const { return m_retries.contains(index); }
    // Every pending line is due at once (the operator's button).
    void makeAllDue();
    // A new frame list: its indices are new lines.
    void clear() { m_retries.clear(); }
    int pendingCount() const { return int(m_retries.size()); }

    // True the first time the error is reported while lines are pending.
    bool isNewError(const QString& message);
    // The error is new again at its next report.
    void forgetError(const QString& message) { m_reportedErrors.remove(message); }
    // Once nothing is pending, an error is new again.
    void forgetErrorsWhenIdle();

private:
    struct Retry {
        int failures = 0;
        qint64 dueMs = 0;
    };

    QHash<qsizetype, Retry> m_retries; // by frame-list index
    QSet<QString> m_reportedErrors;
};

} // namespace velmora
