/*
 * Drives the FTP client against a local test server and a temporary folder. The fixture gives each
 * test a fresh client and folder, while the test creates the server and logs in through connect.
 * Files pass from the local folder to the server and back, and the bytes are compared at both
 * ends. Failures are caught by failureOf, which hands the NetError back so that its reply code,
 * curl code and text can be checked. The client keeps its session and current folder between
 * calls, so the order of calls within a test matters.
 */
#include "platform/net/FtpClient.h"
#include "platform/net/NetError.h"
#include "support/net/FtpStandIn.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace velmora {
namespace VELMORA_TEST_FILE {

using test::FtpStandIn;

// Bytes that a text-mode transfer would change.
const QByteArray Binary("line1\r\nline2\n\0\xff\x80 end", 20);

class FtpClientTest : public ::testing::Test {
protected:
    void connect(FtpStandIn& server)
    {
        client.connect(server.host(), server.options().user, server.options().password);
    }
    QString local(const QString& name) const { return folder.filePath(name); }
    // The assertion ends just this helper when the file cannot be opened; the calling test goes
    // on. The file is closed on return, so a following store reads complete contents.
    void writeLocal(const QString& name, const QByteArray& bytes) const
    {
        QFile file(local(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // A file that cannot be opened gives the same empty result as an empty one, so compare with
    // contents that are not empty.
    QByteArray readLocal(const QString& name) const
    {
        QFile file(local(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // The failure of fn, which must raise NetError.
    template <class Fn>
    NetError failureOf(Fn fn)
    {
        // Exceptions of other types pass through and fail the test by themselves.
        try {
            fn();
        } catch (const NetError& error) {
            return error;
        }
        // ADD_FAILURE is used because the fatal assertions return without a value, which a
        // function with a result does not allow. The blank error below lets the caller carry on
        // with its checks.
        ADD_FAILURE() << "no NetError";
        return NetError(QString(), 0, 0);
    }

    QTemporaryDir folder;
    FtpClient client;
};

TEST_F(FtpClientTest, StoresRenamesAndRetrievesBinaryFiles)
{
    FtpStandIn server;
    connect(server);
    ASSERT_TRUE(client.connected());
    writeLocal(QStringLiteral("up.bin"), Binary);

    client.makeFolder(QStringLiteral("A"));
    client.store(local(QStringLiteral("up.bin")), QStringLiteral("A/x.bin"));
    // Binary is built with an explicit length of 20, so the comparison includes the bytes after
    // its NUL.
    EXPECT_EQ(server.readFile(QStringLiteral("A/x.bin")), Binary);

    client.rename(QStringLiteral("A/x.bin"), QStringLiteral("A/y.bin"));
    EXPECT_FALSE(client.exists(QStringLiteral("A/x.bin")));
    EXPECT_TRUE(client.exists(QStringLiteral("A/y.bin")));

    client.retrieve(QStringLiteral("A/y.bin"), local(QStringLiteral("down.bin")));
    EXPECT_EQ(readLocal(QStringLiteral("down.bin")), Binary);
    // 226 is the reply that ends a transfer. It belongs to the retrieve above, so no other client
    // call may come between the two.
    EXPECT_TRUE(client.lastReply().startsWith(QLatin1String("226"))) << client.lastReply().toStdString();
}

TEST_F(FtpClientTest, KeepsItsFolderAndListsItWithOrWithoutMlsd)
{
    // The second round makes the server do without MLSD, and the client must reach the same
    // results from LIST.
    for (const bool knowsMlsd : {true, false}) {
        SCOPED_TRACE(knowsMlsd ? "MLSD" : "LIST");
        FtpStandIn::Options options;
        options.knowsMlsd = knowsMlsd;
        FtpStandIn server(options);
        server.writeFile(QStringLiteral("F/a file.txt"), "a");
        server.writeFile(QStringLiteral("F/sub/b.txt"), "bb");
        connect(server);
        // In the second round the client was last in /F on the earlier server, so this also shows
        // that a new connection starts again at the root.
        EXPECT_EQ(client.currentFolder(), QStringLiteral("/"));

        client.changeFolder(QStringLiteral("F"));
        QList<FtpEntry> entries = client.listFolder();
        // The order of a listing is up to the server; sorting makes the positions below fixed.
        std::sort(entries.begin(), entries.end(), [](auto& l, auto& r) { return l.name < r.name; });
        ASSERT_EQ(entries.size(), 2);
        EXPECT_EQ(entries[0].name, QStringLiteral("a file.txt"));
        EXPECT_FALSE(entries[0].isFolder);
        EXPECT_EQ(entries[0].size, 1);
        EXPECT_EQ(entries[1].name, QStringLiteral("sub"));
        // The size of the folder is left unchecked, as it depends on the form of the listing.
        EXPECT_TRUE(entries[1].isFolder);

        // Relative paths are taken from the kept folder.
        client.changeFolder(QStringLiteral("sub"));
        EXPECT_EQ(client.currentFolder(), QStringLiteral("/F/sub"));
        client.retrieve(QStringLiteral("b.txt"), local(QStringLiteral("b.txt")));
        EXPECT_EQ(readLocal(QStringLiteral("b.txt")), "bb");
        client.changeFolderUp();
        EXPECT_EQ(client.currentFolder(), QStringLiteral("/F"));

        const NetError missing = failureOf([&] { client.changeFolder(QStringLiteral("nowhere")); });
        EXPECT_EQ(missing.replyCode(), 550);
        // A refused change must leave the kept folder as it was, or later relative paths would
        // point to the wrong place.
        EXPECT_EQ(client.currentFolder(), QStringLiteral("/F"));
        client.disconnect();
    }
}

TEST_F(FtpClientTest, FailuresCarryTheServersOrTheTransportsReason)
{
    FtpStandIn server;
    server.writeFile(QStringLiteral("cut_big.bin"), QByteArray(64 * 1024, 'x'));

    const NetError refused
        = failureOf([&] { client.connect(server.host(), server.options().user, QStringLiteral("wrong")); });
    // 530 is the reply to a failed login. The client must not count as connected even though the
    // server was reached.
    EXPECT_EQ(refused.replyCode(), 530);
    EXPECT_TRUE(refused.message().startsWith(QLatin1String("530"))) << refused.message().toStdString();
    EXPECT_FALSE(client.connected());

    const NetError closed = failureOf([&] {
        client.connect(QStringLiteral("127.0.0.1:%1").arg(test::ClosedLocalPort()), QStringLiteral("u"),
                       QStringLiteral("p"));
    });
    // No server answered, so there is no reply code and the text comes from the transport.
    EXPECT_EQ(closed.replyCode(), 0);
    EXPECT_FALSE(closed.message().isEmpty());

    connect(server);
    const NetError missing = failureOf([&] { client.retrieve(QStringLiteral("none.bin"), local(QStringLiteral("n"))); });
    EXPECT_TRUE(FtpClient::IsMissingFile(missing)) << missing.message().toStdString();
    EXPECT_EQ(missing.replyCode(), 550);

    // A line that drops mid-transfer: fewer bytes than the file holds.
    const NetError cut = failureOf([&] { client.retrieve(QStringLiteral("cut_big.bin"), local(QStringLiteral("c"))); });
    EXPECT_FALSE(FtpClient::IsMissingFile(cut));
    // The text says that 32768 bytes came instead of the 65536 the server reported, which is half
    // of the 64 * 1024 written above.
    EXPECT_EQ(cut.message(), QStringLiteral("/cut_big.bin: sunucunun bildirdiği 65536 bayt yerine 32768 bayt geldi"));
    EXPECT_EQ(cut.curlCode(), CURLE_PARTIAL_FILE);

    // A size the server has wrong: the file is read to its end all the same and not taken.
    server.writeFile(QStringLiteral("grown_big.bin"), QByteArray(1000, 'g'));
    const NetError grown = failureOf([&] { client.retrieve(QStringLiteral("grown_big.bin"), local(QStringLiteral("g"))); });
    // The opposite case: 1000 bytes came where 500 were reported. More bytes than announced are
    // refused as well.
    EXPECT_EQ(grown.message(), QStringLiteral("/grown_big.bin: sunucunun bildirdiği 500 bayt yerine 1000 bayt geldi"));

    // A full disk: every write fails.
    server.writeFile(QStringLiteral("some.bin"), QByteArray(4096, 'y'));
    // On Linux, /dev/full accepts being opened and fails writes with "No space left on device".
    const NetError full = failureOf([&] { client.retrieve(QStringLiteral("some.bin"), QStringLiteral("/dev/full")); });
    EXPECT_TRUE(full.message().contains(QLatin1String("No space left"))) << full.message().toStdString();

    const NetError noLocal
        = failureOf([&] { client.store(local(QStringLiteral("absent")), QStringLiteral("absent")); });
    // The error begins with the local path, which tells the user that the fault is on this side;
    // the server must not be left with an empty file.
    EXPECT_TRUE(noLocal.message().startsWith(local(QStringLiteral("absent"))));
    EXPECT_FALSE(server.exists(QStringLiteral("absent")));

    // The connection still serves after the failures.
    client.retrieve(QStringLiteral("some.bin"), local(QStringLiteral("ok.bin")));
    EXPECT_EQ(readLocal(QStringLiteral("ok.bin")).size(), 4096);
}

TEST_F(FtpClientTest, RefusesNamesThatWouldStartAnotherCommand)
{
    FtpStandIn server;
    connect(server);
    // The line end would finish the command that makes the folder and send "DELE x" as the next
    // one. failureOf fails the test if no NetError is raised.
    failureOf([&] { client.makeFolder(QStringLiteral("a\r\nDELE x")); });
}

} // namespace
} // namespace velmora
