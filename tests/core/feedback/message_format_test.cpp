#include "core/feedback/MessageFormat.h"
#include "platform/FormatSettings.h"

#include <gtest/gtest.h>

namespace velmora {
namespace VELMORA_TEST_FILE {

struct FormatCase {
    const char* pattern;
    QVariantList args;
    const char* expected;
};

TEST(FormatMessageTest, FillsPlaceholdersAsTheFrameworkDoes)
{
    FormatSettings::reset();
    const FormatCase cases[] = {
        {"%s kaydı silinsin mi?", {QStringLiteral("101")}, "101 kaydı silinsin mi?"},
        {"%d adet, %s", {3, QStringLiteral("oda")}, "3 adet, oda"},
        {"%5d|%-5d|%.3d", {42, 42, 7}, "   42|42   |007"},
        {"%x", {255}, "FF"},
        {"%f TL", {1234.5}, "1234,50 TL"},
        {"%.1f", {2.25}, "2,3"},
        {"%n", {1234.5}, "1.234,50"},
        {"%g", {2.5}, "2,5"},
        {"%.2s", {QStringLiteral("abc")}, "ab"},
        {"%%50 indirim %s", {QStringLiteral("var")}, "%50 indirim var"},
        {"%s ve %s", {QStringLiteral("bir")}, "bir ve %s"},
        {"%q %s", {QStringLiteral("x")}, "%q x"},
        {"sonda %", {}, "sonda %"},
        // A width or precision no message needs (it had asked for gigabytes of blanks or zeros).
        {"%2000000000s|%.2000000000f|%99999999999d", {QStringLiteral("x"), 1.5, 7}, "%2000000000s|%.2000000000f|%99999999999d"},
    };
    for (const FormatCase& c : cases)
        EXPECT_EQ(FormatMessage(QString::fromUtf8(c.pattern), c.args), QString::fromUtf8(c.expected)) << c.pattern;
    EXPECT_EQ(FormatMessage(QStringLiteral("%1000s"), {QStringLiteral("x")}), QString(999, QLatin1Char(' ')) + QLatin1Char('x'));
}

} // namespace
} // namespace velmora
