#pragma once

#include <functional>

namespace velmora {

// Runs work on a thread of its own and returns once it has ended. Meanwhile the calling thread
// waits in one local event loop, as a modal dialog does, that keeps user input for later:
// windows paint, timers fire, runOnUiThread calls of the work are answered, and every update
// the work queued to this thread's objects is applied before this returns. What the work
// raises is raised again here.
void runOnWorker(const std::function<void()>& work);

} // namespace velmora
