#pragma once

// A 64-bit key that names a number, day or moment by its value alone, for caches of the text a
// value is shown as. False where the value has no such key.

#include <QDate>
#include <QDateTime>

#include <cstring>

namespace velmora {

inline quint64 numberKey(double number)
{
    quint64 key;
    std::memcpy(&key, &number, sizeof key);
    return key;
}

inline bool dayKey(const QDate& day, quint64& key)
{
    key = quint64(day.toJulianDay());
    return day.isValid();
}

inline bool momentKey(const QDateTime& at, quint64& key)
{
    const qint64 day = at.date().toJulianDay();
    key = (quint64(day) << 27) | quint64(at.time().msecsSinceStartOfDay());
    return at.isValid() && day >= 0 && day < (qint64(1) << 36);
}

} // namespace velmora
