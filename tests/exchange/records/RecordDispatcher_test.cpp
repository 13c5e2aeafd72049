// The dispatcher on TimerGenelDosya: markers, order, day files, restart replay, failures.
#include "exchange/link/LinkFixture.h"
#include "exchange/records/DayFiles.h"
#include "exchange/records/RecordDispatcher.h"
#include "exchange/records/RecordingHandlers.h"
#include "platform/CodePage.h"
#include "platform/Errors.h"
#include "platform/FormatSettings.h"
#include "support/ReceivedFrameLine.h"
#include "support/ScriptedPrompter.h"
#include "support/TempProgramFolder.h"

#include <QDir>

#include <gmock/gmock.h>
#include <gtest/gtest.h>


namespace velmora {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// A frame-list text as tLog writes it for a record the exchange sent.
QString received(const QString& record, const QString& sum = QStringLiteral("5A"))
{
    // The closing CR LF matters: splitting the text at it leaves an empty entry behind the line,
    // so each added text takes two places in the frame list.
    return test::receivedFrameLine(record, sum) + QStringLiteral("\r\n");
}

// The three calls differ in time, extension and number, so none of them can pass for a repeat of
// another.
const QString CallA = QStringLiteral("K 28/12/07 10:06:02 T01      00:01:05 101            3        02124440000");
const QString CallB = QStringLiteral("K 28/12/07 10:07:40 T01      00:00:35 102            1        05321234567");
const QString CallC = QStringLiteral("K 28/12/07 10:09:11 T01      00:03:00 103            6        3331");

// Fixture with a dispatcher over real day files in a temporary folder. Handlers that record what
// they are given stand in for the booking code, and a scripted prompter shows whether a dialog was
// raised.
class RecordDispatcherTest : public ::testing::Test {
protected:
    void SetUp() override { FormatSettings::reset(); }

    QString file(const QString& date, const char* extension) const
    {
        // Decodes the day file from the program's code page, so that tests can compare it with
        // ordinary strings.
        return CodePage::toUnicode(folder.readFile(QStringLiteral("Actions/") + date + QLatin1String(extension)));
    }
    QString sntFile() const { return file(QStringLiteral("28.12.2007"), ".snt"); }
    QString errorLog() const { return CodePage::toUnicode(folder.readFile(QStringLiteral("Errors/ErrorLog.Txt"))); }

    test::TempProgramFolder folder;
    test::ScriptedPrompter prompter;
    ScopedPrompter prompterScope{prompter};
    test::FixedProgramDate date{QDate(2007, 12, 28)};
    DayFiles dayFiles{date};
    RecordDispatcher dispatcher{dayFiles};
    test::RecordingHandlers handlers{dispatcher};
    // Member initializers run in the order of declaration. This one comes last because it hands
    // the finished handlers to the dispatcher, which was built before them.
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
    // The second tick finds only marked lines, so it must neither mark them again nor hand the
    // record on a second time.
    dispatcher.tick();

    const QString line = received(CallA).chopped(2);
    // Two added texts give four entries, and the empty ones are marked as well. A line without a
    // mark thus always means work still to do.
    EXPECT_THAT(dispatcher.frameList(),
                ElementsAre(">>" + line, QStringLiteral(">>"), QStringLiteral(">>F: <ACK>"), QStringLiteral(">>")));
    EXPECT_THAT(handlers.records, ElementsAre(CallA));
    EXPECT_EQ(sntFile(), ">>" + line + "\r\n>>\r\n>>F: <ACK>\r\n>>\r\n");
    // The call list file holds the bare record, without the frame, its checksum or the mark.
    EXPECT_EQ(file(QStringLiteral("28.12.2007"), ".grs"), CallA + "\r\n");
    EXPECT_TRUE(prompter.dialogs.empty());
}

// A line is handed on only if it is a frame from the exchange and its record starts with a known
// letter. All other lines are still marked, so that they are not looked at again on later ticks.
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
        // The last entry is the empty one left by the closing CR LF; the added line stands just
        // before it.
        EXPECT_TRUE(dispatcher.frameList().at(dispatcher.frameList().size() - 2).startsWith(">>"));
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

    // The tick works from the end of the list to its start, so the call added last is booked
    // first.
    EXPECT_THAT(handlers.records, ElementsAre(CallC, CallB, CallA));
    for (const QString& line : dispatcher.frameList())
        EXPECT_TRUE(line.startsWith(">>")) << line.toStdString();
}

