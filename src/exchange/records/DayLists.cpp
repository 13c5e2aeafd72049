#include "exchange/records/DayLists.h"

#include "platform/Errors.h"

#include <array>
#include <utility>

namespace velmora {
namespace {

constexpr std::array<DayList, 3> AllDayLists{DayList::Calls, DayList::Minibar, DayList::RoomStatus};

} // namespace

DayLists::DayLists(DayFiles& dayFiles, QObject* parent)
    : QObject(parent)
    , m_dayFiles(dayFiles)
{
}

QString DayLists::extensionOf(DayList list)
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

DayLists::State& DayLists::stateOf(DayList list)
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

const DayLists::State& DayLists::stateOf(DayList list) const
{
    return const_cast<DayLists*>(this)->stateOf(list);
}

QString DayLists::lineAt(DayList list, qsizetype index) const
{
    const TextLines& lines = stateOf(list).lines;
    return lines.at(lines.size() - 1 - index);
}

QStringList DayLists::shown(DayList list) const
{
    QStringList lines;
    for (qsizetype i = 0; i < size(list); ++i)
        lines.append(lineAt(list, i));
    return lines;
}

bool DayLists::read(DayList list, qsizetype keptUnwritten)
{
    State& state = stateOf(list);
    const QString extension = extensionOf(list);
    const DayFiles::Stamp stamp = m_dayFiles.stamp(extension);
    TextLines lines;
    try {
        lines = TextLines::fromLines(m_dayFiles.load(extension));
    } catch (const AppError&) {
        return false; // the list keeps what it shows; read again next time
    }
    const qsizetype firstUnwritten = state.lines.size() - state.unwritten;
    for (qsizetype i = firstUnwritten; i < firstUnwritten + keptUnwritten; ++i)
        lines.append(state.lines.at(i));
    state.stamp = stamp;
    state.unwritten = keptUnwritten;
    if (!(lines == state.lines)) {
        state.lines = std::move(lines);
        emit changed(list);
    }
    return true;
}

bool DayLists::reload(DayList list)
{
    State& state = stateOf(list);
    // The open batch's lines are this list's newest; the file gets them with the commit.
    if (state.pending)
        return true;
    // Read again only when the file is not as this list last left or found it.
    if (m_dayFiles.stamp(extensionOf(list)) == state.stamp)
        return true;
    return read(list, state.unwritten);
}

bool DayLists::reloadAll()
{
    for (DayList list : AllDayLists) {
        if (!reload(list))
            return false;
    }
    return true;
}

void DayLists::insertTop(DayList list, const QString& line)
{
    State& state = stateOf(list);
    state.lines.append(line);
    ++state.unwritten;
    if (m_batching) {
        state.pending = true;
    } else {
        // Synced with the tick's other writes; a program stopped before still has it.
        write(list);
    }
    emit prepended(list);
}

void DayLists::write(DayList list)
{
    State& state = stateOf(list);
    if (state.unwritten == 0)
        return;
    const QString extension = extensionOf(list);
    QByteArray bytes;
    for (qsizetype i = state.lines.size() - state.unwritten; i < state.lines.size(); ++i) {
        bytes += state.lines.bytesAt(i);
        bytes += "\r\n";
    }
    try {
        m_dayFiles.appendBytes(extension, bytes, DayFiles::Sync::Later);
        state.unwritten = 0;
        state.unsynced = true;
    } catch (const AppError&) {
        // The record is booked; its line stays in the list and goes with the next write.
    }
    // A failed append leaves the file's lines as they were, with a new time.
    state.stamp = m_dayFiles.stamp(extension);
}

void DayLists::beginBatch()
{
    m_batching = true;
    for (DayList list : AllDayLists)
        stateOf(list).beforeBatch = stateOf(list).unwritten;
}

void DayLists::commitBatch()
{
    m_batching = false;
    for (DayList list : AllDayLists) {
        State& state = stateOf(list);
        if (!state.pending)
            continue;
        state.pending = false;
        write(list);
    }
}

void DayLists::dropBatch()
{
    m_batching = false;
    for (DayList list : AllDayLists) {
        State& state = stateOf(list);
        if (!state.pending)
            continue;
        state.pending = false;
        // The file as it is, with what waited for a write before the batch.
        if (!read(list, state.beforeBatch)) {
            state.lines.clear();
            state.unwritten = 0;
            state.stamp = {};
            emit changed(list);
        }
    }
}

void DayLists::sync()
{
    for (DayList list : AllDayLists) {
        State& state = stateOf(list);
        if (state.unsynced) {
            m_dayFiles.sync(extensionOf(list));
            state.unsynced = false;
        }
    }
}

} // namespace velmora
