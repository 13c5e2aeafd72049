/*
 * Builds the process registries on first use and remembers, for each instance, which module names
 * have already begun.
 */
#include "platform/soap/Registries.h"

#include <atomic>
#include <mutex>

namespace velmora::soap {

namespace {
std::atomic<Registries::Filler> processFiller{nullptr};
}

Registries& Registries::process()
{
    static Registries instance;
    static std::once_flag filled;
    // Concurrent first callers wait here until the filler returns; a filler must use its argument,
    // since calling process() would re-enter this flag.
    std::call_once(filled, [] {
        if (const Filler filler = processFiller.load())
            filler(instance);
    });
    return instance;
}

void Registries::setProcessFiller(Filler filler)
{
    processFiller.store(filler);
}

bool Registries::beginModule(const QString& module)
{
    const QMutexLocker lock(&m_modulesMutex);
    if (m_modules.contains(module))
        return false;
    m_modules.insert(module);
    return true;
}

} // namespace velmora::soap
