/*
 * Runs the mail client against a local SMTP server that records connections, commands and
 * messages. A test opens a session with settings from serverFor, sends messages built by mail, and
 * then compares the record with what should have gone over the wire. Opening only stores the
 * settings; the connection is made by the first send and kept until close. Refusals are expected
 * as SmtpError from send, often together with a check that no login or message reached the server.
 */
#include "platform/mail/SmtpClient.h"

#include "support/SmtpTestServer.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace VELMORA_TEST_FILE {

using namespace velmora;
using test::SmtpTestServer;

// Builds the settings for one security mode against the running test server. The certificate
// authority file is set in the unencrypted modes too; the TLS modes need it, since the host's own
// authorities do not know the test certificate.
SmtpServer serverFor(const SmtpTestServer& stand, SmtpTls tls)
{
    SmtpServer server;
    server.host = QStringLiteral("127.0.0.1");
    server.port = stand.port();
    server.userName = QStringLiteral("otel@x.test");
    server.password = QStringLiteral("gizli");
    server.tls = tls;
    server.caInfo = SmtpTestServer::caFile();
    return server;
}

// Gives a message that is complete as it stands, so a test changes just the fields it is about.
// The recipients are one text that may hold several addresses, and an empty text gives a message
// to nobody.
MailMessage mail(const QString& to = QStringLiteral("misafir@x.test"))
{
    MailMessage message;
    message.senderAddress = QStringLiteral("otel@x.test");
    message.senderName = QStringLiteral("Otel");
    message.recipients = to;
    message.subject = QStringLiteral("Rapor");
    message.body = QStringLiteral("Merhaba");
    return message;
}

// Compares the start of the line without regard to case, so "AUTH" finds the login whatever
// mechanism follows it. The first match decides.
bool anyCommand(const SmtpTestServer& stand, const QString& start, bool* encrypted = nullptr)
{
    for (const SmtpTestServer::Command& command : stand.commands()) {
        if (command.line.startsWith(start, Qt::CaseInsensitive)) {
            // Written only when a command matches, so the caller must set a starting value.
            if (encrypted)
                *encrypted = command.encrypted;
            return true;
        }
    }
    return false;
}

// The decoded body of the MIME part whose headers contain the marker.
QByteArray partBody(const QString& message, const QString& marker)
{
    // Takes the boundary with or without quotes; it ends at a quote, a semicolon or a line end.
    const QRegularExpression boundary(QStringLiteral("boundary=\"?([^\"\\r\\n;]+)"));
    const QString separator = QStringLiteral("--") + boundary.match(message).captured(1);
    for (const QString& part : message.split(separator)) {
        // The first blank line ends the headers of a part. Pieces without one, such as the two
        // dashes after the closing boundary, are skipped.
        const qsizetype split = part.indexOf(QStringLiteral("\r\n\r\n"));
        if (split < 0 || !part.left(split).contains(marker))
            continue;
        // Skips the 4 characters of the blank line and joins the wrapped base64 lines before
        // decoding. This fits base64 parts alone; another transfer encoding would come out as
        // wrong bytes.
        return QByteArray::fromBase64(part.mid(split + 4).remove(QStringLiteral("\r\n")).toLatin1());
    }
    return QByteArray();
}

