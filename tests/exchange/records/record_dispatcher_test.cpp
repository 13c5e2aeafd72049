// The dispatcher on TimerGenelDosya: markers, order, day files, restart replay, failures.
#include "support/LinkFixture.h"
#include "exchange/records/DayFiles.h"
#include "exchange/records/RecordDispatcher.h"
#include "exchange/records/RecordingHandlers.h"
#include "platform/CodePage.h"
#include "platform/Errors.h"
#include "platform/Clock.h"
#include "platform/FileWriter.h"
#include "platform/FormatSettings.h"
#include "support/FileSizeLimit.h"
#include "support/ReceivedFrameLine.h"
#include "support/ScriptedPrompter.h"
#include "support/TempProgramFolder.h"

#include <QDir>

#include <algorithm>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace velmora {
namespace VELMORA_TEST_FILE {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// A frame-list text as tLog writes it for a record the exchange sent.
QString received(const QString& record, const QString& sum = QStringLiteral("5A"))
{
    return test::receivedFrameLine(record, sum) + QStringLiteral("\r\n");
}

const QString CallA = QStringLiteral("K 28/12/07 10:06:02 T01      00:01:05 101            3        02124440000");
const QString CallB = QStringLiteral("K 28/12/07 10:07:40 T01      00:00:35 102            1        05321234567");
const QString CallC = QStringLiteral("K 28/12/07 10:09:11 T01      00:03:00 103            6        3331");

class RecordDispatcherTest : public ::testing::Test {
protected:
    void SetUp() override { FormatSettings::reset(); }

    QString file(const QString& date, const char* extension) const
    {
        return CodePage::toUnicode(folder.readFile(QStringLiteral("Actions/") + date + QLatin1String(extension)));
    }
    QString sntFile() const { return file(QStringLiteral("28.12.2007"), ".snt"); }
    QString errorLog() const { return CodePage::toUnicode(folder.readFile(QStringLiteral("Errors/ErrorLog.Txt"))); }

