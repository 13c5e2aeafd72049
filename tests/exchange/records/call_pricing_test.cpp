/*
 * Checks how a call record is turned into a price, a note and a flag for an unreadable duration.
 * The main table runs CallPricing::priceCall against a small in-memory set of tariff rows, rates
 * and multipliers, handed over as lookup functions, while bit switches choose the settings of a
 * case. Smaller tests pin the parts a price is built from: reading the duration, rounding, and
 * picking a tariff row by prefix. The expected prices in the main table rest on a pulse price of
 * 0.5 and a pulse limit of 20, so changing either, or the data, means working the table out again.
 */
#include "exchange/records/CallPricing.h"

#include "exchange/records/CallRecord.h"

#include <QHash>

#include <gtest/gtest.h>

namespace velmora {
namespace VELMORA_TEST_FILE {

// The database as pricing sees it.
struct PricingData {
    // The short prefix 90 stands before 9053, so taking the first match would price 905321 at 1.0
    // instead of 2.0 USD.
    QList<TariffRow> tariff{{"90", 1.0, ""}, {"9053", 2.0, "USD"}, {"1", 0.5, "EUR"}};
    QHash<QString, double> rates{{"USD", 30.0}, {"EUR", 35.0}};
    // Looked up by the whole number, not by prefix: 0532 finds nothing here.
    QHash<QString, double> extraTel{{"05321234567", 2.0}};
    // 2222 has the neutral factor 1.0, so it is known without changing a price, whereas 9999 is
    // absent and brings the unknown-extension note.
    QHash<QString, double> extensions{{"1111", 1.5}, {"2222", 1.0}};

