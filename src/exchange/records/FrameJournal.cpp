#include "exchange/records/FrameJournal.h"

#include "core/logs/ErrorLog.h"
#include "exchange/records/DayFiles.h"
#include "platform/Clock.h"
#include "platform/Errors.h"

#include <QFileInfo>

#include <algorithm>
#include <utility>

namespace velmora {

FrameJournal::FrameJournal(DayFiles& dayFiles)
    : m_dayFiles(dayFiles)
{
}

QStringList FrameJournal::fold(const QStringList& lines, bool* folded)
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
        } else if (ReceivedFrame::kindOfLine(line) != RecordKind::None) {
            unmarked[line].append(result.size());
        }
        result.append(line);
    }
    return result;
}

void FrameJournal::load()
{
    QStringList raw;
    try {
        raw = m_dayFiles.load(DayFiles::FrameList);
    } catch (const AppError& e) {
        WriteErrorLog(e.message());
    }
    bool rewrite = false;
    const QStringList lines = fold(raw, &rewrite);
    FrameList loaded;
    for (const QString& line : lines) {
        rewrite = rewrite || line.startsWith(FrameList::OldFailedMarker);
        loaded.append(line);
    }
    // What tells a booked line whose mark was lost: the marks and unmarked lines of each
    // text, against the rows of the day.
    m_census.reset();
    if (m_dayFiles.date().isValid()) {
        Census today{m_dayFiles.date(), {}, {}};
        for (qsizetype i = 0; i < loaded.size(); ++i) {
            if (loaded.kindAt(i) == RecordKind::None)
                continue;
            if (loaded.isHandled(i))
                ++today.marks[loaded.textAt(i)];
            else
                today.unmarked[loaded.textAt(i)].append(i);
        }
        if (!today.unmarked.isEmpty())
            m_census = std::move(today);
    }

    // The journal's last received line and, across a restart, the file's last write as its
    // time: an earlier moment would take a resend for a new sale.
    for (qsizetype i = loaded.size() - 1; i >= 0; --i) {
        if (loaded.kindAt(i) != RecordKind::None) {
            m_lastReceived = loaded.textAt(i);
            m_lastReceivedAt = QFileInfo(m_dayFiles.filePath(DayFiles::FrameList)).lastModified();
            break;
        }
    }
    m_replayed.clear();
    for (qsizetype index : loaded.unhandled()) {
        if (loaded.kindAt(index) != RecordKind::None)
            m_replayed.insert(index);
    }
    // Lines the window added before the load.
    for (qsizetype i = 0; i < m_list.size(); ++i)
        loaded.append(m_list.at(i));
    m_list = std::move(loaded);

    if (rewrite) {
        try {
            m_dayFiles.saveBytes(DayFiles::FrameList, m_list.fileBytes(), DayFiles::Sync::Now);
        } catch (const AppError&) {
            // the fault is logged and shown; loading folds the file again
        }
    }
}

bool FrameJournal::startDay()
{
    // The new day's list is its file; the old day's pending lines follow from the old file,
    // which every received line reached, as the lines of any earlier day do.
    QStringList lines;
    try {
        lines = fold(m_dayFiles.load(DayFiles::FrameList));
    } catch (const AppError&) {
        return false;
    }
    FrameList fresh;
    for (const QString& line : std::as_const(lines))
        fresh.append(line);
    m_list = std::move(fresh);
    // Marks the old file could not take: its rows tell the carry which lines were booked.
    m_unwrittenMarks.clear();
    m_replayed.clear();
    m_linesUnsynced = false;
    return true;
}

QStringList FrameJournal::add(const QList<Line>& lines)
{
    const QDateTime now = Clock::instance().now();
    struct Kept {
        Line line;
        bool received = false;
        bool resent = false;
    };
    std::vector<Kept> kept; // as the list gets them
    QStringList file;       // as the file gets them
    bool received = false;
    for (const Line& line : lines) {
        if (line.kind == RecordKind::None) {
            kept.push_back({line});
            file.append(line.text);
            continue;
        }
        received = true;
        const qint64 since = m_lastReceivedAt.isValid() ? m_lastReceivedAt.msecsTo(now) : -1;
        const bool resend = line.text == m_lastReceived && since >= 0 && since <= ResendWindowMs;
        kept.push_back({line, true, resend});
        file.append(resend ? FrameList::ResentMarker + line.text : line.text);
    }
    try {
        m_dayFiles.append(DayFiles::FrameList, file, DayFiles::Sync::Later);
        // The program's own lines (what it sent, line ends) go with the next sync.
        m_linesUnsynced = m_linesUnsynced || received;
        m_receivedUnsynced = m_receivedUnsynced || received;
    } catch (const AppError&) {
        // Not kept, so not taken: without its ACK the exchange sends the record again.
        m_receivedUnsaved = m_receivedUnsaved || received;
        std::erase_if(kept, [](const Kept& k) { return k.received; });
    }
    QStringList shown;
    for (const Kept& k : kept) {
        if (k.resent) {
            shown.append(FrameList::ResentMarker + k.line.text);
            m_list.append(shown.last());
        } else if (k.received) {
            shown.append(k.line.text);
            m_list.append(k.line.kind, k.line.text);
        } else {
            shown.append(k.line.text);
            m_list.append(k.line.text); // a marker typed in front of it counts
        }
        if (k.received) {
            m_lastReceived = k.line.text;
            m_lastReceivedAt = now;
        }
    }
    return shown;
}

