/*
 * Plays a mail server on the local host, so that client code can be tested over real sockets,
 * plain or with TLS. A listener on its own thread turns every connection into a session, which
 * answers line by line and writes what it saw into records shared by all sessions. The options
 * choose the encryption mode, a recipient to refuse and how a message ends. The test thread reads
 * copies of the records under the mutex, and the server is set up and torn down through blocking
 * calls into its thread.
 */
#include "support/SmtpTestServer.h"
#include "BuildPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMetaObject>
#include <QMutex>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpServer>
#include <QThread>

namespace velmora::test {

namespace {

QString dataPath(const QString& name)
{
    return velmora::buildpaths::testDataDir() + QStringLiteral("/mail/") + name;
}

// An unreadable file gives empty bytes, and with them a null certificate or key.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// What every connection shares: the options and the records, guarded for the test thread.
struct SmtpRecords {
    // The options, certificate and key are filled in before the thread starts and only read
    // afterwards, so they are used without the mutex. The commands, messages and connection count
    // change while the server runs and need it.
    SmtpTestServer::Options options;
    QSslCertificate certificate;
    QSslKey key;
    mutable QMutex mutex;
    std::vector<SmtpTestServer::Command> commands;
    QStringList messages;
    int connections = 0;
};

// One client connection, living on the server thread.
class SmtpSession : public QObject {
public:
    SmtpSession(QSslSocket* socket, SmtpRecords& records, int number)
        : m_socket(socket), m_records(records), m_number(number)
    {
        // The session owns the socket, so both go together when the connection ends.
        socket->setParent(this);
        socket->setLocalCertificate(records.certificate);
        socket->setPrivateKey(records.key);
        connect(socket, &QSslSocket::readyRead, this, [this] { readLines(); });
        connect(socket, &QSslSocket::disconnected, this, &QObject::deleteLater);
        // This signal also comes after STARTTLS, where the greeting has already been sent; the
        // flag limits it to connections encrypted from the start.
        connect(socket, &QSslSocket::encrypted, this, [this] {
            if (m_greetWhenEncrypted)
                reply("220 mail.test ESMTP");
        });
        if (records.options.mode == SmtpTestServer::Mode::Implicit) {
            // With implicit TLS the greeting has to wait for the handshake, so the flag is set
            // before the handshake begins.
            m_greetWhenEncrypted = true;
            socket->startServerEncryption();
        } else {
            reply("220 mail.test ESMTP");
        }
    }

private:
    void reply(const QByteArray& line) { m_socket->write(line + "\r\n"); }

    void record(const QString& line)
    {
        QMutexLocker lock(&m_records.mutex);
        m_records.commands.push_back({m_number, m_socket->isEncrypted(), line});
    }

    void readLines()
    {
        // One readyRead can bring several lines, so all complete ones are handled; a partial line
        // stays in the socket's buffer until the rest arrives.
        while (m_socket->canReadLine()) {
            QByteArray line = m_socket->readLine();
            // canReadLine promises a line feed at the end, so one byte is cut for a bare LF and
            // two for CR LF.
            line.chop(line.endsWith("\r\n") ? 2 : 1);
            if (m_inData) {
                if (line == ".") {
                    m_inData = false;
                    {
                        // The message becomes visible to the test only when complete, and the
                        // inner scope releases the mutex before any reply is written.
                        QMutexLocker lock(&m_records.mutex);
                        m_records.messages.append(QString::fromUtf8(m_data));
                    }
                    m_data.clear();
                    switch (m_records.options.dataEnd) {
                    case SmtpTestServer::DataEnd::Queued: reply("250 queued"); break;
                    case SmtpTestServer::DataEnd::Refused: reply("554 message refused"); break;
                    // Returns instead of breaking, so lines still waiting in the buffer are not
                    // handled. The message is already recorded, although the client gets no answer
                    // to it.
                    case SmtpTestServer::DataEnd::HangUp: m_socket->disconnectFromHost(); return;
                    case SmtpTestServer::DataEnd::GarbageThenHangUp:
                        // The escape \xFF ends before the x, which is not a hex digit, so the line
                        // has five bytes and no reply code.
                        reply("\x01\xFFxyz");
                        m_socket->disconnectFromHost();
                        return;
                    case SmtpTestServer::DataEnd::CutReply:
                        // A hyphen after the code announces a further line, which never comes
                        // because the connection closes.
                        reply("250-queued as");
                        m_socket->disconnectFromHost();
                        return;
                    }
                } else {
                    // Undoes the client's dot stuffing: a line sent as "..x" is stored as ".x".
                    // Line ends are stored as CR LF even if a bare LF came in.
                    m_data += (line.startsWith("..") ? line.mid(1) : line) + "\r\n";
                }
                continue;
            }
            handle(line);
        }
    }

