#pragma once

#include <functional>

namespace velmora {

// Runs fn on the application's thread and returns once it has run: at once when called there,
// else through that thread's event loop while the caller waits. What fn raises is raised again
// to the caller. For work off the UI thread that needs a prompt, a setting or a translation,
// while the UI thread runs its event loop.
void runOnUiThread(const std::function<void()>& fn);

// Whether the caller runs on the application's thread (true without an application object).
bool onUiThread();

} // namespace velmora
