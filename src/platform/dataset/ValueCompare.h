#pragma once

#include <QVariant>

namespace velmora {

// Two field values are the same when both are NULL or both hold equal values.
inline bool sameValue(const QVariant& a, const QVariant& b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    return a == b;
}

} // namespace velmora
