// The command queue on a live line: the DS200 stand-in acknowledges, refuses or ignores
// the frames, and the answer time-out runs on the injected clock.
#include "exchange/frontoffice/CommandQueue.h"
#include "exchange/frontoffice/FrontOfficeLineTest.h"
#include "platform/Errors.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace velmora {
namespace VELMORA_TEST_FILE {

using ::testing::ElementsAre;
using test::Ds200Stub;
using test::pumpUntil;

// Adds a record of how each command ended, so a test can check the outcomes and their order
// together.
class CommandQueueTest : public test::FrontOfficeLineTest {
protected:
    // Queues a command that notes its outcome in `outcomes` ("+G 101 07:30" or "-...").
    bool send(const QString& text, const QString& key = {})
    {
        // The line end is added to the text but not to the noted outcome. The result is that of
        // enqueue(), false when the key is already queued.
        CommandQueue::Command command;
        command.text = text + QStringLiteral("\r\n");
        command.key = key;
        command.delivered = [this, text] { outcomes << QLatin1Char('+') + text; };
        command.undelivered = [this, text] { outcomes << QLatin1Char('-') + text; };
        return queue.enqueue(std::move(command));
    }

    QStringList outcomes;
};

TEST_F(CommandQueueTest, AckDeliversAtOnceWhileNakIsTriedThreeTimes)
{
    // An ACK ends the command after one frame. A NAK repeats the same frame until three have gone
    // out, and then the command is reported undelivered once.
    const struct {
        const char* name;
        Ds200Stub::CommandReply reply;
        int frames;
        const char* outcome;
    } cases[] = {
        {"ACK", Ds200Stub::CommandReply::Ack, 1, "+G 101 07:30"},
        {"NAK", Ds200Stub::CommandReply::Nak, 3, "-G 101 07:30"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both cases share one fixture, so an outcome left from the ACK case would fail the NAK
        // case.
        outcomes.clear();
        connectExchange(replying(c.reply));
        ASSERT_TRUE(send(QStringLiteral("G 101 07:30")));
        ASSERT_TRUE(drainQueue());
        EXPECT_EQ(commands(), QStringList(c.frames, QStringLiteral("G 101 07:30\r\n")));
        EXPECT_THAT(outcomes, ElementsAre(QString::fromLatin1(c.outcome)));
        driver.tDisconnect();
    }
}

TEST_F(CommandQueueTest, AnOutcomeThatFailsIsLoggedAndTheNextCommandGoesOn)
{
    connectExchange(replying(Ds200Stub::CommandReply::Ack));
    CommandQueue::Command failing;
    failing.text = QStringLiteral("G 101 07:30\r\n");
    // The exception comes out of the callback after the ACK. The queue has to catch it and still
    // drop the command, or "I 102" behind it would never be sent.
    failing.delivered = [] { throw AppError(QStringLiteral("folyo yazılamadı")); };
    ASSERT_TRUE(queue.enqueue(std::move(failing)));
    ASSERT_TRUE(send(QStringLiteral("I 102")));
    ASSERT_TRUE(drainQueue());
    EXPECT_THAT(outcomes, ElementsAre(QStringLiteral("+I 102")));
    EXPECT_TRUE(folder.readFile(QStringLiteral("Errors/ErrorLog.Txt")).contains("folyo"));
}

TEST_F(CommandQueueTest, OneCommandAtATimeAndNoAnswerWaitsFiveSecondsOnTheClock)
{
    connectExchange(replying(Ds200Stub::CommandReply::None));
    ASSERT_TRUE(send(QStringLiteral("G 101 07:30")));
    ASSERT_TRUE(send(QStringLiteral("I 102")));

    // Two commands are queued but one frame is out: the second is held back until the first has
    // ended.
    ASSERT_TRUE(pumpUntil([&] { return commands().size() == 1; }));
    clock.advance(CommandQueue::AckWaitMs - 1);
    // The predicate is never true, so this just runs the event loop for three check periods,
    // enough for a time-out taken too early to show as a second frame.
    pumpUntil([] { return false; }, 3 * CommandQueue::TimeoutCheckMs); // nothing may follow yet
    EXPECT_EQ(commands().size(), 1);

    for (int frames = 2; frames <= 3; ++frames) {
        // The first step adds the millisecond left out above, which completes AckWaitMs exactly.
        // The third frame needs a whole wait again, because the time runs anew for each try.
        clock.advance(frames == 2 ? 1 : CommandQueue::AckWaitMs);
        ASSERT_TRUE(pumpUntil([&] { return commands().size() == frames; }));
    }
    // The last try gets its full wait as well, so the third frame alone does not yet mean failure.
    EXPECT_TRUE(outcomes.isEmpty());
    clock.advance(CommandQueue::AckWaitMs);
    ASSERT_TRUE(pumpUntil([&] { return outcomes.size() == 1; }));
    EXPECT_THAT(outcomes, ElementsAre(QStringLiteral("-G 101 07:30")));
    // The next command waits as long again: a late answer to the last try is no answer to it.
    pumpUntil([] { return false; }, 3 * CommandQueue::TimeoutCheckMs);
    EXPECT_EQ(commands().size(), 3);
    clock.advance(CommandQueue::AckWaitMs);
    ASSERT_TRUE(pumpUntil([&] { return commands().size() == 4; }));
    EXPECT_EQ(commands().last(), QStringLiteral("I 102\r\n"));
    // A command in flight still counts in size() until it is answered or given up.
    EXPECT_EQ(queue.size(), 1);
}

TEST_F(CommandQueueTest, ALateAnswerToAnEarlierTryIsNotTakenForTheNextCommand)
{
    Ds200Stub& exchange = connectExchange(replying(Ds200Stub::CommandReply::None));
    ASSERT_TRUE(send(QStringLiteral("G 101 07:30")));
    ASSERT_TRUE(send(QStringLiteral("I 102")));
    ASSERT_TRUE(pumpUntil([&] { return commands().size() == 1; }));
    clock.advance(CommandQueue::AckWaitMs); // no answer in time: tried again
    ASSERT_TRUE(pumpUntil([&] { return commands().size() == 2; }));

    // The exchange answers both tries of the first command, late; it never answers the second.
    exchange.sendStray(QByteArray(1, '\x06'));
    // One ACK settles the command although two tries are out, which leaves one more answer owed by
    // the exchange.
    ASSERT_TRUE(pumpUntil([&] { return outcomes.size() == 1; }));
    exchange.sendStray(QByteArray(1, '\x06'));
    // The second ACK must have been sent and read before the clock moves, otherwise it could
    // arrive while "I 102" is waiting and blur what is tested.
    ASSERT_TRUE(pumpUntil([&] { return exchange.drained() && driver.fszLog() == QStringLiteral("S: <ACK>\r\n"); }));
    pumpUntil([] { return false; }, 3 * CommandQueue::TimeoutCheckMs);

    // Four waits are enough: one quiet wait before "I 102" may go out, then one for each of its
    // three tries.
    for (int n = 0; n < 4 && queue.size() > 0; ++n) {
        clock.advance(CommandQueue::AckWaitMs);
        pumpUntil([] { return false; }, 3 * CommandQueue::TimeoutCheckMs);
    }
    EXPECT_THAT(outcomes, ElementsAre(QStringLiteral("+G 101 07:30"), QStringLiteral("-I 102")));
    // The full number of tries shows that the stray ACK was not taken as an answer to any of them.
    EXPECT_EQ(commands().count(QStringLiteral("I 102\r\n")), CommandQueue::MaxTries);
}

TEST_F(CommandQueueTest, KeyIsQueuedOnceAndNothingGoesOutWhileTheLinkIsDown)
{
    connectExchange();
    linkUp = false;
    // A link that is down does not stop queuing. The second call is refused because its key is
    // still in the queue.
    EXPECT_TRUE(send(QStringLiteral("C 101  1 101.ALI"), QStringLiteral("guest 1")));
    EXPECT_FALSE(send(QStringLiteral("C 101  1 101.ALI"), QStringLiteral("guest 1")));
    EXPECT_TRUE(queue.contains(QStringLiteral("guest 1")));
    EXPECT_EQ(queue.size(), 1);

    // With the link down the command ends as undelivered without a frame, instead of waiting for
    // the link.
    ASSERT_TRUE(drainQueue());
    EXPECT_THAT(outcomes, ElementsAre(QStringLiteral("-C 101  1 101.ALI")));
    EXPECT_TRUE(stub->commands().isEmpty());
    // The key is free again once its command has ended, so a failed command can be queued anew.
    EXPECT_FALSE(queue.contains(QStringLiteral("guest 1")));
}

} // namespace
} // namespace velmora
