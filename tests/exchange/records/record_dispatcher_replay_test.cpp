// A stop between the commit of a tick's bookings and their marks in the frame list, on the
// local file where a tick's records share one commit: the next start books none of them
// again, and equal records that were two sales stay two (an equal frame right after the
// last one would be its resend, so another record comes between).
#include "support/ExchangeDatabase.h"

#include "exchange/records/DayFiles.h"
#include "exchange/records/RecordDispatcher.h"
#include "platform/CodePage.h"
#include "platform/FileWriter.h"
#include "platform/FormatSettings.h"
#include "support/FileSizeLimit.h"
#include "support/LinkFixture.h"

#include <QFileDevice>

#include <gtest/gtest.h>

#include <memory>

namespace velmora {
namespace VELMORA_TEST_FILE {

const QString Sale = QStringLiteral("B 2222 15/03/24 10:07:00   012035");
const QString Status = QStringLiteral("O 01 1111 15/03/24 10:08:00");

// The handlers of the exchange data module; the frame list's file as it was right after the
// first commit is kept: what a stop before the marks leaves.
class StoppedAfterCommit : public ExchangeRecordHandlers {
public:
    using ExchangeRecordHandlers::ExchangeRecordHandlers;
    void runBatch(const std::function<void()>& work) override
    {
        ExchangeRecordHandlers::runBatch(work);
        if (atCommit.isNull())
            atCommit = read();
    }
    std::function<QByteArray()> read;
    QByteArray atCommit;
};

// Writes that fail on files whose name holds `target` while `failing` is set.
class FailingFrameListWriter : public FileWriter {
public:
    bool write(QFileDevice& file, QByteArrayView bytes) override
    {
        return !(failing && file.fileName().contains(target)) && FileWriter::write(file, bytes);
    }
    QString target;
    bool failing = false;
};

class RecordDispatcherReplayTest : public ::testing::Test {
protected:
    RecordDispatcherReplayTest()
    {
        FormatSettings::reset();
        db.exec(QStringLiteral("INSERT INTO STOK (STOKID,ADI,GGRUP) VALUES (501,'Su','MB')"));
        db.exec(QStringLiteral("INSERT INTO MINIBAR (KODU,FIYAT,STOKID) VALUES ('01',2.5,501)"));
    }

    QString sntOf(const QDate& day) const { return QStringLiteral("Actions/") + shortDate(day) + QStringLiteral(".snt"); }
    static QString shortDate(const QDate& day) { return day.toString(QStringLiteral("dd.MM.yyyy")); }

    // Receives the records on `day` and runs one tick, which stops after its commit; the
    // frame list's file is left as it was then.
    void receiveAndStop(const QDate& day, const QStringList& records)
    {
        test::FixedProgramDate date{day};
        DayFiles files{date};
        RecordDispatcher dispatcher{files};
        StoppedAfterCommit handlers{db.fdm(), dispatcher};
        handlers.read = [&] { return db.env().folder().readFile(sntOf(day)); };
        dispatcher.setHandlers(&handlers);
        dispatcher.loadFrameList();
        for (const QString& record : records)
            dispatcher.addFrameListText(test::ExchangeDatabase::frameLine(record) + QStringLiteral("\r\n"));
        ASSERT_TRUE(dispatcher.secureReceivedLines());
        dispatcher.tick();
        ASSERT_FALSE(handlers.atCommit.isNull());
        db.env().folder().writeFile(sntOf(day), handlers.atCommit);
    }

    // A start on `day` that loads its frame list and runs `ticks` ticks (none: a stop right
    // after loading); the frame list it shows.
    QStringList run(const QDate& day, int ticks)
    {
        test::FixedProgramDate date{day};
        DayFiles files{date};
        RecordDispatcher dispatcher{files};
        ExchangeRecordHandlers handlers{db.fdm(), dispatcher};
        dispatcher.setHandlers(&handlers);
        dispatcher.loadFrameList();
        for (int k = 0; k < ticks; ++k)
            dispatcher.tick();
        if (ticks > 0) {
            EXPECT_EQ(dispatcher.pendingCount(), 0);
        }
        return dispatcher.frameList();
    }

    void loadOnly(const QDate& day) { run(day, 0); }

    // A start on `day` and its first ticks, which leave nothing pending.
    QStringList start(const QDate& day) { return run(day, 2); }

