#include "exchange/records/FrameList.h"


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

QString FrameList::markerOf(Mark mark)
{
    switch (mark) {
    case Mark::Handled:
        return HandledMarker;
    case Mark::Failed:
        return FailedMarker;
    case Mark::None:
        break;
    }
    return {};
}

QString FrameList::at(qsizetype index) const
{
    return markerOf(markAt(index)) + m_texts.at(index);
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
        const Mark mark = markAt(i);
        if (mark != Mark::None)
            bytes += mark == Mark::Handled ? QByteArrayView(">>") : QByteArrayView("!!");
        bytes += m_texts.bytesAt(i);
        bytes += "\r\n";
    }
    return bytes;
}

void FrameList::append(const QString& line)
{
    Mark mark = Mark::None;
    if (line.startsWith(HandledMarker))
        mark = Mark::Handled;
    else if (line.startsWith(FailedMarker))
        mark = Mark::Failed;
    m_texts.append(mark == Mark::None ? line : line.mid(HandledMarker.size()));
    m_marks.push_back(mark);
}

bool FrameList::isHandled(qsizetype index) const
{
    return markAt(index) != Mark::None || m_texts.bytesAt(index).contains(QByteArrayView(">>"));
}

void FrameList::remember(qsizetype index, const QString& key)
{
    m_keys.insert(qHash(key), index);
}

void FrameList::forget(qsizetype index, const QString& key)
{
    m_keys.remove(qHash(key), index);
}

bool FrameList::remembers(const QString& key) const
{
    for (auto it = m_keys.constFind(qHash(key)); it != m_keys.cend() && it.key() == qHash(key); ++it) {
        if (recordKey(m_texts.at(it.value())) == key)
            return true;
    }
    return false;
}

} // namespace velmora
