#include "core/datamodule/TFSDM.h"

namespace velmora {

void TFSDM::DataModuleCreate()
{
}

} // namespace velmora
