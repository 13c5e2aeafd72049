/*
 * Supplies defaults for the optional parts of a row source and turns a field of the current row
 * into display text. fieldText works only through the virtual methods, so a derived source gets it
 * by supplying values and kinds.
 */
#include "reports/text/ReportRowSource.h"

#include "platform/FormatSettings.h"
#include "platform/ValueText.h"

#include <QDateTime>

namespace velmora {

bool ReportRowSource::fieldIsCurrency(int) const
{
    return false;
}

bool ReportRowSource::fieldVisible(int) const
{
    return true;
}

QVariant ReportRowSource::bookmark() const
{
    return QVariant();
}

// Pairs with the empty default bookmark; a source that overrides one needs to override the other.
void ReportRowSource::gotoBookmark(const QVariant&)
{
}

// With duplicate names the lowest index wins.
int ReportRowSource::fieldIndex(const QString& name) const
{
    const int count = fieldCount();
    for (int i = 0; i < count; ++i) {
        if (fieldName(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QString ReportRowSource::fieldText(int index) const
{
    const QVariant v = value(index);
    // Without this test a NULL integer would convert to 0 and show as "0".
    if (v.isNull())
        return QString();
    switch (fieldKind(index)) {
    case ReportFieldKind::Float:
        return formatGeneral(v.toDouble());
    case ReportFieldKind::Currency:
        return formatFixed(v.toDouble(), 2);
    case ReportFieldKind::Integer:
    case ReportFieldKind::LargeInt:
        return QString::number(v.toLongLong());
    case ReportFieldKind::Boolean:
        return ValueText::booleanText(v.toBool());
    case ReportFieldKind::Date:
        return formatShortDate(v.toDate());
    case ReportFieldKind::Time:
        return formatLongTime(v.toTime());
    case ReportFieldKind::DateTime:
        return ValueText::dateTimeText(v.toDateTime());
    // Text, Bcd and Other keep the variant's own text.
    default:
        return v.toString();
    }
}

} // namespace velmora
