#pragma once

#include "exchange/frontoffice/BindFailure.h"
#include "exchange/frontoffice/StatusSocketLimits.h"

#include <QObject>
#include <QSet>
#include <QTcpServer>

namespace velmora {

class StatusConnection;

// The status socket the front office asks whether the exchange interface is running:
// a TCP server on every local address that answers "DezoroKontrol" with "OK" and any other
// text with "NO" (see StatusRequestReader). Connections stay open for further requests.
// It is closed until start(); the owner starts it only when the setting switches it on.
class StatusSocket : public QObject {
    Q_OBJECT
public:
    static constexpr int DefaultPort = 9898;

    explicit StatusSocket(BindFailureReport report = {}, StatusSocketLimits limits = {},
                          QObject* parent = nullptr);
    ~StatusSocket() override;

    // Listens on the port (0: any free port). When the port cannot be opened the report
    // receives the reason and false is returned; the socket stays closed.
    bool start(int port);
    // Stops listening and drops every client.
    void stop();

    bool isListening() const { return m_server.isListening(); }
    // The port listened on (the one chosen when started on 0); 0 while closed.
    int port() const { return m_server.isListening() ? m_server.serverPort() : 0; }
    int connectionCount() const { return static_cast<int>(m_connections.size()); }

private:
    void acceptConnections();
    void makeRoom();
    void connectionFinished(StatusConnection* connection);

    BindFailureReport m_report;
    StatusSocketLimits m_limits;
    QTcpServer m_server;
    QSet<StatusConnection*> m_connections;
};

} // namespace velmora
