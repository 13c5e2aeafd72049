/*
 * Checks the conversion between RTF and plain text in both directions. The reading tests feed
 * hand-written RTF or raw bytes to toPlainText, and the writing tests pass text through
 * fromPlainText and read it back, so reader and writer have to agree on escapes, paragraphs and
 * code page.
 */
#include "core/util/RtfText.h"

#include <gtest/gtest.h>

namespace velmora {
namespace VELMORA_TEST_FILE {

TEST(RtfText, ReadsThePlainTextAndParagraphs)
{
    const struct {
        const char* rtf;
        const char* text;
    } cases[] = {
        {"{\\rtf1\\ansi Merhaba\\par}", "Merhaba"},
        {"{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil Tahoma;}}{\\colortbl ;\\red255\\green0\\blue0;}\r\n"
         "\\viewkind4\\uc1\\pard\\f0\\fs16 Birinci sat\\'fdr\\par\r\nIkinci \\b kal\\'fdn\\b0  yaz\\'fd\\par\r\n}",
         "Birinci satır\nIkinci kalın yazı"},
        {"{\\rtf1 a\\par\\par b\\par}", "a\n\nb"},
        {"{\\rtf1 s\\tab t\\line u}", "s\tt\nu"},
        {"{\\rtf1 \\{x\\} \\\\ y}", "{x} \\ y"},
        {"{\\rtf1\\uc1 \\u351?eker \\u-3913?}", "şeker \xef\x82\xb7"},
        {"{\\rtf1\\uc2 \\u305\\'fd\\'fdk}", "ık"},
        {"{\\rtf1{\\*\\generator Riched20 10.0;}{\\info{\\title Yard\\'fdm}}Metin}", "Metin"},
        {"{\\rtf1 {\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt Ba\\'f0}}}", "Bağ"},
        {"{\\rtf1\\ansi\\ansicpg1252 caf\\'e9}", "café"},
        {"{\\rtf1 a\\~b\\-c\\_d}", "a\xc2\xa0" "bc-d"},
        {"{\\rtf1 \\ldblquote x\\rdblquote \\emdash  y}", "“x”— y"},
        {"{\\rtf1 {\\pict\\wmetafile8 0102ff}resim}", "resim"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RtfText::toPlainText(QByteArray(c.rtf)), QString::fromUtf8(c.text)) << c.rtf;
}

TEST(RtfText, PlainTextFilesAreReadAsTheyAre)
{
    // Without a byte order mark the byte FD is read as the Turkish dotless i; with the UTF-8 mark
    // the text is read as UTF-8 and the mark is dropped.
    EXPECT_EQ(RtfText::toPlainText(QByteArray("Dosya: Kullan\xfd" "c\xfd\r\nNotu")),
              QStringLiteral("Dosya: Kullanıcı\r\nNotu"));
    EXPECT_EQ(RtfText::toPlainText(QByteArray("\xef\xbb\xbfşu")), QStringLiteral("şu"));
    EXPECT_FALSE(RtfText::isRtf(QByteArray("plain {\\rtf1}")));
    EXPECT_TRUE(RtfText::isRtf(QByteArray("  {\\rtf1 x}")));
}

TEST(RtfText, WritesWhatItReadsBack)
{
    // The text ending in a line break matters because the reader drops a final \par, so the writer
    // has to keep that break readable.
    const QString texts[] = {
        QStringLiteral("Tek satır"),
        QStringLiteral("Çağrı listesi\nİkinci paragraf: {ayraç} ve \\ işareti\n\nSon\tsekme"),
        QStringLiteral("Sonunda boş satır\n"),
        QStringLiteral("Euro € ve ☎ telefon"),
        QString(),
    };
    for (const QString& text : texts) {
        const QByteArray rtf = RtfText::fromPlainText(text);
        EXPECT_TRUE(RtfText::isRtf(rtf));
        EXPECT_EQ(RtfText::toPlainText(rtf), text) << rtf.toStdString();
    }
}

TEST(RtfText, TurkishLettersAreWrittenInTheAnsiCodePage)
{
    const QByteArray rtf = RtfText::fromPlainText(QStringLiteral("ığ☎"));
    EXPECT_TRUE(rtf.contains("\\'fd\\'f0\\u9742?")) << rtf.toStdString();
    EXPECT_TRUE(rtf.contains("\\ansicpg1254"));
}

} // namespace
} // namespace velmora
