#pragma once

namespace velmora {

// Installs the user interface's prompter (the real dialogs), wait status (the wait form),
// status output (the main window's status bar and trace memos) and looks (skins, the main
// picture) for the whole program; the layers below reach them only through their interfaces.
// Called once at start, before any window.
void InstallUserInterfaceFeedback();

} // namespace velmora
