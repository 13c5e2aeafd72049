#pragma once

#include <cstdint>

namespace velmora {

// The output types of a report, stored as their code in DEFAULTFORMAT.
enum class TVlmReportTypes : std::uint8_t {
    tvlmRTGrid = 0,          // list in a grid
    tvlmRTGridPre = 1,       // grid print preview
    tvlmRTCustom = 2,        // the report's own design
    tvlmRTDynLaser = 3,      // design generated from the grid, laser page
    tvlmRTDynDotMatrix = 4,  // design generated from the grid, dot-matrix page
    tvlmRTExcel = 5,         // spreadsheet
    tvlmRTPivot = 6,         // pivot grid (not offered by the choice lists)
};

// A stored code as a type; codes outside 0..6 read as the grid.
inline TVlmReportTypes reportTypeOfCode(int code)
{
    return code >= 0 && code <= 6 ? static_cast<TVlmReportTypes>(code) : TVlmReportTypes::tvlmRTGrid;
}

} // namespace velmora