bool FrameJournal::secure()
{
    bool safe = !std::exchange(m_receivedUnsaved, false);
    if (std::exchange(m_receivedUnsynced, false)) {
        try {
            m_dayFiles.sync(DayFiles::FrameList);
            m_linesUnsynced = false;
        } catch (const AppError&) {
            safe = false; // the fault is logged and shown; no ACK until the line is on the disk
        }
    }
    return safe;
}

void FrameJournal::appendMarks(const QByteArray& bytes)
{
    m_unwrittenMarks += bytes;
    if (m_unwrittenMarks.isEmpty())
        return;
    try {
        m_dayFiles.appendBytes(DayFiles::FrameList, m_unwrittenMarks, DayFiles::Sync::Later);
        m_unwrittenMarks.clear();
    } catch (const AppError&) {
        // Kept, and written before anything more is booked (roomForMarks).
    }
}

void FrameJournal::markBooked(const std::vector<qsizetype>& indices)
{
    QStringList copies;
    for (qsizetype index : indices) {
        copies.append(FrameList::HandledMarker + m_list.textAt(index));
        m_list.setMark(index, FrameList::Mark::Handled);
    }
    if (!copies.isEmpty())
        appendMarks(DayFiles::fileText(copies));
}

bool FrameJournal::roomForMarks(const std::vector<qsizetype>& due)
{
    appendMarks({});
    if (!m_unwrittenMarks.isEmpty())
        return false;
    qint64 bytes = 0;
    for (qsizetype index : due)
        bytes += m_list.textAt(index).size() * 2 + 8; // ">>", the line in code page 1254, CR LF
    try {
        m_dayFiles.reserve(DayFiles::FrameList, bytes);
    } catch (const AppError&) {
        return false; // the disk fault is logged and shown; the lines wait
    }
    return true;
}

void FrameJournal::sync()
{
    if (!m_linesUnsynced)
        return;
    m_dayFiles.sync(DayFiles::FrameList);
    m_linesUnsynced = false;
}

std::vector<qsizetype> FrameJournal::reconcile(const BookedFrames& booked)
{
    std::vector<qsizetype> marked;
    if (!m_census)
        return marked;
    QHash<QString, QString> keys; // by text
    for (auto it = m_census->unmarked.cbegin(); it != m_census->unmarked.cend(); ++it)
        keys.insert(it.key(), FrameList::frameKey(it.key()));
    const QHash<QString, int> rows = booked(m_census->day, keys.values());
    QStringList marks;
    for (auto it = m_census->unmarked.cbegin(); it != m_census->unmarked.cend(); ++it) {
        // Each mark stands for one booking; rows beyond the marks are bookings whose mark was
        // lost. Equal lines stand for equal records: any of them takes it.
        const qsizetype lost = rows.value(keys.value(it.key())) - m_census->marks.value(it.key());
        for (qsizetype k = 0; k < std::min(lost, it->size()); ++k) {
            const qsizetype index = it->at(k);
            if (m_list.isHandled(index))
                continue;
            marks.append(FrameList::HandledMarker + m_list.textAt(index));
            m_list.setMark(index, FrameList::Mark::Handled);
            m_replayed.remove(index);
            marked.push_back(index);
        }
    }
    if (!marks.isEmpty())
        appendMarks(DayFiles::fileText(marks));
    m_census.reset();
    return marked;
}

void FrameJournal::appendCarried(const QStringList& texts, const QList<bool>& booked)
{
    QStringList lines;
    for (qsizetype k = 0; k < texts.size(); ++k)
        lines.append(booked.at(k) ? FrameList::HandledMarker + texts.at(k) : texts.at(k));
    m_dayFiles.append(DayFiles::FrameList, lines, DayFiles::Sync::Now);
    for (qsizetype k = 0; k < lines.size(); ++k) {
        m_list.append(lines.at(k));
        if (!booked.at(k))
            m_replayed.insert(m_list.size() - 1);
    }
}

} // namespace velmora
