/*
 * Reads the million marks off a placeholder and later scales its number by them; with both marks
 * the two steps cancel out.
 */
#include "reports/text/MillionScale.h"

namespace velmora {

MillionScale MillionScale::take(QString* placeholder)
{
    MillionScale scale;
    if (placeholder->contains(QLatin1String("*M"))) {
        scale.multiply = true;
        // Two blanks for two characters keep the placeholder's width.
        placeholder->replace(QLatin1String("*M"), QLatin1String("  "));
    }
    if (placeholder->contains(QLatin1String("/M"))) {
        scale.divide = true;
        placeholder->replace(QLatin1String("/M"), QLatin1String("  "));
    }
    return scale;
}

void MillionScale::apply(double* number, bool* present) const
{
    if (!any())
        return;
    if (!*present)
        *number = 0;
    *present = true;
    if (multiply)
        *number *= 1000000.0;
    // 2500000 with "/M" becomes 2.5.
    if (divide)
        *number /= 1000000.0;
}

} // namespace velmora