    test::TempProgramFolder folder;
    ManualClock clock{QDateTime(QDate(2007, 12, 28), QTime(10, 0))};
    ScopedClock clockScope{clock};
    test::ScriptedPrompter prompter;
    ScopedPrompter prompterScope{prompter};
    test::FixedProgramDate date{QDate(2007, 12, 28)};
    DayFiles dayFiles{date};
    RecordDispatcher dispatcher{dayFiles};
    test::RecordingHandlers handlers{dispatcher};
    bool wired = [this] {
        dispatcher.setHandlers(&handlers);
        return true;
    }();
};

TEST_F(RecordDispatcherTest, EveryLineIsMarkedOnceAndTheRecordHandedOnOnce)
{
    dispatcher.addFrameListText(received(CallA));
    dispatcher.addFrameListText(QStringLiteral("F: <ACK>\r\n"));

    dispatcher.tick();
    dispatcher.tick();

    const QString line = received(CallA).chopped(2);
    EXPECT_THAT(dispatcher.frameList(),
                ElementsAre(">>" + line, QStringLiteral(">>"), QStringLiteral(">>F: <ACK>"), QStringLiteral(">>")));
    EXPECT_THAT(handlers.records, ElementsAre(CallA));
    // The file is a journal: the lines as they came, then the record's mark.
    EXPECT_EQ(sntFile(), line + "\r\n\r\nF: <ACK>\r\n\r\n>>" + line + "\r\n");
    EXPECT_EQ(file(QStringLiteral("28.12.2007"), ".grs"), CallA + "\r\n");
    EXPECT_TRUE(prompter.dialogs.empty());
}

TEST_F(RecordDispatcherTest, OnlyTheExchangesFramesReachTheirHandler)
{
    const struct {
        const char* text;
        const char* handed; // record text handed on, "" for none
    } cases[] = {
        {"S: <STX>O 00 1111 28/12/07 10:06:02\\r\\n39<ETX>\r\n", "O 00 1111 28/12/07 10:06:02"},
        {"S: <STX>B 1111 28/12/07 10:06:02     012035\\r\\n11<ETX>\r\n", "B 1111 28/12/07 10:06:02     012035"},
        {"S: <STX>K 28/12/07 10:06:02\\r\\n22<ETX>\r\n", "K 28/12/07 10:06:02"},
        {"S: <STX>A 1111 28/12/07 07:30:00\\r\\n33<ETX>\r\n", "A 1111 28/12/07 07:30:00"},
        // A record that holds the marker's characters is no handled line.
        {"S: <STX>K 28/12/07 10:06:03 >>1\\r\\n22<ETX>\r\n", "K 28/12/07 10:06:03 >>1"},
        // The program's own command texts, even those beginning with a record letter.
        {"F: <STX>K 28/12/07 10:06:02\\r\\n22<ETX>\r\n", ""},
        {"F: <STX>O 00 1111\\r\\n44<ETX>\r\n", ""},
        {"F: <STX>G 101 07:30\\r\\n34<ETX>\r\n", ""},
        {"S: <ACK>\r\n", ""},
        {"S: K 28/12/07 without a frame\r\n", ""},
        {"S: <STX>X unknown letter\\r\\n00<ETX>\r\n", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        handlers.records.clear();
        dispatcher.addFrameListText(QString::fromUtf8(c.text));
        dispatcher.tick();
        if (*c.handed)
            EXPECT_THAT(handlers.records, ElementsAre(QString::fromUtf8(c.handed)));
        else
            EXPECT_TRUE(handlers.records.isEmpty());
        EXPECT_TRUE(dispatcher.frameList().at(dispatcher.frameList().size() - 2).startsWith(">>"));
    }
}

TEST_F(RecordDispatcherTest, AReceivedFrameGoesToTheHandlerOfItsKindAlone)
{
    const struct {
        RecordKind kind;
        const char* record;
        const char* handed; // record text handed on, "" for none
    } cases[] = {
        {RecordKind::Call, "K 28/12/07 10:06:02", "K 28/12/07 10:06:02"},
        // One frame, one record: letters after an STX inside the text book nothing more.
        {RecordKind::Call, "K 28/12/07 10:06:04 <STX>B 1111 03 2", "K 28/12/07 10:06:04 <STX>B 1111 03 2"},
        {RecordKind::Other, "X 101 <STX>K 28/12/07 10:06:05", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.record);
        handlers.records.clear();
        const QString record = QString::fromUtf8(c.record);
        const QByteArray text = record.toLatin1() + "\r\n";
        dispatcher.addReceivedFrame(ReceivedFrame{c.kind, text, "5A"}, received(record));
        dispatcher.tick();
        if (*c.handed)
            EXPECT_THAT(handlers.records, ElementsAre(QString::fromUtf8(c.handed)));
        else
            EXPECT_TRUE(handlers.records.isEmpty());
        EXPECT_EQ(dispatcher.frameList().at(dispatcher.frameList().size() - 2), ">>" + received(record).chopped(2));
    }
}

TEST_F(RecordDispatcherTest, RecordsOfOneTickAreHandedOnNewestFirst)
{
    // Also what a stopped timer leaves behind: lines piled up, all handed on at the next tick.
    for (const QString& record : {CallA, CallB, CallC}) {
        dispatcher.addFrameListText(received(record));
        dispatcher.addFrameListText(QStringLiteral("F: <ACK>\r\n"));
    }
    dispatcher.tick();

    EXPECT_THAT(handlers.records, ElementsAre(CallC, CallB, CallA));
    for (const QString& line : dispatcher.frameList())
        EXPECT_TRUE(line.startsWith(">>")) << line.toStdString();
}

// A room's status is the one it was given last, also when a burst (the exchange's records
// kept while the link was down) brings several within one tick: room status records among
// them go in the order they came, the others newest first.
TEST_F(RecordDispatcherTest, RoomStatusRecordsOfOneTickAreHandedOnInTheOrderTheyCame)
{
    const QString dirty = QStringLiteral("O 02 1111 28/12/07 09:00:00");
    const QString clean = QStringLiteral("O 01 1111 28/12/07 10:00:00");
    const QString approved = QStringLiteral("O 00 1111 28/12/07 10:30:00");
    for (const QString& record : {dirty, CallA, clean, CallB, approved})
        dispatcher.addFrameListText(received(record));
    dispatcher.tick();

    EXPECT_THAT(handlers.records, ElementsAre(dirty, CallB, clean, CallA, approved));
}

TEST_F(RecordDispatcherTest, OnlyTheLastFrameWithinTheResendWindowIsAResend)
{
    // A frame is the exchange's resend (our ACK was lost) only when it equals the last frame
    // received and comes within 30 s; any other frame is a new record, also an equal one.
    const struct {
        const char* name;
        QStringList records;
        qint64 pauseMs; // between the frames
        int booked;
    } cases[] = {
        {"the last frame at once", {CallA, CallA}, 0, 1},
        {"the last frame at the window's end", {CallA, CallA}, 30000, 1},
        {"the last frame after the window", {CallA, CallA}, 30001, 2},
        {"an earlier frame of the day", {CallA, CallB, CallA}, 1000, 3},
        {"twice the last frame", {CallB, CallB, CallB}, 1000, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempProgramFolder caseFolder;
        DayFiles files{date};
        RecordDispatcher d{files};
        test::RecordingHandlers h{d};
        d.setHandlers(&h);
        for (const QString& record : c.records) {
            d.addFrameListText(received(record));
            d.tick();
            clock.advance(c.pauseMs);
        }
        EXPECT_EQ(h.records.size(), c.booked);
        const QStringList lines = d.frameList();
        EXPECT_TRUE(std::all_of(lines.cbegin(), lines.cend(), [](const QString& line) { return line.startsWith(">>"); }));
    }
}

TEST_F(RecordDispatcherTest, AcceptedLinesAreInTheFrameListFileAtOnce)
{
    dispatcher.addFrameListText(received(CallA));
    EXPECT_EQ(sntFile(), received(CallA) + "\r\n");
    dispatcher.addFrameListText(QStringLiteral("F: <ACK>\r\n"));
    EXPECT_EQ(sntFile(), received(CallA) + "\r\nF: <ACK>\r\n\r\n");
}

TEST_F(RecordDispatcherTest, AReceivedLineThatCouldNotBeWrittenIsNotSafeForItsAck)
{
    dispatcher.addFrameListText(received(CallA));
    EXPECT_TRUE(dispatcher.secureReceivedLines());
    dispatcher.addFrameListText(QStringLiteral("F: <ACK>\r\n"));
    EXPECT_TRUE(dispatcher.secureReceivedLines());

    QFile::remove(folder.filePath(QStringLiteral("Actions/28.12.2007.snt")));
    QDir(folder.path()).mkpath(QStringLiteral("Actions/28.12.2007.snt")); // a folder: no file to append to
    dispatcher.addFrameListText(received(CallB));
    EXPECT_FALSE(dispatcher.secureReceivedLines());
    // Not kept, so not taken: the exchange sends it again.
    EXPECT_EQ(dispatcher.frameList().filter(QStringLiteral("S: ")).size(), 1);
    EXPECT_THAT(dispatcher.diskFault().toStdString(), HasSubstr("28.12.2007.snt"));
    EXPECT_TRUE(dispatcher.secureReceivedLines()); // nothing new since
}

// A writer that fails the writes or syncs of files whose name ends in a given text, and
// counts the bytes it lets through.
class FailingWriter : public FileWriter {
public:
    bool write(QFileDevice& file, QByteArrayView bytes) override
    {
        if (failWrites && file.fileName().contains(target))
            return false;
        written += bytes.size();
        return FileWriter::write(file, bytes);
    }
    bool sync(QFileDevice& file) override
    {
        return !(failSyncs && file.fileName().contains(target)) && FileWriter::sync(file);
    }
    QString target = QStringLiteral(".snt");
    bool failWrites = false;
    bool failSyncs = false;
    qint64 written = 0;
};

TEST_F(RecordDispatcherTest, AFailedWriteOrSyncHoldsTheAckBackAndTheFaultShowsUntilAWriteSucceeds)
{
    for (const bool syncFails : {false, true}) {
        SCOPED_TRACE(syncFails ? "sync" : "write");
        test::TempProgramFolder caseFolder;
        DayFiles files{date};
        RecordDispatcher d{files};
        QStringList faults;
        QObject::connect(&d, &RecordDispatcher::diskFaultChanged, [&](const QString& f) { faults << f; });
        FailingWriter writer;
        ScopedFileWriter scope(writer);
        (syncFails ? writer.failSyncs : writer.failWrites) = true;

        d.addFrameListText(received(CallA));
        EXPECT_FALSE(d.secureReceivedLines());
        EXPECT_FALSE(d.diskFault().isEmpty());
        // A line that was written stays in the list: the next equal frame is its resend.
        EXPECT_EQ(d.frameList().filter(QStringLiteral("S: ")).size(), syncFails ? 1 : 0);

        writer.failWrites = writer.failSyncs = false;
        d.addFrameListText(received(CallA));
        EXPECT_TRUE(d.secureReceivedLines());
        EXPECT_TRUE(d.diskFault().isEmpty());
        EXPECT_EQ(faults.size(), 2);
        // Never half a line: the file holds whole lines only.
        test::RecordingHandlers h{d};
        d.setHandlers(&h);
        d.tick();
        EXPECT_THAT(h.records, ElementsAre(CallA));
    }
}

TEST_F(RecordDispatcherTest, AFullDiskKeepsEveryDayFileAsItWas)
{
    QStringList operations{QStringLiteral("first")};
    dispatcher.setOperationsLog([&] { return operations; });
    dispatcher.addFrameListText(received(CallA));
    dispatcher.tick();
    const QByteArray grs = folder.readFile(QStringLiteral("Actions/28.12.2007.grs"));
    const QByteArray ccw = folder.readFile(QStringLiteral("Actions/28.12.2007.ccw"));
    ASSERT_FALSE(grs.isEmpty());
    ASSERT_FALSE(ccw.isEmpty());

    FailingWriter writer;
    ScopedFileWriter scope(writer);
    writer.target = QStringLiteral("28.12.2007.");
    writer.failWrites = true;
    operations << QStringLiteral("second");
    dispatcher.addFrameListText(received(CallB));
    clock.advance(5000);
    dispatcher.tick();

    EXPECT_EQ(folder.readFile(QStringLiteral("Actions/28.12.2007.grs")), grs);
    EXPECT_EQ(folder.readFile(QStringLiteral("Actions/28.12.2007.ccw")), ccw);
    EXPECT_THAT(handlers.records, ElementsAre(CallA)); // CallB was not taken
    EXPECT_FALSE(QDir(folder.filePath(QStringLiteral("Actions"))).entryList({QStringLiteral("*.new")}).size());
}

TEST_F(RecordDispatcherTest, ADayListThatCannotBeSavedShowsTheFaultAndKeepsItsLinesForTheNextSave)
{
    struct Case {
        DayList list;
        const char* extension;
        QString first;
        QString second;
    };
    const Case cases[] = {
        {DayList::Calls, ".grs", CallA, CallB},
        {DayList::Minibar, ".mnb", QStringLiteral("B 1111 28/12/07 10:06:02     012035"),
         QStringLiteral("B 1112 28/12/07 10:07:02     012036")},
        {DayList::RoomStatus, ".rst", QStringLiteral("O 01 1111 28/12/07 10:06:02"),
         QStringLiteral("O 02 1112 28/12/07 10:07:02")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.extension);
        test::TempProgramFolder caseFolder;
        DayFiles files{date};
        RecordDispatcher d{files};
        test::RecordingHandlers h{d};
        d.setHandlers(&h);
        // The day list is the largest file of the day, so a size limit just above it lets every
        // other write through (root writes into any folder; the limit holds for it too).
        QStringList earlier;
        for (int i = 0; i < 1000; ++i)
            earlier << QStringLiteral("%1 earlier line of the day").arg(i, 40);
        const QString name = QStringLiteral("Actions/28.12.2007") + QLatin1String(c.extension);
        caseFolder.writeFile(name, DayFiles::fileText(earlier));
        const QByteArray before = caseFolder.readFile(name);

        d.addFrameListText(received(c.first));
        {
            test::FileSizeLimit limit(rlim_t(before.size()) + 16);
            ASSERT_TRUE(limit.active());
            d.tick();
        }
        EXPECT_THAT(h.records, ElementsAre(c.first));
        EXPECT_EQ(caseFolder.readFile(name), before);
        EXPECT_THAT(d.diskFault().toStdString(), HasSubstr(name.mid(8).toStdString())) << "shown until saved";
        EXPECT_THAT(CodePage::toUnicode(caseFolder.readFile(QStringLiteral("Errors/ErrorLog.Txt"))).toStdString(),
                    HasSubstr((name.mid(8) + QStringLiteral(" dosyası yazılamadı")).toStdString()));
        EXPECT_EQ(d.dayList(c.list).value(0), c.first) << "kept in the list";

        d.addFrameListText(received(c.second));
        clock.advance(5000);
        d.tick();
        EXPECT_EQ(caseFolder.readFile(name), DayFiles::fileText(QStringList{c.second, c.first} + earlier));
        EXPECT_TRUE(d.diskFault().isEmpty());
        EXPECT_TRUE(QDir(caseFolder.filePath(QStringLiteral("Actions"))).entryList({QStringLiteral("*.new")}).isEmpty());
    }
}

TEST_F(RecordDispatcherTest, ADayChangeOnAFullDiskBooksEveryLineOnceWhenThereIsRoomAgain)
{
    dispatcher.addFrameListText(received(CallA));
    dispatcher.tick();
    dispatcher.addFrameListText(received(CallB)); // still pending when the day ends
    date.set(QDate(2007, 12, 29));
    FailingWriter writer;
    ScopedFileWriter scope(writer);
    writer.target = QStringLiteral("29.12.2007.snt");
    writer.failWrites = true;
    clock.advance(5000);
    dispatcher.tick();
    EXPECT_THAT(handlers.records, ElementsAre(CallA)); // CallB waits for the new day's file

    writer.failWrites = false;
    dispatcher.addFrameListText(received(CallC)); // the first line of the new day
    clock.advance(5000);
    dispatcher.tick();
    EXPECT_THAT(handlers.records, ::testing::UnorderedElementsAre(CallA, CallB, CallC));
    const QString newDay = file(QStringLiteral("29.12.2007"), ".snt");
    for (const QString& call : {CallB, CallC}) {
        EXPECT_EQ(newDay.count(received(call)), 2) << call.toStdString(); // the line and its mark
        EXPECT_EQ(dispatcher.frameList().filter(call).size(), 1) << call.toStdString();
    }
    EXPECT_TRUE(sntFile().endsWith(">>" + received(CallB) + RecordDispatcher::DayClosedLine + "\r\n"));

    RecordDispatcher restarted(dayFiles);
    test::RecordingHandlers again{restarted};
    restarted.setHandlers(&again);
    restarted.loadFrameList();
    restarted.tick();
    EXPECT_TRUE(again.records.isEmpty());
}

TEST_F(RecordDispatcherTest, NothingIsWrittenWhileNothingHappens)
{
    QStringList operations{QStringLiteral("operations line")};
    dispatcher.setOperationsLog([&] { return operations; });
    dispatcher.addFrameListText(received(CallA));
    dispatcher.tick();

    FailingWriter counter;
    ScopedFileWriter scope(counter);
    for (int i = 0; i < 12; ++i) {
        clock.advance(5000);
        dispatcher.tick();
    }
    EXPECT_EQ(counter.written, 0);
    operations << QStringLiteral("another line");
    dispatcher.tick();
    EXPECT_GT(counter.written, 0);
}

TEST_F(RecordDispatcherTest, AStartFindsPendingLinesOfEveryEarlierDayOnce)
{
    // Three days ago a record was left pending and the day never closed; yesterday's file is
    // closed; today's file has its own pending record.
    folder.writeFile(QStringLiteral("Actions/25.12.2007.snt"),
                     CodePage::fromUnicode(">>" + received(CallA) + received(CallB)));
    folder.writeFile(QStringLiteral("Actions/27.12.2007.snt"),
                     CodePage::fromUnicode(received(CallC) + ">>" + received(CallC) + RecordDispatcher::DayClosedLine
                                           + "\r\n"));
    folder.writeFile(QStringLiteral("Actions/28.12.2007.snt"), CodePage::fromUnicode(received(CallC)));
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start);
        DayFiles files{date};
        RecordDispatcher d{files};
        test::RecordingHandlers h{d};
        d.setHandlers(&h);
        d.loadFrameList();
        d.tick();
        if (start == 0)
            EXPECT_THAT(h.records, ElementsAre(CallB, CallC));
        else
            EXPECT_TRUE(h.records.isEmpty());
    }
    EXPECT_TRUE(file(QStringLiteral("25.12.2007"), ".snt").endsWith(RecordDispatcher::DayClosedLine + "\r\n"));
}

TEST_F(RecordDispatcherTest, NextProgramDayWritesAndReadsTheNewDaysFiles)
{
    dispatcher.addFrameListText(received(CallA));
    dispatcher.tick();
    folder.writeFile(QStringLiteral("Actions/29.12.2007.grs"), "earlier line of the 29th\r\n");

    date.set(QDate(2007, 12, 29));
    // Traffic goes to the day the last tick read until the next tick looks again.
    dispatcher.addFrameListText(received(CallB));
    EXPECT_EQ(dispatcher.Ptarih(), QStringLiteral("28.12.2007"));
    dispatcher.tick();
    EXPECT_EQ(dispatcher.Ptarih(), QStringLiteral("29.12.2007"));

    // The new day starts with the lines still pending; the old day's file is closed with the
    // mark of the line that moved. The day lists come from the new day's files.
    EXPECT_EQ(file(QStringLiteral("29.12.2007"), ".snt"), received(CallB) + ">>" + received(CallB));
    EXPECT_THAT(dispatcher.frameList(), ElementsAre(">>" + received(CallB).chopped(2)));
    EXPECT_TRUE(sntFile().endsWith(">>" + received(CallB) + RecordDispatcher::DayClosedLine + "\r\n"));
    EXPECT_EQ(file(QStringLiteral("29.12.2007"), ".grs"), CallB + "\r\nearlier line of the 29th\r\n");
    EXPECT_EQ(file(QStringLiteral("28.12.2007"), ".grs"), CallA + "\r\n");
    EXPECT_THAT(dispatcher.dayList(DayList::Calls), ElementsAre(CallB, QStringLiteral("earlier line of the 29th")));
}

TEST_F(RecordDispatcherTest, AStopBeforeTheTickOfANewDayLosesNoLine)
{
    dispatcher.addFrameListText(received(CallA));
    dispatcher.tick();
    date.set(QDate(2007, 12, 29));
    dispatcher.addFrameListText(received(CallB)); // still in the 28th's file; no tick follows

    RecordDispatcher restarted(dayFiles);
    test::RecordingHandlers handlers2{restarted};
    restarted.setHandlers(&handlers2);
    restarted.loadFrameList();
    restarted.tick();
    EXPECT_THAT(handlers2.records, ElementsAre(CallB));
    EXPECT_EQ(file(QStringLiteral("29.12.2007"), ".snt"), received(CallB) + ">>" + received(CallB));
    EXPECT_TRUE(sntFile().endsWith(RecordDispatcher::DayClosedLine + "\r\n"));

    // A later start on the same day books nothing again.
    RecordDispatcher again(dayFiles);
    test::RecordingHandlers handlers3{again};
    again.setHandlers(&handlers3);
    again.loadFrameList();
    again.tick();
    EXPECT_TRUE(handlers3.records.isEmpty());
}

TEST_F(RecordDispatcherTest, ABatchWritesItsDayLinesAndMarksOnlyOnceCommitted)
{
    handlers.batching = true;
    handlers.commit = [] { throw AppError(QStringLiteral("database is locked")); };
    dispatcher.addFrameListText(received(CallA));
    dispatcher.addFrameListText(received(CallB));
    dispatcher.addFrameListText(received(CallB)); // sent again at once: booked once

    dispatcher.tick();
    EXPECT_THAT(handlers.records, ElementsAre(CallB, CallA));
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("Actions/28.12.2007.grs"))));
    EXPECT_TRUE(dispatcher.dayList(DayList::Calls).isEmpty());
    // Only the copy sent again is marked, as a resend; the record it repeats waits for the
    // next tick.
    EXPECT_EQ(dispatcher.frameList().filter(QStringLiteral(">>=S: ")).size(), 1);
    EXPECT_EQ(dispatcher.frameList().filter(QStringLiteral(">>S: ")).size(), 0);
    EXPECT_EQ(dispatcher.pendingCount(), 2);
    EXPECT_THAT(errorLog().toStdString(), HasSubstr("database is locked"));

    handlers.commit = nullptr;
    dispatcher.tick();
    EXPECT_THAT(handlers.records, ElementsAre(CallB, CallA, CallB, CallA));
    EXPECT_THAT(dispatcher.dayList(DayList::Calls), ElementsAre(CallA, CallB));
    EXPECT_EQ(file(QStringLiteral("28.12.2007"), ".grs"), CallA + "\r\n" + CallB + "\r\n");
    EXPECT_EQ(dispatcher.frameList().filter(QStringLiteral(">>S: ")).size(), 2);
    EXPECT_EQ(sntFile().count(QStringLiteral(">>S: ")), 2);
    EXPECT_EQ(sntFile().count(QStringLiteral(">>=S: ")), 1);
}

