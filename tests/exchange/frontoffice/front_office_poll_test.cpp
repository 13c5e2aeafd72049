// The front-office poll end to end: a SQLite file with the front-office tables, the command
// queue on the DS200 stand-in through a pseudo-terminal, the injected clock.
#include "support/RowsAsText.h"
#include "exchange/frontoffice/FrontOfficePoll.h"
#include "exchange/frontoffice/FrontOfficeLineTest.h"
#include "exchange/frontoffice/FrontOfficePollHost.h"

#include "core/schema/SchemaDdl.h"
#include "core/schema/SchemaDefinitions.h"
#include "exchange/link/FrameFormat.h"
#include "platform/CodePage.h"
#include "support/FileSizeLimit.h"

#include <QDir>
#include <QHash>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace velmora {
namespace VELMORA_TEST_FILE {

using ::testing::ElementsAre;
using test::Ds200Stub;
using test::pumpUntil;

const QString Dashes(44, QLatin1Char('-'));
const QString Sent = QStringLiteral("Komut santrale iletildi....");
const QString NotSent = QStringLiteral("Komut santrale iletilemedi....");

class TestHost : public FrontOfficePollHost {
public:
    bool up = true;
    QString status;
    QStringList log;
    QHash<QString, QString> settings; // "section/key"
    QStringList errors;

    bool linkUp() const override { return up; }
    void setStatusText(const QString& text) override { status = text; }
    void appendLog(const QStringList& lines) override { log += lines; }
    QStringList logLines() const override { return log; }
    void clearLog() override { log.clear(); }
    QString config(const QString& section, const QString& key, const QString& defaultValue) override
    {
        return settings.value(section + QLatin1Char('/') + key, defaultValue);
    }
    void reportError(const QString& message) override { errors << message; }
};

class FrontOfficePollTest : public test::FrontOfficeLineTest {
protected:
    FrontOfficePollTest()
    {
        QList<TableDef> tables = frontOfficeTables() + frontOfficeRunTimeTables();
        for (TableDef& table : tables) {
            if (table.name != QLatin1String("CIN"))
                continue;
            // As a front office may keep it: no key, so a row can lack its number.
            table.columns[0].primaryKey = false;
            table.columns[0].nullable = true;
        }
        for (const TableDef& table : tables) {
            for (const QString& sql : SchemaDdl::createTableStatements(table))
                exec(sql);
        }
        for (const AddedColumn& added : frontOfficeRunTimeColumns())
            exec(SchemaDdl::addColumnSql(added.table, added.column));
    }

    void SetUp() override
    {
        FrontOfficeLineTest::SetUp();
        connectExchange();
    }

    // One tick of tmData, then the event loop until every command it queued is answered.
    void tick()
    {
        poll.tmDataTimer();
        ASSERT_TRUE(drainQueue());
    }

    void exec(const QString& sql, const QVariantList& values = {})
    {
        db.executeStatement(sql, values);
    }
    void addExtension(const QString& extension, const QString& room)
    {
        exec(QStringLiteral("INSERT INTO ICHAT (KODU, YERI) VALUES (?, ?)"), {extension, room});
    }
    // An in-house guest with the telephone allowed, in RES and, unless told, in CIN.
    void addGuest(int kno, const QString& room, const QString& name, bool inCin = true)
    {
        exec(QStringLiteral("INSERT INTO RES (KNO, ODANO, MADI1, MUYRUK1, DURUM, SANTRAL) VALUES (?, ?, ?, 'TC', 'I', 1)"),
             {kno, room, name});
        if (inCin)
            exec(QStringLiteral("INSERT INTO CIN (KNO, ODANO, MADI1, MUYRUK1) VALUES (?, ?, ?, 'TC')"), {kno, room, name});
    }
    void moveGuest(int kno, const QString& room)
    {
        exec(QStringLiteral("UPDATE RES SET ODANO = ? WHERE KNO = ?"), {room, kno});
        exec(QStringLiteral("UPDATE CIN SET ODANO = ? WHERE KNO = ?"), {room, kno});
    }
    void addWakeUp(int wupid, const QString& room, QDate day, QTime time, int statu)
    {
        exec(QStringLiteral("INSERT INTO WAKEUP (WUPID, ODANO, TARIH, SAAT, YETKILI, STATU) VALUES (?, ?, ?, ?, 'ALI', ?)"),
             {wupid, room, day, time, statu});
    }

