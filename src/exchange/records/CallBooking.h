#pragma once

#include "exchange/records/CallPricing.h"

#include <QString>

namespace velmora {

class TFDM;
struct CallRecord;
struct WakeUpReportRecord;

// SantralaKaydet and its posting: a call (or a wake-up report) becomes a SANTRAL row, priced,
// and is posted to the guest's folio, all in one transaction on the exchange data module's
// connection. A record handed on again after a stop (replayed) may have been booked before
// it: it is not stored when its row is there already (the same program date, time,
// extension, number, duration and pulses). A record received in this run is always stored:
// a second call equal to an earlier one is a call of its own.
class CallBooking {
public:
    enum class Outcome {
        Stored,        // a new row (posted or not)
        NotStored,     // pulses below 0: no row
        AlreadyStored, // the row of this record exists: nothing done
    };

    explicit CallBooking(TFDM& module);

    // The settings read for every record: whether a call priced 0 goes to the folio.
    static bool readRecordSettings();

    Outcome storeCall(const CallRecord& record, bool replayed = true);
    Outcome storeWakeUpReport(const WakeUpReportRecord& record, bool replayed = true);

    // The price of a call with the look-ups on the module's connection (TELTARIFE with the
    // currency rate, EXTRATEL, the extension table); a tariff in a currency other than the
    // charges' whose rate is not found is priced at the rate 1 and noted.
    CallPrice price(const CallRecord& record);

private:
    TFDM& m_module;
};

} // namespace velmora
