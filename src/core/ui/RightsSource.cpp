/*
 * Holds the one slot through which a rights source is installed.
 */
#include "core/ui/RightsSource.h"

namespace velmora {

Replaceable<RightsSource>& RightsSource::replaceable()
{
    static Replaceable<RightsSource> slot;
    return slot;
}

} // namespace velmora
