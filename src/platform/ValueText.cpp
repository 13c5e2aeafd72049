#include "platform/ValueText.h"

#include "platform/FormatSettings.h"

#include <QDateTime>

namespace velmora::ValueText {

bool isNumber(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default: return false;
    }
}

bool isText(const QVariant& v)
{
    return v.typeId() == QMetaType::QString || v.typeId() == QMetaType::QChar;
}

bool isTrue(const QVariant& v)
{
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    if (isNumber(v))
        return v.toDouble() != 0;
    if (isText(v))
        return v.toString().trimmed().compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
    return false;
}

QString toText(const QVariant& v)
{
    if (v.isNull())
        return QString();
    switch (v.typeId()) {
    case QMetaType::Bool: return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Double:
    case QMetaType::Float: return formatGeneral(v.toDouble());
    case QMetaType::QDate: return formatShortDate(v.toDate());
    case QMetaType::QTime: return formatLongTime(v.toTime());
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        return dt.time() == QTime(0, 0) ? formatShortDate(dt.date()) : formatDateTime(dt);
    }
    default: return v.toString();
    }
}

} // namespace velmora::ValueText
