#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class QThread;

namespace velmora::test {

class SmtpSession;
class SmtpListener;

// A mail server on 127.0.0.1 for tests, on its own thread (the SMTP client blocks its
// caller). It speaks enough SMTP for a client: EHLO, STARTTLS (when offered), AUTH PLAIN
// and LOGIN, MAIL, RCPT, DATA, RSET, NOOP, QUIT; in the implicit mode every connection
// is TLS from its first byte. The certificate is the self-signed one of tests/data/mail
// for 127.0.0.1 (caFile()). It records every command, every message and every connection.
class SmtpTestServer {
public:
    enum class Mode { Plain, StartTls, Implicit };
    // How the end of a message's DATA is answered.
    enum class DataEnd { Queued, Refused, HangUp, GarbageThenHangUp, CutReply };
    struct Options {
        Mode mode = Mode::Plain;
        QString rejectedRecipient; // RCPT TO this address is answered 550
        DataEnd dataEnd = DataEnd::Queued;
    };
    struct Command {
        int connection = 0; // 1 for the first connection
        bool encrypted = false;
        QString line;
    };

    explicit SmtpTestServer(const Options& options);
    ~SmtpTestServer();
    SmtpTestServer(const SmtpTestServer&) = delete;
    SmtpTestServer& operator=(const SmtpTestServer&) = delete;

    int port() const { return m_port; }
    std::vector<Command> commands() const;
    // The command lines alone, in order ("EHLO ...", "MAIL FROM:<a@b>").
    QStringList commandLines() const;
    // What every DATA carried, without the final dot line.
    QStringList messages() const;
    int connections() const;

    static QString caFile();

private:
    QThread* m_thread = nullptr;
    SmtpListener* m_listener = nullptr;
    int m_port = 0;
};

} // namespace velmora::test
