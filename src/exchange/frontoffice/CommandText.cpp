/*
 * Puts rooms, extensions, names and states together into command texts for the exchange. Every
 * command ends in freeText, directly or through another builder, so cleaning and the line end are
 * applied in one place. Nothing is kept between calls, and the caller must ask wakeUpRoomRefused
 * itself before ordering a wake-up.
 */
#include "exchange/frontoffice/CommandText.h"

#include "exchange/frontoffice/TextFolding.h"

namespace velmora::CommandText {

namespace {

constexpr int ExtensionWidth = 4;
constexpr int NameFieldWidth = 20;

QString nameField(const QString& text)
{
    // Padding does not shorten a longer text, so the cut follows it: "101.AYSE" gains 12
    // characters, while a text of 26 loses its last 6.
    return TurkceKarakterCevir(SagaDoldur(text, NameFieldWidth).left(NameFieldWidth));
}

QString checkInOut(const QString& extension, char state, const QString& field)
{
    return freeText(QStringLiteral("C ") + SagaDoldur(extension, ExtensionWidth) + QLatin1Char(' ')
                    + QLatin1Char(state) + QLatin1Char(' ') + field);
}

} // namespace

QString wakeUpOrder(const QString& room, const QTime& time)
{
    return freeText(QStringLiteral("G ") + room + QLatin1Char(' ') + time.toString(QStringLiteral("HH:mm")));
}

QString wakeUpCancel(const QString& room)
{
    return freeText(QStringLiteral("I ") + room);
}

QTime wakeUpSendTime(const QTime& now, const QTime& ordered)
{
    // Ordered 07:00 and sent at 07:02 gives 07:02; at 06:30 it gives 07:00. An invalid ordered
    // time compares as earlier, so it would give now.
    return now > ordered ? now : ordered;
}

bool wakeUpRoomRefused(const QString& extension)
{
    // "12345" stays 5 long after padding and is refused; an empty extension becomes 4 and passes.
    return SagaDoldur(extension, ExtensionWidth).size() > ExtensionWidth;
}

QString checkInNameField(const QString& room, const QString& guestName)
{
    return nameField(room + QLatin1Char('.') + guestName);
}

QString checkIn(const QString& extension, const QString& room, const QString& guestName)
{
    return checkInOut(extension, '1', checkInNameField(room, guestName));
}

QString checkOutNameField(const QString& guestName)
{
    return nameField(guestName);
}

QString checkOut(const QString& extension, const QString& guestName)
{
    return checkInOut(extension, '0', checkOutNameField(guestName));
}

QString manualWakeUp(const QString& room, const QString& time, const QString& state)
{
    if (state == QLatin1String("1"))
        return freeText(QStringLiteral("G ") + room + QLatin1Char(' ') + time);
    return wakeUpCancel(room);
}

QString doNotDisturb(const QString& extension, const QString& state)
{
    return freeText(QStringLiteral("D ") + extension + QLatin1Char(' ') + state);
}

QString authorisation(const QString& extension, const QString& state)
{
    return freeText(QStringLiteral("Y ") + extension + QLatin1Char(' ') + state);
}

QString manualCheckInOut(const QString& extension, const QString& state)
{
    return freeText(QStringLiteral("C ") + extension + QLatin1Char(' ') + state + QStringLiteral(" DENEME"));
}

QString freeText(const QString& text)
{
    // The line end is added after lineSafe, which lets no control character through.
    return lineSafe(text) + LineEnd;
}

} // namespace velmora::CommandText
