#pragma once

#include <atomic>

namespace velmora {

// The slot of a process-wide instance that tests replace (the clock, the prompters, the rights
// source, the settings seams): the instance installed, or nullptr while the default serves.
// A class T offers its slot as the static T::replaceable().
template <typename T>
class Replaceable {
public:
    T* installed() const { return m_installed.load(std::memory_order_acquire); }
    // Installs instance (nullptr: the default again) and returns the one it replaces.
    T* replace(T* instance) { return m_installed.exchange(instance, std::memory_order_acq_rel); }

private:
    std::atomic<T*> m_installed{nullptr};
};

// Installs an instance of T for the life of a scope, then puts back the one it replaced, so
// scopes nest. The caller keeps ownership.
template <typename T>
class ScopedReplacement {
public:
    explicit ScopedReplacement(T& instance)
        : m_previous(T::replaceable().replace(&instance))
    {
    }
    ~ScopedReplacement() { T::replaceable().replace(m_previous); }
    ScopedReplacement(const ScopedReplacement&) = delete;
    ScopedReplacement& operator=(const ScopedReplacement&) = delete;

private:
    T* m_previous;
};

} // namespace velmora
