#pragma once

#include <cstddef>
#include <functional>
#include <memory>

namespace velmora {

// Runs a function on a stack of its own on the calling thread, so that it can stop in the
// middle (pause(), called inside it) and go on later from where it stopped (resume(), called
// from outside): long work done in slices between the event loop's turns, without a nested
// loop and without leaving the thread its objects belong to.
class PausableCall {
public:
    explicit PausableCall(std::function<void()> body, std::size_t stackBytes = std::size_t(8) << 20);
    // The body must have ended (or never started): a paused body's stack is dropped unwound.
    ~PausableCall();
    PausableCall(const PausableCall&) = delete;
    PausableCall& operator=(const PausableCall&) = delete;

    // Runs the body until it pauses or ends; true while it is paused. What the body raised is
    // raised here once it has ended. A call from inside the body does nothing.
    bool resume();
    // Inside the body: back to the caller of resume(). Elsewhere it does nothing.
    void pause();

    bool inside() const;
    bool finished() const;

private:
    struct State;
    std::unique_ptr<State> m;
};

} // namespace velmora
