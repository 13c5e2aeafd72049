/*
 * Takes fields out of a record by position and turns their text into numbers and times. cut() does
 * only the positions; the two readers trim their text, put the digits through allDigits() before
 * converting, and fall back to 0 or midnight.
 */
#include "exchange/records/RecordFields.h"

#include "platform/FormatSettings.h"

#include <QStringList>

namespace velmora::RecordFields {

bool allDigits(const QString& text)
{
    if (text.isEmpty())
        return false;
    for (const QChar ch : text) {
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9'))
            return false;
    }
    return true;
}

QString cut(const QString& record, int position, int width)
{
    // A negative width must stop here, because QString::mid would take -1 as "up to the end".
    if (position < 1 || width <= 0 || position > record.size())
        return QString();
    return record.mid(position - 1, width);
}

int readInteger(const QString& text)
{
    QString digits = text.trimmed();
    bool negative = false;
    if (digits.startsWith(QLatin1Char('+')) || digits.startsWith(QLatin1Char('-'))) {
        negative = digits.at(0) == QLatin1Char('-');
        digits.remove(0, 1);
    }
    // With one sign removed, "--5" still leaves "-5", which toLongLong would accept; this check
    // refuses it.
    if (!allDigits(digits))
        return 0;
    bool ok = false;
    const qlonglong value = digits.toLongLong(&ok);
    // "-2147483648" leaves 2147483648, which passes only with the extra 1, and is negated in 64
    // bits before the cast.
    if (!ok || value > 2147483647LL + (negative ? 1 : 0))
        return 0;
    return static_cast<int>(negative ? -value : value);
}

QTime readTimeOfDay(const QString& text)
{
    const QStringList parts = text.trimmed().split(FormatSettings::current().timeSeparator);
    // Also keeps the loop below inside the three slots of values.
    if (parts.size() > 3)
        return QTime(0, 0);
    int values[3] = {0, 0, 0};
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (!allDigits(parts.at(i)) || parts.at(i).size() > 4)
            return QTime(0, 0);
        values[i] = parts.at(i).toInt();
    }
    const QTime time(values[0], values[1], values[2]);
    return time.isValid() ? time : QTime(0, 0);
}

} // namespace velmora::RecordFields
