#include "exchange/frontoffice/StatusConnection.h"

#include "core/logs/ErrorLog.h"

#include <QTcpSocket>

namespace velmora {
namespace {

// Turns of activity over all connections: which client was served last, without a clock.
quint64 nextActivity()
{
    static quint64 turn = 0;
    return ++turn;
}

} // namespace

StatusConnection::StatusConnection(QTcpSocket* socket, const StatusSocketLimits& limits, QObject* parent)
    : QObject(parent), m_socket(socket), m_limits(limits)
{
    m_lastActivity = nextActivity();
    m_socket->setParent(this);
    m_socket->setReadBufferSize(m_limits.readChunkBytes);
    m_timer.setSingleShot(true);

    connect(m_socket, &QTcpSocket::readyRead, this, &StatusConnection::readRequests);
    connect(m_socket, &QTcpSocket::disconnected, this, &StatusConnection::finish);
    // Client errors need no handling of their own; only a socket that has gone ends here.
    connect(m_socket, &QTcpSocket::errorOccurred, this, [this] {
        if (m_socket->state() == QAbstractSocket::UnconnectedState)
            finish();
    });
    connect(&m_timer, &QTimer::timeout, this, &StatusConnection::timerExpired);

    if (m_socket->state() != QAbstractSocket::ConnectedState) {
        // Gone before it was served: report the end from the event loop, as for any other.
        QMetaObject::invokeMethod(this, &StatusConnection::finish, Qt::QueuedConnection);
        return;
    }
    restartTimer();
    if (m_socket->bytesAvailable() > 0)
        QMetaObject::invokeMethod(this, &StatusConnection::readRequests, Qt::QueuedConnection);
}

void StatusConnection::abort()
{
    if (m_finished)
        return;
    m_socket->abort();
    finish();
}

bool StatusConnection::isGone() const
{
    return m_finished || m_socket->state() != QAbstractSocket::ConnectedState;
}

void StatusConnection::readRequests()
{
    if (m_finished)
        return;
    m_lastActivity = nextActivity();
    // A failed request is dropped without a message; nothing may escape into the event loop.
    try {
        while (!m_finished && m_socket->bytesAvailable() > 0) {
            const QByteArray piece = m_socket->read(m_limits.readChunkBytes);
            if (piece.isEmpty())
                break;
            send(m_reader.take(piece));
        }
    } catch (const std::exception& e) {
        WriteErrorLog(QString::fromUtf8(e.what()));
    }
    if (!m_finished)
        restartTimer();
}

void StatusConnection::timerExpired()
{
    if (m_finished)
        return;
    if (m_reader.hasPartialRequest()) {
        send(m_reader.expirePartialRequest());
        if (!m_finished)
            restartTimer();
        return;
    }
    abort();
}

void StatusConnection::restartTimer()
{
    m_timer.start(m_reader.hasPartialRequest() ? m_limits.partialRequestTimeoutMs : m_limits.idleTimeoutMs);
}

void StatusConnection::send(const QByteArray& answers)
{
    if (answers.isEmpty())
        return;
    m_socket->write(answers);
    if (m_socket->bytesToWrite() > m_limits.maxUnsentBytes)
        abort();
}

void StatusConnection::finish()
{
    if (m_finished)
        return;
    m_finished = true;
    m_timer.stop();
    emit finished(this);
}

} // namespace velmora
