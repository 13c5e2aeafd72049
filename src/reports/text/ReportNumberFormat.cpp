/*
 * Formats a double by working on its decimal digits in a small stack buffer: fifteen digits are
 * taken once, rounded as text to the wanted decimals, and written out with the current separators.
 * The steps after the digits are read treat the value as 0.digits times ten to the exponent.
 */
#include "reports/text/ReportNumberFormat.h"

#include "platform/FormatSettings.h"

#include <charconv>
#include <cmath>

namespace velmora {

QString ReportNumberFormat::format(double value, int decimals)
{
    if (!std::isfinite(value) || decimals > 40)
        return formatNumber(value, decimals);
    decimals = std::max(decimals, 0);

    // Fifteen significant digits: d.dddddddddddddde±x.
    char scientific[40];
    const auto written = std::to_chars(scientific, scientific + sizeof scientific, std::fabs(value),
                                       std::chars_format::scientific, 14);
    char digits[20];
    int count = 0;
    digits[count++] = scientific[0];
    const char* p = scientific + 2;
    while (*p != 'e')
        digits[count++] = *p++;
    int exponent = 0;
    // from_chars accepts a minus sign but no plus, so the plus is skipped. For 1234.5 the exponent
    // ends up as 4 and the stripped digits as 12345.
    std::from_chars(p + 1 + (p[1] == '+' ? 1 : 0), written.ptr, exponent);
    exponent += 1; // value = 0.digits * 10^exponent
    while (count > 0 && digits[count - 1] == '0')
        --count;
    if (value == 0)
        exponent = 0;

    // Rounded half away from zero to the decimals.
    const int keep = exponent + decimals;
    // 2.675 to two decimals has digits 2675, exponent 1 and keep 3; the digit at index 3 is 5, so
    // it becomes 2.68. A negative keep means the value is below a tenth of the last decimal place
    // and gives zero.
    if (keep < count) {
        const bool up = keep >= 0 && digits[keep] >= '5';
        count = std::max(keep, 0);
        if (up) {
            int pos = count - 1;
            while (pos >= 0 && digits[pos] == '9')
                digits[pos--] = '0';
            if (pos >= 0) {
                ++digits[pos];
            } else {
                // Every kept digit was 9: 999.996 to two decimals becomes a 1 followed by zeros,
                // and the exponent goes from 3 to 4, giving 1000.00.
                for (int k = count; k > 0; --k)
                    digits[k] = digits[k - 1];
                digits[0] = '1';
                ++count;
                ++exponent;
            }
        }
        while (count > 0 && digits[count - 1] == '0')
            --count;
        if (count == 0)
            exponent = 0;
    }

    const FormatSettings& fs = FormatSettings::current();
    QString out;
    out.reserve(exponent / 3 + exponent + decimals + 4);
    // A value rounded to nothing has no digits left, so -0.001 to two decimals prints as zero
    // without a sign.
    if (std::signbit(value) && count > 0)
        out += QLatin1Char('-');
    if (exponent <= 0) {
        out += QLatin1Char('0');
    } else {
        for (int pos = 0; pos < exponent; ++pos) {
            if (pos > 0 && (exponent - pos) % 3 == 0)
                out += fs.thousandSeparator;
            out += QLatin1Char(pos < count ? digits[pos] : '0');
        }
    }
    if (decimals > 0) {
        out += fs.decimalSeparator;
        // Positions below 0 are the zeros right after the separator, as in 0.05, where the
        // exponent is -1.
        for (int pos = exponent; pos < exponent + decimals; ++pos)
            out += QLatin1Char(pos >= 0 && pos < count ? digits[pos] : '0');
    }
    return out;
}

} // namespace velmora
