#pragma once

#include <QList>

class QObject;

namespace velmora {

// The data modules of the subsystems above the core that are alive now (the exchange's FDM):
// each one is listed while it lives, so that the dictionary editor collects their words
// without knowing them. The standard data module (FSDM) is not listed.
class LiveDataModules {
public:
    static void add(QObject* module);
    static void remove(QObject* module);
    // In the order they were added.
    static QList<QObject*> modules();
};

} // namespace velmora
