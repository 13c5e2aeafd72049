#pragma once

#include <QString>

namespace velmora {

// Computer and user names of this workstation; per-computer settings are keyed by them.
// Overrides (set here or by VELMORA_COMPUTER_NAME / VELMORA_USER_NAME) serve the tests.
namespace MachineIdentity {

QString computerName();
QString userName();
void setComputerNameOverride(const QString& name); // empty clears
void setUserNameOverride(const QString& name);     // empty clears

} // namespace MachineIdentity
} // namespace velmora