// A repeat is recognised by its record, whether the first copy was booked in an earlier tick or
// stands in the same one. It is marked like any other line but does not reach the handlers.
TEST_F(RecordDispatcherTest, ARecordSentAgainIsMarkedWithoutBooking)
{
    dispatcher.addFrameListText(received(CallA));
    dispatcher.tick();
    // The ACK was lost on the line: the exchange sends the same record again, later in the
    // day and also within one tick.
    dispatcher.addFrameListText(received(CallA));
    dispatcher.addFrameListText(received(CallB));
    dispatcher.addFrameListText(received(CallB));
    dispatcher.tick();

    EXPECT_THAT(handlers.records, ElementsAre(CallA, CallB));
    // Two copies each of CallA and CallB make four marked lines for two bookings.
    EXPECT_EQ(dispatcher.frameList().filter(QStringLiteral(">>S: <STX>")).size(), 4);
}

// Added text is written before any tick runs, so a stop between arrival and dispatch does not lose
// the line.
TEST_F(RecordDispatcherTest, AcceptedLinesAreInTheFrameListFileAtOnce)
{
    dispatcher.addFrameListText(received(CallA));
    // The first CR LF ends the record's line and the second is the empty entry behind it.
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
    // A folder under the file's name makes the append fail, while the list in memory can still
    // grow.
    QDir(folder.path()).mkpath(QStringLiteral("Actions/28.12.2007.snt")); // a folder: no file to append to
    dispatcher.addFrameListText(received(CallB));
    // The answer covers the lines added since the last call. CallB could not be written, so it is
    // false, although the earlier lines are on disk.
    EXPECT_FALSE(dispatcher.secureReceivedLines());
    EXPECT_EQ(dispatcher.frameList().filter(QStringLiteral("S: ")).size(), 2); // kept in memory
    EXPECT_TRUE(dispatcher.secureReceivedLines()); // nothing new since
}

// The dispatcher changes days only in a tick. Until then added text goes to the day it last read;
// the tick then loads the new day's lists, writes the whole frame list to the new file and books
// what is still unmarked there.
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

    // The list moves to the new day's file whole; the day lists come from the new day's files.
    EXPECT_EQ(file(QStringLiteral("29.12.2007"), ".snt"),
              ">>" + received(CallA) + ">>\r\n>>" + received(CallB) + ">>\r\n");
    // A new call goes to the top of the day list, above what the file already held.
    EXPECT_EQ(file(QStringLiteral("29.12.2007"), ".grs"), CallB + "\r\nearlier line of the 29th\r\n");
    // CallB arrived while the 28th was still current but was booked after the change, so this file
    // has only CallA.
    EXPECT_EQ(file(QStringLiteral("28.12.2007"), ".grs"), CallA + "\r\n");
    EXPECT_THAT(dispatcher.dayList(DayList::Calls), ElementsAre(CallB, QStringLiteral("earlier line of the 29th")));
}

TEST_F(RecordDispatcherTest, AStopBeforeTheTickOfANewDayLosesNoLine)
{
    dispatcher.addFrameListText(received(CallA));
    dispatcher.tick();
    date.set(QDate(2007, 12, 29));
    dispatcher.addFrameListText(received(CallB)); // still in the 28th's file; no tick follows

    // Stands for a program start on the 29th: a new dispatcher with an empty memory, which learns
    // of CallB only from the files.
    RecordDispatcher restarted(dayFiles);
    test::RecordingHandlers handlers2{restarted};
    restarted.setHandlers(&handlers2);
    restarted.loadFrameList();
    restarted.tick();
    // CallA is already marked in the 28th's file and is not booked again; CallB is unmarked there
    // and is taken over.
    EXPECT_THAT(handlers2.records, ElementsAre(CallB));
    // Only the line still to be handed on moves to the new day's file. Marked and empty lines stay
    // behind in the old one.
    EXPECT_EQ(file(QStringLiteral("29.12.2007"), ".snt"), ">>" + received(CallB));

    // A later start on the same day books nothing again.
    RecordDispatcher again(dayFiles);
    test::RecordingHandlers handlers3{again};
    again.setHandlers(&handlers3);
    // CallB is now marked in the 29th's file and still unmarked in the 28th's, so this load must
    // not fetch it from the earlier day a second time.
    again.loadFrameList();
    again.tick();
    EXPECT_TRUE(handlers3.records.isEmpty());
}

