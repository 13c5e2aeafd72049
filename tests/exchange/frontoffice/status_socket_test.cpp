/*
 * Runs a StatusSocket against real TCP clients on the loopback address and checks its answers, its
 * time-outs, its connection limit and its port failures. The fixture owns a server on a port
 * chosen by the system and collects failure messages in reports, while the port failure tests
 * build their own server. Connecting, reading and dropping are asynchronous, so the tests wait for
 * a state on the client's side, the server's side or both before they go on. The heavier tests end
 * by checking that a new client is still served.
 */
#include "exchange/frontoffice/StatusSocket.h"

#include "exchange/frontoffice/EventWait.h"

#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace VELMORA_TEST_FILE {

using velmora::PortFailure;
using velmora::StatusSocket;
using velmora::StatusSocketLimits;
using velmora::test::pumpEvents;
using velmora::test::waitUntil;

// A front-office client on the loopback address.
class Client {
public:
    // Only begins the connection; a test calls waitConnected() before it relies on it.
    explicit Client(int port) { m_socket.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(port)); }

    bool waitConnected()
    {
        return waitUntil([this] { return m_socket.state() == QAbstractSocket::ConnectedState; });
    }
    bool waitDropped()
    {
        return waitUntil([this] { return m_socket.state() == QAbstractSocket::UnconnectedState; });
    }
    void send(const QByteArray& bytes)
    {
        m_socket.write(bytes);
        // Hands the bytes to the system at once, as far as it takes them, instead of leaving them
        // for the event loop. Pieces sent with a pause between them therefore do not gather in the
        // socket's own buffer.
        m_socket.flush();
    }
    // The next count bytes of answers, or what arrived before the deadline.
    QByteArray read(qsizetype count)
    {
        // The result is not checked here: after a time-out the read returns fewer bytes, and the
        // caller's comparison fails showing what did arrive.
        waitUntil([&] { return m_socket.bytesAvailable() >= count; });
        return m_socket.read(count);
    }
    QTcpSocket& socket() { return m_socket; }

private:
    QTcpSocket m_socket;
};

class StatusSocketTest : public ::testing::Test {
protected:
    // The returned reference is valid until the fixture ends or startServer() is called again,
    // which replaces the server.
    StatusSocket& startServer(StatusSocketLimits limits = {})
    {
        m_server = std::make_unique<StatusSocket>([this](const PortFailure& f) { reports << f.message; }, limits);
        // Port 0 lets the system pick a free port, so tests do not collide over a fixed number;
        // clients then ask port() for the real one.
        EXPECT_TRUE(m_server->start(0));
        EXPECT_NE(m_server->port(), 0);
        return *m_server;
    }
    int port() const { return m_server->port(); }
    // The server still serves: a new client asking gets "OK".
    void expectNewClientServed()
    {
        // A failed ASSERT leaves only this helper, not the test that called it.
        Client client(port());
        ASSERT_TRUE(client.waitConnected());
        client.send("DezoroKontrol");
        EXPECT_EQ(client.read(2), "OK");
    }

    // Declared before m_server, so it is destroyed after it: the server's callback writes here and
    // must not outlive the list.
    QStringList reports;

private:
    std::unique_ptr<StatusSocket> m_server;
};

TEST_F(StatusSocketTest, AnswersEachRequestOnOneConnectionWithoutLineEnds)
{
    startServer();
    Client client(port());
    ASSERT_TRUE(client.waitConnected());

    const std::pair<QByteArray, QByteArray> exchanges[] = {
        {"DezoroKontrol", "OK"},
        {"dezorokontrol", "NO"},
        {"DezoroKontrol\r\n", "NO"},
        {"x", "NO"},
        {"DezoroKontrol", "OK"},
    };
    // Each answer is awaited before the next request goes out. Sent together, the texts could
    // reach the server in one read and be judged as one, for example "x" joined to the request
    // after it.
    for (const auto& [request, answer] : exchanges) {
        client.send(request);
        EXPECT_EQ(client.read(2), answer) << request.toStdString();
    }
    EXPECT_EQ(client.socket().state(), QAbstractSocket::ConnectedState);
    // No answer was longer than its two bytes and none came twice.
    EXPECT_EQ(client.socket().bytesAvailable(), 0);
    EXPECT_TRUE(reports.isEmpty());
}

TEST_F(StatusSocketTest, JoinsARequestSentInPieces)
{
    startServer();
    Client client(port());
    ASSERT_TRUE(client.waitConnected());

    client.send("Dezoro");
    // The pause gives the server time to read this piece alone; without it the stream could
    // deliver the pieces joined and the test would not exercise the joining.
    pumpEvents(20);
    client.send("Kont");
    pumpEvents(20);
    client.send("rol");
    EXPECT_EQ(client.read(2), "OK");
    pumpEvents(20);
    EXPECT_EQ(client.socket().bytesAvailable(), 0);
}

