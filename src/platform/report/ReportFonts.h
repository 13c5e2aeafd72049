#pragma once

#include "platform/report/ReportStyle.h"

#include <QFont>
#include <QString>

namespace velmora::report {

// Fonts of prepared pages. Designs name Windows fonts; the metric-compatible Liberation
// families stand in for them, so a page lays out the same on every machine.
namespace ReportFonts {

// "Arial" -> "Liberation Sans", "Courier New" -> "Liberation Mono", "Times New Roman" ->
// "Liberation Serif" (without case); any other family as it is.
QString substituteFamily(const QString& family);
// The font in report pixels (96 per inch), unhinted so that every device wraps alike.
QFont toQFont(const ReportFont& font);
// The fixed-pitch font of dot-matrix pages: a character 9.6 report pixels wide.
QFont characterGridFont();

} // namespace ReportFonts
} // namespace velmora::report
