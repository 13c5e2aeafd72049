/*
 * Date arithmetic for the list's date bar and the SQL condition made from it. The current day is
 * passed in, so results depend on the arguments alone.
 */
#include "forms/stddev/ListDateRange.h"

#include "core/datamodule/SqlHelpers.h"

#include <QStringList>

namespace velmora {

ListDateRange InitialDateRange(int tag, const QDate& today)
{
    switch (tag) {
    case 1: return {today, today};
    case 2: return {FirstDayOfMonth(today), LastDayOfMonth(today)};
    case 3: return {FirstDayOfYear(today), LastDayOfYear(today)};
    case 4: return {today, LastDayOfMonth(today)};
    default: return {ZeroDate(), ZeroDate()};
    }
}

ListDateRange PeriodDateRange(int index, const QDate& today)
{
    switch (index) {
    case 0: return {today, today};
    case 1: {
        // Qt counts Monday as 1 and Sunday as 7: a Wednesday goes back 2 days, a Sunday 6, so
        // Sunday closes the week.
        const QDate monday = today.addDays(1 - today.dayOfWeek());
        return {monday, monday.addDays(6)};
    }
    case 2: return {FirstDayOfMonth(today), LastDayOfMonth(today)};
    case 3: {
        // From any day in March 2024 this gives 28 February, hence 1 to 29 February.
        const QDate previous = FirstDayOfMonth(today).addDays(-2);
        return {FirstDayOfMonth(previous), LastDayOfMonth(previous)};
    }
    case 4: return {FirstDayOfYear(today), LastDayOfYear(today)};
    default: return {};
    }
}

QStringList DatePeriodCaptions()
{
    return {QStringLiteral("Bugün"), QStringLiteral("Bu Hafta"), QStringLiteral("Bu Ay"), QStringLiteral("Geçen Ay"),
            QStringLiteral("Bu Yıl")};
}

QDate LastDateAfterFirstChanged(const QDate& first, const QDate& last)
{
    return first > last ? first : last;
}

QString DateRangeCondition(const QString& field, const ListDateRange& range)
{
    // BETWEEN includes both ends, so a range with equal dates still matches that day.
    return u'(' + field + QStringLiteral(" BETWEEN ") + SQLDate(range.first) + QStringLiteral(" AND ")
           + SQLDate(range.last) + u')';
}

} // namespace velmora
