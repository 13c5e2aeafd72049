/*
 * Computes the price and note of one call from its record, the settings and the look-ups passed
 * in, without touching the database. The pulse limit and the free zero-pulse case end the work
 * early; otherwise a tariff or pulse price is formed, multiplied and rounded.
 */
#include "exchange/records/CallPricing.h"

#include "exchange/records/CallRecord.h"
#include "exchange/records/RecordFields.h"

#include <QStringList>

#include <cfenv>
#include <cmath>

namespace velmora::CallPricing {

// Minutes and seconds have no upper bound: 00:90:00 gives 90.
std::optional<double> durationMinutes(const QString& duration)
{
    const QStringList parts = duration.trimmed().split(QLatin1Char(':'));
    if (parts.size() != 3)
        return std::nullopt;
    for (const QString& part : parts) {
        if (!RecordFields::allDigits(part) || part.size() > 6)
            return std::nullopt;
    }
    return parts.at(0).toDouble() * 60 + parts.at(1).toDouble() + parts.at(2).toDouble() / 60;
}

double tariffPrice(const QString& dialledNumber, double minutes, const CallPricingSettings& settings,
                   const CallPricingLookups& lookups)
{
    // Without a row, 2.5 minutes at a pulse price of 0.2 cost 0.5; no currency rate is asked for
    // then.
    const std::optional<TariffRow> row =
        lookups.tariffRow ? lookups.tariffRow(dialledNumber) : std::nullopt;
    if (!row)
        return minutes * settings.pulsePrice;
    const double rate = lookups.currencyRate ? lookups.currencyRate(row->currencyCode) : 1.0;
    return rate * row->pricePerMinute * minutes;
}

CallPrice priceCall(const CallRecord& record, const CallPricingSettings& settings,
                    const CallPricingLookups& lookups)
{
    CallPrice result;
    const std::optional<double> extensionFactor =
        lookups.extensionMultiplier ? lookups.extensionMultiplier(record.extension) : std::nullopt;
    if (!extensionFactor)
        result.note = UnknownExtensionNote;

    const int pulses = record.pulseCount();
    // A count equal to the limit is still priced. Above it the price keeps its initial 0, and the
    // note follows that of an unknown extension.
    if (pulses > settings.pulseLimit) {
        result.note += PulseLimitNote;
        return result;
    }
    if (settings.zeroPulsesFree && pulses == 0)
        return result;

    // With the tariff off, the 0 is a mere placeholder: it keeps an empty value meaning an
    // unreadable duration and nothing else.
    const std::optional<double> minutes =
        settings.useTariff ? durationMinutes(record.duration) : std::optional<double>(0);
    if (settings.useTariff && minutes) {
        // Rounding before the multipliers matters: 0.125 becomes 0.12, and times 1.5 gives 0.18,
        // where the unrounded price would end at 0.19.
        result.price = roundDecimals(tariffPrice(record.dialledNumber, *minutes, settings, lookups), 2);
    } else {
        // A duration that does not read is never a free call: its pulses price it.
        if (!minutes) {
            result.durationUnreadable = true;
            result.note += UnreadableDurationNote;
        }
        result.price = pulses * settings.pulsePrice;
    }
    if (settings.numberMultiplier && lookups.numberMultiplier) {
        if (const std::optional<double> factor = lookups.numberMultiplier(record.dialledNumber))
            result.price *= *factor;
    }
    if (settings.extensionMultiplier && extensionFactor)
        result.price *= *extensionFactor;
    // The folio is charged what the call list shows: whole cents.
    result.price = roundDecimals(result.price, 2);
    // Tested after rounding, so -0.004 counts as zero and gets no note.
    if (result.price < 0)
        result.note += NegativePriceNote;
    return result;
}

// nearbyint follows the thread's rounding mode, so the mode is set first and then restored for the
// caller. Negative digits count as 0.
double roundDecimals(double value, int digits)
{
    const double scale = std::pow(10.0, digits > 0 ? digits : 0);
    const int previous = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double rounded = std::nearbyint(value * scale) / scale;
    std::fesetround(previous);
    return rounded;
}

} // namespace velmora::CallPricing