TEST_F(RecordDispatcherTest, DayListsAreReloadedFromTheirFilesEveryTick)
{
    folder.writeFile(QStringLiteral("Actions/28.12.2007.mnb"), "10:00  101 GUEST   %0 IND. 2 Adet   Su\r\n");
    dispatcher.tick();
    EXPECT_THAT(dispatcher.dayList(DayList::Minibar),
                ElementsAre(QStringLiteral("10:00  101 GUEST   %0 IND. 2 Adet   Su")));
    EXPECT_TRUE(dispatcher.dayList(DayList::Calls).isEmpty());
}

TEST_F(RecordDispatcherTest, ADayListThatCannotBeReadEndsTheTickBeforeDispatch)
{
    QStringList operations{QStringLiteral("operations line")};
    dispatcher.setOperationsLog([&] { return operations; });
    QDir(folder.path()).mkpath(QStringLiteral("Actions/28.12.2007.rst")); // a folder: unreadable
    dispatcher.addFrameListText(received(CallA));

    dispatcher.tick();
    EXPECT_TRUE(handlers.records.isEmpty());
    EXPECT_FALSE(dispatcher.frameList().first().startsWith(">>"));
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("Actions/28.12.2007.ccw"))));

    QDir(folder.path()).rmdir(QStringLiteral("Actions/28.12.2007.rst"));
    dispatcher.tick();
    EXPECT_THAT(handlers.records, ElementsAre(CallA));
    EXPECT_EQ(file(QStringLiteral("28.12.2007"), ".ccw"), QStringLiteral("operations line\r\n"));
}

