#include "platform/soap/Registries.h"

namespace velmora::soap {

Registries& Registries::process()
{
    static Registries instance;
    return instance;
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
