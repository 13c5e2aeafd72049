#pragma once

#include "exchange/records/DayFiles.h"
#include "exchange/records/RecordHandlers.h"

#include <QObject>
#include <QSet>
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
// The list is saved whole at the end of a tick, but a record's mark must be on the disk as
// soon as it is booked: a program stopped within the tick would book it again at its next
// start. So each booked line is also appended, marked, to the frame-list file at once, and
// loading folds such a copy into the unmarked line it marks.
class RecordDispatcher : public QObject, public DayListStore {
    Q_OBJECT
public:
    static constexpr int TickIntervalMs = 5000;
    static inline const QString HandledMarker = QStringLiteral(">>");
    static inline const QString FailedMarker = QStringLiteral("!!");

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
    const QStringList& frameList() const { return m_frameList; }
    QStringList dayList(DayList list) const;

    // A traffic line (with its CR LF) into the frame list; it is in the frame-list file
    // before this returns. Also the test panel's way to inject a line by hand.
    void addFrameListText(const QString& text);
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
    static QString recordKey(const QString& line);
    static bool isHandled(const QString& line);

signals:
    // Lines added at the end of the frame list.
    void frameListAppended(const QStringList& lines);
    // The frame list changed in place (markers) or was loaded.
    void frameListChanged();
    void dayListChanged(DayList list);
    // A handler raised on a line; the line is marked failed.
    void recordFailed(const QString& line, const QString& message);

private:
    void handOn(int index);
    void appendHandledCopy(const QString& line);
    static QStringList foldHandledCopies(const QStringList& lines);
    void fail(int index, const QString& message);
    // Ptarih from the program date; true when it moved. A date that cannot be read keeps it.
    bool updateProgramDay();
    void saveFrameList();
    QStringList& listOf(DayList list);
    static QString extensionOf(DayList list);

    DayFiles& m_dayFiles;
    RecordHandlers* m_handlers = nullptr;
    std::function<QStringList()> m_operationsLog;
    QStringList m_frameList;
    QStringList m_calls;
    QStringList m_minibar;
    QStringList m_roomStatus;
    // Keys of the records handed on in this run and those the day's file marks handled.
    // Records carry their date and time, so a key never returns on a later day.
    QSet<QString> m_handedOn;
    bool m_dispatching = false;
};

} // namespace velmora
