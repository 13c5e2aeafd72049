#include "exchange/records/RecordDispatcher.h"

#include "core/logs/ErrorLog.h"
#include "exchange/records/ExceptionText.h"
#include "exchange/records/UnattendedPrompter.h"
#include "platform/Clock.h"
#include "platform/Errors.h"

#include <QScopeGuard>

#include <utility>

namespace velmora {

RecordDispatcher::RecordDispatcher(DayFiles& dayFiles, QObject* parent)
    : QObject(parent)
    , m_dayFiles(dayFiles)
    , m_journal(dayFiles)
    , m_carryOver(dayFiles)
    , m_dayLists(dayFiles)
{
    m_dayFiles.setFaultListener([this](const QString& fault) {
        // Written once when it begins; the window shows it until a write succeeds.
        if (!fault.isEmpty())
            WriteErrorLog(fault);
        emit diskFaultChanged(fault);
    });
    connect(&m_dayLists, &DayLists::changed, this, &RecordDispatcher::dayListChanged);
    connect(&m_dayLists, &DayLists::prepended, this, &RecordDispatcher::dayListPrepended);
}

bool RecordDispatcher::updateProgramDay()
{
    try {
        return m_dayFiles.updatePtarih();
    } catch (const AppError&) {
        // The program date cannot be read now: the files of the day known last serve on; the
        // records that need it fail and are logged with its error.
        return false;
    } catch (const SilentAbort&) {
        return false; // shown already; the same as above
    }
}

void RecordDispatcher::loadFrameList()
{
    updateProgramDay();
    m_journal.load();
    // Earlier days' pending lines join the list at the first tick with handlers, once it is
    // known which of them were booked before the stop.
    m_carryOver.schedule();
    emit frameListChanged();
}

void RecordDispatcher::carryEarlierDays()
{
    const qsizetype before = m_journal.list().size();
    try {
        if (!m_carryOver.carry(*m_handlers, m_journal))
            return;
    } catch (...) {
        const QString message = exceptionText(std::current_exception());
        logOnce(message, QStringLiteral("Santral kayıtlarının işlenip işlenmediği okunamadı: %1").arg(message));
        return;
    }
    if (m_journal.list().size() != before)
        emit frameListChanged();
}

void RecordDispatcher::startNewDay()
{
    if (!m_journal.startDay()) {
        m_newDayUnread = true; // tried again at the next tick; nothing is booked meanwhile
        return;
    }
    m_newDayUnread = false;
    m_retries.clear();
    m_carryOver.schedule();
    emit frameListChanged();
    forgetOldFrames();
}

void RecordDispatcher::addFrameListText(const QString& text)
{
    QList<FrameJournal::Line> lines;
    for (const QString& line : DayFiles::addedLines(text))
        lines.append({ReceivedFrame::kindOfLine(line), line});
    addLines(lines);
}

void RecordDispatcher::addReceivedFrame(const ReceivedFrame& frame, const QString& line)
{
    // The frame's line, then what its line end adds.
    QList<FrameJournal::Line> lines;
    for (const QString& text : DayFiles::addedLines(line))
        lines.append({lines.isEmpty() ? frame.kind : RecordKind::None, text});
    addLines(lines);
}

void RecordDispatcher::addLines(const QList<FrameJournal::Line>& lines)
{
    const QStringList kept = m_journal.add(lines);
    if (!kept.isEmpty())
        emit frameListAppended(kept);
}

void RecordDispatcher::retryPending()
{
    m_retries.makeAllDue();
    tick();
}

void RecordDispatcher::syncWrites()
{
    try {
        m_dayLists.sync();
        m_journal.sync();
    } catch (const AppError&) {
        // Logged and shown as the disk fault; synced with the next tick's writes.
    }
}

void RecordDispatcher::publishPending()
{
    m_retries.forgetErrorsWhenIdle();
    if (m_retries.pendingCount() != m_publishedPending) {
        m_publishedPending = m_retries.pendingCount();
        emit pendingChanged(m_publishedPending);
    }
}

void RecordDispatcher::tick()
{
    if (m_dispatching)
        return;
    m_dispatching = true;
    const auto done = qScopeGuard([this] {
        syncWrites();
        publishPending();
        m_dispatching = false;
    });

    // Before anything of the day moves: the census counts the lines where loading found them.
    if (m_journal.needsReconcile() && m_handlers && !reconcile())
        return;
    if (updateProgramDay() || m_newDayUnread)
        startNewDay();
    if (m_newDayUnread) {
        saveOperationsLog();
        return;
    }
    // Until earlier days' lines are in today's file they wait there; today's lines go on.
    if (m_carryOver.isDue() && m_handlers)
        carryEarlierDays();
    if (!m_dayLists.reloadAll())
        return;

    const std::vector<qsizetype> due = dueLines();
    if (!due.empty() && m_journal.roomForMarks(due)) {
        walk(due);
        emit frameListChanged();
    }
    saveOperationsLog();
}

bool RecordDispatcher::reconcile()
{
    std::vector<qsizetype> marked;
    try {
        marked = m_journal.reconcile([this](const QDate& day, const QStringList& keys) {
            return m_handlers->bookedFrames(day, keys);
        });
    } catch (...) {
        const QString message = exceptionText(std::current_exception());
        logOnce(message, QStringLiteral("Santral kayıtlarının işlenip işlenmediği okunamadı: %1").arg(message));
        return false;
    }
    for (qsizetype index : marked)
        m_retries.forget(index);
    if (!marked.empty())
        emit frameListChanged();
    forgetOldFrames();
    return true;
}

void RecordDispatcher::forgetOldFrames()
{
    if (!m_handlers || !m_dayFiles.date().isValid())
        return;
    try {
        m_handlers->forgetFramesBefore(m_dayFiles.date().addDays(-KeptFrameDays));
    } catch (const AppError& e) {
        WriteErrorLog(e.message()); // tried again at the next day's start
    }
}

void RecordDispatcher::saveOperationsLog()
{
    if (!m_operationsLog)
        return;
    const QByteArray bytes = DayFiles::fileText(m_operationsLog());
    // Nothing is written while nothing changed.
    if (m_operationsLogSaved && bytes == m_savedOperationsLog)
        return;
    try {
        m_dayFiles.saveBytes(DayFiles::OperationsLog, bytes, DayFiles::Sync::Now);
        m_savedOperationsLog = bytes;
        m_operationsLogSaved = true;
    } catch (const AppError&) {
        // The old file stays; the log goes with the next tick.
    }
}

std::vector<qsizetype> RecordDispatcher::dueLines() const
{
    std::vector<qsizetype> due;
    if (!m_handlers)
        return due;
    const qint64 now = Clock::instance().tickMs();
    const FrameList& list = m_journal.list();
    // From the newest line to the oldest.
    for (auto it = list.unhandled().rbegin(); it != list.unhandled().rend(); ++it) {
        if (m_retries.isDue(*it, now))
            due.push_back(*it);
    }
    list.putRoomStatusInArrivalOrder(due);
    return due;
}

void RecordDispatcher::walk(const std::vector<qsizetype>& due)
{
    // Lines added meanwhile (by an event loop inside a handler) wait for the next tick.
    const auto handOnAll = [this, &due] {
        for (qsizetype index : due) {
            if (m_handlers && !m_journal.list().isHandled(index))
                handOn(index);
        }
    };
    if (!m_handlers->batchesRecords()) {
        handOnAll();
        return;
    }
    m_batching = true;
    m_dayLists.beginBatch();
    try {
        m_handlers->runBatch(handOnAll);
    } catch (...) {
        m_batching = false;
        dropBatch(exceptionText(std::current_exception()));
        return;
    }
    m_batching = false;
    keepBatch();
}

void RecordDispatcher::keepBatch()
{
    m_journal.markBooked(std::exchange(m_batch, {}));
    m_dayLists.commitBatch();
}

void RecordDispatcher::dropBatch(const QString& message)
{
    // Nothing of the batch stays in the database: its records are pending again.
    const std::vector<qsizetype> batch = std::exchange(m_batch, {});
    for (qsizetype index : batch)
        fail(index, message);
    m_dayLists.dropBatch();
}

void RecordDispatcher::handOn(qsizetype index)
{
    const RecordKind kind = m_journal.list().kindAt(index);
    if (kind == RecordKind::None) {
        m_journal.markHandled(index);
        return;
    }
    const QString line = m_journal.list().textAt(index);
    UnattendedPrompter unattended;
    m_handlers->setReplaying(m_journal.isReplayed(index));
    try {
        if (m_dayFiles.date().isValid())
            m_handlers->handOnFrame(m_dayFiles.date(), FrameList::frameKey(line), [&] { SatirIsle(kind, line); });
        else
            SatirIsle(kind, line);
    } catch (...) {
        QString message = exceptionText(std::current_exception());
        for (const QString& shown : unattended.messages())
            message += QLatin1String(" / ") + shown;
        fail(index, message);
        return;
    }
    m_retries.forget(index);
    m_journal.forgetReplay(index);
    if (m_batching)
        m_batch.push_back(index); // marked once the batch is committed
    else
        m_journal.markBooked({index});
}

void RecordDispatcher::fail(qsizetype index, const QString& message)
{
    const QString line = m_journal.list().textAt(index);
    m_retries.fail(index, Clock::instance().tickMs());
    logOnce(message, QStringLiteral("Santral kaydı işlenemedi, yeniden denenecek: %1 : %2").arg(message, line));
    emit recordFailed(line, message);
}

// An error the log could not take (a full disk) is new again, logged at its next failure.
void RecordDispatcher::logOnce(const QString& message, const QString& text)
{
    if (m_retries.isNewError(message) && !WriteErrorLog(text))
        m_retries.forgetError(message);
}

void RecordDispatcher::SatirIsle(RecordKind kind, const QString& line)
{
    if (!m_handlers)
        return;
    switch (kind) {
    case RecordKind::RoomStatus:
        m_handlers->OdaDurumuIsle(line);
        break;
    case RecordKind::Minibar:
        m_handlers->MinibarIsle(line);
        break;
    case RecordKind::Call:
        m_handlers->GorusmeIsle(line);
        break;
    case RecordKind::WakeUpReport:
        m_handlers->UyandirmaLogIsle(line);
        break;
    case RecordKind::None: // the program's own lines ("F: ") never book anything
    case RecordKind::Other:
        break;
    }
}

} // namespace velmora
