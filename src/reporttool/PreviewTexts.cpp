/*
 * Converts between the preview's zoom factor and its text, and words the status line.
 */
#include "reporttool/PreviewTexts.h"

#include "platform/Errors.h"

#include <cmath>

namespace velmora {

std::optional<double> ZoomFromText(const QString& text)
{
    QString number = text;
    // Only one percent sign goes: "%12,5" gives 0.125, while "50%%" keeps a sign and fails as a
    // number.
    const qsizetype percent = number.indexOf(u'%');
    if (percent >= 0)
        number.remove(percent, 1);
    number.remove(u' ');
    if (number.isEmpty())
        return std::nullopt;
    // Thousands separators are not understood: "1.234,5" becomes "1.234.5" and raises the error.
    number.replace(u',', u'.');
    bool ok = false;
    const double value = number.toDouble(&ok);
    if (!ok || !std::isfinite(value) || value <= 0)
        throw AppError(QStringLiteral("'%1' geçerli bir sayı değil.").arg(text));
    return value / 100;
}

QString ZoomText(double zoom)
{
    // In the default rounding mode 0.125 shows as "12%".
    return QStringLiteral("%1%").arg(static_cast<long>(std::nearbyint(zoom * 100)));
}

QString ReadyText(int page, int pageCount)
{
    return QStringLiteral("Hazır - %1 / %2").arg(page).arg(pageCount);
}

} // namespace velmora
