#include "exchange/records/RecordDispatcher.h"

#include "core/datamodule/ErrorLog.h"
#include "exchange/records/UnattendedPrompter.h"
#include "platform/Errors.h"

#include <QHash>
#include <QScopeGuard>

#include <array>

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

QString RecordDispatcher::recordKey(const QString& line)
{
    const qsizetype from = line.indexOf(Stx);
    if (from < 0)
        return {};
    const qsizetype end = line.indexOf(QLatin1String("\\r"), from);
    return end < 0 ? line.mid(from) : line.mid(from, end - from);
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

QStringList& RecordDispatcher::listOf(DayList list)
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

QStringList RecordDispatcher::dayList(DayList list) const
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
    for (const QString& line : std::as_const(lines)) {
        const QString text = withoutMarkers(line);
        if (line.contains(HandledMarker) && isExchangeRecord(text))
            m_handedOn.insert(recordKey(text));
    }
    m_frameList = lines + m_frameList;
    emit frameListChanged();
}

void RecordDispatcher::addFrameListText(const QString& text)
{
    const QStringList lines = DayFiles::addedLines(text);
    m_frameList += lines;
    try {
        // A new program day moves the whole list to the new day's file, which a restart reads.
        if (updateProgramDay())
            m_dayFiles.save(DayFiles::FrameList, m_frameList);
        else
            m_dayFiles.append(DayFiles::FrameList, lines);
    } catch (const AppError& e) {
        WriteErrorLog(e.message());
    }
    emit frameListAppended(lines);
}

bool RecordDispatcher::retryLine(int index)
{
    if (index < 0 || index >= m_frameList.size() || !m_frameList.at(index).startsWith(FailedMarker))
        return false;
    m_frameList[index].remove(0, FailedMarker.size());
    saveFrameList();
    emit frameListChanged();
    return true;
}

void RecordDispatcher::saveFrameList()
{
    try {
        m_dayFiles.save(DayFiles::FrameList, m_frameList);
    } catch (const AppError&) {
        // Kept in memory; the next save writes it.
    }
}

void RecordDispatcher::tick()
{
    if (m_dispatching)
        return;
    m_dispatching = true;
    const auto done = qScopeGuard([this] { m_dispatching = false; });

    updateProgramDay();
    saveFrameList();
    for (DayList list : AllDayLists) {
        if (!reload(list))
            return;
    }

    // From the newest line to the oldest. Lines added meanwhile (by an event loop inside a
    // handler) come after the walk's position and wait for the next tick.
    bool marked = false;
    for (int index = static_cast<int>(m_frameList.size()) - 1; m_handlers && index >= 0; --index) {
        if (isHandled(m_frameList.at(index)))
            continue;
        handOn(index);
        marked = true;
    }
    if (marked) {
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

void RecordDispatcher::handOn(int index)
{
    const QString line = m_frameList.at(index);
    if (isExchangeRecord(line)) {
        const QString key = recordKey(line);
        // A record sent again is marked without being booked a second time.
        if (!m_handedOn.contains(key)) {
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
            m_handedOn.insert(key);
            appendHandledCopy(line);
        }
    }
    m_frameList[index] = HandledMarker + line;
}

void RecordDispatcher::appendHandledCopy(const QString& line)
{
    try {
        m_dayFiles.append(DayFiles::FrameList, {HandledMarker + line});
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

void RecordDispatcher::fail(int index, const QString& message)
{
    const QString line = m_frameList.at(index);
    m_frameList[index] = FailedMarker + line;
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
    QStringList lines;
    try {
        lines = m_dayFiles.load(extensionOf(list));
    } catch (const AppError&) {
        return false;
    }
    QStringList& current = listOf(list);
    if (lines != current) {
        current = std::move(lines);
        emit dayListChanged(list);
    }
    return true;
}

void RecordDispatcher::insertTop(DayList list, const QString& line)
{
    listOf(list).prepend(line);
    try {
        m_dayFiles.save(extensionOf(list), listOf(list));
    } catch (const AppError& e) {
        // The record is booked; only its day line is not on the disk yet.
        WriteErrorLog(e.message());
    }
    emit dayListChanged(list);
}

} // namespace velmora