TEST_F(RecordDispatcherTest, RestartHandsOnEveryUnmarkedLineOfTheDayExactlyOnce)
{
    // What the previous run left: a record handed on, one accepted just before the stop, one
    // whose booking failed (an earlier version marked it "!!"), and the program's own frame.
    const QString snt = QStringLiteral("Actions/28.12.2007.snt");
    folder.writeFile(snt, CodePage::fromUnicode(">>" + received(CallA) + ">>\r\n" + received(CallB) + "\r\n!!"
                                                + received(CallC) + "\r\nF: <STX>K 28/12/07\\r\\n22<ETX>\r\n\r\n"));
    {
        QFile journal(folder.filePath(snt));
        ASSERT_TRUE(journal.open(QIODevice::ReadWrite));
        journal.setFileTime(clock.now().addSecs(-10), QFileDevice::FileModificationTime); // the last run ended
    }
    dispatcher.loadFrameList();
    // The journal's last frame comes again within the window: the exchange's resend.
    dispatcher.addFrameListText(received(CallC));
    dispatcher.tick();
    dispatcher.tick();

    EXPECT_THAT(handlers.records, ElementsAre(CallC, CallB));

    // A second start on the same day finds every line marked.
    DayFiles secondFiles{date};
    RecordDispatcher second{secondFiles};
    test::RecordingHandlers secondHandlers{second};
    second.setHandlers(&secondHandlers);
    second.loadFrameList();
    second.tick();
    EXPECT_TRUE(secondHandlers.records.isEmpty());
    EXPECT_EQ(second.frameList(), dispatcher.frameList());
}