// With batching handlers a tick hands over its records first and commits them together. Day lines
// and marks wait for the commit, so a failed one leaves the records ready for another try and not
// half booked.
TEST_F(RecordDispatcherTest, ABatchWritesItsDayLinesAndMarksOnlyOnceCommitted)
{
    handlers.batching = true;
    handlers.commit = [] { throw AppError(QStringLiteral("database is locked")); };
    dispatcher.addFrameListText(received(CallA));
    dispatcher.addFrameListText(received(CallB));
    dispatcher.addFrameListText(received(CallB)); // sent again: booked once

    dispatcher.tick();
    EXPECT_THAT(handlers.records, ElementsAre(CallB, CallA));
    // The handlers have seen both calls, but without a commit no day line may be left in the file
    // or in memory.
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("Actions/28.12.2007.grs"))));
    EXPECT_TRUE(dispatcher.dayList(DayList::Calls).isEmpty());
    // Only the copy sent again is marked; the record it repeats waits for the next tick.
    EXPECT_EQ(dispatcher.frameList().filter(QStringLiteral(">>S: ")).size(), 1);
    EXPECT_THAT(errorLog().toStdString(), HasSubstr("database is locked"));

    handlers.commit = nullptr;
    dispatcher.tick();
    // Both records are handed over again, because nothing from the first attempt counts as booked.
    EXPECT_THAT(handlers.records, ElementsAre(CallB, CallA, CallB, CallA));
    // CallB is handed on first and CallA after it. Each goes to the top of the list, so CallA ends
    // up above CallB.
    EXPECT_THAT(dispatcher.dayList(DayList::Calls), ElementsAre(CallA, CallB));
    EXPECT_EQ(file(QStringLiteral("28.12.2007"), ".grs"), CallA + "\r\n" + CallB + "\r\n");
    // Three marked copies: CallA, CallB and the repeat of CallB that was marked in the first tick.
    EXPECT_EQ(dispatcher.frameList().filter(QStringLiteral(">>S: ")).size(), 3);
    EXPECT_EQ(sntFile().count(QStringLiteral(">>S: ")), 3);
}

TEST_F(RecordDispatcherTest, DayListsAreReloadedFromTheirFilesEveryTick)
{
    // Written past the dispatcher, so the line can only show up if the tick reads the file again.
    folder.writeFile(QStringLiteral("Actions/28.12.2007.mnb"), "10:00  101 GUEST   %0 IND. 2 Adet   Su\r\n");
    dispatcher.tick();
    EXPECT_THAT(dispatcher.dayList(DayList::Minibar),
                ElementsAre(QStringLiteral("10:00  101 GUEST   %0 IND. 2 Adet   Su")));
    EXPECT_TRUE(dispatcher.dayList(DayList::Calls).isEmpty());
}

// Day lists are read before anything is dispatched. If one cannot be read, the tick stops there:
// no record is handed on, no line is marked and the operations file is not written. The next tick
// starts over.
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
    // The record waited unmarked through the failed tick and is booked as soon as the list can be
    // read.
    EXPECT_THAT(handlers.records, ElementsAre(CallA));
    EXPECT_EQ(file(QStringLiteral("28.12.2007"), ".ccw"), QStringLiteral("operations line\r\n"));
}

TEST_F(RecordDispatcherTest, RestartHandsOnEveryUnmarkedLineOfTheDayExactlyOnce)
{
    // What the previous run left: a record handed on, one accepted just before the stop, one
    // that failed, and the program's own frame.
    folder.writeFile(QStringLiteral("Actions/28.12.2007.snt"),
                     CodePage::fromUnicode(">>" + received(CallA) + ">>\r\n" + received(CallB) + "\r\n!!"
                                           + received(CallC) + "\r\nF: <STX>K 28/12/07\\r\\n22<ETX>\r\n\r\n"));
    // Loading restores the marks along with the lines. Those with >> count as handed on, those
    // with !! as failed, and the rest are still open.
    dispatcher.loadFrameList();
    // The record handed on before the stop comes again: it is known.
    dispatcher.addFrameListText(received(CallA));
    dispatcher.tick();
    dispatcher.tick();

    // Of the four records only CallB is booked. CallA is known from its marked line although it
    // came in again, CallC carries the failure mark, and the F line is the program's own.
    EXPECT_THAT(handlers.records, ElementsAre(CallB));

    // A second start on the same day finds every line marked.
    DayFiles secondFiles{date};
    RecordDispatcher second{secondFiles};
    test::RecordingHandlers secondHandlers{second};
    second.setHandlers(&secondHandlers);
    second.loadFrameList();
    // Reading the file back gives the same entries as the list in memory, empty ones and marks
    // included.
    EXPECT_EQ(second.frameList(), dispatcher.frameList());
    second.tick();
    EXPECT_TRUE(secondHandlers.records.isEmpty());
    // The failure mark outlasts the restart, so a failed record is not tried again merely because
    // the program was started anew.
    EXPECT_EQ(second.frameList().filter(QStringLiteral("!!S: ")).size(), 1);
}

