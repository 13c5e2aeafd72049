/*
 * Keeps formatted registration calls in the order they arrive; one mutex guards the list, so
 * threads can append while others read a copy or the count.
 */
#include "platform/soap/RegistrationLog.h"

namespace velmora::soap {

void RegistrationLog::append(const QString& call, const QStringList& arguments)
{
    const QMutexLocker lock(&m_mutex);
    m_calls.append(call + QLatin1Char('(') + arguments.join(QStringLiteral(", ")) + QLatin1Char(')'));
}

QStringList RegistrationLog::calls() const
{
    const QMutexLocker lock(&m_mutex);
    return m_calls;
}

int RegistrationLog::count() const
{
    const QMutexLocker lock(&m_mutex);
    return static_cast<int>(m_calls.size());
}

} // namespace velmora::soap
