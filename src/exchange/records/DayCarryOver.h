#pragma once

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace velmora {

class DayFiles;
class FrameJournal;
class RecordHandlers;

// Carries the lines still pending in the frame-list files of earlier days (those without
// DayClosedLine) into today's file and list, after a start or a day change. Each goes marked
// when its day's booked rows show it booked before a stop, and only once today's file has
// them is the old file marked and closed; until then they wait in theirs, so nothing books
// them under today meanwhile and a stop at any moment loses none and books none twice.
class DayCarryOver {
public:
    // The last line of a frame-list file whose day is over.
    static inline const QString DayClosedLine = QStringLiteral(">>-- gün sonu --");

    explicit DayCarryOver(DayFiles& dayFiles);

    // Earlier days' files wait to be looked at: since a start or a day change.
    bool isDue() const { return m_due; }
    void schedule() { m_due = true; }

    // Moves earlier days' pending lines into the journal and closes their files; false (they
    // wait) while today's file cannot take them. Raises what handlers raise when the booked
    // frames cannot be read; then nothing has moved.
    bool carry(RecordHandlers& handlers, FrameJournal& journal);

private:
    // An earlier day's frame-list file not closed yet, with its pending lines less those
    // today's list holds already.
    struct EarlierDay {
        QDate day;
        QString path;
        QStringList pending;
        QHash<QString, int> marks; // marked lines by text
    };

    QList<EarlierDay> openEarlierDays(const FrameJournal& journal) const;
    // Marks the carried lines in an earlier day's file and closes it.
    static void close(const EarlierDay& day);

    DayFiles& m_dayFiles;
    bool m_due = false;
};

} // namespace velmora
