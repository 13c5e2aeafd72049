/*
 * Reads loosely typed values as Booleans or display text, choosing by the type each QVariant
 * holds. toText() passes Booleans to booleanText(), date-times to dateTimeText(), and other dates,
 * times and fractional numbers to the regional formatters. isTrue() goes the other way and leaves
 * texts to booleanOf(). Nothing is kept between calls.
 */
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

// Texts and numbers follow different rules: the number 2 is true, but the text "2" names no
// Boolean and counts as false. So does a value of any other type, such as a date or an empty
// QVariant.
bool isTrue(const QVariant& v)
{
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    if (isNumber(v))
        return v.toDouble() != 0;
    if (isText(v))
        return booleanOf(v.toString()).value_or(false);
    return false;
}

QString booleanText(bool value)
{
    return value ? QStringLiteral("Evet") : QStringLiteral("Hayır");
}

std::optional<bool> booleanOf(const QString& text)
{
    const QString t = text.trimmed();
    for (const char* yes : {"True", "Evet", "1"}) {
        if (t.compare(QLatin1String(yes), Qt::CaseInsensitive) == 0)
            return true;
    }
    // "HAYIR" upper-cases its dotless i to a plain I, which a case-insensitive compare of
    // "Hayır" does not match.
    if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0 || t == QLatin1String("0")
        || t.compare(QStringLiteral("Hayır"), Qt::CaseInsensitive) == 0 || t.toUpper() == QLatin1String("HAYIR"))
        return false;
    return std::nullopt;
}

QString dateTimeText(const QDateTime& value)
{
    // The day is tested before the time, so midnight on day zero shows as a time, not as the date
    // 30.12.1899.
    if (value.date() == QDate(1899, 12, 30))
        return formatLongTime(value.time());
    return value.time() == QTime(0, 0) ? formatShortDate(value.date()) : formatDateTime(value);
}

QString toText(const QVariant& v)
{
    // Must come before the switch: a null Boolean would otherwise convert to false and read
    // "Hayır" instead of staying blank.
    if (v.isNull())
        return QString();
    switch (v.typeId()) {
    case QMetaType::Bool: return booleanText(v.toBool());
    case QMetaType::Double:
    case QMetaType::Float: return formatGeneral(v.toDouble());
    case QMetaType::QDate: return formatShortDate(v.toDate());
    case QMetaType::QTime: return formatLongTime(v.toTime());
    case QMetaType::QDateTime: return dateTimeText(v.toDateTime());
    // Integers and texts end up here and take QVariant's own conversion, without regional
    // formatting.
    default: return v.toString();
    }
}

} // namespace velmora::ValueText
