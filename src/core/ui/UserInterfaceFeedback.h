#pragma once

namespace velmora {

// Installs the user interface's prompter (the real dialogs) and wait status (the wait form)
// for the whole program; the layers below reach them only through their interfaces. Called
// once at start, before any window.
void InstallUserInterfaceFeedback();

} // namespace velmora
