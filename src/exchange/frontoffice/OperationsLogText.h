#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTime>

namespace velmora {

// The lines the front-office poll writes into the operations log for each event. Each
// block ends before the command is sent; the caller adds Sent (or, for a check-in, Sent
// followed by the command text) and then an empty line.
namespace OperationsLogText {

inline const QString Dashes = QString(44, QLatin1Char('-'));
inline const QString Sent = QStringLiteral("Komut santrale iletildi....");
inline const QString NotSent = QStringLiteral("Komut santrale iletilemedi....");
// Log lines from this count on are moved to the archive.
constexpr int ArchiveLineCount = 350;

QStringList wakeUpOrder(const QString& authorised, const QString& room, const QString& date,
                        const QTime& time);
QStringList wakeUpCancel(const QString& authorised, const QString& room, const QString& date);
// A complete block, its empty line included: the room's extension does not fit 4 characters.
QStringList wakeUpRefused(const QString& room, const QString& paddedExtension);
// A complete block: an order without a room or without a time of day, or a cancellation
// without a room, is not sent; `time` is the time as the row holds it.
QStringList wakeUpIncomplete(bool order, const QString& authorised, const QString& room, const QString& date,
                             const QString& time);
QStringList checkIn(const QString& room, const QString& guestName);
QStringList checkOut(const QString& room, const QString& guestName);
// A command the operator sent by hand: its text without the line end.
QStringList manualCommand(const QString& command);
// A complete block: the room has no extension in ICHAT.
QStringList roomWithoutExtension(const QString& room);

// The archive file of a long log (in "KarelLog\ARSIV"): "WAKEUP_CINCOUT_MMddyy-HHmm.LOG".
QString archiveFileName(const QDateTime& now);

} // namespace OperationsLogText
} // namespace velmora
