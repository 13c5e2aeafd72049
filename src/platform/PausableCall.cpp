/*
 * Runs a function in slices on a stack of its own by swapping ucontext contexts on one thread. The
 * first resume() maps the stack and prepares the body's context; later calls swap back in where
 * pause() swapped out. The state holds one context for the body and one for the caller, and every
 * swap into the body refills the latter, so control returns to the latest resume(). An exception
 * from the body is kept in the state and raised on the caller's stack.
 */
#include "platform/PausableCall.h"

#include <cstdint>
#include <exception>
#include <new>
#include <utility>
#include <sys/mman.h>
#include <ucontext.h>
#include <unistd.h>

namespace velmora {

struct PausableCall::State {
    std::function<void()> body;
    std::size_t stackBytes = 0;
    void* stack = nullptr; // with a guard page below it
    std::size_t mapped = 0;
    ucontext_t own{};
    ucontext_t caller{};
    bool started = false;
    bool inside = false;
    bool finished = false;
    std::exception_ptr failure;

    // makecontext hands over int-sized arguments, so the state's address arrives as two 32-bit
    // halves. Exceptions are caught here because this is the bottom frame of the new stack, with
    // no handler above it.
    static void entry(unsigned high, unsigned low)
    {
        auto* state = reinterpret_cast<State*>((std::uintptr_t(high) << 32) | std::uintptr_t(low));
        try {
            state->body();
        } catch (...) {
            state->failure = std::current_exception();
        }
        state->finished = true;
        // Returning follows uc_link back to the latest resume().
    }
};

PausableCall::PausableCall(std::function<void()> body, std::size_t stackBytes) : m(std::make_unique<State>())
{
    m->body = std::move(body);
    m->stackBytes = stackBytes;
}

PausableCall::~PausableCall()
{
    // stack is null when the body never started or its mapping failed. Otherwise the mapping
    // begins one guard page lower, and mapped - stackBytes is that page's size.
    if (m->stack)
        munmap(static_cast<char*>(m->stack) - (m->mapped - m->stackBytes), m->mapped);
}

bool PausableCall::resume()
{
    if (m->inside || m->finished)
        return !m->finished;
    if (!m->started) {
        const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
        // Whole pages, as the guard is set by page: with 4096-byte pages, 10000 bytes become
        // 12288, and 16384 are mapped.
        m->stackBytes = (m->stackBytes + page - 1) / page * page;
        m->mapped = m->stackBytes + page;
        // Pages are only taken as the stack grows into them; the lowest one stops an overflow.
        void* mapped = mmap(nullptr, m->mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (mapped == MAP_FAILED)
            throw std::bad_alloc();
        mprotect(mapped, page, PROT_NONE);
        m->stack = static_cast<char*>(mapped) + page;
        getcontext(&m->own);
        m->own.uc_stack.ss_sp = m->stack;
        m->own.uc_stack.ss_size = m->stackBytes;
        m->own.uc_link = &m->caller;
        const auto address = reinterpret_cast<std::uintptr_t>(m.get());
        makecontext(&m->own, reinterpret_cast<void (*)()>(&State::entry), 2, unsigned(address >> 32),
                    unsigned(address & 0xffffffffu));
        m->started = true;
    }
    m->inside = true;
    swapcontext(&m->caller, &m->own);
    m->inside = false;
    // The exchange empties failure, so the exception is raised once; further calls return false at
    // the top.
    if (m->finished && m->failure)
        std::rethrow_exception(std::exchange(m->failure, nullptr));
    return !m->finished;
}

void PausableCall::pause()
{
    if (!m->inside)
        return;
    m->inside = false;
    swapcontext(&m->own, &m->caller);
    m->inside = true;
}

bool PausableCall::inside() const
{
    return m->inside;
}

bool PausableCall::finished() const
{
    return m->finished;
}

} // namespace velmora
