/*
 * Clears raised floating-point flags and, with glibc, turns their traps off.
 */
#include "core/util/FloatingPoint.h"

#include <cfenv>

namespace velmora {

void MaskFloatingPointExceptions()
{
    std::feclearexcept(FE_ALL_EXCEPT);
#if defined(__GLIBC__)
    fedisableexcept(FE_ALL_EXCEPT);
#endif
}

} // namespace velmora
