#pragma once

#include <QMutex>
#include <QStringList>

namespace velmora::soap {

// Every registration call, in order, as "Name(arg, arg, ...)": what a test reads to see
// which calls a binding made.
class RegistrationLog {
public:
    void append(const QString& call, const QStringList& arguments);
    QStringList calls() const;
    int count() const;

private:
    mutable QMutex m_mutex;
    QStringList m_calls;
};

} // namespace velmora::soap
