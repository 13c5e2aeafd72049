/*
 * Estimates the letter size of a font from one 52-letter string; the division drops the fraction,
 * so 400 pixels give 7.
 */
#include "core/ui/TextMetrics.h"

#include <QFont>
#include <QFontMetrics>
#include <QString>

namespace velmora {

QSize AverageCharSize(const QFont& font)
{
    const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    const QFontMetrics metrics(font);
    return QSize(metrics.horizontalAdvance(letters) / 52, metrics.height());
}

} // namespace velmora
