#pragma once

#include <QDate>
#include <QString>
#include <QStringView>
#include <optional>

namespace velmora::tsql {

// A T-SQL date-time: a day and the milliseconds into it.
struct DateValue {
    QDate date;
    qint64 msecs = 0;
};

// Which comes first in a date of two-digit parts ("03.12.2026", "03/12/2026"): the month, as the
// server reads such a text under the login the system's SQL is written for (us_english), or
// the day, as a CONVERT style asks (103, 104, 105).
enum class PartOrder { MonthFirst, DayFirst };

// The date forms the code and stored SQL write: "yyyyMMdd", "yyyy-MM-dd", and "MM.dd.yyyy" and
// "MM/dd/yyyy" (day first by order), each alone or with a time "HH:mm[:ss[.zzz]]" after a
// blank (or a "T" after "yyyy-MM-dd"). Empty when the text is none of them or names no real day.
std::optional<DateValue> parseDate(QStringView text, PartOrder order = PartOrder::MonthFirst);
// A time of day alone, "HH:mm[:ss[.zzz]]", as a date-time on the day zero of stored times
// (1899-12-30); empty when the text is none.
std::optional<DateValue> parseTimeOfDay(QStringView text);
// The stored form "yyyy-MM-dd HH:mm:ss", with ".zzz" when there are milliseconds.
QString storageText(const DateValue& value);
// A number as a date: days after 1900-01-01, the fraction a part of the day; no valid day when
// the number is none or lies far outside every date.
DateValue dateFromDays(double days);
double daysOf(const DateValue& value);
// Moves by whole milliseconds; days and months through the calendar.
DateValue addMsecs(const DateValue& value, qint64 msecs);

// The collation of date columns: both sides read as dates, so "20261212" equals
// "2026-12-12 00:00:00"; a text that is no date sorts after every date, by its characters.
constexpr const char* DateCollationName = "TSQL_DATE";
int compareDateTexts(QStringView a, QStringView b);

} // namespace velmora::tsql
