#include "exchange/records/ExchangeRecordHandlers.h"

#include "exchange/records/CallBooking.h"
#include "exchange/records/CallRecord.h"
#include "exchange/records/MinibarRecord.h"
#include "exchange/records/MinibarSale.h"
#include "exchange/records/RoomStatusRecord.h"
#include "exchange/records/RoomStatusUpdate.h"
#include "exchange/records/WakeUpReportRecord.h"

namespace velmora {

ExchangeRecordHandlers::ExchangeRecordHandlers(TFDM& module, DayListStore& dayLists)
    : m_module(module)
    , m_dayLists(dayLists)
{
}

void ExchangeRecordHandlers::OdaDurumuIsle(const QString& line)
{
    if (!m_dayLists.reload(DayList::RoomStatus))
        return;
    const RoomStatusRecord record = RoomStatusRecord::cut(recordTextOf(line, QLatin1Char('O')));
    for (const QString& dayLine : RoomStatusUpdate(m_module).apply(record))
        m_dayLists.insertTop(DayList::RoomStatus, dayLine);
}

void ExchangeRecordHandlers::MinibarIsle(const QString& line)
{
    if (!m_dayLists.reload(DayList::Minibar))
        return;
    const MinibarRecord record = MinibarRecord::cut(recordTextOf(line, QLatin1Char('B')));
    for (const QString& dayLine : MinibarSale(m_module).book(record))
        m_dayLists.insertTop(DayList::Minibar, dayLine);
}

void ExchangeRecordHandlers::GorusmeIsle(const QString& line)
{
    if (!m_dayLists.reload(DayList::Calls))
        return;
    const CallRecord record = CallRecord::cut(recordTextOf(line, QLatin1Char('K')));
    if (CallBooking(m_module).storeCall(record) != CallBooking::Outcome::AlreadyStored)
        m_dayLists.insertTop(DayList::Calls, record.dayLine());
}

void ExchangeRecordHandlers::UyandirmaLogIsle(const QString& line)
{
    if (!m_dayLists.reload(DayList::Calls))
        return;
    const WakeUpReportRecord record = WakeUpReportRecord::cut(recordTextOf(line, QLatin1Char('A')));
    if (CallBooking(m_module).storeWakeUpReport(record) != CallBooking::Outcome::AlreadyStored)
        m_dayLists.insertTop(DayList::Calls, record.dayLine());
}

} // namespace velmora
