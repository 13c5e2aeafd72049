#include "exchange/records/RecordDispatcher.h"

#include "core/logs/ErrorLog.h"
#include "exchange/records/UnattendedPrompter.h"
#include "platform/Clock.h"
#include "platform/Errors.h"
#include "platform/FileWriter.h"
#include "platform/FormatSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include <algorithm>
#include <array>
#include <utility>

namespace velmora {
namespace {

const QString ExchangeSide = QStringLiteral("S: ");
const QString Stx = QStringLiteral("<STX>");
constexpr std::array<DayList, 3> AllDayLists{DayList::Calls, DayList::Minibar, DayList::RoomStatus};

// A line the exchange sent that holds a frame: the only lines that reach the handlers.
bool isExchangeRecord(const QString& line)
{
    return line.startsWith(ExchangeSide) && line.contains(Stx);
}

QString messageOf(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const AppError& e) {
        return e.message();
    } catch (const SilentAbort&) {
        return QStringLiteral("İşlem durduruldu.");
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("Beklenmeyen bir hata oluştu.");
    }
}

// The lines of a frame-list file with every ">>" copy folded into the first unmarked line of
// its text before it; a copy with no such line stays as a handled line.
QStringList foldHandledCopies(const QStringList& lines, bool* folded = nullptr)
{
    QStringList result;
    QHash<QString, QList<qsizetype>> unmarked; // exchange lines without a marker, by text
    for (const QString& line : lines) {
        if (line.startsWith(FrameList::HandledMarker)) {
            QList<qsizetype>& earlier = unmarked[line.mid(FrameList::HandledMarker.size())];
            if (!earlier.isEmpty()) {
                result[earlier.takeFirst()] = line;
                if (folded)
                    *folded = true;
                continue;
            }
        } else if (isExchangeRecord(line)) {
            unmarked[line].append(result.size());
        }
        result.append(line);
    }
    return result;
}

// A frame the exchange sent, as it or as its resend.
bool isReceived(const QString& line)
{
    return isExchangeRecord(line)
           || (line.startsWith(FrameList::ResentMarker) && isExchangeRecord(line.mid(FrameList::ResentMarker.size())));
}

QString withoutMarker(const QString& line)
{
    if (line.startsWith(FrameList::HandledMarker) || line.startsWith(FrameList::OldFailedMarker))
        return line.mid(2);
    return line;
}

} // namespace

RecordDispatcher::RecordDispatcher(DayFiles& dayFiles, QObject* parent)
    : QObject(parent)
    , m_dayFiles(dayFiles)
{
    m_dayFiles.setFaultListener([this](const QString& fault) {
        // Written once when it begins; the window shows it until a write succeeds.
        if (!fault.isEmpty())
            WriteErrorLog(fault);
        emit diskFaultChanged(fault);
    });
}

qint64 RecordDispatcher::retryDelayMs(int failures)
{
    switch (failures) {
    case 0:
    case 1:
        return 0; // the next tick
    case 2:
        return 30 * 1000;
    case 3:
        return 2 * 60 * 1000;
    default:
        return 10 * 60 * 1000;
    }
}

QString RecordDispatcher::extensionOf(DayList list)
{
    switch (list) {
    case DayList::Calls:
        return DayFiles::Calls;
    case DayList::Minibar:
        return DayFiles::Minibar;
    case DayList::RoomStatus:
        break;
    }
    return DayFiles::RoomStatus;
}

RecordDispatcher::DayListState& RecordDispatcher::listOf(DayList list)
{
    switch (list) {
    case DayList::Calls:
        return m_calls;
    case DayList::Minibar:
        return m_minibar;
    case DayList::RoomStatus:
        break;
    }
    return m_roomStatus;
}

