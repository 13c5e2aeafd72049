/*
 * Finds an index that begins with the order's columns and returns those it holds before the key;
 * an empty list means there is nothing to add.
 */
#include "platform/dataset/IndexOrder.h"

#include <algorithm>
#include <optional>

namespace velmora {

QStringList indexTieBreak(const QList<SortTerm>& order, const std::vector<QStringList>& indexes, const QStringList& keys)
{
    const auto isKey = [&keys](const QString& column) { return keys.contains(column, Qt::CaseInsensitive); };
    if (order.isEmpty() || keys.isEmpty())
        return {};
    const bool oneWay = std::all_of(order.begin(), order.end(),
                                    [&order](const SortTerm& t) { return t.descending == order.front().descending; });
    if (!oneWay || std::any_of(order.begin(), order.end(), [&isKey](const SortTerm& t) { return isKey(t.field); }))
        return {};
    std::optional<QStringList> best;
    for (const QStringList& index : indexes) {
        if (index.size() < order.size())
            continue;
        bool leads = true;
        for (qsizetype i = 0; i < order.size() && leads; ++i)
            leads = index.at(i).compare(order.at(i).field, Qt::CaseInsensitive) == 0;
        if (!leads)
            continue;
        QStringList rest;
        // With order (Name), key (Id) and index (Name, City, Id), i starts at 1, City is kept and
        // Id ends the loop.
        for (qsizetype i = order.size(); i < index.size() && !isKey(index.at(i)); ++i)
            rest.append(index.at(i));
        // Among indexes with equally few extra columns the first one stays, and one with none
        // cannot be beaten.
        if (!best || rest.size() < best->size())
            best = rest;
    }
    return best.value_or(QStringList());
}

} // namespace velmora
