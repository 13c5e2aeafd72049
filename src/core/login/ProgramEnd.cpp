#include "core/login/ProgramEnd.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace velmora {
namespace {

std::function<void()>& endHandler()
{
    static std::function<void()> handler;
    return handler;
}

} // namespace

void EndProgram()
{
    if (endHandler()) {
        endHandler()();
        return;
    }
    // Queued, so that it also ends an event loop that has not started yet.
    if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, &QCoreApplication::quit, Qt::QueuedConnection);
}

void setProgramEndHandler(std::function<void()> handler)
{
    endHandler() = std::move(handler);
}

} // namespace velmora