const RecordDispatcher::DayListState& RecordDispatcher::listOf(DayList list) const
{
    return const_cast<RecordDispatcher*>(this)->listOf(list);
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

QList<RecordDispatcher::EarlierDay> RecordDispatcher::pendingOfEarlierDays(const QStringList& today) const
{
    QList<EarlierDay> earlier;
    if (!m_dayFiles.date().isValid())
        return earlier;
    const QFileInfo todayFile(m_dayFiles.filePath(DayFiles::FrameList));
    const QDir folder = todayFile.dir();
    // Each line of today's list matches one line of equal text from an earlier day: the copy
    // a move left there before its old file was closed.
    QHash<QString, int> present;
    for (const QString& line : today)
        ++present[withoutMarker(line)];
    QList<std::pair<QDate, QString>> days;
    for (const QFileInfo& info : folder.entryInfoList({QStringLiteral("*.snt"), QStringLiteral("*.SNT")}, QDir::Files)) {
        const QDate day = parseShortDate(info.completeBaseName());
        if (day.isValid() && day < m_dayFiles.date())
            days.append({day, info.filePath()});
    }
    std::sort(days.begin(), days.end());
    for (const auto& [day, path] : days) {
        QFile file(path);
        // A closed day ends in DayClosedLine; only its last bytes are read.
        const QByteArray closed = DayFiles::fileText({DayClosedLine});
        if (file.open(QIODevice::ReadOnly) && file.size() >= closed.size() && file.seek(file.size() - closed.size())
            && file.read(closed.size()) == closed)
            continue;
        QStringList lines;
        try {
            lines = foldHandledCopies(DayFiles::loadFile(path));
        } catch (const AppError& e) {
            WriteErrorLog(e.message());
            continue;
        }
        EarlierDay open{day, path, {}, {}};
        for (const QString& line : std::as_const(lines)) {
            if (!isExchangeRecord(withoutMarker(line)))
                continue;
            if (line.startsWith(HandledMarker)) {
                ++open.marks[withoutMarker(line)];
                continue;
            }
            const QString text = withoutMarker(line);
            if (int& n = present[text]; n > 0) {
                --n;
                continue;
            }
            open.pending.append(text);
        }
        earlier.append(open);
    }
    return earlier;
}

void RecordDispatcher::closeDayFile(const QString& path, const QStringList& carried)
{
    QStringList lines;
    for (const QString& line : carried)
        lines.append(HandledMarker + line);
    lines.append(DayClosedLine);
    QString error;
    if (!FileWriter::appendFile(path, DayFiles::fileText(lines), true, &error))
        WriteErrorLog(QStringLiteral("%1 dosyası kapatılamadı: %2").arg(path, error));
}

void RecordDispatcher::loadFrameList()
{
    updateProgramDay();
    QStringList raw;
    try {
        raw = m_dayFiles.load(DayFiles::FrameList);
    } catch (const AppError& e) {
        WriteErrorLog(e.message());
    }
    bool rewrite = false;
    QStringList lines = foldHandledCopies(raw, &rewrite);
    for (const QString& line : std::as_const(lines))
        rewrite = rewrite || line.startsWith(FrameList::OldFailedMarker);

    FrameList loaded;
    for (const QString& line : std::as_const(lines))
        loaded.append(line);
    // What tells a booked line whose mark was lost: the marks and unmarked lines of each
    // text, against the rows of the day.
    m_census.clear();
    if (m_dayFiles.date().isValid()) {
        Census today{m_dayFiles.date(), {}, {}};
        for (qsizetype i = 0; i < loaded.size(); ++i) {
            const QString text = loaded.textAt(i);
            if (!isExchangeRecord(text))
                continue;
            if (loaded.markAt(i) == FrameList::Mark::Handled)
                ++today.marks[text];
            else if (!loaded.isHandled(i))
                today.unmarked[text].append(i);
        }
        if (!today.unmarked.isEmpty())
            m_census.append(today);
    }

    // The journal's last received line and, across a restart, the file's last write as its
    // time: an earlier moment would take a resend for a new sale.
    for (qsizetype i = loaded.size() - 1; i >= 0; --i) {
        if (isExchangeRecord(loaded.textAt(i))) {
            m_lastReceived = loaded.textAt(i);
            m_lastReceivedAt = QFileInfo(m_dayFiles.filePath(DayFiles::FrameList)).lastModified();
            break;
        }
    }
    m_replayed.clear();
    for (qsizetype index : loaded.unhandled()) {
        if (isExchangeRecord(loaded.textAt(index)))
            m_replayed.insert(index);
    }
    // Lines the window added before the load.
    for (qsizetype i = 0; i < m_frameList.size(); ++i)
        loaded.append(m_frameList.at(i));
    m_frameList = std::move(loaded);

    if (rewrite) {
        try {
            m_dayFiles.saveBytes(DayFiles::FrameList, m_frameList.fileBytes(), DayFiles::Sync::Now);
        } catch (const AppError&) {
            // the fault is logged and shown; loading folds the file again
        }
    }
    // Earlier days' pending lines join the list at the first tick with handlers, once it is
    // known which of them were booked before the stop.
    m_carryPending = true;
    emit frameListChanged();
}

bool RecordDispatcher::carryEarlierDays()
{
    QStringList today;
    for (qsizetype i = 0; i < m_frameList.size(); ++i)
        today.append(m_frameList.textAt(i));
    const QList<EarlierDay> earlier = pendingOfEarlierDays(today);
    QStringList lines; // as today's file gets them
    QList<bool> booked;
    QStringList bookedKeys;
    try {
        for (const EarlierDay& day : earlier) {
            if (day.pending.isEmpty())
                continue;
            QHash<QString, QString> keys; // by text
            for (const QString& text : day.pending)
                keys.insert(text, FrameList::frameKey(text));
            // Each mark in the day's file stands for one booking of the day; rows beyond the
            // marks are bookings whose mark was lost. Equal lines stand for equal records.
            const QHash<QString, int> rows = m_handlers->bookedFrames(day.day, keys.values());
            QHash<QString, int> lost;
            for (auto it = keys.cbegin(); it != keys.cend(); ++it)
                lost.insert(it.key(), rows.value(it.value()) - day.marks.value(it.key()));
            for (const QString& text : day.pending) {
                const bool wasBooked = lost[text]-- > 0;
                lines.append(wasBooked ? HandledMarker + text : text);
                booked.append(wasBooked);
                if (wasBooked)
                    bookedKeys.append(keys.value(text));
            }
        }
    } catch (...) {
        const QString message = messageOf(std::current_exception());
        logOnce(message, QStringLiteral("Santral kayıtlarının işlenip işlenmediği okunamadı: %1").arg(message));
        return false;
    }
    if (!lines.isEmpty()) {
        try {
            // Today's file takes them with what is known of them, before anything can book
            // them under today; only then are they marked in the files they came from.
            m_dayFiles.append(DayFiles::FrameList, lines, DayFiles::Sync::Now);
        } catch (const AppError&) {
            return false; // the fault is logged and shown; they wait in their files
        }
        try {
            // Today's rows count the bookings whose marks today's file now holds.
            m_handlers->recordFrames(m_dayFiles.date(), bookedKeys);
        } catch (...) {
            WriteErrorLog(QStringLiteral("Santral kayıtları işlendi olarak yazılamadı: %1").arg(messageOf(std::current_exception())));
        }
    }
    for (const EarlierDay& day : earlier)
        closeDayFile(day.path, day.pending);
    for (qsizetype k = 0; k < lines.size(); ++k) {
        m_frameList.append(lines.at(k));
        if (!booked.at(k))
            m_replayed.insert(m_frameList.size() - 1);
    }
    m_carryPending = false;
    if (!lines.isEmpty())
        emit frameListChanged();
    return true;
}

void RecordDispatcher::startNewDay()
{
    // The new day's list is its file; the old day's pending lines follow from the old file,
    // which every received line reached, as the lines of any earlier day do.
    QStringList lines;
    try {
        lines = foldHandledCopies(m_dayFiles.load(DayFiles::FrameList));
    } catch (const AppError&) {
        m_newDayUnread = true; // tried again at the next tick; nothing is booked meanwhile
        return;
    }
    m_newDayUnread = false;
    FrameList fresh;
    for (const QString& line : std::as_const(lines))
        fresh.append(line);
    m_frameList = std::move(fresh);
    // Marks the old file could not take: its rows tell the carry which lines were booked.
    m_unwrittenMarks.clear();
    m_pending.clear();
    m_replayed.clear();
    m_frameListUnsynced = false;
    m_carryPending = true;
    emit frameListChanged();
    forgetOldFrames();
}

void RecordDispatcher::addFrameListText(const QString& text)
{
    const QStringList lines = DayFiles::addedLines(text);
    const QDateTime now = Clock::instance().now();
    QStringList kept;  // as the list gets them
    QStringList file;  // as the file gets them
    bool received = false;
    for (const QString& line : lines) {
        if (!isExchangeRecord(line)) {
            kept.append(line);
            file.append(line);
            continue;
        }
        received = true;
        const qint64 since = m_lastReceivedAt.isValid() ? m_lastReceivedAt.msecsTo(now) : -1;
        const bool resend = line == m_lastReceived && since >= 0 && since <= ResendWindowMs;
        kept.append(resend ? FrameList::ResentMarker + line : line);
        file.append(kept.last());
    }
    try {
        m_dayFiles.append(DayFiles::FrameList, file, DayFiles::Sync::Later);
        m_frameListUnsynced = true;
        m_receivedUnsynced = m_receivedUnsynced || received;
    } catch (const AppError&) {
        // Not kept, so not taken: without its ACK the exchange sends the record again.
        m_receivedUnsaved = m_receivedUnsaved || received;
        QStringList others;
        for (const QString& line : std::as_const(kept)) {
            if (!isReceived(line))
                others.append(line);
        }
        kept = others;
    }
    for (const QString& line : std::as_const(kept)) {
        m_frameList.append(line);
        if (isReceived(line)) {
            m_lastReceived = line.startsWith(FrameList::ResentMarker) ? line.mid(FrameList::ResentMarker.size()) : line;
            m_lastReceivedAt = now;
        }
    }
    if (!kept.isEmpty())
        emit frameListAppended(kept);
}

bool RecordDispatcher::secureReceivedLines()
{
    bool safe = !std::exchange(m_receivedUnsaved, false);
    if (std::exchange(m_receivedUnsynced, false)) {
        try {
            m_dayFiles.sync(DayFiles::FrameList);
            m_frameListUnsynced = false;
        } catch (const AppError&) {
            safe = false; // the fault is logged and shown; no ACK until the line is on the disk
        }
    }
    return safe;
}

void RecordDispatcher::retryPending()
{
    for (Retry& retry : m_pending)
        retry.dueMs = 0;
    tick();
}

void RecordDispatcher::appendToFrameList(const QByteArray& bytes)
{
    m_unwrittenMarks += bytes;
    if (m_unwrittenMarks.isEmpty())
        return;
    try {
        m_dayFiles.appendBytes(DayFiles::FrameList, m_unwrittenMarks, DayFiles::Sync::Later);
        m_unwrittenMarks.clear();
        m_frameListUnsynced = true;
    } catch (const AppError&) {
        // Kept, and written before anything more is booked (roomForMarks).
    }
}

bool RecordDispatcher::roomForMarks(const std::vector<qsizetype>& due)
{
    appendToFrameList({});
    if (!m_unwrittenMarks.isEmpty())
        return false;
    qint64 bytes = 0;
    for (qsizetype index : due)
        bytes += m_frameList.textAt(index).size() * 2 + 8; // ">>", the line in code page 1254, CR LF
    try {
        m_dayFiles.reserve(DayFiles::FrameList, bytes);
    } catch (const AppError&) {
        return false; // the disk fault is logged and shown; the lines wait
    }
    return true;
}

void RecordDispatcher::syncWrites()
{
    try {
        for (DayList list : AllDayLists) {
            DayListState& state = listOf(list);
            if (state.unsynced) {
                m_dayFiles.sync(extensionOf(list));
                state.unsynced = false;
            }
        }
        if (m_frameListUnsynced) {
            m_dayFiles.sync(DayFiles::FrameList);
            m_frameListUnsynced = false;
        }
    } catch (const AppError&) {
        // Logged and shown as the disk fault; synced with the next tick's writes.
    }
}

void RecordDispatcher::publishPending()
{
    if (m_pending.isEmpty())
        m_loggedErrors.clear();
    if (int(m_pending.size()) != m_publishedPending) {
        m_publishedPending = int(m_pending.size());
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
    if (!m_census.isEmpty() && m_handlers && !reconcile())
        return;
    if (updateProgramDay() || m_newDayUnread)
        startNewDay();
    if (m_newDayUnread) {
        saveOperationsLog();
        return;
    }
    // Until earlier days' lines are in today's file they wait there; today's lines go on.
    if (m_carryPending && m_handlers)
        carryEarlierDays();
    for (DayList list : AllDayLists) {
        if (!reload(list))
            return;
    }

    const std::vector<qsizetype> due = dueLines();
    if (!due.empty() && roomForMarks(due)) {
        walk(due);
        emit frameListChanged();
    }
    saveOperationsLog();
}

bool RecordDispatcher::reconcile()
{
    if (!m_handlers)
        return false;
    std::vector<qsizetype> booked;
    try {
        for (const Census& census : std::as_const(m_census)) {
            QHash<QString, QString> keys; // by text
            for (auto it = census.unmarked.cbegin(); it != census.unmarked.cend(); ++it)
                keys.insert(it.key(), FrameList::frameKey(it.key()));
            const QHash<QString, int> rows = m_handlers->bookedFrames(census.day, keys.values());
            for (auto it = census.unmarked.cbegin(); it != census.unmarked.cend(); ++it) {
                // Each mark stands for one booking; rows beyond the marks are bookings whose
                // mark was lost. Equal lines stand for equal records: any of them takes it.
                const qsizetype lost = rows.value(keys.value(it.key())) - census.marks.value(it.key());
                for (qsizetype k = 0; k < std::min(lost, it->size()); ++k)
                    booked.push_back(it->at(k));
            }
        }
    } catch (...) {
        const QString message = messageOf(std::current_exception());
        logOnce(message, QStringLiteral("Santral kayıtlarının işlenip işlenmediği okunamadı: %1").arg(message));
        return false;
    }
    QStringList marks;
    for (qsizetype index : booked) {
        if (m_frameList.isHandled(index))
            continue;
        marks.append(HandledMarker + m_frameList.textAt(index));
        m_frameList.setMark(index, FrameList::Mark::Handled);
        m_pending.remove(index);
        m_replayed.remove(index);
    }
    if (!marks.isEmpty()) {
        appendToFrameList(DayFiles::fileText(marks));
        emit frameListChanged();
    }
    m_census.clear();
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
    // From the newest line to the oldest.
    for (auto it = m_frameList.unhandled().rbegin(); it != m_frameList.unhandled().rend(); ++it) {
        const auto retry = m_pending.constFind(*it);
        if (retry == m_pending.cend() || retry->dueMs <= now)
            due.push_back(*it);
    }
    m_frameList.putRoomStatusInArrivalOrder(due);
    return due;
}

void RecordDispatcher::walk(const std::vector<qsizetype>& due)
{
    // Lines added meanwhile (by an event loop inside a handler) wait for the next tick.
    const auto handOnAll = [this, &due] {
        for (qsizetype index : due) {
            if (m_handlers && !m_frameList.isHandled(index))
                handOn(index);
        }
    };
    if (!m_handlers->batchesRecords()) {
        handOnAll();
        return;
    }
    m_batching = true;
    try {
        m_handlers->runBatch(handOnAll);
    } catch (...) {
        m_batching = false;
        dropBatch(messageOf(std::current_exception()));
        return;
    }
    m_batching = false;
    keepBatch();
}

void RecordDispatcher::keepBatch()
{
    QStringList copies;
    for (qsizetype index : m_batch) {
        copies.append(HandledMarker + m_frameList.textAt(index));
        m_frameList.setMark(index, FrameList::Mark::Handled);
    }
    m_batch.clear();
    if (!copies.isEmpty())
        appendToFrameList(DayFiles::fileText(copies));
    for (DayList list : AllDayLists) {
        DayListState& state = listOf(list);
        if (!state.pending)
            continue;
        state.pending = false;
        try {
            m_dayFiles.saveBytes(extensionOf(list), state.lines.fileBytes(), DayFiles::Sync::Later);
            state.unsynced = true;
            state.stamp = m_dayFiles.stamp(extensionOf(list));
        } catch (const AppError&) {
            // The lines stay in the list and go with its next save.
        }
    }
}

void RecordDispatcher::dropBatch(const QString& message)
{
    // Nothing of the batch stays in the database: its records are pending again.
    const std::vector<qsizetype> batch = std::exchange(m_batch, {});
    for (qsizetype index : batch)
        fail(index, message);
    for (DayList list : AllDayLists) {
        DayListState& state = listOf(list);
        if (!state.pending)
            continue;
        state.pending = false;
        state.stamp = DayFiles::Stamp{true, -1, 0, 0}; // read the file again
        if (!reload(list)) {
            state.lines.clear();
            emit dayListChanged(list);
        }
    }
}

void RecordDispatcher::handOn(qsizetype index)
{
    const QString line = m_frameList.textAt(index);
    if (isExchangeRecord(line)) {
        UnattendedPrompter unattended;
        m_handlers->setReplaying(m_replayed.contains(index));
        try {
            if (m_dayFiles.date().isValid())
                m_handlers->handOnFrame(m_dayFiles.date(), FrameList::frameKey(line), [&] { SatirIsle(line); });
            else
                SatirIsle(line);
        } catch (...) {
            QString message = messageOf(std::current_exception());
            for (const QString& shown : unattended.messages())
                message += QLatin1String(" / ") + shown;
            fail(index, message);
            return;
        }
        m_pending.remove(index);
        m_replayed.remove(index);
        if (m_batching) {
            m_batch.push_back(index); // marked once the batch is committed
            return;
        }
        appendToFrameList(DayFiles::fileText({HandledMarker + line}));
    }
    m_frameList.setMark(index, FrameList::Mark::Handled);
}

void RecordDispatcher::fail(qsizetype index, const QString& message)
{
    const QString line = m_frameList.textAt(index);
    Retry& retry = m_pending[index];
    ++retry.failures;
    retry.dueMs = Clock::instance().tickMs() + retryDelayMs(retry.failures);
    logOnce(message, QStringLiteral("Santral kaydı işlenemedi, yeniden denenecek: %1 : %2").arg(message, line));
    emit recordFailed(line, message);
}

void RecordDispatcher::logOnce(const QString& message, const QString& text)
{
    if (m_loggedErrors.contains(message))
        return;
    m_loggedErrors.insert(message);
    WriteErrorLog(text);
}

void RecordDispatcher::SatirIsle(const QString& line)
{
    // The program's own frames ("F: ") never book anything.
    if (!isExchangeRecord(line) || !m_handlers)
        return;
    if (line.contains(QLatin1String("<STX>O")))
        m_handlers->OdaDurumuIsle(line);
    if (line.contains(QLatin1String("<STX>B")))
        m_handlers->MinibarIsle(line);
    if (line.contains(QLatin1String("<STX>K")))
        m_handlers->GorusmeIsle(line);
    if (line.contains(QLatin1String("<STX>A")))
        m_handlers->UyandirmaLogIsle(line);
}

bool RecordDispatcher::reload(DayList list)
{
    DayListState& state = listOf(list);
    const QString extension = extensionOf(list);
    // The open batch's lines are this list's newest; the file gets them with the commit.
    if (state.pending)
        return true;
    // Read again only when the file is not as this list last left or found it.
    const DayFiles::Stamp stamp = m_dayFiles.stamp(extension);
    if (stamp == state.stamp)
        return true;
    TextLines lines;
    try {
        lines = TextLines::fromLines(m_dayFiles.load(extension));
    } catch (const AppError&) {
        return false; // the list keeps what it shows; read again next time
    }
    state.stamp = stamp;
    if (!(lines == state.lines)) {
        state.lines = std::move(lines);
        emit dayListChanged(list);
    }
    return true;
}

void RecordDispatcher::insertTop(DayList list, const QString& line)
{
    DayListState& state = listOf(list);
    const QString extension = extensionOf(list);
    state.lines.prepend(line);
    if (m_batching) {
        state.pending = true;
        emit dayListPrepended(list);
        return;
    }
    try {
        // Synced with the tick's other writes; a program stopped before still has it.
        m_dayFiles.saveBytes(extension, state.lines.fileBytes(), DayFiles::Sync::Later);
        state.unsynced = true;
        state.stamp = m_dayFiles.stamp(extension);
    } catch (const AppError&) {
        // The record is booked; its line stays in the list and goes with the next save.
    }
    emit dayListPrepended(list);
}

} // namespace velmora
