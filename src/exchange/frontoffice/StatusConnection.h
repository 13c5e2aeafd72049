#pragma once

#include "exchange/frontoffice/StatusRequestReader.h"
#include "exchange/frontoffice/StatusSocketLimits.h"

#include <QObject>
#include <QTimer>

class QTcpSocket;

namespace velmora {

// One client of the status socket: reads its requests, answers them, and drops a client
// that stays silent, leaves a request half sent (answered "NO" first) or does not read
// its answers. Emits finished() once, when the connection has ended for whatever reason.
class StatusConnection : public QObject {
    Q_OBJECT
public:
    // Takes ownership of the connected socket.
    StatusConnection(QTcpSocket* socket, const StatusSocketLimits& limits, QObject* parent = nullptr);

    // Drops the connection at once.
    void abort();
    // The client has gone (or the connection was dropped), though finished() may not have
    // been delivered yet.
    bool isGone() const;
    // The socket's turn at its last accepted request or acceptance; a lower number has been
    // idle longer.
    quint64 lastActivity() const { return m_lastActivity; }

signals:
    void finished(velmora::StatusConnection* connection);

private:
    void readRequests();
    void timerExpired();
    void restartTimer();
    void send(const QByteArray& answers);
    void finish();

    QTcpSocket* m_socket;
    StatusSocketLimits m_limits;
    StatusRequestReader m_reader;
    QTimer m_timer;
    bool m_finished = false;
    quint64 m_lastActivity = 0;
};

} // namespace velmora
