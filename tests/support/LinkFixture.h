#pragma once

#include "exchange/link/ProgramDateSource.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <functional>

namespace velmora::test {

class FixedProgramDate final : public ProgramDateSource {
public:
    explicit FixedProgramDate(QDate date) : m_date(date) {}
    QDate programDate() const override { return m_date; }
    void set(QDate date) { m_date = date; }

private:
    QDate m_date;
};

// Counts the emissions of a signal without arguments.
class EmitCounter {
public:
    template <typename Sender, typename Signal>
    EmitCounter(const Sender* sender, Signal signal)
    {
        m_connection = QObject::connect(sender, signal, [this] { ++m_count; });
    }
    ~EmitCounter() { QObject::disconnect(m_connection); }
    EmitCounter(const EmitCounter&) = delete;
    EmitCounter& operator=(const EmitCounter&) = delete;
    int count() const { return m_count; }

private:
    QMetaObject::Connection m_connection;
    int m_count = 0;
};

// Sets an environment variable for the life of a scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const QByteArray& value)
        : m_name(name), m_had(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name))
    {
        qputenv(name, value);
    }
    ~ScopedEnv()
    {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* m_name;
    bool m_had;
    QByteArray m_old;
};

// Runs the event loop in slices of a few milliseconds until done() holds; false when it
// did not within limitMs of real time (a guard against a hung line, never a measurement).
inline bool pumpUntil(const std::function<bool()>& done, int limitMs = 20000)
{
    QElapsedTimer guard;
    guard.start();
    while (!done()) {
        if (guard.elapsed() > limitMs)
            return false;
        QEventLoop loop;
        QTimer::singleShot(2, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

} // namespace velmora::test
