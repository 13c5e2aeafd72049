#pragma once

#include <atomic>
#include <thread>

namespace velmora::test {

class Ds200Stub;

// Runs a stand-in on its own thread, so it answers while the program blocks in its
// handshake or runs its event loop. Stops and joins on destruction.
class Ds200StubRunner {
public:
    explicit Ds200StubRunner(Ds200Stub& stub);
    ~Ds200StubRunner();
    Ds200StubRunner(const Ds200StubRunner&) = delete;
    Ds200StubRunner& operator=(const Ds200StubRunner&) = delete;

private:
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

} // namespace velmora::test
