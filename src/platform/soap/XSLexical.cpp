/*
 * Checks texts against the XML Schema forms in two steps: a regular expression fixes the shape and
 * captures the fields, then the helpers check the numeric ranges the pattern cannot express. The
 * helpers take the match and the number of their first capture group, so the group order in the
 * shared pattern pieces and the numbers passed by the callers must change together.
 */
#include "platform/soap/XSLexical.h"

#include <QDate>
#include <QRegularExpression>

namespace velmora::soap::xs {

namespace {

bool zoneValid(const QString& zone)
{
    if (zone.isEmpty() || zone == QLatin1String("Z"))
        return true;
    // The pattern fixes the places: "+05:30" has its hours at 1 and its minutes at 4. The limit is
    // 14:00 either way, so "+14:00" passes and "-14:30" does not.
    const int hours = zone.mid(1, 2).toInt();
    const int minutes = zone.mid(4, 2).toInt();
    return hours < 14 ? minutes < 60 : (hours == 14 && minutes == 0);
}

bool dateValid(const QRegularExpressionMatch& m, int first)
{
    const int year = m.captured(first).toInt();
    const int month = m.captured(first + 1).toInt();
    // The month is tested before QDate is asked for the length of that month, so 2023-02-29 fails
    // against 28 days.
    const int day = m.captured(first + 2).toInt();
    // Year 0 is refused by the schema; QDate has no year 0 either.
    return year != 0 && month >= 1 && month <= 12 && day >= 1 && day <= QDate(year == 0 ? 1 : year, month, 1).daysInMonth();
}

bool timeValid(const QRegularExpressionMatch& m, int first)
{
    const int hour = m.captured(first).toInt();
    const int minute = m.captured(first + 1).toInt();
    const int second = m.captured(first + 2).toInt();
    // The captured fraction includes its point: ".000" has size 4 and three zeros, so 24:00:00.000
    // passes, while ".001" has only two and fails. Without a fraction both sides are 0.
    const QString fraction = m.captured(first + 3);
    if (hour == 24) // 24:00:00 is the end of the day, nothing later
        return minute == 0 && second == 0 && fraction.count(QLatin1Char('0')) == qMax(0, int(fraction.size()) - 1);
    return hour < 24 && minute < 60 && second < 60;
}

const QString Zone = QStringLiteral("(Z|[+-]\\d{2}:\\d{2})?");
const QString DatePart = QStringLiteral("(-?\\d{4})-(\\d{2})-(\\d{2})");
const QString TimePart = QStringLiteral("(\\d{2}):(\\d{2}):(\\d{2})(\\.\\d+)?");

} // namespace

bool isDecimal(const QString& text)
{
    // Digits are needed on at least one side of the point: "5." and ".5" pass, "." and "1e3" do
    // not.
    static const QRegularExpression re(QStringLiteral("^[+-]?(\\d+(\\.\\d*)?|\\.\\d+)$"));
    return re.match(text).hasMatch();
}

bool isDateTime(const QString& text)
{
    static const QRegularExpression re(QStringLiteral("^") + DatePart + QStringLiteral("T") + TimePart + Zone
                                       + QStringLiteral("$"));
    const QRegularExpressionMatch m = re.match(text);
    // Groups 1 to 3 are the date, 4 to 7 the time with its fraction, 8 the zone.
    return m.hasMatch() && dateValid(m, 1) && timeValid(m, 4) && zoneValid(m.captured(8));
}

bool isDate(const QString& text)
{
    static const QRegularExpression re(QStringLiteral("^") + DatePart + Zone + QStringLiteral("$"));
    const QRegularExpressionMatch m = re.match(text);
    return m.hasMatch() && dateValid(m, 1) && zoneValid(m.captured(4));
}

bool isTime(const QString& text)
{
    static const QRegularExpression re(QStringLiteral("^") + TimePart + Zone + QStringLiteral("$"));
    const QRegularExpressionMatch m = re.match(text);
    return m.hasMatch() && timeValid(m, 1) && zoneValid(m.captured(5));
}

} // namespace velmora::soap::xs
