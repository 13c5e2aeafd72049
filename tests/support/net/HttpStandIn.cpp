/*
 * Runs a scriptable HTTP or HTTPS server on a thread of its own while the test thread sets the
 * answers and reads back the requests. The worker's run() builds the server and reports port and
 * result, and the constructor blocks until that report arrives. Each connection collects bytes
 * until a request is complete, records it and builds the reply from the settings in force at that
 * moment. Those settings and the request list are shared under one mutex, which the setters and
 * requests() take as well.
 */
#include "support/net/HttpStandIn.h"
#include "BuildPaths.h"

#include <QFile>
#include <QHostAddress>
#include <QMutexLocker>
#include <QPointer>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

namespace velmora::test {

// Lives on the stand-in's thread: the server and its connections.
class HttpStandIn::Worker : public QThread {
public:
    explicit Worker(HttpStandIn& owner) : m_owner(owner) {}

protected:
    void run() override
    {
        std::unique_ptr<QTcpServer> server;
        if (m_owner.m_security == Security::Tls) {
            auto tls = std::make_unique<QSslServer>();
            tls->setSslConfiguration(tlsConfiguration());
            server = std::move(tls);
        } else {
            server = std::make_unique<QTcpServer>();
        }
        const bool listening = server->listen(QHostAddress::LocalHost, 0);
        // With TLS a socket joins the pending queue only after its handshake, and this signal
        // follows the queue, unlike newConnection. The loop drains the queue because several
        // sockets may be waiting.
        QObject::connect(server.get(), &QTcpServer::pendingConnectionAvailable, [&] {
            while (QTcpSocket* socket = server->nextPendingConnection())
                serve(socket);
        });
        {
            // Published under one lock so that the constructor sees port and result together.
            // m_started is set even when listening failed; otherwise the constructor would wait
            // for ever.
            QMutexLocker lock(&m_owner.m_mutex);
            m_owner.m_port = server->serverPort();
            m_owner.m_listening = listening;
            m_owner.m_started = true;
            m_owner.m_ready.wakeAll();
        }
        if (listening)
            exec();
    }

private:
    static QByteArray dataFile(const char* name)
    {
        QFile file(velmora::buildpaths::testDataDir() + QStringLiteral("/net/") + QLatin1String(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    static QSslConfiguration tlsConfiguration()
    {
        QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
        configuration.setLocalCertificate(QSslCertificate(dataFile("stand_in_cert.pem")));
        configuration.setPrivateKey(QSslKey(dataFile("stand_in_key.pem"), QSsl::Rsa));
        // On the server side this means that no certificate is asked of the client; whether the
        // client accepts this one is its own decision.
        configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
        return configuration;
    }

    void serve(QTcpSocket* socket)
    {
        // The bytes may arrive in pieces, so they are gathered across readyRead signals. The
        // handler's capture keeps the buffer alive as long as the connection.
        auto buffer = std::make_shared<QByteArray>();
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
            *buffer += socket->readAll();
            const qsizetype end = buffer->indexOf("\r\n\r\n");
            if (end < 0)
                return;
            Request request;
            const QList<QByteArray> lines = buffer->left(end).split('\n');
            const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
            request.method = first.value(0);
            request.target = first.value(1);
            for (qsizetype i = 1; i < lines.size(); ++i) {
                const qsizetype colon = lines[i].indexOf(':');
                if (colon > 0)
                    request.headers.append({lines[i].left(colon).trimmed(), lines[i].mid(colon + 1).trimmed()});
            }
            // A missing header reads as 0, so the request counts as complete without a body. With
            // the blank line found at 60 and a length of 5, 60 + 4 + 5 = 69 bytes are needed.
            const qsizetype length = request.header("Content-Length").toLongLong();
            if (buffer->size() < end + 4 + length)
                return; // the body is still coming
            request.body = buffer->mid(end + 4, length);
            // Takes the handled request out of the buffer; on a connection left open by silence or
            // a delay, the next bytes would otherwise record it again.
            buffer->remove(0, end + 4 + length);
            QByteArray reply;
            int delayMs = 0;
            {
                QMutexLocker lock(&m_owner.m_mutex);
                m_owner.m_requests << request;
                delayMs = m_owner.m_delayMs;
                if (!m_owner.m_next.isEmpty()) {
                    const Queued next = m_owner.m_next.takeFirst();
                    if (next.status == 0)
                        return;
                    reply = "HTTP/1.1 " + QByteArray::number(next.status) + " Stand-in\r\nContent-Type: "
                        + next.contentType + "\r\nContent-Length: " + QByteArray::number(next.body.size())
                        + "\r\nConnection: close\r\n\r\n" + next.body;
                } else {
                    if (m_owner.m_silent)
                        return;
                    reply = "HTTP/1.1 " + QByteArray::number(m_owner.m_status) + " Stand-in\r\nContent-Type: "
                        + m_owner.m_contentType + "\r\n";
                    for (const QByteArray& line : m_owner.m_extraHeaders)
                        reply += line + "\r\n";
                    // The length is that of the whole body even when the body is cut: 10 bytes cut
                    // at 4 announce 10 and send 4, so the client sees the connection end early.
                    reply += "Content-Length: " + QByteArray::number(m_owner.m_body.size())
                        + "\r\nConnection: close\r\n\r\n"
                        + (m_owner.m_cutAt < 0 ? m_owner.m_body : m_owner.m_body.left(m_owner.m_cutAt));
                }
            }
            const QPointer<QTcpSocket> guarded(socket);
            const auto send = [guarded, reply] {
                if (!guarded)
                    return;
                guarded->write(reply);
                guarded->disconnectFromHost();
            };
            // The socket is the timer's context, so a delayed answer is dropped once the socket is
            // deleted after the client hangs up.
            if (delayMs > 0)
                QTimer::singleShot(delayMs, socket, send);
            else
                send();
        });
    }

    HttpStandIn& m_owner;
};

// The first match wins, whatever its case; an absent header and an empty one both give an empty
// value.
QByteArray HttpStandIn::Request::header(const QByteArray& name) const
{
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return QByteArray();
}

HttpStandIn::HttpStandIn(Security security)
    : m_security(security)
{
    m_contentType = "application/json; charset=UTF-8";
    // Held from before the thread starts until wait() releases it, so the worker cannot signal
    // before this thread is waiting. The loop covers wake-ups that come without m_started.
    QMutexLocker lock(&m_mutex);
    m_thread = new Worker(*this);
    m_thread->start();
    while (!m_started)
        m_ready.wait(&m_mutex);
    if (!m_listening)
        ADD_FAILURE() << "HTTP stand-in could not listen";
}

HttpStandIn::~HttpStandIn()
{
    // The order matters: quit() ends the event loop, wait() lets run() destroy the server on its
    // own thread, and only a finished QThread may be deleted.
    m_thread->quit();
    m_thread->wait();
    delete m_thread;
}

QString HttpStandIn::baseUrl() const
{
    return QStringLiteral("%1://127.0.0.1:%2").arg(m_security == Security::Tls ? "https" : "http").arg(m_port);
}

// Also ends a silence and a cut set earlier; queued answers and the delay stay as they are.
void HttpStandIn::answer(int status, const QByteArray& body, const QByteArray& contentType,
                         const QList<QByteArray>& extraHeaders)
{
    QMutexLocker lock(&m_mutex);
    m_extraHeaders = extraHeaders;
    m_status = status;
    m_body = body;
    m_contentType = contentType;
    m_silent = false;
    m_cutAt = -1;
}

void HttpStandIn::answerCut(int status, const QByteArray& body, qsizetype sentBytes)
{
    // Called before locking, because it takes the same non-recursive mutex, and before m_cutAt is
    // set, because it resets the cut to -1.
    answer(status, body);
    QMutexLocker lock(&m_mutex);
    m_cutAt = sentBytes;
}

void HttpStandIn::answerNext(int status, const QByteArray& body, const QByteArray& contentType)
{
    QMutexLocker lock(&m_mutex);
    m_next.append({status, body, contentType});
}

void HttpStandIn::setDelayMs(int ms)
{
    QMutexLocker lock(&m_mutex);
    m_delayMs = ms;
}

void HttpStandIn::answerNothing()
{
    QMutexLocker lock(&m_mutex);
    m_silent = true;
}

QList<HttpStandIn::Request> HttpStandIn::requests() const
{
    QMutexLocker lock(&m_mutex);
    return m_requests;
}

} // namespace velmora::test
