#pragma once

#include <QAbstractSocket>
#include <QString>
#include <functional>

namespace velmora {

// A listening port that could not be opened: the whole text for the operations log and a
// tool tip, and a short one for a status bar's panel that still says what failed and why
// when the panel is narrow.
struct PortFailure {
    QString message; // "<what> <port> portunda açılamadı: <reason>"
    QString brief;   // "<what> <port> açılamadı: <short reason>"
};

// Receives the failure when a listening port cannot be opened; the owner writes it to the
// operations log and the status bar, and the program goes on without that listener.
using BindFailureReport = std::function<void(const PortFailure& failure)>;

// The Turkish texts of a bind failure. Qt's own text (detail) is the reason of the rarer
// causes; without one the error's number stands for it.
PortFailure bindFailure(const QString& what, int port, QAbstractSocket::SocketError error, const QString& detail);

// A port number outside 0..65535 is refused before any socket is touched.
PortFailure invalidPort(const QString& what, int port);

} // namespace velmora
