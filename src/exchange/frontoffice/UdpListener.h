#pragma once

#include "exchange/frontoffice/BindFailure.h"

#include <QObject>
#include <QUdpSocket>

namespace velmora {

// The UDP listener, bound from its creation on every local address. Nothing handles its
// datagrams: each one is read off the socket and dropped, whatever its size, so the
// receive queue never fills.
class UdpListener : public QObject {
    Q_OBJECT
public:
    static constexpr int DefaultPort = 4150;

    // Binds at once (0: any free port); a port that cannot be bound is handed to the report
    // and leaves the listener unbound.
    explicit UdpListener(int port = DefaultPort, BindFailureReport report = {}, QObject* parent = nullptr);

    bool isBound() const { return m_socket.state() == QAbstractSocket::BoundState; }
    int port() const { return isBound() ? m_socket.localPort() : 0; }
    quint64 datagramsDropped() const { return m_dropped; }

private:
    void dropDatagrams();

    QUdpSocket m_socket;
    quint64 m_dropped = 0;
};

} // namespace velmora
