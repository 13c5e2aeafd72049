#include "exchange/records/RecordDispatcher.h"

#include "core/datamodule/ErrorLog.h"
#include "exchange/records/UnattendedPrompter.h"
#include "platform/Errors.h"
#include "platform/FormatSettings.h"

#include <QHash>
#include <QSet>
#include <QScopeGuard>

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

QString withoutMarkers(QString line)
{
    for (;;) {
        if (line.startsWith(RecordDispatcher::HandledMarker))
            line.remove(0, RecordDispatcher::HandledMarker.size());
        else if (line.startsWith(RecordDispatcher::FailedMarker))
            line.remove(0, RecordDispatcher::FailedMarker.size());
        else
            return line;
    }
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

} // namespace

RecordDispatcher::RecordDispatcher(DayFiles& dayFiles, QObject* parent)
    : QObject(parent)
    , m_dayFiles(dayFiles)
{
}

bool RecordDispatcher::isHandled(const QString& line)
{
    return line.contains(HandledMarker) || line.startsWith(FailedMarker);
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
    } catch (...) {
        // The program date cannot be read now: the files of the day known last serve on.
        return false;
    }
}

QStringList RecordDispatcher::unhandledOfDayBefore() const
{
    QStringList unhandled;
    if (!m_dayFiles.date().isValid())
        return unhandled;
    QStringList lines;
    try {
        lines = DayFiles::loadFile(m_dayFiles.filePathOf(formatShortDate(m_dayFiles.date().addDays(-1)), DayFiles::FrameList));
    } catch (const AppError& e) {
        WriteErrorLog(e.message());
    }
    for (const QString& line : foldHandledCopies(lines)) {
        if (isExchangeRecord(line) && !isHandled(line))
            unhandled.append(line);
    }
    return unhandled;
}

void RecordDispatcher::loadFrameList()
{
    updateProgramDay();
    QStringList lines;
    try {
        lines = m_dayFiles.load(DayFiles::FrameList);
    } catch (const AppError& e) {
        WriteErrorLog(e.message());
    }
    lines = foldHandledCopies(lines);

    FrameList loaded;
    QSet<QString> waiting; // exchange lines of the day's file not handed on yet
    const auto add = [&loaded](const QString& line) {
        loaded.append(line);
        const QString text = withoutMarkers(line);
        if (line.contains(HandledMarker) && isExchangeRecord(text))
            loaded.remember(loaded.size() - 1, recordKey(text));
    };
    for (const QString& line : std::as_const(lines)) {
        add(line);
        if (!isHandled(line) && isExchangeRecord(line))
            waiting.insert(line);
    }
    // A stop in the seconds between a new program day and the tick that moves the list
    // leaves the lines received meanwhile unhandled in the day before's file.
    for (const QString& line : unhandledOfDayBefore()) {
        if (!waiting.contains(line) && !loaded.remembers(recordKey(line))) {
            add(line);
            waiting.insert(line);
        }
    }
    for (qsizetype i = 0; i < m_frameList.size(); ++i)
        add(m_frameList.at(i));
    m_frameList = std::move(loaded);
    emit frameListChanged();
}

void RecordDispatcher::addFrameListText(const QString& text)
{
    const QStringList lines = DayFiles::addedLines(text);
    bool received = false;
    for (const QString& line : lines) {
        m_frameList.append(line);
        received = received || isExchangeRecord(line);
    }
    try {
        m_dayFiles.append(DayFiles::FrameList, lines, DayFiles::Sync::Later);
        m_frameListUnsynced = true;
        m_receivedUnsynced = m_receivedUnsynced || received;
    } catch (const AppError& e) {
        m_receivedUnsaved = m_receivedUnsaved || received;
        WriteErrorLog(e.message());
    }
    emit frameListAppended(lines);
}

bool RecordDispatcher::secureReceivedLines()
{
    bool safe = !std::exchange(m_receivedUnsaved, false);
    if (std::exchange(m_receivedUnsynced, false)) {
        try {
            m_dayFiles.sync(DayFiles::FrameList);
        } catch (const AppError& e) {
            WriteErrorLog(e.message());
            safe = false;
        }
    }
    return safe;
}

bool RecordDispatcher::retryLine(int index)
{
    if (index < 0 || index >= m_frameList.size() || m_frameList.markAt(index) != FrameList::Mark::Failed)
        return false;
    m_frameList.setMark(index, FrameList::Mark::None);
    saveFrameList();
    emit frameListChanged();
    return true;
}

void RecordDispatcher::saveFrameList()
{
    try {
        m_dayFiles.saveBytes(DayFiles::FrameList, m_frameList.fileBytes(), DayFiles::Sync::Now);
        m_frameListUnsynced = false;
        m_receivedUnsynced = false;
    } catch (const AppError&) {
        // Kept in memory; the next save writes it.
    }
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
    } catch (const AppError& e) {
        WriteErrorLog(e.message());
    }
}

