/*
 * Checks that ReadClipboardText reads the system clipboard, tabs and line ends included, unless a
 * replacement reader is installed.
 */
#include "core/ui/ClipboardText.h"
#include "support/FixedClipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <gtest/gtest.h>

namespace velmora {
namespace VELMORA_TEST_FILE {

using test::FixedClipboard;

TEST(ClipboardTextTest, ReadsTheSystemClipboardUnlessAReaderIsInstalled)
{
    QGuiApplication::clipboard()->setText(QStringLiteral("KODU\tADI\r\nA1\tMerkez\r\n"));
    EXPECT_EQ(ReadClipboardText(), QStringLiteral("KODU\tADI\r\nA1\tMerkez\r\n"));
    {
        // The replacement ends with this block; the system clipboard still holds its text and is
        // read again afterwards.
        FixedClipboard fixed;
        fixed.value = QStringLiteral("test");
        ScopedReplacement<ClipboardText> installed(fixed);
        EXPECT_EQ(ReadClipboardText(), QStringLiteral("test"));
    }
    EXPECT_EQ(ReadClipboardText(), QStringLiteral("KODU\tADI\r\nA1\tMerkez\r\n"));
    QGuiApplication::clipboard()->clear();
}

} // namespace
} // namespace velmora
