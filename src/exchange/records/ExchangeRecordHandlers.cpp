/*
 * Books exchange record lines in the database and puts the resulting lines at the top of the day
 * lists. Each record method reloads its list, cuts the line into a record, books it and only then
 * inserts, so a booking that raises adds nothing to the list. runBatch puts many records into one
 * transaction and sets m_inBatch, which the per-record methods read to choose their own steps.
 * Rows in ISLENENKAYIT, written along with the work, let bookedFrames tell later what a day has
 * booked.
 */
#include "exchange/records/ExchangeRecordHandlers.h"

#include "core/data/TVelmoraDB.h"
#include "core/data/AtomicWork.h"
#include "core/schema/SchemaUpkeep.h"
#include "exchange/data/ExchangeQueries.h"
#include "exchange/data/TFDM.h"
#include "exchange/records/CallBooking.h"
#include "exchange/records/CallRecord.h"
#include "exchange/records/MinibarRecord.h"
#include "exchange/records/MinibarSale.h"
#include "exchange/records/RoomStatusRecord.h"
#include "exchange/records/RoomStatusUpdate.h"
#include "exchange/records/WakeUpReportRecord.h"
#include "platform/Errors.h"

#include <QScopeGuard>

#include <optional>

namespace velmora {
namespace {

const QString FrameTable = QStringLiteral("ISLENENKAYIT");

// A day list that cannot be reloaded stops the record before anything is booked. It raises,
// so the dispatcher marks the line failed and logs it instead of marking it handled.
void reloadOrRaise(DayListStore& dayLists, DayList list)
{
    if (!dayLists.reload(list))
        throw AppError(QStringLiteral("Günlük liste dosyası okunamadı; kayıt işlenmedi."));
}

} // namespace

ExchangeRecordHandlers::ExchangeRecordHandlers(TFDM& module, DayListStore& dayLists)
    : m_module(module)
    , m_dayLists(dayLists)
{
}

bool ExchangeRecordHandlers::batchesRecords() const
{
    return m_module.DB.commitIsASync();
}

void ExchangeRecordHandlers::runBatch(const std::function<void()>& work)
{
    if (!batchesRecords()) {
        work();
        return;
    }
    // What the handlers read for each record on the main connection, read once before the
    // batch: a missing setting or program date gets its row written then, since another
    // connection cannot write while the batch holds the file.
    CallBooking::readRecordSettings();
    MinibarSale::readRecordSettings();
    // Lives until runBatch returns, so past the end of the batch; it stays empty when the date
    // cannot be read, and the batch still runs.
    std::optional<ExchangeQueries::HeldProgramDate> programDate;
    try {
        programDate.emplace();
    } catch (const AppError&) {
        // each record raises it again
    }
    // Must precede m_inBatch, since handOnFrame skips this check inside a batch and relies on it.
    ensureFrameTable();
    m_inBatch = true;
    // Resets the flag also when the work raises; left set, it would make later single frames skip
    // the table check.
    const auto done = qScopeGuard([this] { m_inBatch = false; });
    runAtomically(m_module.DB, QStringLiteral("RECORDS"), work);
}

void ExchangeRecordHandlers::ensureFrameTable()
{
    if (m_frameTableChecked)
        return;
    SchemaUpkeep::ensureTable(m_module.DB, *SchemaUpkeep::findTable(FrameTable));
    // Set only once ensureTable has returned, so a check that raises is tried again at the next
    // call.
    m_frameTableChecked = true;
}

void ExchangeRecordHandlers::handOnFrame(const QDate& day, const QString& key, const std::function<void()>& handOn)
{
    if (!m_inBatch)
        ensureFrameTable();
    // The row first: a booking that raises takes it back with everything else.
    runAtomically(m_module.DB, QStringLiteral("FRAME"), [&] {
        m_module.DB.executeStatement(QStringLiteral("INSERT INTO ISLENENKAYIT (GUN,KAYIT) VALUES (?,?)"), {day, key});
        handOn();
    });
}

// Counts the day's rows per key and keeps the keys asked for. Rows A, A, B with keys A, C give
// A=2; C is absent, not zero.
QHash<QString, int> ExchangeRecordHandlers::bookedFrames(const QDate& day, const QStringList& keys)
{
    ensureFrameTable();
    const QueryResult result = m_module.DB.execute(
        QStringLiteral("SELECT KAYIT,COUNT(*) FROM ISLENENKAYIT WHERE GUN=? GROUP BY KAYIT"), {day});
    QHash<QString, int> booked;
    for (const QVector<QVariant>& row : result.rows) {
        const QString key = row.value(0).toString();
        if (keys.contains(key))
            booked.insert(key, row.value(1).toInt());
    }
    return booked;
}

// Repeated keys are kept as separate rows, so A, A raises the count of A by two.
void ExchangeRecordHandlers::recordFrames(const QDate& day, const QStringList& keys)
{
    if (keys.isEmpty())
        return;
    ensureFrameTable();
    runAtomically(m_module.DB, QStringLiteral("FRAMES"), [&] {
        for (const QString& key : keys)
            m_module.DB.executeStatement(QStringLiteral("INSERT INTO ISLENENKAYIT (GUN,KAYIT) VALUES (?,?)"), {day, key});
    });
}

void ExchangeRecordHandlers::forgetFramesBefore(const QDate& day)
{
    ensureFrameTable();
    // The given day's own rows stay; only earlier ones go.
    m_module.DB.executeStatement(QStringLiteral("DELETE FROM ISLENENKAYIT WHERE GUN<?"), {day});
}

void ExchangeRecordHandlers::asOneRecord(const std::function<void()>& work)
{
    // Inside a batch the record gets an atomic step of its own, separate from the records around
    // it.
    if (m_inBatch)
        runAtomically(m_module.DB, QStringLiteral("RECORD"), work);
    else
        work();
}

void ExchangeRecordHandlers::OdaDurumuIsle(const QString& line)
{
    asOneRecord([&] {
        // Comes first because insertTop can write the whole list back: a stale list would
        // overwrite lines the file gained meanwhile.
        reloadOrRaise(m_dayLists, DayList::RoomStatus);
        const RoomStatusRecord record = RoomStatusRecord::cut(recordTextOf(line, QLatin1Char('O')));
        for (const QString& dayLine : RoomStatusUpdate(m_module).apply(record))
            m_dayLists.insertTop(DayList::RoomStatus, dayLine);
    });
}

void ExchangeRecordHandlers::MinibarIsle(const QString& line)
{
    asOneRecord([&] {
        reloadOrRaise(m_dayLists, DayList::Minibar);
        const MinibarRecord record = MinibarRecord::cut(recordTextOf(line, QLatin1Char('B')));
        for (const QString& dayLine : MinibarSale(m_module).book(record))
            m_dayLists.insertTop(DayList::Minibar, dayLine);
    });
}

void ExchangeRecordHandlers::GorusmeIsle(const QString& line)
{
    asOneRecord([&] {
        reloadOrRaise(m_dayLists, DayList::Calls);
        const CallRecord record = CallRecord::cut(recordTextOf(line, QLatin1Char('K')));
        // A call already stored gets no second day line.
        if (CallBooking(m_module).storeCall(record, m_replaying) != CallBooking::Outcome::AlreadyStored)
            m_dayLists.insertTop(DayList::Calls, record.dayLine());
    });
}

void ExchangeRecordHandlers::UyandirmaLogIsle(const QString& line)
{
    asOneRecord([&] {
        // Wake-up reports share the list and file of the calls.
        reloadOrRaise(m_dayLists, DayList::Calls);
        const WakeUpReportRecord record = WakeUpReportRecord::cut(recordTextOf(line, QLatin1Char('A')));
        if (CallBooking(m_module).storeWakeUpReport(record, m_replaying) != CallBooking::Outcome::AlreadyStored)
            m_dayLists.insertTop(DayList::Calls, record.dayLine());
    });
}

} // namespace velmora