TEST(SmtpClientTest, EveryTlsModeSecuresTheLoginOrRefusesToSendIt)
{
    using Mode = SmtpTestServer::Mode;
    struct Case {
        const char* name;
        Mode server;
        SmtpTls tls;
        bool sends;
        bool startTls;       // the client asked for STARTTLS
        bool authEncrypted;  // the password went over TLS
    };
    // The last two rows matter most: when the server offers no STARTTLS, even the explicit mode
    // must give up instead of going on in plain text, so neither STARTTLS nor AUTH may appear in
    // the record.
    const Case cases[] = {
        {"plain", Mode::Plain, SmtpTls::None, true, false, false},
        {"implicit", Mode::Implicit, SmtpTls::Implicit, true, false, true},
        {"explicit", Mode::StartTls, SmtpTls::Explicit, true, true, true},
        {"required", Mode::StartTls, SmtpTls::Required, true, true, true},
        {"explicit without STARTTLS", Mode::Plain, SmtpTls::Explicit, false, false, false},
        {"required without STARTTLS", Mode::Plain, SmtpTls::Required, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SmtpTestServer stand({c.server, {}});
        SmtpClient client;
        // Stands outside the try block because a refusal is expected from send, not from open.
        client.open(serverFor(stand, c.tls));
        bool sent = true;
        try {
            client.send(mail());
        } catch (const SmtpError&) {
            sent = false;
        }
        client.close();
        EXPECT_EQ(sent, c.sends);
        EXPECT_EQ(anyCommand(stand, "STARTTLS"), c.startTls);
        bool encrypted = false;
        // The flag tells whether the AUTH line itself came over TLS, which in the STARTTLS rows
        // proves that the upgrade happened before the login.
        const bool authenticated = anyCommand(stand, "AUTH", &encrypted);
        EXPECT_EQ(authenticated, c.sends) << "no login without the security asked for";
        if (authenticated) {
            EXPECT_EQ(encrypted, c.authEncrypted);
        }
        EXPECT_EQ(stand.messages().size(), c.sends ? 1 : 0);
    }
}

TEST(SmtpClientTest, AnUntrustedCertificateIsRefused)
{
    SmtpTestServer stand({SmtpTestServer::Mode::StartTls, {}});
    QTemporaryDir empty;
    SmtpServer server = serverFor(stand, SmtpTls::Explicit);
    // The path lies in a new empty folder, so the file does not exist. Everything else matches the
    // working explicit case, which leaves the certificate check as the one reason to fail.
    server.caInfo = empty.filePath(QStringLiteral("none.pem")); // trusts nothing
    SmtpClient client;
    client.open(server);
    EXPECT_THROW(client.send(mail()), SmtpError);
    // The handshake has to fail before the login, or the password would already have gone to an
    // unverified server.
    EXPECT_FALSE(anyCommand(stand, "AUTH"));
    EXPECT_TRUE(stand.messages().isEmpty());
}

TEST(SmtpClientTest, ASessionSendsOverOneConnectionAndQuitsWhenClosed)
{
    SmtpTestServer stand({SmtpTestServer::Mode::StartTls, {}});
    SmtpClient client;
    client.open(serverFor(stand, SmtpTls::Explicit));
    for (int i = 0; i < 3; ++i)
        client.send(mail());
    // Checked before close, so a QUIT sent after each mail would show here.
    EXPECT_FALSE(anyCommand(stand, "QUIT"));
    client.close();
    EXPECT_EQ(stand.connections(), 1);
    EXPECT_EQ(stand.messages().size(), 3);
    EXPECT_TRUE(anyCommand(stand, "QUIT"));
}

TEST(SmtpClientTest, RecipientsHeadersTextAndFileGoIntoTheMessage)
{
    SmtpTestServer stand({SmtpTestServer::Mode::Plain, {}});
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Günlük Rapor.pdf"));
    QByteArray bytes;
    // The values wrap at 256: step 37 gives 259, stored as 3. As 7 is odd, the first 256 steps
    // yield each byte value once, including zero and line ends. The 300 bytes make 400 base64
    // characters, more than one 76-character MIME line.
    for (int i = 0; i < 300; ++i)
        bytes.append(char(i * 7));
    {
        // The inner block closes the file, so its bytes are on disk before send reads them.
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    }
    MailMessage message = mail(QStringLiteral("Ayşe <a@x.test>, b@x.test"));
    message.copies = QStringLiteral("c@x.test");
    message.subject = QStringLiteral("Günlük rapor");
    message.body = QStringLiteral("<b>Çay</b>\nsatırı");
    message.html = true;
    message.attachmentPath = file;

    SmtpClient client;
    client.open(serverFor(stand, SmtpTls::None));
    client.send(message);
    client.close();

    const QStringList lines = stand.commandLines();
    EXPECT_TRUE(lines.contains("MAIL FROM:<otel@x.test>"));
    // Copies need their own RCPT command; the Cc header alone delivers nothing.
    for (const char* rcpt : {"RCPT TO:<a@x.test>", "RCPT TO:<b@x.test>", "RCPT TO:<c@x.test>"})
        EXPECT_TRUE(lines.contains(QString::fromLatin1(rcpt))) << rcpt;
    ASSERT_EQ(stand.messages().size(), 1);
    const QString data = stand.messages().first();
    EXPECT_TRUE(data.contains("Subject: =?UTF-8?B?" + QStringLiteral("Günlük rapor").toUtf8().toBase64() + "?="));
    // Only the display name is encoded. The second recipient has no name and is written as a bare
    // address in angle brackets.
    EXPECT_TRUE(data.contains("To: =?UTF-8?B?" + QStringLiteral("Ayşe").toUtf8().toBase64() + "?= <a@x.test>, <b@x.test>"));
    EXPECT_TRUE(data.contains("Cc: <c@x.test>"));
    EXPECT_TRUE(data.contains("From: Otel <otel@x.test>"));
    EXPECT_TRUE(data.contains("multipart/mixed"));
    // The single line feed in the body goes out as CR LF, as mail text requires, while the
    // attachment below must come back byte for byte.
    EXPECT_EQ(partBody(data, "text/html; charset=UTF-8"), QStringLiteral("<b>Çay</b>\r\nsatırı").toUtf8());
    EXPECT_EQ(partBody(data, "application/octet-stream"), bytes);
}

TEST(SmtpClientTest, ARefusedRecipientFailsWithTheLibrarysReason)
{
    SmtpTestServer stand({SmtpTestServer::Mode::Plain, QStringLiteral("yok@x.test")});
    SmtpClient client;
    client.open(serverFor(stand, SmtpTls::None));
    try {
        client.send(mail(QStringLiteral("yok@x.test")));
        FAIL() << "sent";
    } catch (const SmtpError& error) {
        // 550 is the server's reply code for the refused mailbox; it has to survive into the error
        // text so that the user sees the cause.
        EXPECT_TRUE(error.message().contains("550")) << error.what();
    }
    EXPECT_TRUE(stand.messages().isEmpty());
    EXPECT_THROW(client.send(mail(QString())), SmtpError) << "no recipient at all";
}

TEST(SmtpClientTest, AnAddressWithAControlCharacterIsRefusedAndNothingGoesOut)
{
    struct Case {
        QString to;
        QString copies;
        QString sender;
        const char* shown; // the address as the error names it
    };
    const QString sender = QStringLiteral("otel@x.test");
    // A line end inside an address would close the MAIL or RCPT line and turn the rest into a
    // command of its own. The rows put control characters into recipients, copies, a display name
    // and the sender. In the third row the error names just the second entry, not the whole list.
    const Case cases[] = {
        {QStringLiteral("a@x.example>\r\nRCPT TO:<evil@x.example"), {}, sender,
         "a@x.example>\\r\\nRCPT TO:<evil@x.example"},
        {QStringLiteral("a@x.test"), QStringLiteral("b@x.test>\nRCPT TO:<evil@x.example"), sender,
         "b@x.test>\\nRCPT TO:<evil@x.example"},
        {QStringLiteral("a@x.test, <b@x.test\rRCPT TO:<evil@x.example>"), {}, sender,
         "<b@x.test\\rRCPT TO:<evil@x.example>"},
        {QStringLiteral("Ali\r\nVeli <a@x.test>"), {}, sender, "Ali\\r\\nVeli <a@x.test>"},
        {QStringLiteral("a@x.test") + QChar(0) + QStringLiteral("evil@x.example"), {}, sender,
         "a@x.test\\0evil@x.example"},
        {QStringLiteral("a@x.test"), {}, QStringLiteral("otel@x.test>\r\nRCPT TO:<evil@x.example"),
         "otel@x.test>\\r\\nRCPT TO:<evil@x.example"},
    };
    SmtpTestServer stand({SmtpTestServer::Mode::Plain, {}});
    SmtpClient client;
    client.open(serverFor(stand, SmtpTls::None));
    for (const Case& c : cases) {
        MailMessage message = mail(c.to);
        message.copies = c.copies;
        message.senderAddress = c.sender;
        try {
            client.send(message);
            ADD_FAILURE() << "sent to " << c.to.toStdString();
        } catch (const SmtpError& error) {
            // The address is shown with its control characters as visible escapes, so a carriage
            // return appears as a backslash and an r and cannot break up the message.
            EXPECT_EQ(error.message(), QStringLiteral("Adreste kontrol karakteri var: \"%1\"").arg(QString::fromUtf8(c.shown)));
        }
    }
    // Open and six failed sends have made no connection, so the addresses are checked before the
    // client dials.
    EXPECT_EQ(stand.connections(), 0);

    // Blanks and a line end around an entry are no part of it.
    MailMessage message = mail(QStringLiteral(" a@x.test\r\n; Ayşe <b@x.test>\n"));
    message.copies = QStringLiteral("c@x.test\r\n");
    client.send(message);
    client.close();
    QStringList rcpt;
    for (const QString& line : stand.commandLines()) {
        if (line.startsWith(QLatin1String("RCPT"), Qt::CaseInsensitive) || line.startsWith(QLatin1String("MAIL")))
            rcpt << line;
    }
    // The order counts here: sender, then recipients, then copies, with blanks and outer line ends
    // trimmed off. The same client sends this after its six refusals.
    EXPECT_EQ(rcpt, (QStringList{"MAIL FROM:<otel@x.test>", "RCPT TO:<a@x.test>", "RCPT TO:<b@x.test>",
                                 "RCPT TO:<c@x.test>"}));
    EXPECT_EQ(stand.messages().size(), 1);
}

TEST(SmtpClientTest, AMessageTheServerRefusesOrLeavesUnansweredIsNeverTakenAsSent)
{
    using DataEnd = SmtpTestServer::DataEnd;
    // In these cases the message body arrives whole and only the answer to it is bad or absent.
    // Without a complete positive reply the client cannot know that the server took the mail, so
    // send must throw.
    for (const DataEnd end : {DataEnd::Refused, DataEnd::HangUp, DataEnd::GarbageThenHangUp, DataEnd::CutReply}) {
        SCOPED_TRACE(int(end));
        SmtpTestServer stand({SmtpTestServer::Mode::Plain, {}, end});
        SmtpClient client;
        client.open(serverFor(stand, SmtpTls::None));
        EXPECT_THROW(client.send(mail()), SmtpError);
        EXPECT_EQ(stand.messages().size(), 1) << "the server had the whole message";
        // The session goes on: the next mail connects again where the server hung up.
        EXPECT_THROW(client.send(mail()), SmtpError);
        // The second attempt also reached the end of its data, so a failed send does not leave the
        // client unusable.
        EXPECT_EQ(stand.messages().size(), 2);
    }
}

} // namespace