TEST_F(StatusSocketTest, AnswersRequestsSentBackToBack)
{
    startServer();
    Client client(port());
    ASSERT_TRUE(client.waitConnected());

    client.send("DezoroKontrol");
    client.send("DezoroKontrol");
    // The two requests may arrive in one read or in two; the answer is the same either way.
    EXPECT_EQ(client.read(4), "OKOK");
}

TEST_F(StatusSocketTest, RefusesARequestLeftHalfSentAndServesTheNext)
{
    StatusSocketLimits limits;
    // Short enough for the test to wait it out. "Dezo" is never completed, so the refusal can come
    // only from this time-out.
    limits.partialRequestTimeoutMs = 20;
    startServer(limits);
    Client client(port());
    ASSERT_TRUE(client.waitConnected());

    client.send("Dezo");
    EXPECT_EQ(client.read(2), "NO");
    // Had "Dezo" still been held, this text would have been joined to it and refused.
    client.send("DezoroKontrol");
    EXPECT_EQ(client.read(2), "OK");
}

TEST_F(StatusSocketTest, DropsASilentClient)
{
    StatusSocketLimits limits;
    limits.idleTimeoutMs = 20;
    StatusSocket& server = startServer(limits);
    Client client(port());
    ASSERT_TRUE(client.waitConnected());

    EXPECT_TRUE(client.waitDropped());
    // The client may see the drop before the server has updated its count, so this is waited for
    // separately.
    EXPECT_TRUE(waitUntil([&] { return server.connectionCount() == 0; }));
}

TEST_F(StatusSocketTest, AtTheLimitTheClientIdleLongestMakesRoom)
{
    StatusSocketLimits limits;
    limits.maxConnections = 2;
    StatusSocket& server = startServer(limits);
    Client first(port());
    ASSERT_TRUE(first.waitConnected());
    Client second(port());
    ASSERT_TRUE(second.waitConnected());
    // A client counts as connected once the system has completed the handshake, possibly before
    // the server has accepted it. Waiting for the count makes sure that the limit of 2 is really
    // reached before third arrives.
    ASSERT_TRUE(waitUntil([&] { return server.connectionCount() == 2; }));
    // Makes the older connection the more recently active one, so that dropping second shows the
    // choice going by idle time and not by age.
    first.send("DezoroKontrol");
    EXPECT_EQ(first.read(2), "OK");

    // second has been idle longer than first.
    Client third(port());
    ASSERT_TRUE(third.waitConnected());
    EXPECT_TRUE(second.waitDropped());
    third.send("DezoroKontrol");
    EXPECT_EQ(third.read(2), "OK");
    first.send("DezoroKontrol");
    EXPECT_EQ(first.read(2), "OK");
    EXPECT_EQ(server.connectionCount(), 2);
}

TEST_F(StatusSocketTest, ARequestRightAfterAFloodOfClosedClientsIsServed)
{
    startServer();
    // A round opens 6 batches of 50, so 300 clients, and keeps them all until its end. Repeating
    // it shows that the server recovers from one flood before the next.
    for (int round = 0; round < 3; ++round) {
        std::vector<std::unique_ptr<QTcpSocket>> clients;
        for (int batch = 0; batch < 6; ++batch) { // under the listen backlog each
            for (int i = 0; i < 50; ++i) {
                clients.push_back(std::make_unique<QTcpSocket>());
                clients.back()->connectToHost(QHostAddress::LocalHost, static_cast<quint16>(port()));
            }
            ASSERT_TRUE(waitUntil([&] {
                return std::all_of(clients.begin(), clients.end(), [](const auto& c) {
                    // A client the server let go to make room is unconnected again.
                    const auto state = c->state();
                    // Requiring every client to be connected would never succeed once the server
                    // has dropped some; what matters is that no attempt is still under way.
                    return state == QAbstractSocket::ConnectedState || state == QAbstractSocket::UnconnectedState;
                });
            })) << "round " << round;
        }
        for (const auto& c : clients)
            c->disconnectFromHost();
        // No time for the server to see them go.
        SCOPED_TRACE(round);
        expectNewClientServed();
    }
}

TEST_F(StatusSocketTest, SurvivesAThousandConnectionsOpenedAndDropped)
{
    StatusSocket& server = startServer();
    // Batches stay under the listen backlog, and over the connection limit.
    constexpr int Batches = 25;
    // 25 batches of 40 make the thousand connections.
    constexpr int PerBatch = 40;
    for (int batch = 0; batch < Batches; ++batch) {
        std::vector<std::unique_ptr<QTcpSocket>> clients;
        for (int i = 0; i < PerBatch; ++i) {
            clients.push_back(std::make_unique<QTcpSocket>());
            clients.back()->connectToHost(QHostAddress::LocalHost, static_cast<quint16>(port()));
        }
        ASSERT_TRUE(waitUntil([&] {
            for (const auto& c : clients) {
                const auto state = c->state();
                // Any other state means that the attempt, or the closing, is still in progress.
                if (state != QAbstractSocket::ConnectedState && state != QAbstractSocket::UnconnectedState)
                    return false;
            }
            return true;
        })) << "batch " << batch;
        for (const auto& c : clients) {
            // Even batches are cut off at once and odd ones closed in an orderly way, so the
            // server meets both kinds of ending.
            if (batch % 2 == 0)
                c->abort();
            else
                c->disconnectFromHost();
        }
        pumpEvents(1);
    }
    // Each connection must have been released, whichever way it ended.
    EXPECT_TRUE(waitUntil([&] { return server.connectionCount() == 0; }));

    expectNewClientServed();
}

