#pragma once

#include <functional>

namespace velmora {

// Ends the program as the login does when it is left without a user: the event loop ends at
// its next turn (at once when it starts later, so a login refused during start-up ends the
// program before its main window is used). Tests replace the ending with their own handler.
void EndProgram();
// nullptr restores the real ending.
void setProgramEndHandler(std::function<void()> handler);

} // namespace velmora
