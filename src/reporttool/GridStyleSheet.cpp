/*
 * Builds a fixed set of grid looks in code, each from a fill, a font weight and an optional text
 * colour.
 */
#include "reporttool/GridStyleSheet.h"

namespace velmora {
namespace {

GridStyle style(const char* background, bool bold, const char* text)
{
    QFont font(QStringLiteral("Arial"), 9);
    font.setBold(bold);
    // Without a text colour the QColor is left invalid, which a reader can tell from black by
    // isValid().
    return {QColor(QLatin1String(background)), font, text ? QColor(QLatin1String(text)) : QColor()};
}

} // namespace

GridStyles DevExpressGridStyles()
{
    // GroupFooterSortedSummary is not set below, so it stays an empty optional.
    GridStyles styles;
    styles.Background = style("#FFFFFF", false, nullptr);
    styles.Content = style("#D9EAF7", false, "#000000");
    styles.ContentEven = style("#FFFFFF", false, "#000000");
    styles.ContentOdd = style("#F2F2F2", false, "#000000");
    styles.Footer = style("#FFFFFF", true, "#000000");
    styles.Group = style("#F1EFE2", false, nullptr);
    styles.Header = style("#FFFFFF", true, "#000000");
    return styles;
}

} // namespace velmora
