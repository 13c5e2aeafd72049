#pragma once

// The check of a calls list read again in a new order: its count, its first rows (past two page
// boundaries, where a tie-break that changed from page to page would skip or repeat a row) and
// its last rows, by their number NO, against SQLite's own ORDER BY on the same file. The list's
// pages complete its order with NO in the direction of its last term, after the rest of an index
// that begins with the order's column (ICHAT's index goes on with TARIH).

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

#include <algorithm>
#include <functional>

namespace velmora::bench {

inline QString callOrder(const QString& column, bool descending)
{
    const QString way = descending ? QStringLiteral(" DESC") : QString();
    const QString tieBreak = column.compare(QLatin1String("ICHAT"), Qt::CaseInsensitive) == 0
        ? QStringLiteral("TARIH%1, ").arg(way)
        : QString();
    return QStringLiteral("%1%2, %3NO%2").arg(column, way, tieBreak);
}

// What differs between the list's rows (`numberAt(row)` a row's NO, `count` its rows) and the
// rows of `SELECT NO FROM SANTRAL ORDER BY <callOrder>` (its first `limit` where one is given);
// empty when nothing does.
inline QString sortedCallsDiffer(QSqlDatabase db, const QString& column, bool descending, int count,
                                 const std::function<QVariant(int)>& numberAt, int limit = 0)
{
    QSqlQuery q(db);
    q.exec(QStringLiteral("SELECT COUNT(*) FROM SANTRAL"));
    const int all = q.next() ? q.value(0).toInt() : -1;
    const int expected = limit > 0 ? std::min(limit, all) : all;
    if (count != expected)
        return QStringLiteral("the list holds %1 rows, SQL %2").arg(count).arg(expected);
    const QString order = callOrder(column, descending);
    const auto compare = [&](int first, int rows) -> QString {
        q.exec(QStringLiteral("SELECT NO FROM SANTRAL ORDER BY %1 LIMIT %2 OFFSET %3").arg(order).arg(rows).arg(first));
        for (int row = first; q.next(); ++row) {
            const QVariant listed = numberAt(row);
            if (listed.toLongLong() != q.value(0).toLongLong() || listed.isNull())
                return QStringLiteral("row %1 is call %2, SQL's (ORDER BY %3) %4")
                    .arg(row + 1)
                    .arg(listed.toString(), order, q.value(0).toString());
        }
        return {};
    };
    const int head = std::min(count, 450);
    const int tail = std::min(count - head, 5);
    const QString differs = compare(0, head);
    return differs.isEmpty() ? compare(count - tail, tail) : differs;
}

} // namespace velmora::bench
