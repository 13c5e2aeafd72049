#pragma once

#include <QDate>
#include <QString>

namespace velmora {

// The date bar's first and last day.
struct ListDateRange {
    QDate first;
    QDate last;

    bool operator==(const ListDateRange&) const = default;
};

// The zero date both boxes show for a form without an initial period.
inline QDate ZeroDate()
{
    return QDate(1899, 12, 30);
}

// The initial period of a settings row's TARIHARALIGI (the tag of the first date box):
// 1 today; 2 this month; 3 this year; 4 today to the month's end; any other the zero date.
ListDateRange InitialDateRange(int tag, const QDate& today);

// The period list of the date bar, by index: 0 "Bugün", 1 "Bu Hafta" (Monday to Sunday),
// 2 "Bu Ay", 3 "Geçen Ay" (the month that holds the day two days before the first of this
// month), 4 "Bu Yıl". An index outside the list gives an invalid range.
ListDateRange PeriodDateRange(int index, const QDate& today);

// The period captions, in index order.
QStringList DatePeriodCaptions();

// After the first date changed: the last date, moved up to the first when it was earlier.
QDate LastDateAfterFirstChanged(const QDate& first, const QDate& last);

// "(" + field + " BETWEEN " + first + " AND " + last + ")".
QString DateRangeCondition(const QString& field, const ListDateRange& range);

} // namespace velmora
