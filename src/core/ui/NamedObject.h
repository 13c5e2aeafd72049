#pragma once

#include <QString>

namespace velmora {

// Gives a control its component name and hands it back, so a form makes and names a control
// in one expression (code and tests find controls by these names).
template <typename Object>
Object* named(Object* object, const char* name)
{
    object->setObjectName(QString::fromLatin1(name));
    return object;
}

} // namespace velmora
