#include "app/DeferredLibrary.h"

#include "platform/Errors.h"

#include <QString>

#include <dlfcn.h>

namespace velmora {

namespace {

// The loader's reason for its last failure; reading it clears it.
std::string loaderError()
{
    const char* reason = dlerror();
    return reason ? reason : "";
}

[[noreturn]] void raiseNotLoaded(const char* what, const std::string& reason)
{
    throw AppError(QStringLiteral("%1 yüklenemedi: %2").arg(QString::fromUtf8(what), QString::fromStdString(reason)));
}

} // namespace

bool DeferredLibrary::isLoaded() const
{
    // RTLD_NOLOAD finds a library already mapped, by this object or any other.
    void* handle = dlopen(m_soname, RTLD_LAZY | RTLD_NOLOAD);
    if (handle)
        dlclose(handle);
    else
        loaderError(); // not left for the next failure to report
    return handle != nullptr;
}

void DeferredLibrary::open()
{
    // Local: the program reaches its functions through symbol() alone, and no later library
    // binds to them by accident.
    m_handle = dlopen(m_soname, RTLD_NOW | RTLD_LOCAL);
    if (!m_handle)
        m_openFailure = loaderError(); // kept: every later call reports it
}

void* DeferredLibrary::symbol(const char* name)
{
    std::call_once(m_opened, [this] { open(); });
    if (!m_handle)
        raiseNotLoaded(m_soname, m_openFailure);
    // Looked up in the library and its dependencies, never in the program, whose function of
    // the same name is the one forwarding here.
    void* address = dlsym(m_handle, name);
    if (!address)
        raiseNotLoaded(name, loaderError());
    return address;
}

} // namespace velmora
