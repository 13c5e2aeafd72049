/*
 * Cuts an O record into its fields, turns its code into the words stored for the room, and formats
 * the day lines about them. The words depend only on the code and the configured codes, and the
 * line builders get the time and the old and new values from their caller, so nothing here reads a
 * clock or the database.
 */
#include "exchange/records/RoomStatusRecord.h"

#include "exchange/records/RecordFields.h"

namespace velmora {

namespace {

QString hoursMinutes(const QTime& time)
{
    return time.toString(QStringLiteral("HH:mm"));
}

} // namespace

RoomStatusRecord RoomStatusRecord::cut(const QString& recordText)
{
    RoomStatusRecord record;
    record.text = recordText;
    // Positions count from 1: in "O 01 1234" the code is "01" and the extension "1234".
    record.code = RecordFields::cut(recordText, 3, 2);
    record.extension = RecordFields::cut(recordText, 6, 4);
    record.date = RecordFields::cut(recordText, 11, 8);
    record.time = RecordFields::cut(recordText, 20, 8);
    return record;
}

RoomStatusWords RoomStatusRecord::words(const QString& code, const RoomStatusCodes& codes)
{
    RoomStatusWords words;
    // Without this return an empty code would equal any setting left empty and give the room a
    // status.
    if (code.isEmpty())
        return words;
    if (code == codes.clean)
        words.status = QStringLiteral("TEMIZ");
    else if (code == codes.dirty)
        words.status = QStringLiteral("KIRLI");
    else if (code == codes.outOfOrder)
        words.status = QStringLiteral("OOO");
    else if (code == codes.approved)
        words.status = QStringLiteral("ONAYLANDI");
    // Tested apart from the status chain above, so one code can give both a room status and a
    // minibar status.
    if (codes.minibarActive) {
        if (code == codes.minibarEmpty)
            words.minibarStatus = QStringLiteral("BOS");
        if (code == codes.minibarFull)
            words.minibarStatus = QStringLiteral("DOLU");
    }
    return words;
}

QString RoomStatusRecord::arrivalLine(const QTime& now) const
{
    return hoursMinutes(now) + QStringLiteral(" Gelen Satir : ") + text;
}

QString RoomStatusRecord::statusChangeLine(const QTime& now, const QString& room, const QString& oldStatus,
                                           const QString& newStatus)
{
    return hoursMinutes(now) + QStringLiteral("  ") + room + QStringLiteral(" Eski Statu: ") + oldStatus
        + QStringLiteral(" >> Yeni: ") + newStatus;
}

QString RoomStatusRecord::minibarChangeLine(const QTime& now, const QString& room, const QString& oldStatus,
                                            const QString& newStatus)
{
    return hoursMinutes(now) + QStringLiteral("  ") + room + QStringLiteral(" Minibar Statu: ") + oldStatus
        + QStringLiteral(" >> Yeni: ") + newStatus;
}

} // namespace velmora
