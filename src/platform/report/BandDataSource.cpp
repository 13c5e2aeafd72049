#include "platform/report/BandDataSource.h"

#include "platform/FormatSettings.h"

namespace velmora::report {

QString BandDataSource::displayText(int index) const
{
    const QVariant v = value(index);
    if (v.isNull())
        return QString();
    switch (fieldKind(index)) {
    case BandFieldKind::Float:
    case BandFieldKind::Currency: return formatGeneral(v.toDouble());
    case BandFieldKind::Boolean: return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case BandFieldKind::Date: return formatShortDate(v.toDate());
    case BandFieldKind::Time: return formatLongTime(v.toTime());
    case BandFieldKind::DateTime: {
        const QDateTime dt = v.toDateTime();
        return dt.time() == QTime(0, 0) ? formatShortDate(dt.date()) : formatDateTime(dt);
    }
    default: return v.toString();
    }
}

int BandDataSource::fieldIndex(const QString& name) const
{
    for (int i = 0; i < fieldCount(); ++i) {
        if (fieldName(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

} // namespace velmora::report
