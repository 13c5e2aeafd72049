#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <functional>

namespace velmora::test {

// Runs events until `done` holds; a bound against hanging, not a measure.
inline bool settle(const std::function<bool()>& done, int limitMs = 20000)
{
    QDeadlineTimer deadline(limitMs);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}

} // namespace velmora::test
