#pragma once

#include "exchange/link/ReceivedFrame.h"
#include "exchange/records/FrameList.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace velmora {

class DayFiles;

// The frame list (mmGenel) and its day file (".snt"), which is a journal: received lines are
// appended and synced before their ACKs go out (add, secure), and a booked line's mark is
// appended as a copy of the line with ">>" in front, which loading folds into the first
// unmarked line of that text. Lines of equal text stand for equal records, so a mark may land
// on any of them: what counts is how many stay unmarked. The file is rewritten whole only at
// start, when it holds such copies (written aside, synced, renamed).
//
// A frame is a resend (the exchange did not get our ACK) only when it equals the last frame
// received and comes within ResendWindowMs of it; it is kept with ResentMarker, without
// booking. Any other frame books, also one equal to an earlier record of the day.
//
// A start counts, for each text, the marks and the unmarked lines (the census); reconcile()
// sets them against the day's booked rows and marks as many unmarked lines as rows exceed
// marks, without booking them: those were booked just before a stop took their marks.
class FrameJournal {
public:
    static constexpr qint64 ResendWindowMs = 30000;

    // A traffic line with the record it carries (None for a line that is no exchange frame).
    struct Line {
        RecordKind kind = RecordKind::None;
        QString text;
    };
    // How many frames of each key are recorded as booked for the day; raises when they
    // cannot be read.
    using BookedFrames = std::function<QHash<QString, int>(const QDate& day, const QStringList& keys)>;

    explicit FrameJournal(DayFiles& dayFiles);

    const FrameList& list() const { return m_list; }

    // At start: the day's list as the file keeps it (marks folded, the file rewritten when it
    // held copies or old markers), with the census of its unmarked lines; lines added before
    // stay behind it.
    void load();
    // A new program day: its list from its file. False (nothing changes) when it cannot be read.
    bool startDay();

    // Appends traffic lines to the file without waiting for the disk and to the list; the
    // lines as the list got them. A received line that cannot be written is not taken.
    QStringList add(const QList<Line>& lines);
    // Has the received lines added since the last call on the disk; false when one of them
    // could not be written or synced.
    bool secure();

    // Lines a start found unmarked: they may have been booked before the stop.
    bool isReplayed(qsizetype index) const { return m_replayed.contains(index); }
    void forgetReplay(qsizetype index) { m_replayed.remove(index); }

    // Marks a line that carries no record: its marker only.
    void markHandled(qsizetype index) { m_list.setMark(index, FrameList::Mark::Handled); }
    // Marks booked lines and appends their copies to the file, without waiting for the disk.
    void markBooked(const std::vector<qsizetype>& indices);
    // Room in the file for the marks of the lines about to be handed on, and the marks still
    // unwritten: without it nothing is booked, since a booked record whose mark is lost would
    // be booked again after a stop.
    bool roomForMarks(const std::vector<qsizetype>& due);
    // Has the record lines written without waiting on the disk (those typed in by hand; a
    // received line is on it before its ACK). The marks of booked lines and the program's
    // own lines go with the next sync of the file (the next received line's): a mark a
    // power cut takes is found again from the booked rows at the next start (reconcile).
    // Raises AppError.
    void sync();

    bool needsReconcile() const { return m_census.has_value(); }
    // Marks the lines the census shows booked; the indices marked. Raises what booked raises
    // (the census stays for the next try).
    std::vector<qsizetype> reconcile(const BookedFrames& booked);

    // Lines carried from earlier days, those booked there marked: appended to the file and
    // synced, then listed, the unmarked ones as replayed. Raises AppError when the file cannot
    // take them (then the list is as it was).
    void appendCarried(const QStringList& texts, const QList<bool>& booked);

    // The lines of a frame-list file with every ">>" copy folded into the first unmarked line
    // of its text before it; a copy with no such line stays as a handled line. folded tells
    // whether any was.
    static QStringList fold(const QStringList& lines, bool* folded = nullptr);

private:
    // The census of a start: the marks and the unmarked lines (list indices) of each text.
    struct Census {
        QDate day;
        QHash<QString, int> marks;
        QHash<QString, QList<qsizetype>> unmarked;
    };

    void appendMarks(const QByteArray& bytes);

    DayFiles& m_dayFiles;
    FrameList m_list;
    std::optional<Census> m_census;
    QSet<qsizetype> m_replayed;
    QString m_lastReceived; // the last frame received and when
    QDateTime m_lastReceivedAt;
    QByteArray m_unwrittenMarks; // marks of booked lines the file could not take yet
    bool m_linesUnsynced = false; // record lines written without waiting
    bool m_receivedUnsynced = false;
    bool m_receivedUnsaved = false;
};

} // namespace velmora