TEST_F(RecordDispatcherTest, AFailedRecordStaysPendingAndIsTriedAgainAfterGrowingPauses)
{
    QStringList failures;
    QList<int> pendingCounts;
    QObject::connect(&dispatcher, &RecordDispatcher::recordFailed,
                     [&](const QString&, const QString& message) { failures << message; });
    QObject::connect(&dispatcher, &RecordDispatcher::pendingChanged, [&](int n) { pendingCounts << n; });
    handlers.before = [](const QString& record) {
        if (record == CallB)
            throw AppError(QStringLiteral("FOLYOISL okunamadı"));
    };
    for (const QString& record : {CallA, CallB, CallC})
        dispatcher.addFrameListText(received(record));
    dispatcher.tick();
    EXPECT_THAT(handlers.records, ElementsAre(CallC, CallB, CallA)); // older and newer go on

    // Tried again at the next tick, then after 30 s, 2 min and every 10 min.
    const struct {
        qint64 advanceMs;
        bool tried;
    } steps[] = {{5000, true}, {5000, false}, {25000, true}, {115000, false}, {5000, true},
                 {595000, false}, {5000, true}, {600000, true}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.advanceMs);
        const qsizetype before = handlers.records.size();
        clock.advance(step.advanceMs);
        dispatcher.tick();
        EXPECT_EQ(handlers.records.size() - before, step.tried ? 1 : 0);
    }
    // The line keeps no marker, in the list and in its file; the error is logged once.
    EXPECT_EQ(dispatcher.frameList().at(2), received(CallB).chopped(2));
    EXPECT_FALSE(sntFile().contains("!!"));
    EXPECT_EQ(dispatcher.pendingCount(), 1);
    EXPECT_EQ(failures.size(), 6);
    EXPECT_EQ(errorLog().count(QStringLiteral("FOLYOISL okunamad")), 1);
    EXPECT_THAT(errorLog().toStdString(), HasSubstr(CallB.toStdString()));
    EXPECT_TRUE(prompter.dialogs.empty());

    // The operator's button hands it on at once, booked once the cause is gone.
    handlers.before = nullptr;
    dispatcher.retryPending();
    EXPECT_EQ(handlers.records.count(CallB), 7);
    EXPECT_EQ(dispatcher.frameList().at(2), ">>" + received(CallB).chopped(2));
    EXPECT_EQ(dispatcher.pendingCount(), 0);
    EXPECT_THAT(pendingCounts, ElementsAre(1, 0));

    // Pending lines survive a restart: a new start hands on what was not booked.
    DayFiles secondFiles{date};
    RecordDispatcher second{secondFiles};
    test::RecordingHandlers secondHandlers{second};
    second.setHandlers(&secondHandlers);
    second.loadFrameList();
    second.tick();
    EXPECT_TRUE(secondHandlers.records.isEmpty());
}

