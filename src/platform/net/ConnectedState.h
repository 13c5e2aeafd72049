#pragma once

namespace velmora {

enum class ConnectedState { Online, Offline, Unknown };

// What the system's network information says of the workstation's connection. Unknown where
// no source of that information is available.
ConnectedState QueryConnectedState();

} // namespace velmora