TEST_F(StatusSocketTest, AnswersAMegabyteOfGarbageWithRefusalsOnly)
{
    startServer();
    Client flooder(port());
    ASSERT_TRUE(flooder.waitConnected());

    // Left uninitialized because the loop below writes every byte.
    QByteArray garbage(1 << 20, Qt::Uninitialized);
    // The fixed seed gives the same bytes on each run, so a failure can be repeated.
    QRandomGenerator random(12);
    for (char& byte : garbage)
        byte = static_cast<char>(random.bounded(256));
    // Keeps the garbage from opening with a byte that could begin a request.
    garbage[0] = 'x';
    flooder.send(garbage);

    // Every read of at most a chunk is one foreign text, so the whole megabyte has been read
    // once this many refusals have come back.
    const qsizetype refusals = garbage.size() / (StatusSocketLimits{}.readChunkBytes + 16) + 1;
    QByteArray answers;
    EXPECT_TRUE(waitUntil([&] {
        // readAll() empties the socket, so the answers have to be gathered across the repeated
        // calls of this condition.
        answers += flooder.socket().readAll();
        return answers.size() >= 2 * refusals;
    }));
    // The stream may have been caught in the middle of a "NO"; an odd last byte is cut off so that
    // only whole answers are compared.
    answers.chop(answers.size() % 2);
    EXPECT_EQ(answers, QByteArray("NO").repeated(answers.size() / 2));
    EXPECT_EQ(flooder.socket().state(), QAbstractSocket::ConnectedState);

    expectNewClientServed();
}

TEST_F(StatusSocketTest, DropsAClientThatAsksAndNeverReadsItsAnswers)
{
    StatusSocket& server = startServer();
    Client greedy(port());
    ASSERT_TRUE(greedy.waitConnected());
    // Takes nothing off the line: the answers pile up in the program.
    greedy.socket().setReadBufferSize(1);
    // A small receive buffer in the system as well, so that less is absorbed there before the
    // answers back up to the server.
    greedy.socket().setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, 4096);

    const QByteArray requests = QByteArray("DezoroKontrol").repeated(1000);
    EXPECT_TRUE(waitUntil(
        [&] {
        // Tops up only when less than one block of 13,000 bytes is waiting, so the client's own
        // queue stays below two blocks however long the drop takes.
        if (greedy.socket().bytesToWrite() < requests.size())
            greedy.socket().write(requests);
        return greedy.socket().state() == QAbstractSocket::UnconnectedState;
        },
        30000));
    EXPECT_TRUE(waitUntil([&] { return server.connectionCount() == 0; }));
    expectNewClientServed();
}

TEST_F(StatusSocketTest, ReportsATakenPortAndCanStartElsewhere)
{
    // Stays open to the end of the test, so the port remains taken while the server tries it.
    QTcpServer holder;
    ASSERT_TRUE(holder.listen(QHostAddress::Any, 0));
    const int taken = holder.serverPort();

    StatusSocket server([this](const PortFailure& f) { reports << f.message; });
    EXPECT_FALSE(server.start(taken));
    EXPECT_FALSE(server.isListening());
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports[0], QStringLiteral("Durum soketi %1 portunda açılamadı: "
                                         "port başka bir program tarafından kullanılıyor.").arg(taken));

    // The same object can be started again after a failure, and a successful start adds no report.
    EXPECT_TRUE(server.start(0));
    EXPECT_EQ(reports.size(), 1);
}

TEST_F(StatusSocketTest, ReportsAPortOutOfRange)
{
    StatusSocket server([this](const PortFailure& f) { reports << f.message; });
    // Above 65535, the highest port. Narrowed to 16 bits it would become 4464, a valid port, so
    // the range has to be checked on the full int.
    EXPECT_FALSE(server.start(70000));
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports[0], QStringLiteral("Durum soketi 70000 portunda açılamadı: geçersiz port numarası."));
}

TEST_F(StatusSocketTest, StopDropsClientsAndClosesThePort)
{
    StatusSocket& server = startServer();
    // Kept from before stop(), because the late client needs the old number after listening has
    // ended.
    const int was = port();
    Client client(was);
    ASSERT_TRUE(client.waitConnected());
    // Makes sure that the server has accepted the client, so stop() has a connection to drop.
    ASSERT_TRUE(waitUntil([&] { return server.connectionCount() == 1; }));

    server.stop();
    EXPECT_FALSE(server.isListening());
    EXPECT_TRUE(client.waitDropped());
    EXPECT_EQ(server.connectionCount(), 0);
    Client late(was);
    // Nothing listens there any more, so the attempt falls back to unconnected.
    EXPECT_TRUE(late.waitDropped());
}

} // namespace
