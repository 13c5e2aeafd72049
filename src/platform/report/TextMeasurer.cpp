/*
 * Estimates a text's height from its character count when the application has no GUI, and
 * otherwise returns the painter's own measurement.
 */
#include "platform/report/TextMeasurer.h"

#include "platform/report/ReportPainter.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <climits>

namespace velmora::report {

double FontTextMeasurer::textHeight(const QString& text, const ReportFont& font, double width, bool wordWrap) const
{
    // Points become pixels at 96 per inch, at least 1 so the division by it stays defined: 10 pt
    // gives 13.
    const int pixels = std::max(1, qRound(font.pointSize * 96.0 / 72.0));
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        // No fonts without a GUI application: half the font's height per character.
        const int perLine = wordWrap ? std::max(1, static_cast<int>(width / (pixels * 0.5))) : INT_MAX;
        qsizetype lines = 0;
        // An empty line still counts as one.
        for (const QString& line : text.split(QLatin1Char('\n')))
            lines += std::max<qsizetype>(1, (line.size() + perLine - 1) / perLine);
        return static_cast<double>(lines) * pixels * 1.2;
    }
    return ReportPainter::textHeight(text, font, width, wordWrap);
}

} // namespace velmora::report
