/*
 * Builds on the virtual accessors: the current value becomes display text by its field's kind, and
 * a field is found by trying the names in index order.
 */
#include "platform/report/BandDataSource.h"

#include "platform/FormatSettings.h"
#include "platform/ValueText.h"

namespace velmora::report {

QString BandDataSource::displayText(int index) const
{
    const QVariant v = value(index);
    if (v.isNull())
        return QString();
    switch (fieldKind(index)) {
    case BandFieldKind::Float:
    case BandFieldKind::Currency: return formatGeneral(v.toDouble());
    case BandFieldKind::Boolean: return ValueText::booleanText(v.toBool());
    case BandFieldKind::Date: return formatShortDate(v.toDate());
    case BandFieldKind::Time: return formatLongTime(v.toTime());
    case BandFieldKind::DateTime: return ValueText::dateTimeText(v.toDateTime());
    default: return v.toString();
    }
}

int BandDataSource::fieldIndex(const QString& name) const
{
    for (int i = 0; i < fieldCount(); ++i) {
        // The first match wins: with "Id" at 0 and "ID" at 1, either spelling gives 0.
        if (fieldName(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

} // namespace velmora::report
