#pragma once

#include "exchange/data/RoomStatusCodes.h"

#include <QString>
#include <QTime>

namespace velmora {

// What a status code writes into ODALAR; an empty word writes nothing.
struct RoomStatusWords {
    QString status;        // DURUM: "TEMIZ", "KIRLI", "OOO", "ONAYLANDI"
    QString minibarStatus; // MINIBARDURUM: "DOLU", "BOS"
};

// An O record: a room status code from an extension.
struct RoomStatusRecord {
    QString text;      // the whole record, for the arrival line
    QString code;      // 3, 2
    QString extension; // 6, 4
    QString date;      // 11, 8 (not used)
    QString time;      // 20, 8 (not used)

    static RoomStatusRecord cut(const QString& recordText);

    // The words of a code: the status codes tested in the order clean, dirty, out of
    // order, approved; with the minibar switch on, the empty code and then the full code
    // (so full wins when both are the same). An empty code gives no words.
    static RoomStatusWords words(const QString& code, const RoomStatusCodes& codes);
    RoomStatusWords words(const RoomStatusCodes& codes) const { return words(code, codes); }

    // The room status day lines (".rst").
    QString arrivalLine(const QTime& now) const;
    static QString statusChangeLine(const QTime& now, const QString& room, const QString& oldStatus,
                                    const QString& newStatus);
    static QString minibarChangeLine(const QTime& now, const QString& room, const QString& oldStatus,
                                     const QString& newStatus);
};

} // namespace velmora
