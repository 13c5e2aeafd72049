#pragma once

#include "exchange/records/DayFiles.h"
#include "exchange/records/FrameList.h"
#include "exchange/records/RecordHandlers.h"
#include "exchange/records/TextLines.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

namespace velmora {

// Hands every record the receiver accepted to the handler of its kind, once, and keeps the
// day files in step with the main window's lists. It holds the frame list (mmGenel) and the
// three day lists; the window shows them and runs tick() on TimerGenelDosya.
//
// A frame-list line is handed on when it carries neither marker. Only the exchange's lines
// ("S: ") reach the handlers; every line walked gets ">>" in front. A handler that raises
// gets its line "!!" in front instead and the error goes to the error log; retryLine() hands
// such a line on again. A record whose text was handed on already this program day (the
// exchange sends a record again when our ACK was lost) is marked without being booked.
//
// The list is saved whole at the end of a tick, but a record's mark must be in the file as
// soon as it is booked: a program stopped within the tick would book it again at its next
// start. So each booked line is also appended, marked, to the frame-list file at once, and
// loading folds such a copy into the unmarked line it marks.
//
// What waits for the disk: received lines before their ACKs go out (the exchange forgets the
// record then; see secureReceivedLines), and the bookings' commit. Marks and day-list lines are written at once but
// synced together at the end of the tick; the database has each booking before its mark.
// When the handlers book a tick's records in one transaction, the tick's day lines and marks
// are written once it is committed: a stop before that books the records again at the next
// start, a stop after finds them marked.
//
// Traffic lines go to the files of the day the last tick read; a tick that finds a new
// program day moves the list to the new day's file. At start the day before's frame-list
// file is looked at too, for lines a stop right after the day changed left unhandled there.
class RecordDispatcher : public QObject, public DayListStore {
    Q_OBJECT
public:
    static constexpr int TickIntervalMs = 5000;
    static inline const QString HandledMarker = FrameList::HandledMarker;
    static inline const QString FailedMarker = FrameList::FailedMarker;

    explicit RecordDispatcher(DayFiles& dayFiles, QObject* parent = nullptr);

    // The handlers the lines go to; while there are none, lines wait unmarked.
    void setHandlers(RecordHandlers* handlers) { m_handlers = handlers; }
    // The operations log (tLog) saved to ".ccw" at the end of every tick.
    void setOperationsLog(std::function<QStringList()> lines) { m_operationsLog = std::move(lines); }

    // At start: the day's frame list as the file keeps it, so lines accepted but not yet
    // handed on before the program stopped are handed on at the next tick (once: their
    // marker is saved with them), and the records already handed on are known.
    void loadFrameList();

    const QString& Ptarih() const { return m_dayFiles.Ptarih(); }
    // The lists as the window shows them, each line with its marker.
    QStringList frameList() const { return m_frameList.toStringList(); }
    qsizetype frameListSize() const { return m_frameList.size(); }
    QString frameListLine(qsizetype index) const { return m_frameList.at(index); }
    QStringList dayList(DayList list) const { return listOf(list).lines.toStringList(); }
    qsizetype dayListSize(DayList list) const { return listOf(list).lines.size(); }
    QString dayListLine(DayList list, qsizetype index) const { return listOf(list).lines.at(index); }

    // A traffic line (with its CR LF) into the frame list and its file. Also the test
    // panel's way to inject a line by hand.
    void addFrameListText(const QString& text);
    // Has the received lines added since the last call on the disk, before their ACKs go
    // out; false when one of them could not be written or synced.
    bool secureReceivedLines();
    // Removes the failed marker of a line so the next tick hands it on again; false when
    // the line carries none.
    bool retryLine(int index);

    // One tick of TimerGenelDosya. Never raises and never asks anything; a tick that comes
    // while one runs (from an event loop inside a handler) returns at once.
    void tick();
    bool isDispatching() const { return m_dispatching; }

    // Hands one frame-list line of the exchange to the handler of its record letter.
    // Raises what the handler raises.
    void SatirIsle(const QString& line);

    // DayListStore, for the handlers.
    bool reload(DayList list) override;
    void insertTop(DayList list, const QString& line) override;

    // The record text a line is known by: from "<STX>" up to the first "\r" (backslash r).
    static QString recordKey(const QString& line) { return FrameList::recordKey(line); }
    static bool isHandled(const QString& line);

signals:
    // Lines added at the end of the frame list.
    void frameListAppended(const QStringList& lines);
    // The frame list changed in place (markers) or was loaded.
    void frameListChanged();
    // A day list was reloaded (any change) or got a line at its top.
    void dayListChanged(DayList list);
    void dayListPrepended(DayList list);
    // A handler raised on a line; the line is marked failed.
    void recordFailed(const QString& line, const QString& message);

private:
    // A day list, with the look of its file when it was last read or written.
    struct DayListState {
        TextLines lines;
        DayFiles::Stamp stamp;
        bool unsynced = false; // written, not yet synced
        bool pending = false;  // lines of the tick's open batch, not yet written
    };
    // A record booked in the tick's open batch: marked once the batch is committed.
    struct BatchedRecord {
        qsizetype index;
        QString key;
    };

    void handOn(qsizetype index);
    void appendHandledCopy(const QString& line);
    static QStringList foldHandledCopies(const QStringList& lines);
    void fail(qsizetype index, const QString& message);
    // Ptarih from the program date; true when it moved. A date that cannot be read keeps it.
    bool updateProgramDay();
    // Unhandled exchange lines the day before's file holds (see loadFrameList).
    QStringList unhandledOfDayBefore() const;
    void saveFrameList();
    // The walk of a tick, in one batch when the handlers book that way.
    bool walk();
    // After the batch's commit: its day lines and marks written. After its failure: its
    // records wait unmarked for the next tick and the day lists are read again.
    void keepBatch();
    void dropBatch();
    // What this tick wrote without waiting goes to the disk.
    void syncWrites();
    DayListState& listOf(DayList list);
    const DayListState& listOf(DayList list) const;
    static QString extensionOf(DayList list);

    DayFiles& m_dayFiles;
    RecordHandlers* m_handlers = nullptr;
    std::function<QStringList()> m_operationsLog;
    // With the keys of the records handed on in this run and those the day's file marks
    // handled. Records carry their date and time, so a key never returns on a later day.
    FrameList m_frameList;
    DayListState m_calls;
    DayListState m_minibar;
    DayListState m_roomStatus;
    bool m_frameListUnsynced = false;
    bool m_receivedUnsynced = false;
    bool m_receivedUnsaved = false;
    bool m_dispatching = false;
    bool m_batching = false;
    std::vector<BatchedRecord> m_batch;
};

} // namespace velmora
