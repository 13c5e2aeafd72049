#pragma once

#include <QString>
#include <QTime>

namespace velmora {

// The command texts sent to the exchange, each ending in CR LF. Every text taken from the
// database or typed by the operator passes lineSafe, so no control character and no
// character above code 255 reaches the line; Turkish letters in names are folded first.
namespace CommandText {

inline const QString LineEnd = QStringLiteral("\r\n");

// Wake-up order "G <room> <HH:mm>" and its cancellation "I <room>".
QString wakeUpOrder(const QString& room, const QTime& time);
QString wakeUpCancel(const QString& room);

// The time a pending wake-up order is sent with: the current time once the ordered time
// has passed, else the ordered time.
QTime wakeUpSendTime(const QTime& now, const QTime& ordered);
// A room whose extension (YERI) does not fit four characters is refused.
bool wakeUpRoomRefused(const QString& extension);

// Check-in "C <extension padded to 4> 1 <name field>": the room, ".", the guest's name,
// padded and cut to 20 characters, Turkish letters folded.
QString checkIn(const QString& extension, const QString& room, const QString& guestName);
QString checkInNameField(const QString& room, const QString& guestName);
// Check-out "C <extension padded to 4> 0 <name field>": the guest's name padded and cut to
// 20 characters, folded like the check-in name.
QString checkOut(const QString& extension, const QString& guestName);
QString checkOutNameField(const QString& guestName);

// The operator's manual commands, fields as typed.
// State "1": "G <room> <time>"; any other state: "I <room>".
QString manualWakeUp(const QString& room, const QString& time, const QString& state);
QString doNotDisturb(const QString& extension, const QString& state); // "D <ext> <state>"
QString authorisation(const QString& extension, const QString& state); // "Y <ext> <state>"
QString manualCheckInOut(const QString& extension, const QString& state); // "C <ext> <state> DENEME"

// Any text as a command: lineSafe, then CR LF.
QString freeText(const QString& text);

} // namespace CommandText
} // namespace velmora