void RecordDispatcher::tick()
{
    if (m_dispatching)
        return;
    m_dispatching = true;
    const auto done = qScopeGuard([this] {
        syncWrites();
        m_dispatching = false;
    });

    updateProgramDay();
    saveFrameList();
    for (DayList list : AllDayLists) {
        if (!reload(list))
            return;
    }

    if (walk()) {
        saveFrameList();
        emit frameListChanged();
    }

    if (m_operationsLog) {
        try {
            m_dayFiles.save(DayFiles::OperationsLog, m_operationsLog());
        } catch (const AppError&) {
        }
    }
}

bool RecordDispatcher::walk()
{
    // From the newest line to the oldest. Lines added meanwhile (by an event loop inside a
    // handler) come after the walk's position and wait for the next tick.
    bool marked = false;
    const auto handOnAll = [this, &marked] {
        for (qsizetype index = m_frameList.size() - 1; m_handlers && index >= 0; --index) {
            if (m_frameList.isHandled(index))
                continue;
            handOn(index);
            marked = true;
        }
    };
    if (!m_handlers || !m_handlers->batchesRecords()) {
        handOnAll();
        return marked;
    }
    m_batching = true;
    try {
        m_handlers->runBatch(handOnAll);
    } catch (...) {
        m_batching = false;
        WriteErrorLog(QStringLiteral("Santral kayıtları işlenemedi; bir sonraki turda yeniden denenecek: ")
                      + messageOf(std::current_exception()));
        dropBatch();
        return marked;
    }
    m_batching = false;
    keepBatch();
    return marked;
}

void RecordDispatcher::keepBatch()
{
    QStringList copies;
    for (const BatchedRecord& record : m_batch) {
        copies.append(HandledMarker + m_frameList.at(record.index));
        m_frameList.setMark(record.index, FrameList::Mark::Handled);
    }
    m_batch.clear();
    if (!copies.isEmpty()) {
        try {
            m_dayFiles.append(DayFiles::FrameList, copies, DayFiles::Sync::Later);
            m_frameListUnsynced = true;
        } catch (const AppError& e) {
            WriteErrorLog(e.message());
        }
    }
    for (DayList list : AllDayLists) {
        DayListState& state = listOf(list);
        if (!state.pending)
            continue;
        state.pending = false;
        try {
            m_dayFiles.saveBytes(extensionOf(list), state.lines.fileBytes(), DayFiles::Sync::Later);
            state.unsynced = true;
            state.stamp = m_dayFiles.stamp(extensionOf(list));
        } catch (const AppError& e) {
            // The lines stay in the list and go with its next save.
            WriteErrorLog(e.message());
        }
    }
}

void RecordDispatcher::dropBatch()
{
    for (const BatchedRecord& record : m_batch)
        m_frameList.forget(record.index, record.key);
    m_batch.clear();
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
    const QString line = m_frameList.at(index);
    if (isExchangeRecord(line)) {
        const QString key = recordKey(line);
        // A record sent again is marked without being booked a second time.
        if (!m_frameList.remembers(key)) {
            UnattendedPrompter unattended;
            try {
                SatirIsle(line);
            } catch (...) {
                QString message = messageOf(std::current_exception());
                for (const QString& shown : unattended.messages())
                    message += QLatin1String(" / ") + shown;
                fail(index, message);
                return;
            }
            m_frameList.remember(index, key);
            if (m_batching) {
                m_batch.push_back({index, key}); // marked once the batch is committed
                return;
            }
            appendHandledCopy(line);
        }
    }
    m_frameList.setMark(index, FrameList::Mark::Handled);
}

void RecordDispatcher::appendHandledCopy(const QString& line)
{
    try {
        m_dayFiles.append(DayFiles::FrameList, {HandledMarker + line}, DayFiles::Sync::Later);
        m_frameListUnsynced = true;
    } catch (const AppError& e) {
        WriteErrorLog(e.message());
    }
}

QStringList RecordDispatcher::foldHandledCopies(const QStringList& lines)
{
    QStringList folded;
    QHash<QString, QList<qsizetype>> unmarked; // exchange lines without a marker, by text
    for (const QString& line : lines) {
        if (line.startsWith(HandledMarker)) {
            const QString text = line.mid(HandledMarker.size());
            QList<qsizetype>& earlier = unmarked[text];
            if (!earlier.isEmpty()) {
                folded[earlier.takeFirst()] = line;
                continue;
            }
        } else if (isExchangeRecord(line)) {
            unmarked[line].append(folded.size());
        }
        folded.append(line);
    }
    return folded;
}

void RecordDispatcher::fail(qsizetype index, const QString& message)
{
    const QString line = m_frameList.at(index);
    m_frameList.setMark(index, FrameList::Mark::Failed);
    WriteErrorLog(QStringLiteral("Santral kaydı işlenemedi: %1 : %2").arg(message, line));
    emit recordFailed(line, message);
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
        return false;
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
    } catch (const AppError& e) {
        // The record is booked; its line stays in the list and goes with the next save.
        WriteErrorLog(e.message());
    }
    emit dayListPrepended(list);
}

} // namespace velmora
