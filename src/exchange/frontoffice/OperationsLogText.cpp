/*
 * Composes the log blocks as lists of lines, without writing to the log or keeping state. Blocks
 * open with the dashes that set them apart, and small helpers keep the room, guest and wake-up
 * lines alike. Blocks for a command that goes out stop before the outcome, which the poll adds
 * once the queue reports it.
 */
#include "exchange/frontoffice/OperationsLogText.h"

namespace velmora::OperationsLogText {

namespace {

QString roomLine(const QString& room)
{
    return QStringLiteral("    Oda No  : ") + room;
}

QString guestLine(const QString& guestName)
{
    return QStringLiteral("    Musteri : ") + guestName;
}

QStringList wakeUpHead(const QString& heading, const QString& authorised, const QString& room,
                       const QString& date)
{
    return {Dashes, heading, QStringLiteral("    Yetkili : ") + authorised, roomLine(room),
            QStringLiteral("    Tarih   : ") + date};
}

} // namespace

QStringList wakeUpOrder(const QString& authorised, const QString& room, const QString& date,
                        const QTime& time)
{
    // The poll passes the ordered time here, so an order for 07:00 that is sent at 07:02 is logged
    // as 07:00.
    return wakeUpHead(QStringLiteral("Uyandırma mesajı alındı...."), authorised, room, date)
        << QStringLiteral("    Saat    : ") + time.toString(QStringLiteral("HH:mm"));
}

QStringList wakeUpCancel(const QString& authorised, const QString& room, const QString& date)
{
    return wakeUpHead(QStringLiteral("Uyandırma İPTAL mesajı alındı...."), authorised, room, date)
        << QStringLiteral("    Saat    : - ");
}

QStringList wakeUpRefused(const QString& room, const QString& paddedExtension)
{
    // No outcome follows a refusal, so the block brings its own closing empty line.
    return {Dashes, QStringLiteral("Uyandırma mesajı alındı...."), roomLine(room),
            QStringLiteral("    Oda telefonu yanlis tanimli!!! (Hatalı Ic hat:") + paddedExtension,
            QString()};
}

QStringList wakeUpIncomplete(bool order, const QString& authorised, const QString& room, const QString& date,
                             const QString& time)
{
    const QString heading = order ? QStringLiteral("Uyandırma mesajı alındı....") : QStringLiteral("Uyandırma İPTAL mesajı alındı....");
    // The time is taken as text because the row may hold none that can be read as a time of day.
    return wakeUpHead(heading, authorised, room, date)
        << QStringLiteral("    Saat    : ") + time << QStringLiteral("Uyandırma bilgisi eksik, komut gönderilmedi....")
        << QString();
}

QStringList checkIn(const QString& room, const QString& guestName)
{
    return {Dashes, QStringLiteral("CIN mesajı alındı...."), roomLine(room), guestLine(guestName)};
}

QStringList checkOut(const QString& room, const QString& guestName)
{
    return {Dashes, QStringLiteral("COUT mesajı alındı...."), roomLine(room), guestLine(guestName)};
}

QStringList manualCommand(const QString& command)
{
    QString text = command;
    // Takes off every trailing CR and LF in whatever order, so "D 101 1" with its CR LF is shown
    // as "D 101 1"; a line feed left in would become an extra row in the log.
    while (text.endsWith(QLatin1Char('\n')) || text.endsWith(QLatin1Char('\r')))
        text.chop(1);
    return {Dashes, QStringLiteral("Elle komut gönderildi...."), QStringLiteral("    Komut   : ") + text};
}

QStringList roomWithoutExtension(const QString& room)
{
    return {Dashes, room + QStringLiteral(" nolu odanın ichat numarası tanımlı değil....")};
}

QString archiveFileName(const QDateTime& now)
{
    // 5 March 2024, 14:07 gives "WAKEUP_CINCOUT_030524-1407.LOG". Two archives within one minute
    // share the name, so the writer has to append.
    return QStringLiteral("WAKEUP_CINCOUT_") + now.toString(QStringLiteral("MMddyy-HHmm"))
        + QStringLiteral(".LOG");
}

} // namespace velmora::OperationsLogText
