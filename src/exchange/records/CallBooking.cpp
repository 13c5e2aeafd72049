/*
 * Turns an exchange record into a SANTRAL row and hands it to folio posting. Calls and wake-up
 * reports fill the same row structure under the current program date and go through one store
 * routine, which looks for a duplicate of a replayed record, inserts the row and posts it as one
 * atomic piece of work. Calls are priced first: the pricing rules get their database access as
 * callbacks built here, so they hold no SQL themselves.
 */
#include "exchange/records/CallBooking.h"

#include "core/data/TVelmoraDB.h"
#include "core/data/AtomicWork.h"
#include "core/schema/SchemaUpkeep.h"
#include "core/logs/ErrorLog.h"
#include "core/settings/SettingsStore.h"
#include "core/datamodule/SqlHelpers.h"
#include "exchange/data/TFDM.h"
#include "exchange/data/ExchangeQueries.h"
#include "exchange/folio/CallPosting.h"
#include "exchange/records/CallRecord.h"
#include "exchange/records/WakeUpReportRecord.h"
#include "platform/Clock.h"

namespace velmora {

using namespace ExchangeQueries;

namespace {

// A SANTRAL row about to be stored.
struct CallRow {
    QDate date;
    QTime time;
    QString extension;
    QString dialledNumber;
    QString duration;
    int pulses = 0;
    double price = 0;
    QString note;
};

// The characters a SANTRAL column holds.
int width(const char* column)
{
    return SchemaUpkeep::columnSize(QStringLiteral("SANTRAL"), QLatin1String(column));
}

// The order matters: alreadyStored takes the first six pairs as the identity of a record, so a
// column added or moved ahead of FIYAT changes what counts as a duplicate.
ColumnValues rowValues(const CallRow& row)
{
    return {{QStringLiteral("TARIH"), row.date},
            {QStringLiteral("SAAT"), row.time},
            {QStringLiteral("ICHAT"), fitted(row.extension, width("ICHAT"))},
            {QStringLiteral("ARANANNO"), fitted(row.dialledNumber, width("ARANANNO"))},
            {QStringLiteral("SURE"), fitted(row.duration, width("SURE"))},
            {QStringLiteral("KONTUR"), row.pulses},
            {QStringLiteral("FIYAT"), row.price},
            {QStringLiteral("NOTE"), fitted(row.note, width("NOTE"))},
            {QStringLiteral("AKTARILDI"), false}};
}

// Whether the row of this record is stored already. The columns compared are those the
// record gives; a wake-up report also by its note.
bool alreadyStored(TVelmoraDB& db, const CallRow& row, bool byNote)
{
    // TARIH to KONTUR. The price stays out, so a tariff changed between the first booking and the
    // replay does not make the same call look new.
    ColumnValues compared = rowValues(row).mid(0, 6);
    if (byNote)
        compared.append({QStringLiteral("NOTE"), row.note});
    const SqlDialect tsql = SqlDialect::tsql();
    QStringList conditions;
    QVariantList bound;
    for (const auto& [column, value] : compared) {
        // In SQL a comparison with NULL by = never holds, so a null needs its own condition. It
        // binds nothing, which keeps placeholders and bound values in step.
        if (value.isNull()) {
            conditions.append(tsql.quoteIdentifier(column) + QStringLiteral(" IS NULL"));
        } else {
            conditions.append(tsql.quoteIdentifier(column) + QStringLiteral(" = ?"));
            bound.append(value);
        }
    }
    return firstRow(db, QStringLiteral("SELECT NO FROM SANTRAL WHERE ") + conditions.join(QStringLiteral(" AND ")),
                    bound)
        .has_value();
}

PostingContext postingContext(const TFDM& module, const QDate& programDate, double price)
{
    PostingContext context;
    context.programDate = programDate;
    context.today = Clock::instance().now().date();
    context.telephoneDepartment = module.settings.telephoneDepartment;
    context.currency = module.settings.chargeCurrency;
    // Looked up for a price of 0 only, which includes wake-up reports; with another price the
    // field keeps its default.
    if (price == 0)
        context.postZeroPrice = CallBooking::readRecordSettings();
    return context;
}

CallBooking::Outcome store(TFDM& module, const CallRow& row, bool byNote, bool replayed)
{
    // The row's own date is passed on, so the row and its posting cannot fall on different program
    // dates.
    const PostingContext context = postingContext(module, row.date, row.price);
    TVelmoraDB& db = module.DB;
    // Stays the answer when the work below returns early; Stored is set only after both insert and
    // posting have returned.
    CallBooking::Outcome outcome = CallBooking::Outcome::AlreadyStored;
    runAtomically(db, QStringLiteral("CALLBOOKING"), [&] {
        // A record received live skips this query, so two equal calls in one run give two rows.
        if (replayed && alreadyStored(db, row, byNote))
            return;
        StoredCall call;
        // The insert has to come first: posting needs the NO of the new row. The texts are cut to
        // the column widths for posting too.
        call.number = insertRow(db, QStringLiteral("SANTRAL"), rowValues(row), QStringLiteral("NO"));
        call.extension = row.extension.left(width("ICHAT"));
        call.dialledNumber = row.dialledNumber.left(width("ARANANNO"));
        call.duration = row.duration.left(width("SURE"));
        call.time = row.time;
        call.price = row.price;
        CallPosting(db, module.folioSettings).post(call, context);
        outcome = CallBooking::Outcome::Stored;
    });
    return outcome;
}

} // namespace

CallBooking::CallBooking(TFDM& module)
    : m_module(module)
{
}

CallPrice CallBooking::price(const CallRecord& record)
{
    TVelmoraDB& db = m_module.DB;
    const QString extensionTable = m_module.extensionTable();
    CallPricingLookups lookups;
    // The table is read anew at each tariff look-up, so an edited tariff applies from the next
    // call on.
    lookups.tariffRow = [&db](const QString& number) -> std::optional<TariffRow> {
        const QueryResult result =
            db.execute(QStringLiteral("SELECT ULKEKODU,FIYAT,DOVIZKODU FROM TELTARIFE ORDER BY TARIFEID"));
        QList<TariffRow> rows;
        for (const QVector<QVariant>& r : result.rows) {
            // A row left without a price prices nothing; it does not make its calls free.
            if (!r.at(1).isNull())
                rows.append({r.at(0).toString(), r.at(1).toDouble(), r.at(2).toString()});
        }
        return TariffRow::longestMatch(number, rows);
    };
    // A rate of exactly 1 for a currency other than the charges' is the stand-in for a rate
    // not found for the program date: the call is priced with it and noted so.
    bool rateMissing = false;
    const QString chargeCurrency = m_module.settings.chargeCurrency.trimmed();
    // With charges in EUR, a USD tariff at rate 1.0 sets the flag, while " eur " at 1.0 does not:
    // blanks and case are ignored. The flag is only raised here, since the rate itself goes back
    // to pricing unchanged.
    lookups.currencyRate = [&rateMissing, &chargeCurrency](const QString& code) {
        const double rate = GetCurrencyRate(code, QStringLiteral("KUR3"), programDate());
        if (rate == 1.0 && !code.trimmed().isEmpty()
            && code.trimmed().compare(chargeCurrency, Qt::CaseInsensitive) != 0)
            rateMissing = true;
        return rate;
    };
    lookups.numberMultiplier = [&db](const QString& number) -> std::optional<double> {
        const std::optional<QVariantList> row =
            firstRow(db, QStringLiteral("SELECT CARPAN FROM EXTRATEL WHERE TELNO = ?"), {number});
        // A multiplier left empty is none, not 0.
        return row && !row->value(0).isNull() ? std::optional<double>(row->value(0).toDouble()) : std::nullopt;
    };
    // An extension missing from the table gives no value, which pricing notes; an empty CARPAN
    // gives 1 and leaves the price alone. A stored 0 is a real factor and brings the price to 0
    // when this multiplier is switched on.
    lookups.extensionMultiplier = [&db, &extensionTable](const QString& extension) -> std::optional<double> {
        const std::optional<QVariantList> row = firstRow(
            db, QStringLiteral("SELECT CARPAN FROM ") + extensionTable + QStringLiteral(" WHERE KODU = ?"),
            {extension.left(10)});
        if (!row)
            return std::nullopt;
        return row->value(0).isNull() ? 1.0 : row->value(0).toDouble();
    };
    // The callbacks refer to locals of this method, so they must not be kept beyond this call.
    // Only while it runs can rateMissing change, hence the test after it.
    CallPrice price = CallPricing::priceCall(record, m_module.settings.pricing, lookups);
    if (rateMissing)
        price.note += CallPricing::MissingRateNote;
    return price;
}

CallBooking::Outcome CallBooking::storeCall(const CallRecord& record, bool replayed)
{
    // Tested before pricing, so a call with -1 pulses costs no look-up and writes no error line.
    if (!record.isStored())
        return Outcome::NotStored;
    const CallPrice price = this->price(record);
    CallRow row;
    row.date = programDate();
    row.time = record.timeOfDay();
    row.extension = record.extension;
    row.dialledNumber = record.dialledNumber;
    row.duration = record.duration;
    row.pulses = record.pulseCount();
    row.price = price.price;
    row.note = price.note;
    // The call is still stored, at its pulse price; the log line lets someone find it by extension
    // and time.
    if (price.durationUnreadable) {
        WriteErrorLog(QStringLiteral("Görüşme süresi okunamadı, kontürle fiyatlandı: %1 %2 %3")
                          .arg(record.extension.trimmed(), record.time, record.duration));
    }
    return store(m_module, row, false, replayed);
}

// The report's time goes in twice, as SAAT and as text in SURE; number, pulses and price stay
// empty or 0. The duplicate test includes the note, so a call equal in the other columns is not
// taken for the report.
CallBooking::Outcome CallBooking::storeWakeUpReport(const WakeUpReportRecord& record, bool replayed)
{
    CallRow row;
    row.date = programDate();
    row.time = record.timeOfDay();
    row.extension = record.extension;
    row.duration = record.time;
    row.note = WakeUpReportRecord::Note;
    return store(m_module, row, true, replayed);
}

// Any returned text other than exactly "0" means yes, and so does a missing entry through the
// default "1".
bool CallBooking::readRecordSettings()
{
    return GetConfig(QStringLiteral("Karel"), QStringLiteral("Ucreti 0 Olanlari Folyoya Aktar"), QStringLiteral("1"))
        != QLatin1String("0");
}

} // namespace velmora
