/*
 * Writes the status words of an O record to its room and builds the day lines about it. The clock
 * is read once, so all lines of one record carry the same time, and a code without words returns
 * before any transaction is begun. Inside the transaction the extension leads to the room, and
 * each word present goes through replaceStatus(), whose result fills the change line.
 */
#include "exchange/records/RoomStatusUpdate.h"

#include "core/data/TVelmoraDB.h"
#include "core/data/AtomicWork.h"
#include "exchange/data/ExchangeQueries.h"
#include "exchange/data/TFDM.h"
#include "exchange/records/RoomStatusRecord.h"
#include "platform/Clock.h"

namespace velmora {

using namespace ExchangeQueries;

namespace {

// Sets one status column of the room; returns its old value.
QString replaceStatus(TVelmoraDB& db, const QString& column, const QString& room, const QString& word)
{
    // Read before the update, which overwrites the value. A column name cannot be bound as a
    // parameter, so it is joined into the SQL; the callers here pass literals.
    const std::optional<QVariantList> old = firstRow(
        db, QStringLiteral("SELECT ") + column + QStringLiteral(" FROM ODALAR WHERE ODANO = ?"), {room});
    db.executeStatement(QStringLiteral("UPDATE ODALAR SET ") + column + QStringLiteral(" = ? WHERE ODANO = ?"),
                        {word, room});
    // Without a row for the room the old value is empty.
    return old ? old->value(0).toString() : QString();
}

} // namespace

RoomStatusUpdate::RoomStatusUpdate(TFDM& module)
    : m_module(module)
{
}

QStringList RoomStatusUpdate::apply(const RoomStatusRecord& record)
{
    const QTime now = Clock::instance().now().time();
    QStringList lines{record.arrivalLine(now)};
    const RoomStatusWords words = record.words(m_module.settings.roomStatus);
    if (words.status.isEmpty() && words.minibarStatus.isEmpty())
        return lines;

    TVelmoraDB& db = m_module.DB;
    runAtomically(db, QStringLiteral("ROOMSTATUS"), [&] {
        const QString room = roomOfExtension(db, QStringLiteral("ICHAT"), record.extension).value_or(QString());
        if (!words.status.isEmpty()) {
            const QString old = replaceStatus(db, QStringLiteral("DURUM"), room, words.status);
            lines.append(RoomStatusRecord::statusChangeLine(now, room, old, words.status));
        }
        if (!words.minibarStatus.isEmpty()) {
            const QString old = replaceStatus(db, QStringLiteral("MINIBARDURUM"), room, words.minibarStatus);
            lines.append(RoomStatusRecord::minibarChangeLine(now, room, old, words.minibarStatus));
        }
    });
    return lines;
}

} // namespace velmora