// One record that fails must not hold up the others. It gets !! in place of >>, its text and the
// message go to the error log, recordFailed is emitted once, and the tick carries on with the
// older lines.
TEST_F(RecordDispatcherTest, AFailedRecordIsMarkedLoggedAndDoesNotBlockOlderLines)
{
    QStringList failures;
    QObject::connect(&dispatcher, &RecordDispatcher::recordFailed,
                     [&](const QString&, const QString& message) { failures << message; });
    handlers.before = [](const QString& record) {
        if (record == CallB)
            throw AppError(QStringLiteral("ICHAT okunamadı"));
    };
    for (const QString& record : {CallA, CallB, CallC})
        dispatcher.addFrameListText(received(record));

    dispatcher.tick();
    dispatcher.tick(); // not retried by itself

    // CallB appears once because the recorder notes it before the hook throws; a retry by the
    // second tick would add it again.
    EXPECT_THAT(handlers.records, ElementsAre(CallC, CallB, CallA));
    // Each text takes two entries, so CallA is at 0, CallB at 2 and CallC at 4.
    EXPECT_EQ(dispatcher.frameList().at(2), "!!" + received(CallB).chopped(2));
    EXPECT_THAT(sntFile().toStdString(), HasSubstr(("!!" + received(CallB)).toStdString()));
    EXPECT_THAT(failures, ElementsAre(QStringLiteral("ICHAT okunamadı")));
    EXPECT_THAT(errorLog().toStdString(), HasSubstr("ICHAT okunamad"));
    EXPECT_THAT(errorLog().toStdString(), HasSubstr(CallB.toStdString()));
    EXPECT_TRUE(prompter.dialogs.empty());

    // Handed on again by hand, it is booked once the cause is gone.
    handlers.before = nullptr;
    // Entry 0 was booked and has the >> mark, so it is refused; only a failed line can be given
    // back to the dispatcher.
    EXPECT_FALSE(dispatcher.retryLine(0));
    EXPECT_TRUE(dispatcher.retryLine(2));
    // retryLine does not book by itself. It opens the line again, and the next tick hands it on.
    dispatcher.tick();
    EXPECT_THAT(handlers.records, ElementsAre(CallC, CallB, CallA, CallB));
    EXPECT_EQ(dispatcher.frameList().at(2), ">>" + received(CallB).chopped(2));
}

// A dialog opened from a timer tick would wait for somebody to answer it. During the tick the
// request therefore goes to the error log instead of the installed prompter, and the handler's
// abort marks the line as failed.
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
    EXPECT_TRUE(dispatcher.frameList().first().startsWith("!!"));
    EXPECT_THAT(errorLog().toStdString(), HasSubstr("Bağlantı hatası"));
    // The prompter in force before the tick must be back afterwards, so that dialogs outside it
    // work as usual.
    EXPECT_EQ(&Prompter::instance(), &prompter);
}

// A handler may run an event loop in which the timer fires again. The inner tick has to return
// without touching the list, or the record in progress, which has no mark yet, would be booked
// twice.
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
    // The flag has to be cleared at the end; left set, it would turn every later tick away.
    EXPECT_FALSE(dispatcher.isDispatching());
}

// Without handlers a record has nowhere to go. Marking its line would lose it, so it stays open
// until handlers are set and the next tick comes.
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
    // Added text is split at each line end, CR LF or a bare LF, and what follows the last one is
    // kept even when empty. "A" with CR LF therefore gives two entries.
    EXPECT_THAT(DayFiles::addedLines(QStringLiteral("A\r\n")), ElementsAre(QStringLiteral("A"), QString()));
    EXPECT_THAT(DayFiles::addedLines(QStringLiteral("A\nB")), ElementsAre(QStringLiteral("A"), QStringLiteral("B")));
    folder.writeFile(QStringLiteral("Actions/28.12.2007.rst"), "\xDC\x6E\x69\x74\x65\r\nB\nC\r\n\r\n");
    // In a file the last line end closes a line and opens no new one. The four line ends here give
    // four entries, the last being the blank line that was really there.
    EXPECT_THAT(dayFiles.load(DayFiles::RoomStatus),
                ElementsAre(QStringLiteral("Ünite"), QStringLiteral("B"), QStringLiteral("C"), QString()));
}

} // namespace
} // namespace velmora
