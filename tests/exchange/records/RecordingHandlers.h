#pragma once

#include "exchange/records/RecordHandlers.h"

#include <QStringList>

#include <functional>

namespace velmora::test {

// Handlers that note the record text of each call and, as the real ones do, add it to their
// day list once the day list reloads.
class RecordingHandlers : public RecordHandlers {
public:
    explicit RecordingHandlers(DayListStore& store) : m_store(store) {}

    void OdaDurumuIsle(const QString& line) override { take(QLatin1Char('O'), DayList::RoomStatus, line); }
    void MinibarIsle(const QString& line) override { take(QLatin1Char('B'), DayList::Minibar, line); }
    void GorusmeIsle(const QString& line) override { take(QLatin1Char('K'), DayList::Calls, line); }
    void UyandirmaLogIsle(const QString& line) override { take(QLatin1Char('A'), DayList::Calls, line); }

    // As handlers that book a tick's records in one transaction: commit() runs once the
    // tick's records are handed on and may raise, as a refused commit does.
    bool batchesRecords() const override { return batching; }
    void runBatch(const std::function<void()>& work) override
    {
        work();
        if (commit)
            commit();
    }

    QStringList records;                              // in the order they came
    std::function<void(const QString& record)> before; // runs before the booking; may raise
    bool batching = false;
    std::function<void()> commit;

private:
    void take(QChar letter, DayList list, const QString& line)
    {
        const QString record = recordTextOf(line, letter);
        records << record;
        if (before)
            before(record);
        if (m_store.reload(list))
            m_store.insertTop(list, record);
    }

    DayListStore& m_store;
};

} // namespace velmora::test
