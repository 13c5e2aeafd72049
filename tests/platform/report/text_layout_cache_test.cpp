// Texts laid out character by character against QTextLayout's own layout of them: the report
// fonts at several sizes, alignments, widths and wraps, kerning pairs, Turkish letters, spaces,
// and the texts that must be left to QTextLayout.

#include "platform/report/ReportFonts.h"
#include "platform/report/TextLayoutCache.h"

#include <gtest/gtest.h>

#include <random>

namespace velmora::test {
namespace VELMORA_TEST_FILE {

using namespace velmora::report;

struct Case {
    QString text;
    Qt::Alignment alignment;
    bool wordWrap;
    double width;
};

std::string describe(const QFont& font, const Case& c)
{
    return QStringLiteral("%1 %2px%3%4 \"%5\" align %6 wrap %7 width %8")
        .arg(font.family())
        .arg(font.pixelSize())
        .arg(font.bold() ? QStringLiteral(" bold") : QString())
        .arg(font.italic() ? QStringLiteral(" italic") : QString())
        .arg(c.text)
        .arg(int(c.alignment))
        .arg(c.wordWrap)
        .arg(c.width)
        .toStdString();
}

void expectSameLayout(const TextLayoutCache::Laid& direct, const TextLayoutCache::Laid& laid, const std::string& what)
{
    EXPECT_EQ(direct.height, laid.height) << what;
    EXPECT_EQ(direct.bounds, laid.bounds) << what;
    ASSERT_EQ(direct.runs.size(), laid.runs.size()) << what;
    for (qsizetype i = 0; i < laid.runs.size(); ++i) {
        const QGlyphRun& a = direct.runs[i];
        const QGlyphRun& b = laid.runs[i];
        EXPECT_TRUE(a.rawFont() == b.rawFont()) << what;
        EXPECT_EQ(a.glyphIndexes(), b.glyphIndexes()) << what;
        EXPECT_EQ(a.positions(), b.positions()) << what;
        EXPECT_EQ(a.flags(), b.flags()) << what;
        EXPECT_EQ(a.boundingRect(), b.boundingRect()) << what;
    }
}

std::vector<QFont> reportFonts()
{
    std::vector<QFont> fonts;
    for (const char* family : {"Arial", "Times New Roman", "Courier New"}) {
        for (const double points : {7.0, 8.0, 10.0, 14.0}) {
            for (int style = 0; style < 4; ++style) {
                ReportFont font;
                font.family = QLatin1String(family);
                font.pointSize = points;
                font.bold = style & 1;
                font.italic = style & 2;
                fonts.push_back(ReportFonts::toQFont(font));
            }
        }
    }
    fonts.push_back(ReportFonts::characterGridFont());
    QFont kerned = fonts.front(); // kerns its pairs: only its one-character texts are laid out by character
    kerned.setKerning(true);
    fonts.push_back(kerned);
    return fonts;
}

TEST(TextLayoutCache, SimpleTextsAreLaidOutAsQTextLayoutLaysThemOut)
{
    const QStringList texts = {
        QStringLiteral("0"),
        QStringLiteral("1.250.000,75"),
        QStringLiteral("14.12.2026 23:59"),
        QStringLiteral("-12,5 %"),
        QStringLiteral("Şükrü Çağlayan İğneada"),
        QStringLiteral("ıIiİ ğĞ şŞ öÖ üÜ çÇ"),
        QStringLiteral("AVATAR To WA Ty LT P. Yo"), // kerning pairs, kerning off in report fonts
        QStringLiteral("fi fl ffi"),
        QStringLiteral("Oda  101 (2 kişi)"),
        QStringLiteral("  Toplam"),
        QStringLiteral("W"),
        QStringLiteral("f"), // an italic f hangs past its advance
        QStringLiteral("à la café naïve ß ÿ Œ"),
    };
    const Case shapes[] = {
        {{}, Qt::AlignLeft, false, 400},
        {{}, Qt::AlignRight, false, 400},
        {{}, Qt::AlignHCenter, false, 400},
        {{}, Qt::AlignRight, false, 57.3},
        {{}, Qt::AlignHCenter, false, 33.35},
        {{}, Qt::AlignRight, false, 12}, // wider than its line
        {{}, Qt::AlignHCenter, false, 5},
        {{}, Qt::AlignLeft, true, 400},
        {{}, Qt::AlignRight | Qt::AlignVCenter, true, 180.7},
        {{}, Qt::AlignHCenter, true, 20}, // wraps: left to QTextLayout
    };
    TextLayoutCache cache;
    int direct = 0;
    for (const QFont& font : reportFonts()) {
        for (const QString& text : texts) {
            for (Case c : shapes) {
                c.text = text;
                TextLayoutCache::Laid byCharacter;
                const bool laidOut = cache.layOutByCharacter(c.text, font, c.alignment, c.wordWrap, c.width, byCharacter);
                if (!laidOut)
                    continue;
                ++direct;
                TextLayoutCache::Laid laid;
                TextLayoutCache::layOut(c.text, font, c.alignment, c.wordWrap, c.width, laid);
                expectSameLayout(byCharacter, laid, describe(font, c));
            }
        }
    }
    // Nearly every text in every font: all but those that wrap or would.
    EXPECT_GT(direct, 49 * int(texts.size()) * 7);
}

TEST(TextLayoutCache, RandomSimpleTextsAreLaidOutAsQTextLayoutLaysThemOut)
{
    const QString alphabet = QStringLiteral("0123456789 .,:;-+/%()'\"AVWTYLPfijlrtwyÇĞİÖŞÜçğıöşüâîûé&@#*");
    std::mt19937 random(20261214);
    TextLayoutCache cache;
    const std::vector<QFont> fonts = reportFonts();
    for (int i = 0; i < 3000; ++i) {
        const QFont& font = fonts[random() % fonts.size()];
        Case c;
        const int length = 1 + int(random() % 14);
        for (int k = 0; k < length; ++k)
            c.text += alphabet[random() % alphabet.size()];
        const Qt::Alignment alignments[] = {Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter};
        c.alignment = alignments[random() % 3];
        c.wordWrap = random() % 2;
        c.width = double(random() % 20000) / 100;
        TextLayoutCache::Laid byCharacter;
        if (!cache.layOutByCharacter(c.text, font, c.alignment, c.wordWrap, c.width, byCharacter))
            continue;
        TextLayoutCache::Laid laid;
        TextLayoutCache::layOut(c.text, font, c.alignment, c.wordWrap, c.width, laid);
        expectSameLayout(byCharacter, laid, describe(font, c));
    }
}

TEST(TextLayoutCache, OtherTextsAreLeftToQTextLayout)
{
    ReportFont plain;
    plain.family = QStringLiteral("Arial");
    plain.pointSize = 10;
    ReportFont underlined = plain;
    underlined.underline = true;
    const QFont font = ReportFonts::toQFont(plain);
    QFont kerned = font;
    kerned.setKerning(true);
    const struct {
        QString text;
        QFont font;
        Qt::Alignment alignment;
        double width = 300;
    } cases[] = {
        {QString(), font, Qt::AlignLeft},
        {QStringLiteral("Cafe\u0301"), font, Qt::AlignLeft}, // a combining mark
        {QStringLiteral("i\u0307"), font, Qt::AlignLeft},
        {QStringLiteral("iki\nsatır"), font, Qt::AlignLeft},
        {QStringLiteral("Toplam "), font, Qt::AlignRight}, // a trailing space hangs
        {QStringLiteral("10 €"), font, Qt::AlignLeft},
        {QStringLiteral("Oda\t101"), font, Qt::AlignLeft},
        {QStringLiteral("yum\u00ADru"), font, Qt::AlignLeft}, // a soft hyphen
        {QStringLiteral("Toplam"), font, Qt::AlignJustify},
        {QStringLiteral("Toplam"), ReportFonts::toQFont(underlined), Qt::AlignLeft},
        {QStringLiteral("AV"), kerned, Qt::AlignLeft}, // a kerning pair
        {QStringLiteral("12"), font, Qt::AlignRight, 0}, // no width, or one past QTextLayout's limit
        {QStringLiteral("12"), font, Qt::AlignHCenter, -3},
        {QStringLiteral("12"), font, Qt::AlignRight, 1e7},
    };
    TextLayoutCache cache;
    for (const auto& c : cases) {
        TextLayoutCache::Laid laid;
        EXPECT_FALSE(cache.layOutByCharacter(c.text, c.font, c.alignment, false, c.width, laid)) << c.text.toStdString();
        // and get() gives QTextLayout's layout of them
        TextLayoutCache::Laid expected;
        TextLayoutCache::layOut(c.text, c.font, c.alignment, false, c.width, expected);
        expectSameLayout(cache.get(c.text, c.font, c.alignment, false, c.width), expected, c.text.toStdString());
    }
}

// get() hands out the same place for every text laid out by character: the previous text's glyphs
// must not show through a shorter one, and a text taken from the kept layouts in between must not
// disturb the next.
TEST(TextLayoutCache, EachTextLaidOutByCharacterReplacesTheOneBefore)
{
    ReportFont plain;
    plain.family = QStringLiteral("Arial");
    plain.pointSize = 9;
    const QFont font = ReportFonts::toQFont(plain);
    TextLayoutCache cache;
    for (const QString& text : {QStringLiteral("1.234.567,89"), QStringLiteral("Café\u0301"), QStringLiteral("42"),
                                QStringLiteral("Şişli"), QStringLiteral("42")}) {
        const TextLayoutCache::Laid& got = cache.get(text, font, Qt::AlignRight, false, 90);
        const QGlyphRun kept = got.runs.value(0); // as a painter holds a run while it draws
        const QList<quint32> keptGlyphs = kept.glyphIndexes();
        const QList<QPointF> keptPositions = kept.positions();
        TextLayoutCache::Laid expected;
        TextLayoutCache::layOut(text, font, Qt::AlignRight, false, 90, expected);
        expectSameLayout(got, expected, text.toStdString());
        cache.get(QStringLiteral("9"), font, Qt::AlignLeft, false, 90); // the next text does not change a held run
        EXPECT_EQ(kept.glyphIndexes(), keptGlyphs) << text.toStdString();
        EXPECT_EQ(kept.positions(), keptPositions) << text.toStdString();
    }
}

} // namespace VELMORA_TEST_FILE
} // namespace velmora::test
