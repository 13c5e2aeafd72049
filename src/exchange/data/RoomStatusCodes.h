#pragma once

#include <QString>

namespace velmora {

// The codes housekeeping enters on a room's telephone, as the settings give them.
struct RoomStatusCodes {
    QString clean = QStringLiteral("01");        // [Karel] "Room Status oda temiz kodu"
    QString dirty = QStringLiteral("02");        // [Karel] "Room Status oda kirli kodu"
    QString outOfOrder = QStringLiteral("03");   // [Karel] "Room Status oda kullanim disi kodu"
    QString approved = QStringLiteral("00");     // [Karel] "Room Status oda ONAYLANDI kodu"
    QString minibarFull = QStringLiteral("08");  // [Karel] "Minibar DOLU kodu"
    QString minibarEmpty = QStringLiteral("09"); // [Karel] "Minibar BOS kodu"
    bool minibarActive = false;                  // [SANTRAL] "Minibar DOLU/BOS Aktif"
};

} // namespace velmora
