#pragma once

#include "reports/text/ReportRowSource.h"

#include <QDateTime>
#include <QVariant>

#include <cstring>

namespace velmora {

// A key naming a date, time or number value, so that exports format or measure each distinct
// value of a column once.
inline quint64 valueKey(const QVariant& value, ReportFieldKind kind)
{
    switch (kind) {
    case ReportFieldKind::Date:
        return quint64(value.toDate().toJulianDay());
    case ReportFieldKind::Time:
        return quint64(value.toTime().msecsSinceStartOfDay());
    case ReportFieldKind::DateTime: {
        const QDateTime stamp = value.toDateTime();
        return (quint64(stamp.date().toJulianDay()) << 27) ^ quint64(stamp.time().msecsSinceStartOfDay());
    }
    default: {
        const double number = value.toDouble();
        quint64 bits = 0;
        std::memcpy(&bits, &number, sizeof bits);
        return bits;
    }
    }
}

} // namespace velmora
