#include "platform/report/TextMeasurer.h"

#include <QFont>
#include <QFontMetricsF>

namespace velmora::report {

double FontTextMeasurer::textHeight(const QString& text, const ReportFont& font, double width, bool wordWrap) const
{
    QFont f(font.family);
    f.setPixelSize(std::max(1, qRound(font.pointSize * 96.0 / 72.0)));
    f.setBold(font.bold);
    f.setItalic(font.italic);
    const QFontMetricsF metrics(f);
    const int flags = wordWrap ? Qt::TextWordWrap : 0;
    return metrics.boundingRect(QRectF(0, 0, std::max(1.0, width), 1e6), flags, text).height();
}

} // namespace velmora::report