// A disk that is full when a record first fails takes no error log: the error goes in at the
// record's next failure once there is room, and only once.
TEST_F(RecordDispatcherTest, AnErrorTheLogCouldNotTakeIsLoggedAtItsNextFailure)
{
    handlers.before = [](const QString&) { throw AppError(QStringLiteral("FOLYOISL okunamadı")); };
    dispatcher.addFrameListText(received(CallB));
    {
        FailingWriter writer;
        ScopedFileWriter scope(writer);
        writer.target = QStringLiteral("ErrorLog");
        writer.failWrites = true;
        dispatcher.tick();
    }
    EXPECT_EQ(handlers.records.size(), 1);
    EXPECT_FALSE(errorLog().contains(QStringLiteral("FOLYOISL okunamad")));
    for (int tick = 0; tick < 3; ++tick) {
        clock.advance(600000);
        dispatcher.tick();
    }
    EXPECT_EQ(handlers.records.size(), 4);
    EXPECT_EQ(errorLog().count(QStringLiteral("FOLYOISL okunamad")), 1);
    EXPECT_EQ(dispatcher.pendingCount(), 1);
}

TEST_F(RecordDispatcherTest, APendingLineIsHandedOnAfterARestart)
{
    handlers.before = [](const QString&) { throw AppError(QStringLiteral("no such table: FOLYOISL")); };
    dispatcher.addFrameListText(received(CallA));
    dispatcher.tick();
    ASSERT_EQ(dispatcher.pendingCount(), 1);

    DayFiles secondFiles{date};
    RecordDispatcher second{secondFiles};
    test::RecordingHandlers secondHandlers{second};
    second.setHandlers(&secondHandlers);
    second.loadFrameList();
    second.tick();
    EXPECT_THAT(secondHandlers.records, ElementsAre(CallA));
    EXPECT_EQ(second.pendingCount(), 0);
}

