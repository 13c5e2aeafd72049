#include "exchange/frontoffice/UdpListener.h"

namespace velmora {

namespace {

const QString ListenerName = QStringLiteral("UDP dinleyicisi");

} // namespace

UdpListener::UdpListener(int port, BindFailureReport report, QObject* parent) : QObject(parent)
{
    connect(&m_socket, &QUdpSocket::readyRead, this, &UdpListener::dropDatagrams);
    if (port < 0 || port > 65535) {
        if (report)
            report(invalidPort(ListenerName, port));
        return;
    }
    // Not shared: a second program on the same port is a failure to report, not a silent split
    // of the traffic.
    if (!m_socket.bind(QHostAddress::Any, static_cast<quint16>(port), QAbstractSocket::DontShareAddress)) {
        if (report)
            report(bindFailure(ListenerName, port, m_socket.error(), m_socket.errorString()));
    }
}

void UdpListener::dropDatagrams()
{
    // A read into no buffer takes the datagram off the queue and discards its bytes.
    while (m_socket.hasPendingDatagrams()) {
        if (m_socket.readDatagram(nullptr, 0) < 0)
            break;
        ++m_dropped;
    }
}

} // namespace velmora