    void handle(const QByteArray& line)
    {
        // While a login is under way the line is an answer, not a command, so it must be caught
        // before the command tests. It is recorded as a placeholder, and any answer is accepted.
        // LOGIN goes through steps 1, 2 and 0, PLAIN straight from 1 to 0.
        if (m_authStep > 0) { // the answers of AUTH LOGIN, or the PLAIN response
            record(QStringLiteral("<auth data>"));
            if (m_authStep == 1 && m_loginAuth) {
                m_authStep = 2;
                reply("334 UGFzc3dvcmQ6");
            } else {
                m_authStep = 0;
                reply("235 authenticated");
            }
            return;
        }
        record(QString::fromUtf8(line));
        // Commands are matched without regard to case, but recorded as the client wrote them.
        const QByteArray upper = line.toUpper();
        // Once the connection is encrypted the offer disappears from the EHLO reply, and a
        // repeated STARTTLS gets 502.
        const bool offerStartTls =
            m_records.options.mode == SmtpTestServer::Mode::StartTls && !m_socket->isEncrypted();
        if (upper.startsWith("EHLO")) {
            reply("250-mail.test");
            if (offerStartTls)
                reply("250-STARTTLS");
            reply("250-AUTH PLAIN LOGIN");
            reply("250 8BITMIME");
        } else if (upper.startsWith("HELO")) {
            reply("250 mail.test");
        } else if (upper == "STARTTLS" && offerStartTls) {
            reply("220 ready");
            // The go-ahead must leave as plain text before the handshake starts, since the client
            // waits for it.
            m_socket->flush();
            m_socket->startServerEncryption();
        } else if (upper.startsWith("AUTH PLAIN")) {
            // "AUTH PLAIN" alone has 10 characters; anything longer carries the response on the
            // same line, and no further step is needed. Otherwise the empty 334 asks for it.
            if (line.trimmed().size() > 10) {
                reply("235 authenticated");
            } else {
                m_loginAuth = false;
                m_authStep = 1;
                reply("334 ");
            }
        } else if (upper.startsWith("AUTH LOGIN")) {
            m_loginAuth = true;
            m_authStep = 1;
            reply("334 VXNlcm5hbWU6");
        } else if (upper.startsWith("MAIL FROM")) {
            reply("250 ok");
        } else if (upper.startsWith("RCPT TO")) {
            const QString rejected = m_records.options.rejectedRecipient;
            // The option is looked for anywhere in the line, ignoring case, so part of an address
            // is enough. An empty option refuses nobody, because an empty text would be found in
            // every line.
            if (!rejected.isEmpty() && QString::fromUtf8(line).contains(rejected, Qt::CaseInsensitive))
                reply("550 no such user here");
            else
                reply("250 ok");
        } else if (upper == "DATA") {
            m_inData = true;
            reply("354 go ahead");
        } else if (upper == "RSET" || upper == "NOOP") {
            reply("250 ok");
        } else if (upper == "QUIT") {
            reply("221 bye");
            // The socket closes only after pending data is written, so the reply still goes out.
            m_socket->disconnectFromHost();
        } else {
            reply("502 not implemented");
        }
    }

    QSslSocket* m_socket;
    SmtpRecords& m_records;
    int m_number;
    bool m_greetWhenEncrypted = false;
    bool m_inData = false;
    QByteArray m_data;
    int m_authStep = 0;
    bool m_loginAuth = false;
};

// The listening socket; every connection becomes a QSslSocket so that it can turn to TLS.
class SmtpListener : public QTcpServer {
public:
    explicit SmtpListener(const SmtpTestServer::Options& options)
    {
        m_records.options = options;
        m_records.certificate = QSslCertificate(readAll(dataPath(QStringLiteral("smtp_test.crt"))), QSsl::Pem);
        m_records.key = QSslKey(readAll(dataPath(QStringLiteral("smtp_test.key"))), QSsl::Rsa, QSsl::Pem);
    }
    SmtpRecords& records() { return m_records; }

protected:
    void incomingConnection(qintptr descriptor) override
    {
        auto* socket = new QSslSocket;
        if (!socket->setSocketDescriptor(descriptor)) {
            delete socket;
            return;
        }
        int number = 0;
        {
            QMutexLocker lock(&m_records.mutex);
            // Numbers start at 1, and a connection whose descriptor could not be taken over does
            // not count.
            number = ++m_records.connections;
        }
        // A session ends with its connection; the ones still open go with the listener.
        auto* session = new SmtpSession(socket, m_records, number);
        // The parent makes the listener delete sessions that are still open; one that has ended
        // deletes itself and drops out of the children.
        session->setParent(this);
    }

private:
    SmtpRecords m_records;
};

SmtpTestServer::SmtpTestServer(const Options& options)
{
    m_thread = new QThread;
    m_listener = new SmtpListener(options);
    // Moved while it has no parent, which Qt requires, and before it listens, so its sockets are
    // created on the server thread.
    m_listener->moveToThread(m_thread);
    m_thread->start();
    // The blocking call holds the constructor until listening has been tried and m_port is set, so
    // a test can connect at once. Port 0 lets the system pick a free one.
    QMetaObject::invokeMethod(
        m_listener,
        [this] {
            m_listener->listen(QHostAddress::LocalHost, 0);
            m_port = m_listener->serverPort();
        },
        Qt::BlockingQueuedConnection);
}

SmtpTestServer::~SmtpTestServer()
{
    // The listener and its sockets must be deleted on their own thread while its event loop still
    // runs. After quit, this blocking call would wait forever.
    QMetaObject::invokeMethod(m_listener, [this] { delete m_listener; }, Qt::BlockingQueuedConnection);
    m_thread->quit();
    m_thread->wait();
    delete m_thread;
}

// Returns a copy made under the mutex, so the caller can walk through it while sessions go on
// recording.
std::vector<SmtpTestServer::Command> SmtpTestServer::commands() const
{
    QMutexLocker lock(&m_listener->records().mutex);
    return m_listener->records().commands;
}

QStringList SmtpTestServer::commandLines() const
{
    QStringList lines;
    // Takes no lock of its own: commands() locks, and the mutex is not recursive.
    for (const Command& command : commands())
        lines.append(command.line);
    return lines;
}

QStringList SmtpTestServer::messages() const
{
    QMutexLocker lock(&m_listener->records().mutex);
    return m_listener->records().messages;
}

int SmtpTestServer::connections() const
{
    QMutexLocker lock(&m_listener->records().mutex);
    return m_listener->records().connections;
}

// The same certificate the server presents, for a client to load as its authority.
QString SmtpTestServer::caFile()
{
    return QFileInfo(dataPath(QStringLiteral("smtp_test.crt"))).absoluteFilePath();
}

} // namespace velmora::test
