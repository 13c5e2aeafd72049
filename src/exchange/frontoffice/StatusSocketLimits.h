#pragma once

#include <QtGlobal>

namespace velmora {

// What one status-socket client may hold of the program. Tests shorten the times.
struct StatusSocketLimits {
    // Clients served at once; a further client takes the place of the one idle longest.
    int maxConnections = 32;
    // A client that sends nothing for this long is disconnected.
    int idleTimeoutMs = 120'000;
    // The start of a request not completed within this time is answered "NO".
    int partialRequestTimeoutMs = 1'000;
    // Bytes read from a client at a time; also caps Qt's read buffer for the connection.
    qint64 readChunkBytes = 64 * 1024;
    // A client whose unsent answers grow past this is not reading them and is dropped.
    qint64 maxUnsentBytes = 64 * 1024;
};

} // namespace velmora
