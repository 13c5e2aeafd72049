/*
 * Reads date texts into a day plus milliseconds, writes them back, and does arithmetic and
 * ordering on that pair. parseDate() picks the form by where the separators stand, lets QDate
 * refuse days that do not exist, and hands what follows to timeOf(), which must use up the text to
 * its end. The two inner readers report failure as -1, which the public parsers turn into an empty
 * optional. Numeric days count from 1900-01-01, and addMsecs() carries any overflow of the
 * milliseconds into the day.
 */
#include "core/data/TsqlDates.h"

#include <cmath>

namespace velmora::tsql {
namespace {

constexpr qint64 MsecsPerDay = 86400000;

// Digits at text[at..at+count) as a number, or -1.
int digits(QStringView text, qsizetype at, int count)
{
    // A text that is too short fails here, so callers may ask for digits past its end without
    // checking first.
    if (at + count > text.size())
        return -1;
    int value = 0;
    for (int i = 0; i < count; ++i) {
        const QChar c = text.at(at + i);
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

// "HH:mm[:ss[.f..]]" from text[at..]; -1 when it is not one.
qint64 timeOf(QStringView text, qsizetype at)
{
    const int hour = digits(text, at, 2);
    const int minute = at + 2 < text.size() && text.at(at + 2) == u':' ? digits(text, at + 3, 2) : -1;
    if (hour < 0 || minute < 0 || hour > 23 || minute > 59)
        return -1;
    qsizetype i = at + 5;
    int second = 0;
    int msecs = 0;
    if (i < text.size() && text.at(i) == u':') {
        second = digits(text, i + 1, 2);
        if (second < 0 || second > 59)
            return -1;
        i += 3;
        if (i < text.size() && text.at(i) == u'.') {
            ++i;
            // The scale runs 100, 10, 1, 0: ".5" gives 500 ms, and ".1239" is cut to 123, not
            // rounded.
            int scale = 100;
            const qsizetype start = i;
            while (i < text.size() && text.at(i).isDigit()) {
                msecs += (text.at(i).unicode() - u'0') * scale;
                scale /= 10;
                ++i;
            }
            if (i == start)
                return -1;
        }
    }
    // Anything left over, even a blank, makes the whole text no time.
    if (i != text.size())
        return -1;
    return ((hour * 60 + minute) * 60 + second) * 1000LL + msecs;
}

} // namespace

std::optional<DateValue> parseDate(QStringView text, PartOrder order)
{
    text = text.trimmed();
    int year = -1;
    int month = -1;
    int day = -1;
    qsizetype rest = 0;
    if (text.size() >= 10 && text.at(4) == u'-' && text.at(7) == u'-') {
        year = digits(text, 0, 4);
        month = digits(text, 5, 2);
        day = digits(text, 8, 2);
        rest = 10;
    } else if (text.size() >= 10 && (text.at(2) == u'.' || text.at(2) == u'/') && text.at(5) == text.at(2)) {
        const bool dayFirst = order == PartOrder::DayFirst;
        day = digits(text, dayFirst ? 0 : 3, 2);
        month = digits(text, dayFirst ? 3 : 0, 2);
        year = digits(text, 6, 4);
        rest = 10;
    } else if (text.size() >= 8) {
        // Texts whose separators stand elsewhere also land here and fail on their first non-digit.
        year = digits(text, 0, 4);
        month = digits(text, 4, 2);
        day = digits(text, 6, 2);
        rest = 8;
    }
    // Refuses year 0 as well as the -1 of a part that was not read.
    if (year < 1 || month < 0 || day < 0 || !QDate::isValid(year, month, day))
        return std::nullopt;
    DateValue value{QDate(year, month, day), 0};
    if (rest == text.size())
        return value;
    const QChar sep = text.at(rest);
    // "T" is taken after the dashed form alone; "20261212T10:00" is refused.
    if (sep != u' ' && !(sep == u'T' && rest == 10 && text.at(4) == u'-'))
        return std::nullopt;
    qsizetype at = rest + 1;
    while (sep == u' ' && at < text.size() && text.at(at) == u' ')
        ++at;
    const qint64 time = timeOf(text, at);
    if (time < 0)
        return std::nullopt;
    value.msecs = time;
    return value;
}

std::optional<DateValue> parseTimeOfDay(QStringView text)
{
    const qint64 time = timeOf(text.trimmed(), 0);
    if (time < 0)
        return std::nullopt;
    return DateValue{QDate(1899, 12, 30), time};
}

QString storageText(const DateValue& value)
{
    const qint64 ms = value.msecs;
    QString text = QStringLiteral("%1-%2-%3 %4:%5:%6")
                       .arg(value.date.year(), 4, 10, QLatin1Char('0'))
                       .arg(value.date.month(), 2, 10, QLatin1Char('0'))
                       .arg(value.date.day(), 2, 10, QLatin1Char('0'))
                       .arg(ms / 3600000, 2, 10, QLatin1Char('0'))
                       .arg(ms / 60000 % 60, 2, 10, QLatin1Char('0'))
                       .arg(ms / 1000 % 60, 2, 10, QLatin1Char('0'));
    if (ms % 1000)
        text += QStringLiteral(".%1").arg(ms % 1000, 3, 10, QLatin1Char('0'));
    return text;
}

DateValue dateFromDays(double days)
{
    // Far past the days any date column holds; a larger count, or none, names no day.
    if (!(std::abs(days) < 1e8))
        return DateValue{};
    // Rounding down keeps the fraction positive: -0.25 becomes day -1 plus 0.75, which is
    // 1899-12-31 18:00. If the fraction rounds up to a full day, addMsecs() carries it.
    const double whole = std::floor(days);
    const qint64 msecs = qint64(std::llround((days - whole) * MsecsPerDay));
    return addMsecs(DateValue{QDate(1900, 1, 1).addDays(qint64(whole)), 0}, msecs);
}

double daysOf(const DateValue& value)
{
    return double(QDate(1900, 1, 1).daysTo(value.date)) + double(value.msecs) / MsecsPerDay;
}

DateValue addMsecs(const DateValue& value, qint64 msecs)
{
    qint64 total = value.msecs + msecs;
    qint64 days = total / MsecsPerDay;
    total %= MsecsPerDay;
    // The remainder takes the sign of the total: midnight minus 1000 ms gives -1000, which becomes
    // 86399000 on the day before. This keeps msecs within one day.
    if (total < 0) {
        total += MsecsPerDay;
        --days;
    }
    return DateValue{value.date.addDays(days), total};
}

int compareDateTexts(QStringView a, QStringView b)
{
    const auto da = parseDate(a);
    const auto db = parseDate(b);
    if (da && db) {
        if (da->date != db->date)
            return da->date < db->date ? -1 : 1;
        return da->msecs == db->msecs ? 0 : (da->msecs < db->msecs ? -1 : 1);
    }
    // Exactly one side is a date here. Putting it first whatever the other text holds keeps the
    // order consistent for sorting.
    if (da || db)
        return da ? -1 : 1;
    return a.compare(b);
}

} // namespace velmora::tsql
