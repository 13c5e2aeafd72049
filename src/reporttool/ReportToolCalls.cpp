/*
 * Holds the single call table, created on first use.
 */
#include "reporttool/ReportToolCalls.h"

namespace velmora {

ReportToolCalls& reportToolCalls()
{
    static ReportToolCalls calls;
    return calls;
}

} // namespace velmora
