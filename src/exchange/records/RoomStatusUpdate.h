#pragma once

#include <QStringList>

namespace velmora {

class TFDM;
struct RoomStatusRecord;

// OdaDurumuIsle's database part: the room's housekeeping status (ODALAR.DURUM) and, with the
// minibar switch on, its minibar status (ODALAR.MINIBARDURUM), in one transaction on the
// exchange data module's connection.
class RoomStatusUpdate {
public:
    explicit RoomStatusUpdate(TFDM& module);

    // Applies the record and returns its day lines (".rst") in the order they are added: the
    // arrival line, then a status change line and a minibar change line for what changed.
    QStringList apply(const RoomStatusRecord& record);

private:
    TFDM& m_module;
};

} // namespace velmora
