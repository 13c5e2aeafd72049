/*
 * Keeps one process-wide list of module pointers without owning them, so a module must be removed
 * before it dies; null and repeated adds are ignored.
 */
#include "core/datamodule/LiveDataModules.h"

namespace velmora {

namespace {

QList<QObject*>& listed()
{
    static QList<QObject*> modules;
    return modules;
}

} // namespace

void LiveDataModules::add(QObject* module)
{
    if (module && !listed().contains(module))
        listed().append(module);
}

void LiveDataModules::remove(QObject* module)
{
    listed().removeAll(module);
}

QList<QObject*> LiveDataModules::modules()
{
    return listed();
}

} // namespace velmora
