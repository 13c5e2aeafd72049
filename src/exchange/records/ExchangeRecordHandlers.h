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

private:
    TFDM& m_module;
    DayListStore& m_dayLists;
};

} // namespace velmora
