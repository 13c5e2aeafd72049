#pragma once

#include "platform/soap/InvocationRegistry.h"
#include "platform/soap/RegistrationLog.h"
#include "platform/soap/RemotableTypeRegistry.h"

#include <QSet>

namespace velmora::soap {

// The two registries of the run time with the log of every registration call. The program
// uses the process one; a test makes its own.
class Registries {
public:
    // Registers a program's bindings into registries.
    using Filler = void (*)(Registries&);

    Registries() : m_invocation(m_log), m_types(m_log) {}
    Registries(const Registries&) = delete;
    Registries& operator=(const Registries&) = delete;

    // The process registries, filled by the process filler at their first use: a run that
    // calls no service never pays for its bindings.
    static Registries& process();
    // Set once at start, before the first process(); a filler set after it is never called.
    static void setProcessFiller(Filler filler);

    InvocationRegistry& invocation() { return m_invocation; }
    const InvocationRegistry& invocation() const { return m_invocation; }
    RemotableTypeRegistry& types() { return m_types; }
    const RemotableTypeRegistry& types() const { return m_types; }
    const RegistrationLog& log() const { return m_log; }

    // True the first time a module asks on this instance: a module registers once.
    bool beginModule(const QString& module);

private:
    RegistrationLog m_log;
    InvocationRegistry m_invocation;
    RemotableTypeRegistry m_types;
    QMutex m_modulesMutex;
    QSet<QString> m_modules;
};

} // namespace velmora::soap
