#pragma once

#include "exchange/data/TFDM.h"

#include <QDate>
#include <QString>
#include <QTime>
#include <QVariant>

namespace velmora {

class TVelmoraDB;

// A new SANTRAL row, as far as its posting reads it.
struct StoredCall {
    QVariant number;       // NO
    QString extension;     // ICHAT
    QString dialledNumber; // ARANANNO
    QString duration;      // SURE
    QTime time;            // SAAT
    double price = 0;      // FIYAT
};

// What the posting needs from outside the booking's transaction (the settings store and the
// program date run on the main connection), read before the transaction begins.
struct PostingContext {
    QDate programDate;
    QDate today;                 // the computer's date, for the note
    QString telephoneDepartment; // [Genel] "Telefon Departman"
    QString currency;            // [Genel] "Kontür ücreti doviz kodu"
    // [Karel] "Ucreti 0 Olanlari Folyoya Aktar" is not "0"; read for every call of price 0.
    bool postZeroPrice = true;
};

// The posting of a new call row to the folio of the guest in the extension's room: one
// FOLYOISL charge and AKTARILDI set on the call, on the booking's connection and inside its
// transaction, so the call, its charge and its mark are stored together or not at all.
class CallPosting {
public:
    CallPosting(TVelmoraDB& db, const FolioSettings& settings);

    // Posts the call when its extension's room exists in ODALAR, the room has an in-house
    // guest (RES, DURUM 'I') whose EK3 is not "TEL", the price is not below 0 and a price of 0
    // may be posted. Whether it was posted; a call not posted stays with AKTARILDI false.
    bool post(const StoredCall& call, const PostingContext& context);

    // DEPT of a charge: the second telephone department's code when it is switched on and the
    // room is not below its start room (as numbers when both are numbers, else as texts),
    // otherwise the telephone department's.
    static QString department(const QString& room, const FolioSettings& settings, const QString& telephoneDepartment);
    // NOTE of a charge: extension "/" number "[" duration "]" date ")", at most 30 characters.
    static QString note(const StoredCall& call, const QDate& today);

    static inline const QString PostedBy = QStringLiteral("Oto.Aktr."); // YETKILI, cut to 5

private:
    TVelmoraDB& m_db;
    const FolioSettings& m_settings;
};

} // namespace velmora
