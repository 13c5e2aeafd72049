// The DS200 stand-in keeps a record until the program acknowledges it: refused, unanswered,
// answered on a line that lost the answer, or cut short by a new handshake, it comes again.
#include "support/ds200/Ds200Records.h"
#include "support/ds200/Ds200Stub.h"
#include "support/ds200/Ds200StubRunner.h"
#include "support/ds200/PtyPair.h"

#include <QElapsedTimer>

#include <functional>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace velmora {
namespace VELMORA_TEST_FILE {

using test::Ds200Stub;

constexpr char Stx = 0x02, Etx = 0x03, Enq = 0x05, Ack = 0x06, Nak = 0x15;

// The stand-in answers from its own thread: a guard of 3 s, never a measurement.
bool eventually(const std::function<bool()>& done)
{
    QElapsedTimer guard;
    guard.start();
    while (!done() && guard.elapsed() < 3000)
        ::usleep(1000);
    // Asked once more after the loop, so a condition that comes true right at the deadline still
    // counts.
    return done();
}

// The program's end of the line, spoken by hand.
class ProgramSide {
public:
    // Non-blocking, so a read with nothing waiting returns at once and the 3 s guards below can
    // end their loops.
    explicit ProgramSide(const QString& device)
        : m_fd(::open(device.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK))
    {
    }
    ~ProgramSide() { ::close(m_fd); }

    // A failed ASSERT leaves only this function; the calling test goes on.
    void send(char byte) const { ASSERT_EQ(::write(m_fd, &byte, 1), 1); }

    // The next frame from STX to ETX (empty when none comes within 3 s).
    QByteArray frame()
    {
        QElapsedTimer guard;
        guard.start();
        while (guard.elapsed() < 3000) {
            const qsizetype start = m_in.indexOf(Stx);
            const qsizetype end = start < 0 ? -1 : m_in.indexOf(Etx, start);
            if (end >= 0) {
                const QByteArray frame = m_in.mid(start, end - start + 1);
                // Drops any bytes ahead of the STX too, but keeps what follows the ETX, so two
                // frames arriving in one read are returned by two calls.
                m_in.remove(0, end + 1);
                return frame;
            }
            pollfd pfd{m_fd, POLLIN, 0};
            ::poll(&pfd, 1, 20);
            char buffer[512];
            const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
            if (n > 0)
                m_in.append(buffer, n);
        }
        return {};
    }

    void handshake()
    {
        send(Enq);
        QElapsedTimer guard;
        guard.start();
        while (!m_in.contains(Enq) && guard.elapsed() < 3000) {
            char buffer[64];
            const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
            if (n > 0)
                m_in.append(buffer, n);
        }
        m_in.clear();
        send(Ack);
    }

private:
    int m_fd;
    QByteArray m_in;
};

class StandInResendTest : public ::testing::Test {
protected:
    Ds200Stub& start(int replyTimeoutMs = 2000)
    {
        Ds200Stub::Options options;
        options.resendUnacknowledged = true;
        options.replyTimeoutMs = replyTimeoutMs;
        stub = std::make_unique<Ds200Stub>(pty.masterFd(), options);
        runner = std::make_unique<test::Ds200StubRunner>(*stub);
        program.handshake();
        return *stub;
    }

    static QByteArray frameOf(const QByteArray& text) { return Ds200Stub::frameBytes(text, Ds200Stub::Fault::None); }

    // Declaration order matters: the pair must exist before its slave path is opened, and the
    // runner, which refers to the stub, is destroyed before it.
    test::PtyPair pty;
    ProgramSide program{pty.slavePath()};
    std::unique_ptr<Ds200Stub> stub;
    std::unique_ptr<test::Ds200StubRunner> runner;
};

TEST_F(StandInResendTest, ARefusedOrCutRecordComesAgainWholeBeforeTheNext)
{
    const QByteArray first = test::Ds200Records::roomStatus(1);
    const QByteArray second = test::Ds200Records::roomStatus(2);
    Ds200Stub& exchange = start();
    exchange.sendRecord(first, Ds200Stub::Fault::WrongChecksum);
    exchange.sendRecord(second);

    EXPECT_EQ(program.frame(), Ds200Stub::frameBytes(first, Ds200Stub::Fault::WrongChecksum));
    program.send(Nak);
    EXPECT_EQ(program.frame(), frameOf(first));
    program.send(Ack);
    EXPECT_EQ(program.frame(), frameOf(second));
    program.send(Ack);
    EXPECT_TRUE(eventually([&] { return exchange.drained(); }));
    EXPECT_EQ(exchange.acknowledgedRecords(), 2);
    // Three frames for two records: the fault spoils only the first sending, and the repeat after
    // the NAK is the one resend.
    EXPECT_EQ(exchange.resentRecords(), 1);
}

TEST_F(StandInResendTest, ALostAnswerBringsTheSameFrameAgain)
{
    const QByteArray record = test::Ds200Records::call(3);
    Ds200Stub& exchange = start();
    exchange.sendRecord(record, Ds200Stub::Fault::LostAck);

    EXPECT_EQ(program.frame(), frameOf(record));
    program.send(Ack); // lost
    // Comes once the default 2000 ms reply time-out has run, inside the 3 s that frame() waits.
    EXPECT_EQ(program.frame(), frameOf(record));
    program.send(Ack);
    ASSERT_TRUE(eventually([&] { return exchange.drained(); }));
    EXPECT_EQ(exchange.acknowledgedRecords(), 1);
    // Two ACKs were written, but the lost one appears neither here nor in the acknowledged count.
    EXPECT_EQ(exchange.replies(), QByteArray(1, Ack));
}

TEST_F(StandInResendTest, ACutFrameLeftUnansweredComesAgainAfterTheTimeOut)
{
    const QByteArray record = test::Ds200Records::wakeUpReport(5);
    Ds200Stub& exchange = start(50);
    exchange.sendRecord(record, Ds200Stub::Fault::CutOff);

    // The cut frame has no ETX: what ends is the whole frame sent after it.
    EXPECT_EQ(program.frame(), Ds200Stub::frameBytes(record, Ds200Stub::Fault::CutOff) + frameOf(record));
    program.send(Ack);
    EXPECT_TRUE(eventually([&] { return exchange.acknowledgedRecords() == 1; }));
}

TEST_F(StandInResendTest, ARecordInFlightComesAgainAfterANewHandshake)
{
    const QByteArray record = test::Ds200Records::minibar(6);
    // A time-out of 60 s cannot run out within frame()'s 3 s, so only the new handshake can bring
    // the record back.
    Ds200Stub& exchange = start(60000);
    exchange.sendRecord(record);

    EXPECT_EQ(program.frame(), frameOf(record));
    program.handshake(); // the program starts again without having answered
    EXPECT_EQ(program.frame(), frameOf(record));
    EXPECT_EQ(exchange.resentRecords(), 1);
}

} // namespace
} // namespace velmora
