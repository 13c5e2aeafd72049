#pragma once

#include "exchange/data/CallPricingSettings.h"
#include "exchange/records/TariffRow.h"

#include <QString>

#include <functional>
#include <optional>

namespace velmora {

struct CallRecord;

// What pricing reads from the database. A look-up left empty finds nothing (a currency rate
// left empty is 1).
struct CallPricingLookups {
    // The tariff row for a dialled number (TariffRow::longestMatch over TELTARIFE).
    std::function<std::optional<TariffRow>(const QString& dialledNumber)> tariffRow;
    // The rate of a currency ("KUR3" at the program date); 1 for an empty code, a missing
    // rate or an error.
    std::function<double(const QString& currencyCode)> currencyRate;
    // CARPAN of the EXTRATEL row whose TELNO is the dialled number; none when it is empty.
    std::function<std::optional<double>(const QString& dialledNumber)> numberMultiplier;
    // CARPAN of the extension's row in the extension table; no value when the extension is
    // not in the table (then the call is noted "Tanımsız iç hat "), 1 when its CARPAN is empty.
    std::function<std::optional<double>(const QString& extension)> extensionMultiplier;
};

struct CallPrice {
    double price = 0; // FIYAT
    QString note;     // NOTE
    // Tariff pricing met a duration that is not hh:mm:ss; the call is priced by its pulses
    // and noted so.
    bool durationUnreadable = false;
};

namespace CallPricing {

inline const QString UnknownExtensionNote = QStringLiteral("Tanımsız iç hat ");
inline const QString PulseLimitNote = QStringLiteral("Yüksek Kontur Değeri");
inline const QString MissingRateNote = QStringLiteral("Kur bulunamadı, 1 alındı");
inline const QString NegativePriceNote = QStringLiteral("Eksi ücret, folyoya aktarılmadı");
inline const QString UnreadableDurationNote = QStringLiteral("Süre okunamadı, kontürle fiyatlandı");

// The minutes of an hh:mm:ss duration, hours included (01:02:30 is 62.5); no value when
// the trimmed text is not three groups of digits joined by colons.
std::optional<double> durationMinutes(const QString& duration);

// The tariff price of a call before rounding: the row's minute price in its currency, or
// the pulse price per minute when no row fits the number.
double tariffPrice(const QString& dialledNumber, double minutes, const CallPricingSettings& settings,
                   const CallPricingLookups& lookups);

// FIYAT and NOTE of a stored call (CallRecord::isStored): above the pulse limit 0 and the
// limit note; with the zero-pulse switch a call without pulses 0; else the tariff price
// rounded to cents (halves to even) or pulses times the pulse price, then the number's and
// the extension's multipliers when switched on; the result rounded to cents again. A price
// below 0 (odd settings, rates or multipliers) is noted: it is never posted to a folio.
CallPrice priceCall(const CallRecord& record, const CallPricingSettings& settings,
                    const CallPricingLookups& lookups);

// value rounded to the given decimals, an exact half going to the even neighbour.
double roundDecimals(double value, int digits);

} // namespace CallPricing
} // namespace velmora