TEST_F(RecordDispatcherTest, AHandlerNeverShowsADialogFromTheTimer)
{
    handlers.before = [](const QString&) {
        MessageDialogRequest request;
        request.kind = MessageKind::Error;
        request.text = QStringLiteral("Bağlantı hatası");
        Prompter::instance().messageDialog(request);
        throw SilentAbort();
    };
    dispatcher.addFrameListText(received(CallA));
    dispatcher.tick();

    EXPECT_TRUE(prompter.dialogs.empty());
    EXPECT_FALSE(dispatcher.frameList().first().startsWith(">>"));
    EXPECT_EQ(dispatcher.pendingCount(), 1);
    EXPECT_THAT(errorLog().toStdString(), HasSubstr("Bağlantı hatası"));
    EXPECT_EQ(&Prompter::instance(), &prompter);
}

TEST_F(RecordDispatcherTest, ATickInsideAHandlerReturnsAtOnce)
{
    handlers.before = [this](const QString&) {
        EXPECT_TRUE(dispatcher.isDispatching());
        dispatcher.tick(); // as a timer would from an event loop run by the handler
    };
    dispatcher.addFrameListText(received(CallA));
    dispatcher.addFrameListText(received(CallB));
    dispatcher.tick();

    EXPECT_THAT(handlers.records, ElementsAre(CallB, CallA));
    EXPECT_FALSE(dispatcher.isDispatching());
}

