#pragma once

#include "exchange/link/ReceivedFrame.h"
#include "exchange/records/DayCarryOver.h"
#include "exchange/records/DayFiles.h"
#include "exchange/records/DayLists.h"
#include "exchange/records/FrameJournal.h"
#include "exchange/records/FrameList.h"
#include "exchange/records/RecordHandlers.h"
#include "exchange/records/RetrySchedule.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace velmora {

// Hands every record the receiver accepted to the handler of its kind, exactly once, and
// keeps the day files in step with the main window's lists; the window shows them and runs
// tick() on TimerGenelDosya. It coordinates the frame journal (mmGenel and ".snt"), the
// carry-over of earlier days, the retry schedule and the day lists, and saves the
// operations log (".ccw").
//
// A line is booked and recorded as booked (its day and frameKey, RecordHandlers::handOnFrame)
// in one transaction; its mark comes after the commit. A handler that raises leaves its line
// unmarked: it is pending and handed on again as the retry schedule says, and each distinct
// error is written once to the error log. Pending lines are unmarked in the file, so they
// survive a restart; the journal's census after a start marks the ones booked before a stop
// took their marks, before anything is handed on.
class RecordDispatcher : public QObject, public DayListStore {
    Q_OBJECT
public:
    static constexpr int TickIntervalMs = 5000;
    static constexpr qint64 ResendWindowMs = FrameJournal::ResendWindowMs;
    // The days the booked frames are kept: a start reads earlier days' files only while they
    // are not closed, which the first start after them does.
    static constexpr int KeptFrameDays = 7;
    static inline const QString HandledMarker = FrameList::HandledMarker;
    static inline const QString DayClosedLine = DayCarryOver::DayClosedLine;

    explicit RecordDispatcher(DayFiles& dayFiles, QObject* parent = nullptr);

    // The handlers the lines go to; while there are none, lines wait unmarked.
    void setHandlers(RecordHandlers* handlers) { m_handlers = handlers; }
    // The operations log (tLog) saved to ".ccw" at the end of a tick when it changed.
    void setOperationsLog(std::function<QStringList()> lines) { m_operationsLog = std::move(lines); }

    // At start: the day's frame list as the file keeps it, with the lines earlier days left
    // pending, so everything accepted but not booked before the program stopped is handed
    // on at the next tick.
    void loadFrameList();

    const QString& Ptarih() const { return m_dayFiles.Ptarih(); }
    // The lists as the window shows them, each line with its marker.
    QStringList frameList() const { return m_journal.list().toStringList(); }
    qsizetype frameListSize() const { return m_journal.list().size(); }
    QString frameListLine(qsizetype index) const { return m_journal.list().at(index); }
    QStringList dayList(DayList list) const { return m_dayLists.lines(list).toStringList(); }
    qsizetype dayListSize(DayList list) const { return m_dayLists.lines(list).size(); }
    QString dayListLine(DayList list, qsizetype index) const { return m_dayLists.lines(list).at(index); }

    // Traffic lines (with their CR LF) into the frame list and its file, a frame of the
    // exchange known by its text: the test panel's way to put a line in by hand. A received
    // line that cannot be written is not taken: it is not acknowledged, and the exchange
    // sends it again.
    void addFrameListText(const QString& text);
    // The traffic line (with its CR LF) of a frame the receiver accepted, taken as above.
    void addReceivedFrame(const ReceivedFrame& frame, const QString& line);
    // Has the received lines added since the last call on the disk, before their ACKs go
    // out; false when one of them could not be written or synced.
    bool secureReceivedLines() { return m_journal.secure(); }

    // Records whose booking failed and that wait for their next try.
    int pendingCount() const { return m_retries.pendingCount(); }
    // Hands every pending line on at once (the operator's button).
    void retryPending();
    // The day files' write fault, "" while writes succeed.
    const QString& diskFault() const { return m_dayFiles.fault(); }

    // One tick of TimerGenelDosya. Never raises and never asks anything; a tick that comes
    // while one runs (from an event loop inside a handler) returns at once.
    void tick();
    bool isDispatching() const { return m_dispatching; }

    // Hands one frame-list line of the exchange to the handler of its record kind.
    // Raises what the handler raises.
    void SatirIsle(RecordKind kind, const QString& line);

    // DayListStore, for the handlers.
    bool reload(DayList list) override { return m_dayLists.reload(list); }
    void insertTop(DayList list, const QString& line) override { m_dayLists.insertTop(list, line); }

    // The record text a line is known by: from "<STX>" up to the first "\r" (backslash r).
    static QString recordKey(const QString& line) { return FrameList::recordKey(line); }
    static bool isHandled(const QString& line) { return line.startsWith(HandledMarker); }
    // The pause before the next try of a line that failed `failures` times.
    static qint64 retryDelayMs(int failures) { return RetrySchedule::delayMs(failures); }

signals:
    // Lines added at the end of the frame list.
    void frameListAppended(const QStringList& lines);
    // The frame list changed in place (markers) or was loaded.
    void frameListChanged();
    // A day list was reloaded (any change) or got a line at its top.
    void dayListChanged(DayList list);
    void dayListPrepended(DayList list);
    // A handler raised on a line; the line stays pending.
    void recordFailed(const QString& line, const QString& message);
    // The number of pending records or the disk fault changed.
    void pendingChanged(int count);
    void diskFaultChanged(const QString& fault);

private:
    void addLines(const QList<FrameJournal::Line>& lines);
    void handOn(qsizetype index);
    void fail(qsizetype index, const QString& message);
    // Writes text to the error log unless message was logged already (until nothing is pending).
    void logOnce(const QString& message, const QString& text);
    // Ptarih from the program date; true when it moved. A date that cannot be read keeps it.
    bool updateProgramDay();
    // Starts the new day's list from its file; the old day's pending lines are carried.
    void startNewDay();
    // Marks the lines booked before a stop, before anything is handed on; false while the
    // booked frames cannot be read (then nothing is handed on).
    bool reconcile();
    void carryEarlierDays();
    void forgetOldFrames();
    // The walk of a tick, in one batch when the handlers book that way.
    void walk(const std::vector<qsizetype>& due);
    std::vector<qsizetype> dueLines() const;
    void keepBatch();
    void dropBatch(const QString& message);
    void saveOperationsLog();
    // The lines this tick wrote without waiting go to the disk (its marks go with the frame
    // list's next sync, see FrameJournal::sync).
    void syncWrites();
    void publishPending();

    DayFiles& m_dayFiles;
    FrameJournal m_journal;
    DayCarryOver m_carryOver;
    RetrySchedule m_retries;
    DayLists m_dayLists;
    RecordHandlers* m_handlers = nullptr;
    std::function<QStringList()> m_operationsLog;
    QByteArray m_savedOperationsLog;
    bool m_operationsLogSaved = false;
    int m_publishedPending = 0;
    bool m_newDayUnread = false; // the new day's file could not be read yet
    bool m_dispatching = false;
    bool m_batching = false;
    std::vector<qsizetype> m_batch; // booked in the open batch, marked once it is committed
};

} // namespace velmora
