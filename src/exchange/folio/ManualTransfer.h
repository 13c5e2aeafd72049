#pragma once

#include "exchange/data/TFDM.h"

#include <QDate>
#include <QString>
#include <QVariant>

namespace velmora {

class TVelmoraDB;

// What the transfer needs from outside its transaction, read before it begins (the program
// date is kept on the main connection).
struct TransferContext {
    QDate programDate;
    QString telephoneDepartment = QStringLiteral("07"); // [Genel] "Telefon Departman"
};

// The call list's manual transfer of one call to the folio of the guest in a room, asked
// through the prompter. Unlike the automatic posting it takes the guest from CIN, does not
// look at ODALAR, always charges the telephone department in "TL", and writes its own note,
// YETKILI and SACIKLAMA.
//
// The FOLYOISL charge and the call's mark are one transaction, and the mark takes the call
// only while AKTARILDI is unset: a call posted meanwhile (by the exchange, or by another
// workstation) rolls the charge back, so no call is ever charged twice.
class ManualTransfer {
public:
    enum class Outcome {
        Transferred,
        UnknownExtension, // the call's extension is not in the extension table
        Cancelled,        // Cancel on the room prompt
        NotAllowed,       // no guest in the room (CIN), or the guest's EK3 is "TEL"
    };

    ManualTransfer(TVelmoraDB& db, const FolioSettings& settings);

    // Transfers the SANTRAL row numbered callNumber (NO), read afresh. A posted call (before
    // or during the transfer) raises AppError with AlreadyTransferred; database failures roll
    // the transaction back and raise. The outcomes other than Transferred change nothing.
    Outcome run(const QVariant& callNumber, const TransferContext& context);

    // NOTE of the charge: number "(K:" pulses " S:" duration ")", at most 30 characters.
    static QString note(const QString& dialledNumber, const QString& pulses, const QString& duration);

    static inline const QString AlreadyTransferred = QStringLiteral("Bu Görüşme Zaten Aktarılmış Bir Daha Aktarılamaz.");
    static inline const QString PostedBy = QStringLiteral("Oto M."); // YETKILI, cut to 5
    static inline const QString Currency = QStringLiteral("TL");

private:
    TVelmoraDB& m_db;
    const FolioSettings& m_settings;
};

} // namespace velmora
