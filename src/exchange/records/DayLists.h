#pragma once

#include "exchange/records/DayFiles.h"
#include "exchange/records/RecordHandlers.h"
#include "exchange/records/TextLines.h"

#include <QObject>
#include <QString>

namespace velmora {

// The three day lists the handlers add to (mmKonusmalar, mmMinibar, mmRoomStatus), each with
// its day file, read again only when the file is not as the list last left or found it.
// A list shows its newest line on top; its file holds the lines in the order they came, so
// a new line is appended to it, never the whole file written again. Within a batch (handlers
// that book a tick's records in one transaction) a line put at a list's top waits for the
// commit to be written; a dropped batch forgets them.
class DayLists : public QObject, public DayListStore {
    Q_OBJECT
public:
    explicit DayLists(DayFiles& dayFiles, QObject* parent = nullptr);

    // A list as shown: newest first.
    qsizetype size(DayList list) const { return stateOf(list).lines.size(); }
    QString lineAt(DayList list, qsizetype index) const;
    QStringList shown(DayList list) const;

    // DayListStore, for the handlers.
    bool reload(DayList list) override;
    void insertTop(DayList list, const QString& line) override;
    // Every list reloaded; false at the first that cannot be.
    bool reloadAll();

    void beginBatch();
    // The batch is committed: the lines it put in the lists are written.
    void commitBatch();
    // Nothing of the batch stays: its lines leave the lists.
    void dropBatch();

    // Has what was written without waiting on the disk. Raises AppError.
    void sync();

    static QString extensionOf(DayList list);

signals:
    // A list was reloaded (any change) or got a line at its top.
    void changed(DayList list);
    void prepended(DayList list);

private:
    // A day list, with the look of its file when it was last read or written.
    struct State {
        TextLines lines;           // oldest first, as the file holds them, then the unwritten ones
        qsizetype unwritten = 0;   // the last lines, not in the file yet
        qsizetype beforeBatch = 0; // unwritten lines when the batch began
        DayFiles::Stamp stamp;
        bool unsynced = false; // written, not yet synced
        bool pending = false;  // lines of the open batch, not yet written
    };

    State& stateOf(DayList list);
    const State& stateOf(DayList list) const;
    // Appends the unwritten lines to the file; on a fault they wait for the next write.
    void write(DayList list);
    // The lines of the file, then the first `keptUnwritten` of the unwritten ones; false
    // (nothing changes) when the file cannot be read.
    bool read(DayList list, qsizetype keptUnwritten);

    DayFiles& m_dayFiles;
    State m_calls;
    State m_minibar;
    State m_roomStatus;
    bool m_batching = false;
};

} // namespace velmora
