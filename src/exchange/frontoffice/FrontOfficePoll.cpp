#include "exchange/frontoffice/FrontOfficePoll.h"

#include "core/logs/ErrorLog.h"

#include "exchange/frontoffice/CommandQueue.h"
#include "exchange/frontoffice/CommandText.h"
#include "exchange/frontoffice/FrontOfficePollHost.h"
#include "exchange/frontoffice/OperationsLogText.h"
#include "exchange/frontoffice/TextFolding.h"
#include "platform/Clock.h"
#include "platform/CodePage.h"
#include "platform/Errors.h"
#include "platform/FileWriter.h"
#include "platform/FormatSettings.h"
#include "platform/ProgramFolder.h"
#include "platform/dataset/DataConnection.h"

#include <QDateTime>

#include <algorithm>
#include <QStringList>

namespace velmora {
namespace {

const QString Connected = QStringLiteral("Santrale bağlandınız...");
const QString NotConnected = QStringLiteral("Santrale bağlanamadınız...");

const QString ArchiveFolder = QStringLiteral("KarelLog\\ARSIV");

constexpr int ExtensionWidth = 4;
constexpr int NameColumnSize = 50; // SANTRALCIN.MADI

// Rooms that are never announced: "T..." and "...S" (and "G..." among in-house guests).
const QString NotTRoom = QStringLiteral("T%");
const QString NotSRoom = QStringLiteral("%S");
const QString NotGRoom = QStringLiteral("G%");
const QString NotSInsideRoom = QStringLiteral("%S%");

// "Not yet announced" and "no longer in house" are NOT EXISTS, so a NULL key in the
// other table cannot hide every guest as NOT IN would. A row still without its number
// cannot be recorded as announced and waits until it has one.
const QString NewGuestsOfCin = QStringLiteral(
    "SELECT KNO, ODANO, MADI1, MUYRUK1 FROM CIN"
    " WHERE KNO IS NOT NULL AND ODANO NOT LIKE ? AND ODANO NOT LIKE ? AND ODANO NOT LIKE ?"
    " AND NOT EXISTS (SELECT 1 FROM SANTRALCIN WHERE SANTRALCIN.KNO = CIN.KNO) ORDER BY KNO");
const QString NewGuestsOfRes = QStringLiteral(
    "SELECT KNO, ODANO, MADI1, MUYRUK1 FROM RES"
    " WHERE KNO IS NOT NULL AND DURUM = ? AND ODANO NOT LIKE ? AND ODANO NOT LIKE ? AND COALESCE(SANTRAL, 0) = 1"
    " AND NOT EXISTS (SELECT 1 FROM SANTRALCIN WHERE SANTRALCIN.KNO = RES.KNO) ORDER BY KNO");
// The room is the one the guest was announced in: a guest who moved and left before a tick
// is signed off there, not in the room the reservation shows last (where another guest may
// be announced). A guest whose reservation went is signed off with the name announced.
const QString LeftGuests = QStringLiteral(
    "SELECT SANTRALCIN.KNO, SANTRALCIN.ODANO, COALESCE(RES.MADI1, SANTRALCIN.MADI),"
    " COALESCE(RES.MUYRUK1, SANTRALCIN.UYRUK) FROM SANTRALCIN LEFT JOIN RES ON RES.KNO = SANTRALCIN.KNO"
    " WHERE NOT EXISTS (SELECT 1 FROM CIN WHERE CIN.KNO = SANTRALCIN.KNO) ORDER BY SANTRALCIN.KNO");
// The room is the one the guest was announced in, so the old room is signed off.
const QString MovedGuests = QStringLiteral(
    "SELECT SANTRALCIN.KNO, SANTRALCIN.ODANO, RES.MADI1, RES.MUYRUK1 FROM SANTRALCIN"
    " INNER JOIN RES ON RES.KNO = SANTRALCIN.KNO WHERE RES.ODANO <> SANTRALCIN.ODANO"
    " AND RES.ODANO NOT LIKE ? AND RES.ODANO NOT LIKE ? ORDER BY SANTRALCIN.KNO");
// Also guests whose telephone was closed.
const QString MovedOrClosedGuests = QStringLiteral(
    "SELECT SANTRALCIN.KNO, SANTRALCIN.ODANO, RES.MADI1, RES.MUYRUK1 FROM SANTRALCIN"
    " INNER JOIN RES ON RES.KNO = SANTRALCIN.KNO"
    " WHERE (RES.ODANO <> SANTRALCIN.ODANO OR COALESCE(RES.SANTRAL, 0) = 0)"
    " AND RES.ODANO NOT LIKE ? AND RES.ODANO NOT LIKE ? ORDER BY SANTRALCIN.KNO");

FrontOfficePoll::Guest guestOf(const QVector<QVariant>& row)
{
    return {row.at(0), row.at(1).toString(), row.at(2).toString(), row.at(3).toString()};
}

QDateTime dateTimeOf(const QVariant& value)
{
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime();
    if (value.typeId() == QMetaType::QDate)
        return QDateTime(value.toDate(), QTime(0, 0));
    return QDateTime::fromString(value.toString(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// The time of day of a time column: a date-time, or text as "HH:mm" or "HH:mm:ss"; invalid
// when the value holds none.
QTime timeOf(const QVariant& value)
{
    if (value.isNull())
        return {};
    const QDateTime dt = dateTimeOf(value);
    if (dt.isValid())
        return dt.time();
    const QString text = value.toString().trimmed();
    for (const QString& format : {QStringLiteral("H:mm:ss"), QStringLiteral("H:mm")}) {
        const QTime time = QTime::fromString(text, format);
        if (time.isValid())
            return time;
    }
    return {};
}

// A room the exchange can be told: not empty, and no blank that would split the command.
bool isCommandRoom(const QString& room)
{
    return !room.isEmpty() && std::none_of(room.begin(), room.end(), [](QChar c) { return c.isSpace(); });
}

// A date-time column as its field text shows it: the date alone when the time is midnight.
QString fieldText(const QVariant& value)
{
    const QDateTime dt = dateTimeOf(value);
    if (!dt.isValid())
        return value.toString();
    return dt.time() == QTime(0, 0) ? formatShortDate(dt.date()) : formatDateTime(dt);
}

// Runs the statements in one transaction unless the caller has one open.
void inTransaction(DataConnection& db, const std::function<void()>& work)
{
    if (db.inTransaction()) {
        work();
        return;
    }
    db.beginTransaction();
    try {
        work();
        db.commitTransaction();
    } catch (...) {
        try {
            db.rollbackTransaction();
        } catch (const std::exception& e) {
            WriteErrorLog(QString::fromUtf8(e.what()));
        }
        throw;
    }
}

} // namespace

FrontOfficePoll::FrontOfficePoll(FrontOfficePollHost& host, DataConnection& db, CommandQueue& queue)
    : m_host(host)
    , m_db(db)
    , m_queue(queue)
{
}

void FrontOfficePoll::tmDataTimer()
{
    runGuarded([this] { tick(); });
}

void FrontOfficePoll::runGuarded(const std::function<void()>& work)
{
    try {
        work();
    } catch (const SilentAbort&) {
        // shown already by whoever ended the tick
    } catch (const AppError& e) {
        m_host.reportError(e.message());
    } catch (const std::exception& e) {
        m_host.reportError(QString::fromUtf8(e.what()));
    }
}

void FrontOfficePoll::tick()
{
    if (!m_host.linkUp()) {
        m_host.setStatusText(NotConnected);
        return;
    }
    m_host.setStatusText(Connected);
    const bool onlyAllowedRooms = m_host.config(QStringLiteral("Karel"),
                                                QStringLiteral("Sadece Izin Verilen Odalar Gorusmeye Acilsin"),
                                                QStringLiteral("0"))
        != QLatin1String("0");
    sendWakeUps();
    announceNewGuests(onlyAllowedRooms);
    signOffLeftGuests();
    signOffMovedGuests(onlyAllowedRooms);
    archiveLongLog();
}

void FrontOfficePoll::sendWakeUps()
{
    const QDateTime now = Clock::instance().now();
    const QueryResult orders = m_db.execute(
        QStringLiteral("SELECT WUPID, ODANO, TARIH, SAAT, YETKILI, STATU FROM WAKEUP"
                       " WHERE STATU > 0 AND TARIH = ? ORDER BY WUPID"),
        {now.date()});
    for (const QVector<QVariant>& row : orders.rows) {
        const QVariant wupid = row.at(0);
        const QString room = row.at(1).toString();
        const QString date = fieldText(row.at(2));
        const QTime ordered = timeOf(row.at(3));
        const QString authorised = row.at(4).toString();
        const QVariant statu = row.at(5);
        const QString key = QStringLiteral("wakeup ") + wupid.toString();
        if (m_queue.contains(key))
            continue;

        // Nothing the exchange could take for another room or time goes out: an order without
        // its time would wake the guest now. The row stays pending until it is put right.
        const bool order = statu.toInt() == 1;
        if (!isCommandRoom(room) || (order && !ordered.isValid())) {
            const QString shownTime = ordered.isValid() ? ordered.toString(QStringLiteral("HH:mm")) : row.at(3).toString();
            m_host.appendLog(OperationsLogText::wakeUpIncomplete(order, authorised, room, date, shownTime));
            continue;
        }

        // A room missing from ICHAT gives four blanks and passes; the room itself goes out then,
        // so it is refused as well when it is longer than the exchange's four places.
        const QString extension = SagaDoldur(firstText(QStringLiteral("SELECT YERI FROM ICHAT WHERE YERI = ?"), room),
                                             ExtensionWidth);
        if (CommandText::wakeUpRoomRefused(extension) || CommandText::wakeUpRoomRefused(room)) {
            m_host.appendLog(OperationsLogText::wakeUpRefused(
                room, CommandText::wakeUpRoomRefused(extension) ? extension : room));
            continue; // stays pending until the room is put right or the day has passed
        }

        QStringList lines;
        QString command;
        if (order) {
            lines = OperationsLogText::wakeUpOrder(authorised, room, date, ordered);
            command = CommandText::wakeUpOrder(room, CommandText::wakeUpSendTime(now.time(), ordered));
        } else {
            lines = OperationsLogText::wakeUpCancel(authorised, room, date);
            command = CommandText::wakeUpCancel(room);
        }
        // Only the order as it was sent is cleared: one changed meanwhile (a cancellation, another
        // room, time or day) stays pending and goes out as it is now.
        const QDate day = dateTimeOf(row.at(2)).date();
        enqueue(key, command, lines, QString(), [this, wupid, statu, room, day, ordered, order] {
            const QueryResult now = m_db.execute(
                QStringLiteral("SELECT ODANO, TARIH, SAAT FROM WAKEUP WHERE WUPID = ? AND STATU = ?"), {wupid, statu});
            if (now.rows.empty())
                return;
            const QVector<QVariant>& current = now.rows.front();
            if (current.at(0).toString() != room || dateTimeOf(current.at(1)).date() != day
                || (order && timeOf(current.at(2)) != ordered))
                return;
            m_db.execute(QStringLiteral("UPDATE WAKEUP SET STATU = 0 WHERE WUPID = ? AND STATU = ?"), {wupid, statu});
        });
    }
}

void FrontOfficePoll::enqueue(const QString& key, const QString& command, const QStringList& lines,
                              const QString& echo, const std::function<void()>& record)
{
    CommandQueue::Command queued;
    queued.text = command;
    queued.key = key;
    queued.delivered = [this, lines, echo, record] {
        runGuarded([&] {
            inTransaction(m_db, record);
            m_host.appendLog(lines + QStringList{OperationsLogText::Sent + echo, QString()});
        });
    };
    queued.undelivered = [this, lines, echo] { m_host.appendLog(lines + QStringList{OperationsLogText::NotSent + echo, QString()}); };
    m_queue.enqueue(std::move(queued));
}

QString FrontOfficePoll::firstText(const QString& sql, const QString& value)
{
    const QueryResult result = m_db.execute(sql, {value});
    return result.rows.empty() || result.rows.front().isEmpty() ? QString() : result.rows.front().front().toString();
}

QString FrontOfficePoll::extensionOf(const QString& room)
{
    return firstText(QStringLiteral("SELECT KODU FROM ICHAT WHERE YERI = ?"), room);
}

void FrontOfficePoll::announceNewGuests(bool onlyAllowedRooms)
{
    const QueryResult guests = onlyAllowedRooms
        ? m_db.execute(NewGuestsOfRes, {QStringLiteral("I"), NotTRoom, NotSRoom})
        : m_db.execute(NewGuestsOfCin, {NotTRoom, NotSRoom, NotGRoom});
    for (const QVector<QVariant>& row : guests.rows)
        CinIsle(guestOf(row));
}

void FrontOfficePoll::signOffLeftGuests()
{
    for (const QVector<QVariant>& row : m_db.execute(LeftGuests).rows)
        CoutIsle(guestOf(row));
}

void FrontOfficePoll::signOffMovedGuests(bool onlyAllowedRooms)
{
    const QueryResult guests
        = m_db.execute(onlyAllowedRooms ? MovedOrClosedGuests : MovedGuests, {NotTRoom, NotSInsideRoom});
    for (const QVector<QVariant>& row : guests.rows)
        CoutIsle(guestOf(row));
}

void FrontOfficePoll::CinIsle(const Guest& guest)
{
    passGuest(guest, true);
}

void FrontOfficePoll::CoutIsle(const Guest& guest)
{
    passGuest(guest, false);
}

void FrontOfficePoll::passGuest(const Guest& guest, bool checkIn)
{
    const QString key = QStringLiteral("guest ") + guest.KNO.toString();
    if (m_queue.contains(key))
        return;
    // SANTRALCIN holds the guests the exchange knows of.
    const auto remember = [this, guest, checkIn] {
        if (checkIn)
            m_db.execute(QStringLiteral("INSERT INTO SANTRALCIN (KNO, ODANO, MADI, UYRUK) VALUES (?, ?, ?, ?)"),
                         {guest.KNO, guest.ODANO, guest.MADI1.left(NameColumnSize), guest.MUYRUK1});
        else
            m_db.execute(QStringLiteral("DELETE FROM SANTRALCIN WHERE KNO = ?"), {guest.KNO});
    };
    const QString extension = extensionOf(guest.ODANO);
    if (extension.isEmpty()) {
        // Remembered all the same, so the guest is not tried again.
        m_host.appendLog(OperationsLogText::roomWithoutExtension(guest.ODANO));
        remember();
        return;
    }

    const QString command = checkIn ? CommandText::checkIn(extension, guest.ODANO, guest.MADI1)
                                    : CommandText::checkOut(extension, guest.MADI1);
    const QStringList lines = checkIn ? OperationsLogText::checkIn(guest.ODANO, guest.MADI1)
                                      : OperationsLogText::checkOut(guest.ODANO, guest.MADI1);
    // A check-in's log line shows the command it sent.
    const QString echo = checkIn ? command.chopped(CommandText::LineEnd.size()) : QString();
    enqueue(key, command, lines, echo, [this, guest, checkIn, remember] {
        m_db.execute(QStringLiteral("UPDATE RES SET SCIN = ? WHERE KNO = ?"), {checkIn ? 1 : 2, guest.KNO});
        remember();
        // The check-out closed the room for every guest announced in it: one who shares the
        // room and stays is announced again at the next tick.
        if (!checkIn)
            m_db.execute(QStringLiteral("DELETE FROM SANTRALCIN WHERE ODANO = ? AND KNO <> ?"), {guest.ODANO, guest.KNO});
    });
}

void FrontOfficePoll::archiveLongLog()
{
    const QStringList lines = m_host.logLines();
    if (lines.size() < OperationsLogText::ArchiveLineCount)
        return;
    ensureProgramSubFolder(QStringLiteral("KarelLog"));
    const QString folder = ensureProgramSubFolder(ArchiveFolder);
    const QString path = folder + QLatin1Char('/') + OperationsLogText::archiveFileName(Clock::instance().now());
    const QByteArray bytes = CodePage::encodeText(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    // Cleared only once the lines are on the disk. Appended, so a second archive of the same
    // minute keeps the first; a failed write is cut back and the log goes with the next tick.
    QString error;
    if (!FileWriter::appendFile(path, bytes, true, &error))
        throw AppError(QStringLiteral("İşlem kaydı arşive yazılamadı: %1: %2").arg(path, error));
    m_host.clearLog();
}

} // namespace velmora
