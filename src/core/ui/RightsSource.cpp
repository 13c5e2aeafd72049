#include "core/ui/RightsSource.h"

namespace velmora {

namespace {
RightsSource* installed = nullptr;
}

RightsSource* RightsSource::instance()
{
    return installed;
}

void RightsSource::setInstance(RightsSource* source)
{
    installed = source;
}

} // namespace velmora
