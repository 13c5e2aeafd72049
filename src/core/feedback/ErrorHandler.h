#pragma once

#include <exception>
#include <utility>

namespace velmora {

// The application's handler for an exception that reached a slot or timer boundary:
// SilentAbort shows nothing; AppError shows its message; any other exception shows its text.
// Each error is shown once, as an error message that does not end anything further. Never
// throws.
void handleException(std::exception_ptr error) noexcept;

// Runs fn and hands anything it throws to handleException. Slots and timer handlers that
// can raise run their body through this, so no exception reaches Qt's event loop.
template <class Fn>
void guarded(Fn&& fn) noexcept
{
    try {
        std::forward<Fn>(fn)();
    } catch (...) {
        handleException(std::current_exception());
    }
}

// A guarded copy of a callable, for connect() and QTimer: guard([this] { ... }).
template <class Fn>
auto guard(Fn fn)
{
    return [fn = std::move(fn)](auto&&... args) mutable noexcept {
        guarded([&] { fn(std::forward<decltype(args)>(args)...); });
    };
}

} // namespace velmora
