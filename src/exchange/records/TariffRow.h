#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace velmora {

// One row of TELTARIFE: the price of one minute of a call to numbers that begin with a
// prefix, in a currency.
struct TariffRow {
    QString prefix;            // ULKEKODU; a null text (NULL in the table) fits no number
    double pricePerMinute = 0; // FIYAT
    QString currencyCode;      // DOVIZKODU

    // The row whose prefix begins the number, the longest such prefix winning; among
    // prefixes of the same length the first row given wins. Letters compare without case;
    // an empty prefix fits every number, so it only wins when nothing longer fits.
    static std::optional<TariffRow> longestMatch(const QString& number, const QList<TariffRow>& rows);
};

} // namespace velmora
