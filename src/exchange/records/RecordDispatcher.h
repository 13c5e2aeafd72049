#pragma once

#include "exchange/records/DayFiles.h"
#include "exchange/records/FrameList.h"
#include "exchange/records/RecordHandlers.h"
#include "exchange/records/TextLines.h"

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace velmora {

// Hands every record the receiver accepted to the handler of its kind, exactly once, and
// keeps the day files in step with the main window's lists. It holds the frame list
// (mmGenel) and the three day lists; the window shows them and runs tick() on
// TimerGenelDosya.
//
// The frame-list file is a journal: received lines are appended and synced before their
// ACKs go out (secureReceivedLines), and a booked line's mark is appended as a copy of the
// line with ">>" in front, which loading folds into the first unmarked line of that text.
// Lines of equal text stand for equal records, so a mark may land on any of them: what
// counts is how many stay unmarked. The file is rewritten whole only at start, when it
// holds such copies (written aside, synced, renamed).
//
// A handler that raises leaves its line unmarked: it is pending and handed on again after a
// growing pause (the next tick, 30 s, 2 min, then every 10 min) while older and newer lines
// go on; each distinct error is written once to the error log. Pending lines are unmarked in
// the file, so they survive a restart.
//
// A frame is a resend (the exchange did not get our ACK) only when it equals the last frame
// received and comes within ResendWindowMs of it; it is kept with ResentMarker, without
// booking. Any other frame books, also one equal to an earlier record of the day.
//
// A line is booked and recorded as booked (its day and frameKey, RecordHandlers::handOnFrame)
// in one transaction; its mark comes after the commit. A stop between the two leaves a
// booked line unmarked: the first tick after a start counts, for each text, the booked
// rows against the marks and marks as many unmarked lines as rows exceed marks, without
// booking them. Two equal records both booked are two rows and two marks, so a second
// equal sale is booked and a replay is not.
//
// A new program day starts from the new day's file. The lines still pending in the files of
// earlier days (those without DayClosedLine) join today's file and list at the first tick
// with handlers after a start or a day change, each written marked when its day's rows show
// it booked before a stop, and only then is its old file marked and closed; until today's
// file has them they wait in theirs, so nothing books them under today meanwhile and a stop
// at any moment loses none and books none twice.
class RecordDispatcher : public QObject, public DayListStore {
    Q_OBJECT
public:
    static constexpr int TickIntervalMs = 5000;
    static constexpr qint64 ResendWindowMs = 30000;
    // The days the booked frames are kept: a start reads earlier days' files only while they
    // are not closed, which the first start after them does.
    static constexpr int KeptFrameDays = 7;
    static inline const QString HandledMarker = FrameList::HandledMarker;
    // The last line of a frame-list file whose day is over.
    static inline const QString DayClosedLine = QStringLiteral(">>-- gün sonu --");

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
    QStringList frameList() const { return m_frameList.toStringList(); }
    qsizetype frameListSize() const { return m_frameList.size(); }
    QString frameListLine(qsizetype index) const { return m_frameList.at(index); }
    QStringList dayList(DayList list) const { return listOf(list).lines.toStringList(); }
    qsizetype dayListSize(DayList list) const { return listOf(list).lines.size(); }
    QString dayListLine(DayList list, qsizetype index) const { return listOf(list).lines.at(index); }

    // A traffic line (with its CR LF) into the frame list and its file. Also the test
    // panel's way to inject a line by hand. A received line that cannot be written is not
    // taken: it is not acknowledged, and the exchange sends it again.
    void addFrameListText(const QString& text);
    // Has the received lines added since the last call on the disk, before their ACKs go
    // out; false when one of them could not be written or synced.
    bool secureReceivedLines();

    // Records whose booking failed and that wait for their next try.
    int pendingCount() const { return int(m_pending.size()); }
    // Hands every pending line on at once (the operator's button).
    void retryPending();
    // The day files' write fault, "" while writes succeed.
    const QString& diskFault() const { return m_dayFiles.fault(); }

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
    static bool isHandled(const QString& line) { return line.startsWith(HandledMarker); }
    // The pause before the next try of a line that failed `failures` times.
    static qint64 retryDelayMs(int failures);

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
    // A day list, with the look of its file when it was last read or written.
    struct DayListState {
        TextLines lines;
        DayFiles::Stamp stamp;
        bool unsynced = false; // written, not yet synced
        bool pending = false;  // lines of the tick's open batch, not yet written
    };
    struct Retry {
        int failures = 0;
        qint64 dueMs = 0;
    };

    void handOn(qsizetype index);
    void fail(qsizetype index, const QString& message);
    // Writes text to the error log unless message was logged already (until nothing is pending).
    void logOnce(const QString& message, const QString& text);
    // Ptarih from the program date; true when it moved. A date that cannot be read keeps it.
    bool updateProgramDay();
    // Starts the new day's list from its file; the old day's pending lines are carried.
    void startNewDay();
    // Moves earlier days' pending lines into today's file and list, those booked before a
    // stop marked, and closes their files; false (they wait) while that cannot be done.
    bool carryEarlierDays();
    // Earlier days' frame-list files not closed yet, with their pending lines less those
    // today's list holds already.
    struct EarlierDay {
        QDate day;
        QString path;
        QStringList pending;
        QHash<QString, int> marks; // marked lines by text
    };
    // The lines a start found unmarked, by text, with the marks of their text in the file
    // they came from, and that file's day.
    struct Census {
        QDate day;
        QHash<QString, int> marks;
        QHash<QString, QList<qsizetype>> unmarked; // frame-list indices
    };
    // Marks the lines the census shows booked, before anything is handed on; false while
    // the booked frames cannot be read (then nothing is handed on).
    bool reconcile();
    void forgetOldFrames();
    QList<EarlierDay> pendingOfEarlierDays(const QStringList& today) const;
    // Marks the carried lines in an earlier day's file and closes it.
    void closeDayFile(const QString& path, const QStringList& carried);
    // The walk of a tick, in one batch when the handlers book that way.
    void walk(const std::vector<qsizetype>& due);
    std::vector<qsizetype> dueLines() const;
    void keepBatch();
    void dropBatch(const QString& message);
    void appendToFrameList(const QByteArray& bytes);
    // Room in the frame-list file for the marks of the lines about to be handed on, and the
    // marks still unwritten: without it nothing is booked, since a booked record whose mark
    // is lost would be booked again after a stop.
    bool roomForMarks(const std::vector<qsizetype>& due);
    void saveOperationsLog();
    // What this tick wrote without waiting goes to the disk.
    void syncWrites();
    void publishPending();
    DayListState& listOf(DayList list);
    const DayListState& listOf(DayList list) const;
    static QString extensionOf(DayList list);

    DayFiles& m_dayFiles;
    RecordHandlers* m_handlers = nullptr;
    std::function<QStringList()> m_operationsLog;
    QByteArray m_savedOperationsLog;
    bool m_operationsLogSaved = false;
    FrameList m_frameList;
    QHash<qsizetype, Retry> m_pending; // by frame-list index
    QSet<qsizetype> m_replayed;        // lines a start found unhandled: booked before, maybe
    QSet<QString> m_loggedErrors;      // written once while lines are pending
    QList<Census> m_census;            // until the first tick with handlers
    int m_publishedPending = 0;
    QString m_lastReceived; // the last frame received and when
    QDateTime m_lastReceivedAt;
    bool m_carryPending = false; // earlier days' files not looked at since the start or the day change
    bool m_newDayUnread = false; // the new day's file could not be read yet
    DayListState m_calls;
    DayListState m_minibar;
    DayListState m_roomStatus;
    QByteArray m_unwrittenMarks; // marks of booked lines the file could not take yet
    bool m_frameListUnsynced = false;
    bool m_receivedUnsynced = false;
    bool m_receivedUnsaved = false;
    bool m_dispatching = false;
    bool m_batching = false;
    std::vector<qsizetype> m_batch; // booked in the open batch, marked once it is committed
};

} // namespace velmora
