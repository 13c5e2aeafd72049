#pragma once

#include <QAbstractSocket>
#include <QString>
#include <functional>

namespace velmora {

// Receives the message when a listening port cannot be opened; the owner writes it to the
// operations log and the status bar, and the program goes on without that listener.
using BindFailureReport = std::function<void(const QString& message)>;

// The Turkish text of a bind failure: "<what> <port> portunda açılamadı: <reason>".
QString bindFailureMessage(const QString& what, int port, QAbstractSocket::SocketError error,
                           const QString& detail);

// A port number outside 0..65535 is refused before any socket is touched.
QString invalidPortMessage(const QString& what, int port);

} // namespace velmora
