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

bool DayLists::reload(DayList list)
{
    State& state = stateOf(list);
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
        emit changed(list);
    }
    return true;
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
    const QString extension = extensionOf(list);
    state.lines.prepend(line);
    if (m_batching) {
        state.pending = true;
        emit prepended(list);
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
    emit prepended(list);
}

void DayLists::commitBatch()
{
    m_batching = false;
    for (DayList list : AllDayLists) {
        State& state = stateOf(list);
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

void DayLists::dropBatch()
{
    m_batching = false;
    for (DayList list : AllDayLists) {
        State& state = stateOf(list);
        if (!state.pending)
            continue;
        state.pending = false;
        state.stamp = DayFiles::Stamp{true, -1, 0, 0}; // read the file again
        if (!reload(list)) {
            state.lines.clear();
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
