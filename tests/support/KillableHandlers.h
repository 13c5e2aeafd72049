#pragma once

#include "exchange/records/CallBooking.h"
#include "exchange/records/MinibarSale.h"
#include "exchange/records/RecordHandlers.h"
#include "platform/Errors.h"

#include <functional>
#include <memory>

namespace velmora::test {

// The handlers of the exchange data module, cut off as a kill cuts them: after a number of
// further bookings the program is gone, and the files of the program folder at that moment
// are what the next start finds.
class KillableHandlers : public RecordHandlers {
public:
    KillableHandlers(std::unique_ptr<RecordHandlers> inner, std::function<void()> atKill)
        : m_inner(std::move(inner)), m_atKill(std::move(atKill))
    {
    }
    void killAfter(int bookings) { m_left = bookings; }
    // The program is gone right after the commit of the given booking of the next tick,
    // before the dispatcher writes its mark.
    void killAfterCommit(int booking) { m_commitsLeft = booking; }
    bool killed() const { return m_killed; }
    void OdaDurumuIsle(const QString& line) override { enter([&] { m_inner->OdaDurumuIsle(line); }); }
    void MinibarIsle(const QString& line) override { enter([&] { m_inner->MinibarIsle(line); }); }
    void GorusmeIsle(const QString& line) override { enter([&] { m_inner->GorusmeIsle(line); }); }
    void UyandirmaLogIsle(const QString& line) override { enter([&] { m_inner->UyandirmaLogIsle(line); }); }
    void setReplaying(bool replaying) override { m_inner->setReplaying(replaying); }
    void handOnFrame(const QDate& day, const QString& key, const std::function<void()>& handOn) override
    {
        m_inner->handOnFrame(day, key, handOn);
        if (m_commitsLeft > 0 && --m_commitsLeft == 0 && !m_killed) {
            m_killed = true;
            m_atKill();
            throw AppError(QStringLiteral("program gone"));
        }
    }
    QHash<QString, int> bookedFrames(const QDate& day, const QStringList& keys) override
    {
        return m_inner->bookedFrames(day, keys);
    }
    void recordFrames(const QDate& day, const QStringList& keys) override { m_inner->recordFrames(day, keys); }
    void forgetFramesBefore(const QDate& day) override { m_inner->forgetFramesBefore(day); }

private:
    void enter(const std::function<void()>& booking)
    {
        if (m_left == 0 && !m_killed) {
            m_killed = true;
            m_atKill();
        }
        if (m_killed)
            throw AppError(QStringLiteral("program gone"));
        if (m_left > 0)
            --m_left;
        booking();
    }
    std::unique_ptr<RecordHandlers> m_inner;
    std::function<void()> m_atKill;
    int m_left = -1;
    int m_commitsLeft = 0;
    bool m_killed = false;
};

// The settings a booking reads get their rows before a run, as the start of a batch has them
// written: on one file, a row written from the main connection waits the busy time-out while
// a record's own transaction (these handlers run no batches) holds the file.
inline void writeBookingSettings()
{
    CallBooking::readRecordSettings();
    MinibarSale::readRecordSettings();
}

} // namespace velmora::test
