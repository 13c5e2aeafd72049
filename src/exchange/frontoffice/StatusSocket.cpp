/*
 * Accepts TCP clients, wraps each in a StatusConnection and keeps their number within the
 * configured limit. A connection leaves the set only through its finished signal, handled in
 * connectionFinished, so stop and makeRoom just abort and let the signal do the removal. That
 * signal runs inside the abort call, so the set has already shrunk when abort returns.
 */
#include "exchange/frontoffice/StatusSocket.h"

#include "exchange/frontoffice/StatusConnection.h"

#include <QTcpSocket>

#include <algorithm>

namespace velmora {

namespace {

const QString SocketName = QStringLiteral("Durum soketi");

} // namespace

StatusSocket::StatusSocket(BindFailureReport report, StatusSocketLimits limits, QObject* parent)
    : QObject(parent), m_report(std::move(report)), m_limits(limits)
{
    connect(&m_server, &QTcpServer::newConnection, this, &StatusSocket::acceptConnections);
}

StatusSocket::~StatusSocket()
{
    stop();
}

bool StatusSocket::start(int port)
{
    stop();
    // The range is checked before the cast to 16 bits, which would turn 65536 into 0 and listen on
    // any free port.
    if (port < 0 || port > 65535) {
        if (m_report)
            m_report(invalidPort(SocketName, port));
        return false;
    }
    if (m_server.listen(QHostAddress::Any, static_cast<quint16>(port)))
        return true;
    if (m_report)
        m_report(bindFailure(SocketName, port, m_server.serverError(), m_server.errorString()));
    return false;
}

void StatusSocket::stop()
{
    m_server.close();
    // Iterates over a copy, because each abort removes its entry from m_connections during the
    // loop.
    const QSet<StatusConnection*> open = m_connections;
    for (StatusConnection* connection : open)
        connection->abort();
}

void StatusSocket::acceptConnections()
{
    while (QTcpSocket* socket = m_server.nextPendingConnection()) {
        if (m_connections.size() >= m_limits.maxConnections)
            makeRoom();
        // Still full only when the limit is zero or less; the socket is then turned away unserved.
        if (m_connections.size() >= m_limits.maxConnections) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        auto* connection = new StatusConnection(socket, m_limits, this);
        m_connections.insert(connection);
        connect(connection, &StatusConnection::finished, this, &StatusSocket::connectionFinished);
    }
}

void StatusSocket::makeRoom()
{
    // Clients already gone whose end has not been delivered yet count for nothing.
    const QSet<StatusConnection*> open = m_connections;
    for (StatusConnection* connection : open) {
        if (connection->isGone())
            connection->abort();
    }
    // The empty check matters for a limit of zero, where min_element would return the end
    // iterator, which must not be dereferenced.
    if (m_connections.size() < m_limits.maxConnections || m_connections.isEmpty())
        return;
    // Still full: the client idle longest makes room, so a flood cannot lock the front office out.
    StatusConnection* idlest = *std::min_element(m_connections.cbegin(), m_connections.cend(),
                                                 [](const StatusConnection* a, const StatusConnection* b) {
                                                     return a->lastActivity() < b->lastActivity();
                                                 });
    idlest->abort();
}

void StatusSocket::connectionFinished(StatusConnection* connection)
{
    m_connections.remove(connection);
    // Deletion waits for the event loop, as the connection is still inside its own signal here.
    connection->deleteLater();
}

} // namespace velmora
