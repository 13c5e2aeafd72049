#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

namespace velmora {

class CommandQueue;
class DataConnection;
class FrontOfficePollHost;

// The front-office poll, run by the main window's 60 s timer tmData: wake-up orders and
// cancellations of today, check-ins of newly arrived guests and check-outs of guests who
// left or moved go to the exchange through the command queue. What the exchange was told
// is written (SANTRALCIN, RES.SCIN, WAKEUP.STATU) only once it acknowledged the command,
// so a command that was not delivered is found and sent again at the next tick. Queued
// commands call back into the poll: the queue must not run its events after the poll is gone.
class FrontOfficePoll {
public:
    // A guest row as check-in and check-out take it.
    struct Guest {
        QVariant KNO;
        QString ODANO;
        QString MADI1;
        QString MUYRUK1;
    };

    static constexpr int IntervalMs = 60000;

    FrontOfficePoll(FrontOfficePollHost& host, DataConnection& db, CommandQueue& queue);

    // One tick. Never throws: a failing statement goes to the host's reportError and ends
    // the tick.
    void tmDataTimer();

    // Announces one guest: the check-in command on the extension of the guest's room, or,
    // when the room has none, the guest is recorded as announced at once.
    void CinIsle(const Guest& guest);
    // Signs off one guest on the extension of ODANO (the room the guest was announced in).
    void CoutIsle(const Guest& guest);

private:
    void tick();
    void sendWakeUps();
    void announceNewGuests(bool onlyAllowedRooms);
    void signOffLeftGuests();
    void signOffMovedGuests(bool onlyAllowedRooms);
    void archiveLongLog();
    void passGuest(const Guest& guest, bool checkIn);
    // Queues a command; its log block (the lines, then the outcome line followed by echo)
    // and, on the ACK, its database writes in one transaction wait for the exchange.
    void enqueue(const QString& key, const QString& command, const QStringList& lines, const QString& echo,
                 const std::function<void()>& record);
    QString firstText(const QString& sql, const QString& value);
    QString extensionOf(const QString& room);
    void runGuarded(const std::function<void()>& work);

    FrontOfficePollHost& m_host;
    DataConnection& m_db;
    CommandQueue& m_queue;
};

} // namespace velmora
