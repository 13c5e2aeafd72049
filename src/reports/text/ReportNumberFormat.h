#pragma once

#include <QString>

namespace velmora {

// formatNumber() of the format settings (thousands separators, a fixed number of decimals,
// fifteen significant digits rounded half away from zero), without its allocations and
// printf: a text report formats several numbers for every one of its rows.
class ReportNumberFormat {
public:
    static QString format(double value, int decimals);
};

} // namespace velmora