    // Every row of a query, its values joined by "|".
    QStringList rows(const QString& sql)
    {
        return test::rowsAsText(db, sql);
    }
    QStringList announced() { return rows(QStringLiteral("SELECT KNO, ODANO, MADI, UYRUK FROM SANTRALCIN ORDER BY KNO")); }
    QString scin(int kno) { return rows(QStringLiteral("SELECT SCIN FROM RES WHERE KNO = %1").arg(kno)).value(0); }

    TestHost host;
    FrontOfficePoll poll{host, db, queue};
};

TEST_F(FrontOfficePollTest, CheckInSendsTheFoldedNameAndRecordsTheGuestOnlyAfterTheAck)
{
    addExtension(QStringLiteral("101"), QStringLiteral("101"));
    addGuest(1, QStringLiteral("101"), QStringLiteral("ÖĞRENCİ GRUBU"));
    // Rooms that are never announced.
    const struct {
        int kno;
        const char* room;
    } neverAnnounced[] = {{11, "T01"}, {12, "101S"}, {13, "G01"}};
    for (const auto& guest : neverAnnounced) {
        addExtension(QString::fromLatin1(guest.room), QString::fromLatin1(guest.room));
        addGuest(guest.kno, QString::fromLatin1(guest.room), QStringLiteral("X"));
    }

    poll.tmDataTimer();
    EXPECT_EQ(host.status, QStringLiteral("Santrale bağlandınız..."));
    EXPECT_TRUE(announced().isEmpty()); // nothing is recorded before the exchange answers
    ASSERT_TRUE(drainQueue());

    const QString text = QStringLiteral("C 101  1 101.OGRENCI GRUBU   \r\n");
    EXPECT_THAT(commands(), ElementsAre(text));
    EXPECT_EQ(FrameFormat::checksum(text.toLatin1()), QByteArray("69"));
    EXPECT_TRUE(stub->received().contains("\x02" + text.toLatin1() + "69\x03"));
    EXPECT_THAT(announced(), ElementsAre(QStringLiteral("1|101|ÖĞRENCİ GRUBU|TC")));
    EXPECT_EQ(scin(1), QStringLiteral("1"));
    EXPECT_EQ(host.log, (QStringList{Dashes, QStringLiteral("CIN mesajı alındı...."), QStringLiteral("    Oda No  : 101"),
                                     QStringLiteral("    Musteri : ÖĞRENCİ GRUBU"),
                                     Sent + QStringLiteral("C 101  1 101.OGRENCI GRUBU   "), QString()}));

    tick();
    EXPECT_EQ(commands().size(), 1); // announced once
}

TEST_F(FrontOfficePollTest, CheckOutOfAGuestWhoLeftFoldsTheNameAndIsNotHiddenByANullNumber)
{
    addExtension(QStringLiteral("101"), QStringLiteral("101"));
    addGuest(1, QStringLiteral("101"), QStringLiteral("ÖĞRENCİ GRUBU"), false);
    exec(QStringLiteral("INSERT INTO SANTRALCIN (KNO, ODANO, MADI, UYRUK) VALUES (1, '101', 'ÖĞRENCİ GRUBU', 'TC')"));
    // A guest being entered without a number yet: NOT IN over CIN would hide every check-out.
    exec(QStringLiteral("INSERT INTO CIN (KNO, ODANO, MADI1) VALUES (NULL, '105', 'YENI')"));

    tick();
    EXPECT_THAT(commands(), ElementsAre(QStringLiteral("C 101  0 OGRENCI GRUBU       \r\n")));
    EXPECT_TRUE(announced().isEmpty());
    EXPECT_EQ(scin(1), QStringLiteral("2"));
    EXPECT_EQ(host.log, (QStringList{Dashes, QStringLiteral("COUT mesajı alındı...."), QStringLiteral("    Oda No  : 101"),
                                     QStringLiteral("    Musteri : ÖĞRENCİ GRUBU"), Sent, QString()}));
}

TEST_F(FrontOfficePollTest, MovedGuestIsSignedOffTheOldRoomAndAnnouncedInTheNewOneAtTheNextTick)
{
    addExtension(QStringLiteral("101"), QStringLiteral("101"));
    addExtension(QStringLiteral("102"), QStringLiteral("102"));
    addGuest(7, QStringLiteral("101"), QStringLiteral("Ayşe Çelik"));
    tick();
    moveGuest(7, QStringLiteral("102"));

    tick();
    EXPECT_EQ(commands().mid(1), QStringList{QStringLiteral("C 101  0 Ayse Celik          \r\n")});
    EXPECT_TRUE(announced().isEmpty());

    tick();
    EXPECT_EQ(commands().mid(2), QStringList{QStringLiteral("C 102  1 102.Ayse Celik      \r\n")});
    EXPECT_THAT(announced(), ElementsAre(QStringLiteral("7|102|Ayşe Çelik|TC")));
}

// Between two ticks (or while the link was down) a guest can move and leave, or the
// reservation can go: the exchange knows the guest in the announced room, so that room is
// signed off, and another guest's room is never touched.
TEST_F(FrontOfficePollTest, AGuestWhoMovedAndLeftOrWhoseReservationWentIsSignedOffTheAnnouncedRoom)
{
    for (const char* room : {"101", "102", "103"})
        addExtension(QString::fromLatin1(room), QString::fromLatin1(room));
    addGuest(1, QStringLiteral("101"), QStringLiteral("ALI"));
    addGuest(2, QStringLiteral("102"), QStringLiteral("VELI"));
    addGuest(3, QStringLiteral("103"), QStringLiteral("AYSE"));
    tick();
    ASSERT_EQ(announced().size(), 3);

    // Guest 1 moves into 102, where guest 2 stays, and leaves; guest 3's reservation is deleted.
    exec(QStringLiteral("UPDATE RES SET ODANO = '102', DURUM = 'C' WHERE KNO = 1"));
    exec(QStringLiteral("DELETE FROM CIN WHERE KNO IN (1, 3)"));
    exec(QStringLiteral("DELETE FROM RES WHERE KNO = 3"));
    tick();
    EXPECT_THAT(commands().mid(3), ElementsAre(QStringLiteral("C 101  0 ALI                 \r\n"),
                                               QStringLiteral("C 103  0 AYSE                \r\n")));
    EXPECT_THAT(announced(), ElementsAre(QStringLiteral("2|102|VELI|TC")));
    EXPECT_EQ(scin(1), QStringLiteral("2"));

    tick();
    EXPECT_EQ(commands().size(), 5);
}

// A check-out closes the room's telephone whoever else was announced in it.
TEST_F(FrontOfficePollTest, AGuestWhoSharesARoomAndStaysIsAnnouncedAgainAfterTheOtherLeaves)
{
    addExtension(QStringLiteral("101"), QStringLiteral("101"));
    addGuest(1, QStringLiteral("101"), QStringLiteral("ALI"));
    addGuest(2, QStringLiteral("101"), QStringLiteral("VELI"));
    tick();
    ASSERT_EQ(commands().size(), 2);

    exec(QStringLiteral("DELETE FROM CIN WHERE KNO = 1"));
    tick();
    EXPECT_THAT(commands().mid(2), ElementsAre(QStringLiteral("C 101  0 ALI                 \r\n")));
    tick();
    EXPECT_THAT(commands().mid(3), ElementsAre(QStringLiteral("C 101  1 101.VELI            \r\n")));
    EXPECT_THAT(announced(), ElementsAre(QStringLiteral("2|101|VELI|TC")));
}

// A room turned over between two ticks: the new guest's check-in goes first, then the old
// guest's check-out on the same extension, which closes the room again.
TEST_F(FrontOfficePollTest, ANewGuestInARoomTurnedOverBetweenTwoTicksIsAnnouncedAgain)
{
    addExtension(QStringLiteral("101"), QStringLiteral("101"));
    addGuest(1, QStringLiteral("101"), QStringLiteral("ALI"));
    tick();
    exec(QStringLiteral("DELETE FROM CIN WHERE KNO = 1"));
    addGuest(2, QStringLiteral("101"), QStringLiteral("VELI"));

    tick();
    EXPECT_THAT(commands().mid(1), ElementsAre(QStringLiteral("C 101  1 101.VELI            \r\n"),
                                               QStringLiteral("C 101  0 ALI                 \r\n")));
    tick();
    EXPECT_THAT(commands().mid(3), ElementsAre(QStringLiteral("C 101  1 101.VELI            \r\n")));
    EXPECT_THAT(announced(), ElementsAre(QStringLiteral("2|101|VELI|TC")));
}

TEST_F(FrontOfficePollTest, WakeUpsOfTodayAreSentOnceWithTheLaterOfNowAndTheirTime)
{
    const QDate today(2007, 12, 28);
    addWakeUp(1, QStringLiteral("101"), today, QTime(6, 30), 1); // passed at 06:45: sent with 06:45
    addWakeUp(2, QStringLiteral("102"), today, QTime(7, 0), 1);  // still to come: its own time
    addWakeUp(3, QStringLiteral("103"), today, QTime(8, 0), 2);  // cancellation
    addWakeUp(4, QStringLiteral("104"), today, QTime(9, 0), 0);  // done
    addWakeUp(5, QStringLiteral("105"), today.addDays(1), QTime(6, 0), 1);

    tick();
    EXPECT_THAT(commands(), ElementsAre(QStringLiteral("G 101 06:45\r\n"), QStringLiteral("G 102 07:00\r\n"),
                                        QStringLiteral("I 103\r\n")));
    EXPECT_THAT(rows(QStringLiteral("SELECT WUPID, STATU FROM WAKEUP ORDER BY WUPID")),
                ElementsAre("1|0", "2|0", "3|0", "4|0", "5|1"));
    const auto head = [&](const char* heading, const char* room) {
        return QStringList{Dashes, QString::fromUtf8(heading), QStringLiteral("    Yetkili : ALI"),
                           QStringLiteral("    Oda No  : ") + QLatin1String(room), QStringLiteral("    Tarih   : 28.12.2007")};
    };
    const QStringList expected = head("Uyandırma mesajı alındı....", "101")
        + QStringList{QStringLiteral("    Saat    : 06:30"), Sent, QString()}
        + head("Uyandırma mesajı alındı....", "102") + QStringList{QStringLiteral("    Saat    : 07:00"), Sent, QString()}
        + head("Uyandırma İPTAL mesajı alındı....", "103") + QStringList{QStringLiteral("    Saat    : - "), Sent, QString()};
    EXPECT_EQ(host.log, expected);

    tick();
    EXPECT_EQ(commands().size(), 3);
}

TEST_F(FrontOfficePollTest, RoomWithoutExtensionIsRecordedWithoutACommand)
{
    addGuest(3, QStringLiteral("105"), QStringLiteral("VELI"));
    // A wake-up for a room whose extension entry is too long is refused every tick.
    addExtension(QStringLiteral("10101"), QStringLiteral("10101"));
    addWakeUp(1, QStringLiteral("10101"), QDate(2007, 12, 28), QTime(7, 0), 1);

    tick();
    tick();
    EXPECT_TRUE(commands().isEmpty());
    EXPECT_THAT(announced(), ElementsAre(QStringLiteral("3|105|VELI|TC")));
    EXPECT_EQ(scin(3), QStringLiteral("NULL"));
    const QStringList refused{Dashes, QStringLiteral("Uyandırma mesajı alındı...."), QStringLiteral("    Oda No  : 10101"),
                              QStringLiteral("    Oda telefonu yanlis tanimli!!! (Hatalı Ic hat:10101"), QString()};
    const QStringList withoutExtension{Dashes, QStringLiteral("105 nolu odanın ichat numarası tanımlı değil....")};
    EXPECT_EQ(host.log, refused + withoutExtension + refused);
    EXPECT_THAT(rows(QStringLiteral("SELECT STATU FROM WAKEUP")), ElementsAre("1"));
}

TEST_F(FrontOfficePollTest, AWakeUpWithoutARoomOrATimeIsRefusedAndStaysPending)
{
    const QDate today(2007, 12, 28);
    const auto add = [&](int wupid, const QVariant& room, const QVariant& time, int statu) {
        exec(QStringLiteral("INSERT INTO WAKEUP (WUPID, ODANO, TARIH, SAAT, YETKILI, STATU) VALUES (?, ?, ?, ?, 'ALI', ?)"),
             {wupid, room, today, time, statu});
    };
    add(1, QString(), QTime(7, 30), 1);                // no room
    add(2, QStringLiteral("1 1"), QTime(7, 30), 1);    // a blank inside would split the command
    add(3, QStringLiteral("101"), QStringLiteral("25:61"), 1); // no time of day
    add(4, QStringLiteral("101"), QVariant(), 1);      // no time at all
    add(5, QStringLiteral("A12"), QTime(7, 30), 1);    // the exchange judges the room itself
    add(6, QStringLiteral("102"), QVariant(), 2);      // a cancellation needs no time
    // Not in ICHAT, so the room itself would go out: longer than the exchange's four places.
    add(7, QStringLiteral("10101"), QTime(7, 30), 1);
    add(8, QStringLiteral("10102"), QVariant(), 2);

    tick();
    EXPECT_THAT(commands(), ElementsAre(QStringLiteral("G A12 07:30\r\n"), QStringLiteral("I 102\r\n")));
    EXPECT_THAT(rows(QStringLiteral("SELECT WUPID, STATU FROM WAKEUP ORDER BY WUPID")),
                ElementsAre("1|1", "2|1", "3|1", "4|1", "5|0", "6|0", "7|1", "8|2"));
    const QString log = host.log.join(QLatin1Char('\n'));
    EXPECT_EQ(log.count(QStringLiteral("Uyandırma bilgisi eksik, komut gönderilmedi")), 4) << log.toStdString();
    EXPECT_EQ(log.count(QStringLiteral("Oda telefonu yanlis tanimli!!! (Hatalı Ic hat:1010")), 2) << log.toStdString();

    tick(); // refused again, never sent
    EXPECT_EQ(commands().size(), 2);
}

TEST_F(FrontOfficePollTest, NothingIsSentWhileTheLinkIsDownAndPassedWakeUpsGoWithTheCurrentTime)
{
    addExtension(QStringLiteral("101"), QStringLiteral("101"));
    addGuest(1, QStringLiteral("101"), QStringLiteral("ALI"));
    addWakeUp(1, QStringLiteral("101"), QDate(2007, 12, 28), QTime(6, 30), 1);
    host.up = false;

    tick();
    pumpUntil([] { return false; }, 50); // a frame that should not go out gets the time to show
    EXPECT_EQ(host.status, QStringLiteral("Santrale bağlanamadınız..."));
    EXPECT_TRUE(stub->commands().isEmpty());
    EXPECT_TRUE(host.log.isEmpty());
    EXPECT_TRUE(announced().isEmpty());

    host.up = true;
    clock.setNow(QDateTime(QDate(2007, 12, 28), QTime(7, 10)));
    tick();
    EXPECT_EQ(host.status, QStringLiteral("Santrale bağlandınız..."));
    EXPECT_THAT(commands(), ElementsAre(QStringLiteral("G 101 07:10\r\n"), QStringLiteral("C 101  1 101.ALI             \r\n")));
}

TEST_F(FrontOfficePollTest, CheckInNakedThreeTimesIsLeftUnrecordedAndRecordedAtTheNextTickWhenAcknowledged)
{
    addExtension(QStringLiteral("101"), QStringLiteral("101"));
    addGuest(1, QStringLiteral("101"), QStringLiteral("ALI"));
    const QString text = QStringLiteral("C 101  1 101.ALI             \r\n");
    startExchange(replying(Ds200Stub::CommandReply::Nak));

    tick();
    EXPECT_EQ(commands(), QStringList(3, text));
    EXPECT_TRUE(announced().isEmpty());
    EXPECT_EQ(scin(1), QStringLiteral("NULL"));
    EXPECT_EQ(host.log.mid(4), (QStringList{NotSent + text.chopped(2), QString()}));

    startExchange(); // acknowledges again
    host.log.clear();
    tick();
    EXPECT_EQ(commands(), QStringList{text});
    EXPECT_THAT(announced(), ElementsAre(QStringLiteral("1|101|ALI|TC")));
    EXPECT_EQ(scin(1), QStringLiteral("1"));
    EXPECT_EQ(host.log.mid(4), (QStringList{Sent + text.chopped(2), QString()}));
}

// The program gone between the exchange's answer and the commit of what it was told (here
// the commit fails): nothing is marked, so the next tick sends the same commands again; the
// exchange takes a check-in or a wake-up twice as once.
TEST_F(FrontOfficePollTest, CommandsWhoseMarkIsLostAreSentAgainAndMarkedOnce)
{
    addExtension(QStringLiteral("101"), QStringLiteral("101"));
    addGuest(1, QStringLiteral("101"), QStringLiteral("ALI"));
    addWakeUp(1, QStringLiteral("101"), QDate(2007, 12, 28), QTime(7, 0), 1);
    for (const char* table : {"SANTRALCIN", "WAKEUP"})
        exec(QStringLiteral("CREATE TRIGGER LOST_%1 BEFORE %2 ON %1 BEGIN SELECT RAISE(ABORT, 'gone'); END")
                 .arg(QLatin1String(table), QLatin1String(table == QByteArray("WAKEUP") ? "UPDATE" : "INSERT")));

    tick();
    EXPECT_EQ(host.errors.size(), 2);
    EXPECT_EQ(scin(1), QStringLiteral("NULL"));
    EXPECT_THAT(rows(QStringLiteral("SELECT STATU FROM WAKEUP")), ElementsAre("1"));

    exec(QStringLiteral("DROP TRIGGER LOST_SANTRALCIN"));
    exec(QStringLiteral("DROP TRIGGER LOST_WAKEUP"));
    tick();
    tick();
    const QStringList once{QStringLiteral("G 101 07:00\r\n"), QStringLiteral("C 101  1 101.ALI             \r\n")};
    EXPECT_EQ(commands(), once + once);
    EXPECT_THAT(announced(), ElementsAre(QStringLiteral("1|101|ALI|TC")));
    EXPECT_EQ(scin(1), QStringLiteral("1"));
    EXPECT_THAT(rows(QStringLiteral("SELECT STATU FROM WAKEUP")), ElementsAre("0"));
}

TEST_F(FrontOfficePollTest, UnansweredWakeUpStaysPendingUntilAcknowledged)
{
    addWakeUp(1, QStringLiteral("101"), QDate(2007, 12, 28), QTime(7, 0), 1);
    startExchange(replying(Ds200Stub::CommandReply::None));

    poll.tmDataTimer();
    for (int frames = 1; frames <= CommandQueue::MaxTries; ++frames) {
        ASSERT_TRUE(pumpUntil([&] { return commands().size() == frames; }));
        poll.tmDataTimer(); // a tick while the order waits queues nothing twice
        clock.advance(CommandQueue::AckWaitMs);
    }
    ASSERT_TRUE(drainQueue());
    EXPECT_EQ(commands().size(), CommandQueue::MaxTries);
    EXPECT_THAT(rows(QStringLiteral("SELECT STATU FROM WAKEUP")), ElementsAre("1"));
    EXPECT_EQ(host.log.mid(6), (QStringList{NotSent, QString()}));
}

// The front office may change an order while commands wait for the exchange's answer: an
// answer confirms only the order as it was sent, so a changed one stays pending and goes out
// as it is now at the next tick.
TEST_F(FrontOfficePollTest, AWakeUpChangedWhileItsCommandWaitsStaysPendingAndGoesOutChanged)
{
    const QDate today(2007, 12, 28);
    for (int wupid = 1; wupid <= 4; ++wupid)
        addWakeUp(wupid, QStringLiteral("10%1").arg(wupid), today, QTime(7, 0), 1);
    startExchange(replying(Ds200Stub::CommandReply::None));

    poll.tmDataTimer();
    ASSERT_TRUE(pumpUntil([&] { return commands().size() == 1; }));
    exec(QStringLiteral("UPDATE WAKEUP SET SAAT = ? WHERE WUPID = 1"), {QTime(8, 0)});
    exec(QStringLiteral("UPDATE WAKEUP SET ODANO = '105' WHERE WUPID = 2"));
    exec(QStringLiteral("UPDATE WAKEUP SET TARIH = ? WHERE WUPID = 3"), {today.addDays(1)});
    startExchange(); // acknowledges the first order's next try and the rest
    clock.advance(CommandQueue::AckWaitMs);
    ASSERT_TRUE(pumpUntil([&] { return queue.size() == 3; })); // the first order is answered
    clock.advance(CommandQueue::AckWaitMs);                    // the quiet time after a retry
    ASSERT_TRUE(drainQueue());
    EXPECT_THAT(rows(QStringLiteral("SELECT WUPID, STATU FROM WAKEUP ORDER BY WUPID")),
                ElementsAre("1|1", "2|1", "3|1", "4|0"));

    clock.advance(CommandQueue::AckWaitMs);
    tick();
    EXPECT_THAT(commands().mid(4), ElementsAre(QStringLiteral("G 101 08:00\r\n"), QStringLiteral("G 105 07:00\r\n")));
    EXPECT_THAT(rows(QStringLiteral("SELECT WUPID, STATU FROM WAKEUP ORDER BY WUPID")),
                ElementsAre("1|0", "2|0", "3|1", "4|0"));
}

TEST_F(FrontOfficePollTest, OnlyAllowedRoomsTakesReservationsWithTelephoneAndSignsOffClosedOnes)
{
    host.settings.insert(QStringLiteral("Karel/Sadece Izin Verilen Odalar Gorusmeye Acilsin"), QStringLiteral("1"));
    addExtension(QStringLiteral("101"), QStringLiteral("101"));
    addExtension(QStringLiteral("102"), QStringLiteral("102"));
    addGuest(1, QStringLiteral("101"), QStringLiteral("ALI"), false);
    addGuest(2, QStringLiteral("102"), QStringLiteral("VELI"), false);
    exec(QStringLiteral("UPDATE RES SET SANTRAL = 0 WHERE KNO = 2"));
    exec(QStringLiteral("INSERT INTO CIN (KNO, ODANO, MADI1) VALUES (1, '101', 'ALI'), (2, '102', 'VELI')"));

    tick();
    EXPECT_THAT(commands(), ElementsAre(QStringLiteral("C 101  1 101.ALI             \r\n")));

    exec(QStringLiteral("UPDATE RES SET SANTRAL = NULL WHERE KNO = 1"));
    tick();
    EXPECT_EQ(commands().mid(1), QStringList{QStringLiteral("C 101  0 ALI                 \r\n")});
    EXPECT_TRUE(announced().isEmpty());
}

TEST_F(FrontOfficePollTest, LogIsArchivedWhenItReaches350Lines)
{
    for (int n = 1; n <= 349; ++n)
        host.log << QStringLiteral("satır %1").arg(n);
    tick();
    EXPECT_EQ(host.log.size(), 349);
    EXPECT_FALSE(QDir(folder.filePath(QStringLiteral("KarelLog"))).exists());

    host.log << QStringLiteral("satır 350");
    const QStringList full = host.log;
    tick();
    EXPECT_TRUE(host.log.isEmpty());
    EXPECT_EQ(folder.readFile(QStringLiteral("KarelLog/ARSIV/WAKEUP_CINCOUT_122807-0645.LOG")),
              CodePage::fromUnicode(full.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
}

TEST_F(FrontOfficePollTest, ALogTheArchiveCannotTakeWholeStaysAndAnEarlierArchiveIsKept)
{
    const auto fill = [&](const QString& prefix) {
        for (int n = 1; n <= 350; ++n)
            host.log << prefix + QStringLiteral(" %1").arg(n);
        return host.log;
    };
    const QString archive = QStringLiteral("KarelLog/ARSIV/WAKEUP_CINCOUT_122807-0645.LOG");
    const QStringList first = fill(QStringLiteral("ilk"));
    {
        // A full disk: the lines fit the write's buffer but not the file.
        test::FileSizeLimit full(512);
        ASSERT_TRUE(full.active());
        tick();
    }
    EXPECT_EQ(host.log, first);
    EXPECT_EQ(host.errors.size(), 1);
    EXPECT_LE(folder.readFile(archive).size(), 512);

    tick(); // room again
    EXPECT_TRUE(host.log.isEmpty());
    const QByteArray firstBytes = CodePage::fromUnicode(first.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    EXPECT_EQ(folder.readFile(archive), firstBytes);

    // A second archive within the same minute adds to the first one.
    const QStringList second = fill(QStringLiteral("ikinci"));
    tick();
    EXPECT_TRUE(host.log.isEmpty());
    EXPECT_EQ(folder.readFile(archive),
              firstBytes + CodePage::fromUnicode(second.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
}

TEST_F(FrontOfficePollTest, FailingStatementIsReportedAndEndsTheTick)
{
    addExtension(QStringLiteral("101"), QStringLiteral("101"));
    addGuest(1, QStringLiteral("101"), QStringLiteral("ALI"));
    exec(QStringLiteral("DROP TABLE WAKEUP"));

    EXPECT_NO_THROW(tick());
    EXPECT_EQ(host.errors.size(), 1);
    EXPECT_TRUE(commands().isEmpty());
}

} // namespace
} // namespace velmora