TEST_F(RecordDispatcherTest, WithoutHandlersLinesWaitUnmarked)
{
    dispatcher.setHandlers(nullptr);
    dispatcher.addFrameListText(received(CallA));
    dispatcher.tick();
    EXPECT_FALSE(dispatcher.frameList().first().startsWith(">>"));

    dispatcher.setHandlers(&handlers);
    dispatcher.tick();
    EXPECT_THAT(handlers.records, ElementsAre(CallA));
}

TEST_F(RecordDispatcherTest, LineEndsOfAddedTextAndOfFiles)
{
    EXPECT_THAT(DayFiles::addedLines(QStringLiteral("A\r\n")), ElementsAre(QStringLiteral("A"), QString()));
    EXPECT_THAT(DayFiles::addedLines(QStringLiteral("A\nB")), ElementsAre(QStringLiteral("A"), QStringLiteral("B")));
    folder.writeFile(QStringLiteral("Actions/28.12.2007.rst"), "\xDC\x6E\x69\x74\x65\r\nB\nC\r\n\r\n");
    EXPECT_THAT(dayFiles.load(DayFiles::RoomStatus),
                ElementsAre(QStringLiteral("Ünite"), QStringLiteral("B"), QStringLiteral("C"), QString()));
}

} // namespace
} // namespace velmora
