/*
 * Makes one pass over the rows, keeping the best fit so far.
 */
#include "exchange/records/TariffRow.h"

namespace velmora {

std::optional<TariffRow> TariffRow::longestMatch(const QString& number, const QList<TariffRow>& rows)
{
    std::optional<TariffRow> best;
    for (const TariffRow& row : rows) {
        if (row.prefix.isNull() || !number.startsWith(row.prefix, Qt::CaseInsensitive))
            continue;
        // For "00491", the prefixes "0", "0049" and "004" leave "0049" as best.
        if (!best || row.prefix.size() > best->prefix.size())
            best = row;
    }
    return best;
}

} // namespace velmora
