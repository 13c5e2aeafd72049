/*
 * Turns the font a design asks for into the QFont that text is measured and drawn with. toQFont
 * sends the family through substituteFamily before it sets size and style, while characterGridFont
 * builds one fixed font and takes nothing from the design. No state is kept between calls.
 */
#include "platform/report/ReportFonts.h"

#include <cmath>

namespace velmora::report::ReportFonts {

QString substituteFamily(const QString& family)
{
    static const struct {
        const char* from;
        const char* to;
    } kSubstitutes[] = {
        {"Arial", "Liberation Sans"},
        {"Courier New", "Liberation Mono"},
        {"Courier", "Liberation Mono"},
        {"Times New Roman", "Liberation Serif"},
    };
    const QString trimmed = family.trimmed();
    for (const auto& s : kSubstitutes) {
        if (trimmed.compare(QLatin1String(s.from), Qt::CaseInsensitive) == 0)
            return QLatin1String(s.to);
    }
    return trimmed.isEmpty() ? QStringLiteral("Liberation Sans") : trimmed;
}

QFont toQFont(const ReportFont& font)
{
    QFont f(substituteFamily(font.family));
    // Points become whole pixels: 10 pt is 13.33 pixels and gives 13. The minimum of 1 matters
    // because QFont refuses a pixel size of zero or less.
    f.setPixelSize(std::max(1, static_cast<int>(std::lround(font.pointSize * 96.0 / 72.0))));
    f.setBold(font.bold);
    f.setItalic(font.italic);
    f.setUnderline(font.underline);
    f.setStrikeOut(font.strikeOut);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setKerning(false);
    return f;
}

QFont characterGridFont()
{
    QFont f(QStringLiteral("Liberation Mono"));
    f.setPixelSize(16); // Liberation Mono advances 0.6 em: 9.6 pixels, 10 characters an inch
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setStyleHint(QFont::Monospace);
    return f;
}

} // namespace velmora::report::ReportFonts
