#pragma once

#include "exchange/records/RecordHandlers.h"

namespace velmora {

class TFDM;

// The record handlers the dispatcher calls: each cuts its record from the frame-list line,
// reloads its day list, books the record on the exchange data module's connection in one
// transaction and, once that is committed, adds its day lines. A booking that fails raises
// and leaves neither rows nor day lines behind, so the record can be handed on again.
class ExchangeRecordHandlers : public RecordHandlers {
public:
    ExchangeRecordHandlers(TFDM& module, DayListStore& dayLists);

    void OdaDurumuIsle(const QString& line) override;
    void MinibarIsle(const QString& line) override;
    void GorusmeIsle(const QString& line) override;
    void UyandirmaLogIsle(const QString& line) override;

    // On the local file a tick's records share one commit (one wait for the disk instead of
    // one a record); on the server each record keeps its own transaction, since an error
    // there can doom the whole transaction.
    bool batchesRecords() const override;
    void setReplaying(bool replaying) override { m_replaying = replaying; }
    void runBatch(const std::function<void()>& work) override;

    // The booked frames in ISLENENKAYIT, made when missing.
    void handOnFrame(const QDate& day, const QString& key, const std::function<void()>& handOn) override;
    QHash<QString, int> bookedFrames(const QDate& day, const QStringList& keys) override;
    void recordFrames(const QDate& day, const QStringList& keys) override;
    void forgetFramesBefore(const QDate& day) override;

private:
    // Makes ISLENENKAYIT when the database has none; outside any transaction.
    void ensureFrameTable();

    // Within a batch each record runs under a savepoint, so a record that fails part way
    // leaves nothing in the tick's transaction.
    void asOneRecord(const std::function<void()>& work);

    TFDM& m_module;
    DayListStore& m_dayLists;
    bool m_inBatch = false;
    bool m_frameTableChecked = false;
    bool m_replaying = true; // until the dispatcher says otherwise, a record may be booked already
};

} // namespace velmora
