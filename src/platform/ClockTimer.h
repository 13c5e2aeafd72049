#pragma once

#include <QObject>
#include <QTimer>

#include <functional>

namespace velmora {

// A repeating timer on the injected clock (Clock::instance()): timeout() comes once the clock
// has moved on by the interval since the start or the last timeout, so a test moves time by
// hand and a timer-driven step runs without real waiting. The event loop looks at the clock
// every CheckMs at most; on the system clock the timer is late by no more than that.
class ClockTimer : public QObject {
    Q_OBJECT
public:
    static constexpr int CheckMs = 50;

    explicit ClockTimer(QObject* parent = nullptr);

    // Calls fn once, when the clock has moved on by ms, from the event loop; never when context
    // is destroyed first. The caller's function catches its own errors.
    static void singleShot(int ms, QObject* context, std::function<void()> fn);

    void setInterval(int ms) { m_intervalMs = ms; }
    int interval() const { return m_intervalMs; }
    bool isActive() const { return m_active; }

public slots:
    // (Re)starts: the first timeout comes an interval from now.
    void start();
    void stop();

signals:
    void timeout();

private:
    void check();
    void scheduleCheck();

    QTimer m_check; // single shot, as far as the due time or CheckMs
    int m_intervalMs = 0;
    qint64 m_dueMs = 0;
    bool m_active = false;
};

} // namespace velmora
