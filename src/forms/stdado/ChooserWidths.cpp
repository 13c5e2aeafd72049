/*
 * Splits a grid's width among its first columns, as pixel widths the caller assigns in order.
 */
#include "forms/stdado/ChooserWidths.h"

#include <algorithm>
#include <cmath>

namespace velmora {

std::vector<int> ChooserWidths(int gridWidth, int count)
{
    const int n = std::min(count, 20);
    if (n <= 0)
        return {};
    const int each = static_cast<int>(std::nearbyint(static_cast<double>(gridWidth - 39) / n));
    std::vector<int> widths(n - 1, each);
    // With 639 pixels and 3 columns, each is 600 / 3 = 200 and the last gets 639 - 400 - 45 = 194.
    widths.push_back(gridWidth - each * (n - 1) - 45);
    return widths;
}

} // namespace velmora
