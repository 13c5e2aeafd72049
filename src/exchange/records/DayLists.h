#pragma once

#include "exchange/records/DayFiles.h"
#include "exchange/records/RecordHandlers.h"
#include "exchange/records/TextLines.h"

#include <QObject>
#include <QString>

namespace velmora {

// The three day lists the handlers add to (mmKonusmalar, mmMinibar, mmRoomStatus), each with
// its day file, read again only when the file is not as the list last left or found it.
// Within a batch (handlers that book a tick's records in one transaction) a line put at a
// list's top waits for the commit to be written; a dropped batch reads the files again.
class DayLists : public QObject, public DayListStore {
    Q_OBJECT
public:
    explicit DayLists(DayFiles& dayFiles, QObject* parent = nullptr);

    const TextLines& lines(DayList list) const { return stateOf(list).lines; }

    // DayListStore, for the handlers.
    bool reload(DayList list) override;
    void insertTop(DayList list, const QString& line) override;
    // Every list reloaded; false at the first that cannot be.
    bool reloadAll();

    void beginBatch() { m_batching = true; }
    // The batch is committed: the lists it changed are written.
    void commitBatch();
    // Nothing of the batch stays: the lists it changed are read from their files again.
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
        TextLines lines;
        DayFiles::Stamp stamp;
        bool unsynced = false; // written, not yet synced
        bool pending = false;  // lines of the open batch, not yet written
    };

    State& stateOf(DayList list);
    const State& stateOf(DayList list) const;

    DayFiles& m_dayFiles;
    State m_calls;
    State m_minibar;
    State m_roomStatus;
    bool m_batching = false;
};

} // namespace velmora
