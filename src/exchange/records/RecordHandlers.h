#pragma once

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>

namespace velmora {

// The day lists that record handlers add to, newest line first. Each lives in a memo of the
// main window and in a day file in "Actions" named after the program date.
enum class DayList {
    Calls,      // mmKonusmalar, ".grs": calls and wake-up reports
    Minibar,    // mmMinibar, ".mnb"
    RoomStatus, // mmRoomStatus, ".rst"
};

// The day-file step every handler runs around its record: reload() before it books anything
// (false: the list could not be reloaded; the handler books nothing and raises), then
// insertTop() once the booking is done, which puts the line at the top and saves the file.
class DayListStore {
public:
    virtual ~DayListStore() = default;
    virtual bool reload(DayList list) = 0;
    virtual void insertTop(DayList list, const QString& line) = 0;
};

// The handlers of the four record kinds. Each receives the whole frame-list line and cuts
// its record text from it (see recordTextOf). A handler raises when the record could not be
// booked; it books nothing twice for one call.
class RecordHandlers {
public:
    virtual ~RecordHandlers() = default;
    virtual void OdaDurumuIsle(const QString& line) = 0;   // O: room status
    virtual void MinibarIsle(const QString& line) = 0;     // B: minibar consumption
    virtual void GorusmeIsle(const QString& line) = 0;     // K: call
    virtual void UyandirmaLogIsle(const QString& line) = 0; // A: wake-up report

    // The next records are handed on again after a stop: they may have been booked before it.
    virtual void setReplaying(bool replaying) { (void)replaying; }

    // Whether runBatch() books a tick's records in one transaction, each record under a
    // savepoint of its own: then nothing of the tick is in the database until runBatch()
    // returns, and the dispatcher writes the tick's day lines and marks after it.
    virtual bool batchesRecords() const { return false; }
    // Runs work, which hands on a tick's records. Raises when the transaction could not be
    // begun or committed; then none of work's bookings stays.
    virtual void runBatch(const std::function<void()>& work) { work(); }

    // The booked frames: a frame is known by the program day of its frame list and the key
    // FrameList::frameKey gives its line. handOnFrame runs handOn, which books the frame,
    // and records the frame as booked in the same transaction, so a record is never booked
    // without its row nor the row kept without the booking. Raises what handOn raises.
    virtual void handOnFrame(const QDate& day, const QString& key, const std::function<void()>& handOn)
    {
        (void)day;
        (void)key;
        handOn();
    }
    // How many frames of each of the keys are recorded for the day (absent: none). Raises
    // when they cannot be read.
    virtual QHash<QString, int> bookedFrames(const QDate& day, const QStringList& keys)
    {
        (void)day;
        (void)keys;
        return {};
    }
    // Records frames booked under another day as booked for this one, in one transaction.
    virtual void recordFrames(const QDate& day, const QStringList& keys)
    {
        (void)day;
        (void)keys;
    }
    // Forgets the frames of the days before the day.
    virtual void forgetFramesBefore(const QDate& day) { (void)day; }
};

// The record text of a frame-list line: from "<STX>" followed by the letter up to, not
// including, the first "\r" (backslash, r) of the line, without "<STX>". Empty when the
// line holds no "<STX>" + letter.
QString recordTextOf(const QString& line, QChar letter);

} // namespace velmora
