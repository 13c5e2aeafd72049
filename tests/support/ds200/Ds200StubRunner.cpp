/*
 * Calls step() with a 2 ms wait on a worker thread until the destructor sets a flag and joins, so
 * the stub must outlive the runner.
 */
#include "support/ds200/Ds200StubRunner.h"

#include "support/ds200/Ds200Stub.h"

namespace velmora::test {

Ds200StubRunner::Ds200StubRunner(Ds200Stub& stub)
    : m_thread([this, &stub] {
        while (!m_stop.load())
            stub.step(2);
    })
{
}

Ds200StubRunner::~Ds200StubRunner()
{
    m_stop.store(true);
    m_thread.join();
}

} // namespace velmora::test
