#pragma once

#include "platform/net/ConnectedState.h"

#include <functional>

namespace velmora {

// What the file transfers take from their surroundings, as one point tests can replace: the
// fixed waits of a transfer and the workstation's connected state.
struct FtpTransferHooks {
    // Waits ms milliseconds on the thread that runs the transfer (a worker: the UI thread
    // keeps running meanwhile).
    std::function<void(int ms)> wait;
    std::function<ConnectedState()> connectedState;
};

// The hooks in force. Replace a member only with a callable one.
FtpTransferHooks& ftpTransferHooks();
// Restores the real waits and the system's connected state.
void resetFtpTransferHooks();

} // namespace velmora