    // The functions capture this and read the members when called, so the PricingData must outlive
    // the returned lookups.
    CallPricingLookups lookups() const
    {
        CallPricingLookups l;
        l.tariffRow = [this](const QString& number) { return TariffRow::longestMatch(number, tariff); };
        // An unlisted code, including the empty one of prefix 90, gives the rate 1.0 and leaves
        // the amount as it is.
        l.currencyRate = [this](const QString& code) { return rates.value(code, 1.0); };
        l.numberMultiplier = [this](const QString& number) -> std::optional<double> {
            if (!extraTel.contains(number))
                return std::nullopt;
            return extraTel.value(number);
        };
        // nullopt means the extension is unknown. The note for that appears even in cases where
        // the extension multiplier is switched off.
        l.extensionMultiplier = [this](const QString& extension) -> std::optional<double> {
            if (!extensions.contains(extension))
                return std::nullopt;
            return extensions.value(extension);
        };
        return l;
    }
};

// Single bits to be joined with |. Pulses is 0, the absence of Tariff, so Pulses | ZeroFree is
// just 8 and the name only makes the case readable.
enum Switch { Pulses = 0, Tariff = 1, NumberX = 2, ExtensionX = 4, ZeroFree = 8 };

struct PriceCase {
    const char* name;
    int switches;
    const char* pulses;
    const char* duration;
    const char* extension;
    const char* number;
    double price;
    // A QString rather than a const char*, so that a case can expect two notes joined, as unknown
    // + high does.
    QString note;
    bool durationUnreadable = false;
};

TEST(CallPricing, PricesACall)
{
    const QString unknown = CallPricing::UnknownExtensionNote;
    const QString high = CallPricing::PulseLimitNote;
    const QString unread = CallPricing::UnreadableDurationNote;
    const PriceCase cases[] = {
        {"pulses times the pulse price", Pulses, "0012", "00:05:00", "2222", "05321234567", 6.0, ""},
        {"pulses at the limit", Pulses, "0020", "00:05:00", "2222", "0532", 10.0, ""},
        {"pulses above the limit", Pulses, "0021", "00:05:00", "2222", "0532", 0.0, high},
        {"unknown extension", Pulses, "0012", "00:05:00", "9999", "0532", 6.0, unknown},
        {"unknown extension above the limit", Pulses, "0021", "00:05:00", "9999", "0532", 0.0,
         unknown + high},
        {"letters in the pulses", Pulses, "12ab", "00:05:00", "2222", "0532", 0.0, ""},
        {"no pulses, zero-pulse switch on", Tariff | ZeroFree, "0000", "00:02:30", "2222", "905551", 0.0, ""},
        {"no pulses, zero-pulse switch off", Tariff, "0000", "00:02:30", "2222", "905551", 2.5, ""},
        {"pulses, zero-pulse switch on", Pulses | ZeroFree, "0001", "00:02:30", "2222", "905551", 0.5, ""},
        {"tariff row", Tariff, "0003", "00:02:30", "2222", "905551", 2.5, ""},
        {"tariff counts the hours", Tariff, "0003", "01:02:30", "2222", "905551", 62.5, ""},
        {"longest prefix wins, with its currency", Tariff, "0003", "00:02:30", "2222", "905321", 150.0, ""},
        {"currency rate", Tariff, "0003", "00:01:00", "2222", "1555", 17.5, ""},
        {"tariff without a row: minutes at the pulse price", Tariff, "0003", "00:02:30", "2222", "4412", 1.25, ""},
        {"tariff rounds half to even", Tariff, "0003", "00:00:15", "2222", "4412", 0.12, ""},
        {"tariff above the limit", Tariff, "0021", "00:02:30", "2222", "905551", 0.0, high},
        {"tariff with letters in the duration: priced by its pulses", Tariff, "0003", "0a:bc:30", "2222", "905551",
         1.5, unread, true},
        {"tariff with an empty duration, multiplied", Tariff | NumberX, "0003", "", "2222", "05321234567", 3.0,
         unread, true},
        {"number multiplier", Pulses | NumberX, "0012", "00:05:00", "2222", "05321234567", 12.0, ""},
        {"number multiplier, number not listed", Pulses | NumberX, "0012", "00:05:00", "2222", "0532", 6.0, ""},
        {"both multipliers triple", Pulses | NumberX | ExtensionX, "0012", "00:05:00", "1111", "05321234567",
         18.0, ""},
        {"both multipliers on a tariff price", Tariff | NumberX | ExtensionX, "0000", "00:02:30", "1111",
         "05321234567", 3.75, ""},
        {"extension multiplier, extension unknown", Pulses | ExtensionX, "0012", "00:05:00", "9999", "0532",
         6.0, unknown},
        {"multipliers switched off", Pulses, "0012", "00:05:00", "1111", "05321234567", 6.0, ""},
        {"no multiplier above the limit", Pulses | NumberX | ExtensionX, "0021", "00:05:00", "1111",
         "05321234567", 0.0, high},
        {"no multiplier on a free call", Pulses | NumberX | ExtensionX | ZeroFree, "0000", "00:05:00", "1111",
         "05321234567", 0.0, ""},
    };
    const PricingData data;
    for (const PriceCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh settings in each pass keep a switch of one case from leaking into the next.
        CallPricingSettings settings;
        settings.pulsePrice = 0.5;
        settings.pulseLimit = 20;
        settings.useTariff = c.switches & Tariff;
        settings.numberMultiplier = c.switches & NumberX;
        settings.extensionMultiplier = c.switches & ExtensionX;
        settings.zeroPulsesFree = c.switches & ZeroFree;
        CallRecord record;
        record.pulses = QString::fromUtf8(c.pulses);
        record.duration = QString::fromUtf8(c.duration);
        record.extension = QString::fromUtf8(c.extension);
        record.dialledNumber = QString::fromUtf8(c.number);
        const CallPrice price = CallPricing::priceCall(record, settings, data.lookups());
        EXPECT_DOUBLE_EQ(price.price, c.price);
        EXPECT_EQ(price.note.toStdString(), c.note.toStdString());
        EXPECT_EQ(price.durationUnreadable, c.durationUnreadable);
    }
}

// The multipliers are switched on but have no lookup behind them, so 4 pulses at the default pulse
// price stay at 4.0. With the tariff on, no row is found and the 3 minutes are charged at that
// same price, 3.0. A missing extension lookup counts as an unknown extension.
TEST(CallPricing, LookupsLeftEmptyFindNothing)
{
    CallRecord record;
    record.pulses = QStringLiteral("0004");
    record.duration = QStringLiteral("00:03:00");
    CallPricingSettings settings;
    settings.numberMultiplier = settings.extensionMultiplier = true;
    CallPrice price = CallPricing::priceCall(record, settings, {});
    EXPECT_DOUBLE_EQ(price.price, 4.0);
    EXPECT_EQ(price.note, CallPricing::UnknownExtensionNote);
    settings.useTariff = true;
    price = CallPricing::priceCall(record, settings, {});
    EXPECT_DOUBLE_EQ(price.price, 3.0);
}

// Hours, minutes and seconds must all be there: 01:02:30 is 60 + 2 + 30/60 = 62.5. Outer blanks
// and a one-digit hour pass; a missing, empty, negative, non-numeric or fourth part gives nullopt,
// which differs from the valid duration 0.0.
TEST(CallPricing, ReadsTheDurationWithItsHours)
{
    const struct {
        const char* text;
        std::optional<double> minutes;
    } cases[] = {
        {"01:02:30", 62.5}, {"00:00:00", 0.0}, {" 1:02:30 ", 62.5}, {"00:00:45", 0.75},
        {"02:30", std::nullopt}, {"", std::nullopt}, {"0a:00:10", std::nullopt},
        {"00:-1:10", std::nullopt}, {"00::10", std::nullopt}, {"00:01:10:00", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(CallPricing::durationMinutes(QString::fromUtf8(c.text)), c.minutes);
    }
}

// 0.25 to one decimal is 2.5 tenths and goes down to the even 2, 0.75 is 7.5 tenths and goes up to
// 8. A negative count of decimals acts like 0: 3.5 gives 4.0, where rounding to tens would give 0.
TEST(CallPricing, RoundsExactHalvesToEven)
{
    EXPECT_DOUBLE_EQ(CallPricing::roundDecimals(0.25, 1), 0.2);
    EXPECT_DOUBLE_EQ(CallPricing::roundDecimals(0.75, 1), 0.8);
    EXPECT_DOUBLE_EQ(CallPricing::roundDecimals(2.5, 0), 2.0);
    EXPECT_DOUBLE_EQ(CallPricing::roundDecimals(3.5, 0), 4.0);
    EXPECT_DOUBLE_EQ(CallPricing::roundDecimals(3.5, -1), 4.0);
    EXPECT_DOUBLE_EQ(CallPricing::roundDecimals(1.2345, 2), 1.23);
}

TEST(TariffRow, LongestMatchingPrefixWins)
{
    // Each row has its own price, so the price alone tells which row was picked, even between the
    // two rows for 9053.
    const QList<TariffRow> rows{{"90", 1, ""},   {"9053", 2, ""}, {"905", 3, ""},  {"9053", 4, ""},
                                {"", 5, ""},     {QString(), 6, ""}, {"44a", 7, ""}, {"0090", 8, ""}};
    const struct {
        const char* number;
        double price; // 0: no row
    } cases[] = {
        {"905321234567", 2}, // 9053 twice: the first given
        {"905512", 3},       {"901", 1},    {"44A12", 7}, // letters without case
        {"3312", 5},         // only the empty prefix fits
        {"", 5},             {"0090312", 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        const std::optional<TariffRow> row = TariffRow::longestMatch(QString::fromUtf8(c.number), rows);
        // Stops the test before an empty optional is dereferenced below.
        ASSERT_TRUE(row.has_value());
        EXPECT_EQ(row->pricePerMinute, c.price);
    }
    // The first four rows hold no empty prefix, so 3312 no longer has a row to fall back on.
    EXPECT_FALSE(TariffRow::longestMatch("3312", rows.mid(0, 4)).has_value());
    // A null prefix matches nothing, unlike the empty prefix that fitted 3312 above.
    EXPECT_FALSE(TariffRow::longestMatch("3312", {{QString(), 6, ""}}).has_value());
    EXPECT_FALSE(TariffRow::longestMatch("90", {}).has_value());
}

} // namespace
} // namespace velmora
