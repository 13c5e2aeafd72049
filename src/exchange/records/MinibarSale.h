#pragma once

#include <QStringList>

namespace velmora {

class TFDM;
struct MinibarRecord;

// The booking of a B record (AdisyonOlustur and AdisyonFolyoyaAktar): the check in ADISYON,
// its lines in ADSSATIR and one FOLYOISL row per revenue group, on the folio of the room's
// in-house guest or, without one, on the follow-up folio of the pseudo-room (whose
// reservation is made when missing). Everything, counters and follow-up reservation included,
// runs in one transaction on the exchange data module's connection.
class MinibarSale {
public:
    explicit MinibarSale(TFDM& module);

    // Books the record and returns its day lines (".mnb"), one per consumption group in the
    // record's order; nothing for a consumption of fewer than three characters.
    QStringList book(const MinibarRecord& record);

    static inline const QString MinibarDepartmentDefault = QStringLiteral("44");
    // The settings read for every record (the minibar department).
    static QString readRecordSettings();

private:
    TFDM& m_module;
};

} // namespace velmora