    test::ExchangeDatabase db;
};

TEST_F(RecordDispatcherReplayTest, AStopBetweenCommitAndMarksBooksNothingTwice)
{
    const struct {
        const char* name;
        int stopDayOffset; // the day of the stop before the start's day
        int stoppedStarts;  // starts stopped again before their first tick
        bool stopBeforeClose; // the start stopped after the lines moved, before their day closed
    } cases[] = {
        {"a start on the same day", 0, 0, false},
        {"a start on a later day", 2, 0, false},
        {"a start on a later day stopped before its first tick", 2, 1, false},
        {"a start on a later day stopped before the earlier day closed", 2, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QDate today = db.programDate();
        const int salesBefore = db.count(QStringLiteral("SELECT COUNT(*) FROM ADISYON"));
        receiveAndStop(today.addDays(-c.stopDayOffset), {Sale, Status, Sale});
        ASSERT_EQ(db.count(QStringLiteral("SELECT COUNT(*) FROM ADISYON")), salesBefore + 2);
        // The front office changes the room meanwhile; booking the status again would undo it.
        db.exec(QStringLiteral("UPDATE ODALAR SET DURUM='KIRLI' WHERE ODANO='101'"));
        for (int n = 0; n < c.stoppedStarts; ++n)
            loadOnly(today);
        const QString earlierFile = sntOf(today.addDays(-c.stopDayOffset));
        const QByteArray beforeClose = db.env().folder().readFile(earlierFile);

        const QStringList lines = start(today);
        if (c.stopBeforeClose)
            db.env().folder().writeFile(earlierFile, beforeClose);

        EXPECT_EQ(db.count(QStringLiteral("SELECT COUNT(*) FROM ADISYON")), salesBefore + 2);
        EXPECT_EQ(db.text(QStringLiteral("SELECT DURUM FROM ODALAR WHERE ODANO='101'")), QStringLiteral("KIRLI"));
        // Each frame once in today's list, marked; a second start finds nothing to do.
        EXPECT_EQ(lines.filter(QStringLiteral("<STX>")).size(), 3);
        EXPECT_EQ(lines.filter(QStringLiteral(">>S: <STX>")).size(), 3);
        EXPECT_EQ(start(today), lines);
        EXPECT_EQ(db.count(QStringLiteral("SELECT COUNT(*) FROM ADISYON")), salesBefore + 2);
        db.env().folder().writeFile(sntOf(today), {});
        if (c.stopDayOffset)
            db.env().folder().writeFile(sntOf(today.addDays(-c.stopDayOffset)), {});
        db.exec(QStringLiteral("DELETE FROM ISLENENKAYIT"));
    }
}

TEST_F(RecordDispatcherReplayTest, LinesCarriedFromAnEarlierDayOnAFullDiskAreBookedOnceAfterAStopAtTheirCommit)
{
    const QDate today = db.programDate();
    const QDate yesterday = today.addDays(-1);
    // Yesterday's records were received and the program stopped before it booked them.
    QByteArray received;
    for (const QString& record : {Sale, Status})
        received += CodePage::fromUnicode(test::ExchangeDatabase::frameLine(record) + QStringLiteral("\r\n"));
    db.env().folder().writeFile(sntOf(yesterday), received);

    {
        test::FixedProgramDate date{today};
        DayFiles files{date};
        RecordDispatcher dispatcher{files};
        StoppedAfterCommit handlers{db.fdm(), dispatcher};
        handlers.read = [&] { return db.env().folder().readFile(sntOf(today)); };
        dispatcher.setHandlers(&handlers);
        {
            // Today's list cannot take yesterday's lines at the start.
            test::FileSizeLimit full(16);
            ASSERT_TRUE(full.active());
            dispatcher.loadFrameList();
        }
        dispatcher.tick(); // room again; the program stops right after this tick's commit
        db.env().folder().writeFile(sntOf(today), handlers.atCommit);
    }
    db.exec(QStringLiteral("UPDATE ODALAR SET DURUM='KIRLI' WHERE ODANO='101'"));

    const QStringList lines = start(today);
    EXPECT_EQ(db.count(QStringLiteral("SELECT COUNT(*) FROM ADISYON")), 1);
    EXPECT_EQ(db.text(QStringLiteral("SELECT DURUM FROM ODALAR WHERE ODANO='101'")), QStringLiteral("KIRLI"));
    EXPECT_EQ(lines.filter(QStringLiteral("<STX>")).size(), 2);
    EXPECT_EQ(lines.filter(QStringLiteral(">>S: <STX>")).size(), 2);
    EXPECT_EQ(start(today), lines);
    EXPECT_EQ(db.count(QStringLiteral("SELECT COUNT(*) FROM ADISYON")), 1);
}

TEST_F(RecordDispatcherReplayTest, AMarkTheDiskRefusedAtTheEndOfADayIsTakenFromTheRowsOnTheNextDay)
{
    const QDate today = db.programDate();
    const QDate yesterday = today.addDays(-1);
    FailingFrameListWriter writer;
    writer.target = QStringLiteral(".snt");
    ScopedFileWriter scope(writer);
    {
        test::FixedProgramDate date{yesterday};
        DayFiles files{date};
        RecordDispatcher dispatcher{files};
        StoppedAfterCommit handlers{db.fdm(), dispatcher};
        handlers.read = [&] {
            writer.failing = true; // the sale is committed; its mark finds no room
            return QByteArray();
        };
        dispatcher.setHandlers(&handlers);
        dispatcher.loadFrameList();
        dispatcher.addFrameListText(test::ExchangeDatabase::frameLine(Sale) + QStringLiteral("\r\n"));
        ASSERT_TRUE(dispatcher.secureReceivedLines());
        dispatcher.tick();
        ASSERT_EQ(db.count(QStringLiteral("SELECT COUNT(*) FROM ADISYON")), 1);

        writer.failing = false;
        date.set(today); // midnight: the next tick starts the new day
        dispatcher.tick();
        dispatcher.addFrameListText(test::ExchangeDatabase::frameLine(Status) + QStringLiteral("\r\n"));
        dispatcher.tick();
        EXPECT_EQ(dispatcher.frameList().filter(QStringLiteral("<STX>")).size(), 2);
    }
    const QStringList lines = start(today);
    EXPECT_EQ(db.count(QStringLiteral("SELECT COUNT(*) FROM ADISYON")), 1);
    EXPECT_EQ(lines, (QStringList{QStringLiteral(">>") + test::ExchangeDatabase::frameLine(Sale),
                                  QStringLiteral(">>") + test::ExchangeDatabase::frameLine(Status), QString()}));
}

TEST_F(RecordDispatcherReplayTest, AnEqualSaleAfterTheStopIsBooked)
{
    const QDate today = db.programDate();
    receiveAndStop(today, {Sale});
    // The exchange sends an equal sale after another record: a second sale, not a replay.
    {
        test::FixedProgramDate date{today};
        DayFiles files{date};
        RecordDispatcher dispatcher{files};
        ExchangeRecordHandlers handlers{db.fdm(), dispatcher};
        dispatcher.setHandlers(&handlers);
        dispatcher.loadFrameList();
        for (const QString& record : {Status, Sale})
            dispatcher.addFrameListText(test::ExchangeDatabase::frameLine(record) + QStringLiteral("\r\n"));
        dispatcher.tick();
    }
    EXPECT_EQ(db.count(QStringLiteral("SELECT COUNT(*) FROM ADISYON")), 2);
    start(today);
    EXPECT_EQ(db.count(QStringLiteral("SELECT COUNT(*) FROM ADISYON")), 2);
}

TEST_F(RecordDispatcherReplayTest, TwoCallsOfOneSecondAreEachBookedOnce)
{
    const QDate today = db.programDate();
    const QString first = test::ExchangeDatabase::callRecord(QStringLiteral("10:06:02"), QStringLiteral("00:01:05"),
                                                             QStringLiteral("1111"), QStringLiteral("3"),
                                                             QStringLiteral("02124440000"));
    const QString second = test::ExchangeDatabase::callRecord(QStringLiteral("10:06:02"), QStringLiteral("00:00:40"),
                                                              QStringLiteral("2222"), QStringLiteral("1"),
                                                              QStringLiteral("05321234567"));
    receiveAndStop(today, {first});
    // The second came in after the first's commit, just before the stop: both lines are
    // unmarked at the start, and the replay tells them apart by their rows.
    const QByteArray journal = db.env().folder().readFile(sntOf(today));
    db.env().folder().writeFile(sntOf(today),
                                journal + CodePage::fromUnicode(test::ExchangeDatabase::frameLine(second) + "\r\n"));

    const QStringList lines = start(today);
    EXPECT_EQ(db.count(QStringLiteral("SELECT COUNT(*) FROM SANTRAL WHERE ICHAT='1111' AND ARANANNO='02124440000'")), 1);
    EXPECT_EQ(db.count(QStringLiteral("SELECT COUNT(*) FROM SANTRAL WHERE ICHAT='2222' AND ARANANNO='05321234567'")), 1);
    EXPECT_EQ(db.count(QStringLiteral("SELECT COUNT(*) FROM SANTRAL")), 2);
    EXPECT_EQ(lines.filter(QStringLiteral(">>S: <STX>K")).size(), 2);
}

} // namespace
} // namespace velmora
