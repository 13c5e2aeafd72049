/*
 * Takes the date from the global data module while it exists, otherwise from the clock.
 */
#include "exchange/records/DataModuleProgramDate.h"

#include "core/datamodule/TFSDM.h"
#include "platform/Clock.h"

namespace velmora {

QDate DataModuleProgramDate::programDate() const
{
    if (FSDM)
        return FSDM->ProgramDate();
    return Clock::instance().now().date();
}

} // namespace velmora
