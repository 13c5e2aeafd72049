#pragma once

#include <QString>
#include <optional>

namespace velmora {

// The texts of the preview's zoom box and status bar.

// A typed zoom text as a factor: the first "%" and every blank removed, the rest read as a
// decimal number ("," or ".") over 100; none when nothing is left. A text that is no number,
// or not above zero, raises "'<text>' geçerli bir sayı değil.".
std::optional<double> ZoomFromText(const QString& text);
// The zoom as the box shows it: the nearest whole percent (a half to the even one) and "%".
QString ZoomText(double zoom);
// "Hazır - <page> / <pages>".
QString ReadyText(int page, int pageCount);

} // namespace velmora
