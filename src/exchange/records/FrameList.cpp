/*
 * Holds the frame list as parallel sequences of texts, marks and kinds, plus an ordered set of the
 * unmarked indices. Both append overloads extend all of them together and setMark moves an index
 * in or out of the set, so the set and the marks agree. The marker is cut off on the way in and
 * put back by at and fileBytes.
 */
#include "exchange/records/FrameList.h"

#include <QCryptographicHash>

#include <utility>

namespace velmora {

QString FrameList::recordKey(const QString& line)
{
    static const QString stx = QStringLiteral("<STX>");
    const qsizetype from = line.indexOf(stx);
    if (from < 0)
        return {};
    const qsizetype end = line.indexOf(QLatin1String("\\r"), from);
    return end < 0 ? line.mid(from) : line.mid(from, end - from);
}

QString FrameList::frameKey(const QString& text)
{
    // Rows booked in earlier runs are looked up by this key, so another encoding or hash would
    // make booked lines look unbooked.
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha1).toHex());
}

void FrameList::putRoomStatusInArrivalOrder(std::vector<qsizetype>& newestFirst) const
{
    std::vector<std::size_t> places;
    for (std::size_t place = 0; place < newestFirst.size(); ++place) {
        if (kindAt(newestFirst[place]) == RecordKind::RoomStatus)
            places.push_back(place);
    }
    // Swaps from both ends inwards: with places 0, 2 and 3, the lines at 0 and 3 change over and 2
    // stays. Lines of other kinds never move.
    for (std::size_t i = 0, j = places.size(); i + 1 < j; ++i, --j)
        std::swap(newestFirst[places[i]], newestFirst[places[j - 1]]);
}

QString FrameList::at(qsizetype index) const
{
    return markAt(index) == Mark::Handled ? HandledMarker + m_texts.at(index) : m_texts.at(index);
}

QStringList FrameList::toStringList() const
{
    QStringList lines;
    lines.reserve(size());
    for (qsizetype i = 0; i < size(); ++i)
        lines.append(at(i));
    return lines;
}

QByteArray FrameList::fileBytes() const
{
    QByteArray bytes;
    bytes.reserve(m_texts.fileBytes().size() + size() * HandledMarker.size());
    for (qsizetype i = 0; i < size(); ++i) {
        if (markAt(i) == Mark::Handled)
            bytes += QByteArrayView(">>");
        bytes += m_texts.bytesAt(i);
        bytes += "\r\n";
    }
    return bytes;
}

void FrameList::append(const QString& line)
{
    Mark mark = Mark::None;
    QString text = line;
    // A resent line starts with ">>=", so it lands here too: it becomes handled and its text keeps
    // the "=", which lets at rebuild the full marker.
    if (line.startsWith(HandledMarker)) {
        mark = Mark::Handled;
        text.remove(0, HandledMarker.size());
    } else if (line.startsWith(OldFailedMarker)) {
        text.remove(0, OldFailedMarker.size());
    }
    m_texts.append(text);
    m_marks.push_back(mark);
    m_kinds.push_back(ReceivedFrame::kindOfLine(text));
    if (!isHandled(size() - 1))
        m_unhandled.insert(size() - 1);
}

void FrameList::append(RecordKind kind, const QString& text)
{
    m_texts.append(text);
    m_marks.push_back(Mark::None);
    m_kinds.push_back(kind);
    m_unhandled.insert(size() - 1);
}

void FrameList::setMark(qsizetype index, Mark mark)
{
    m_marks.at(size_t(index)) = mark;
    // Setting the same mark twice changes nothing, as the set ignores a repeated insert or erase.
    if (isHandled(index))
        m_unhandled.erase(index);
    else
        m_unhandled.insert(index);
}

bool FrameList::isHandled(qsizetype index) const
{
    // Only the marker in front counts: a record whose text holds ">>" is still to be handed on.
    return markAt(index) != Mark::None;
}

} // namespace velmora
