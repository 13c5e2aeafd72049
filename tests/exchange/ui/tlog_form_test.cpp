/*
 * Checks the log window on its own, without a main window or an exchange: its parts, how appended
 * bytes become text, how old lines are dropped, and closing by its button.
 */
#include "exchange/ui/TlogForm.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>

#include <gtest/gtest.h>

namespace velmora {
namespace VELMORA_TEST_FILE {

TEST(TlogFormTest, WindowAndParts)
{
    TlogForm form;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Log Window"));
    ASSERT_EQ(form.findChild<QPlainTextEdit*>(QStringLiteral("logMem")), form.logMem());
    ASSERT_EQ(form.findChild<QPushButton*>(QStringLiteral("OKBtn")), form.OKBtn());
    EXPECT_FALSE(form.logMem()->isEnabled());
    EXPECT_EQ(form.OKBtn()->text(), QStringLiteral("&OK"));
}

TEST(TlogFormTest, AppendTypesInTheFirstBytesAsTurkishCharacters)
{
    TlogForm form;
    // The length counts bytes: 27 characters plus CR LF make 29, so "rest" is left out. Without a
    // length, as in the next call, the whole text is taken.
    form.tAppend("O 00 1111 28/12/07 10:06:02\r\nrest", 29);
    form.tAppend("Checksum Hatas\xFD\r\n");
    form.tAppend("OK\r\n", 4);
    EXPECT_EQ(form.logMem()->toPlainText().toStdString(),
              "O 00 1111 28/12/07 10:06:02\nChecksum Hatası\nOK\n");
}

TEST(TlogFormTest, KeepsTheLastLinesWithoutAnUndoHistory)
{
    TlogForm form;
    const int typed = TlogForm::KeptLines + 500;
    for (int n = 1; n <= typed; ++n)
        form.tAppend(QByteArray("K ") + QByteArray::number(n) + "\r\n");
    form.tAppend("K yar", 5);
    const QStringList lines = form.logMem()->toPlainText().split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), TlogForm::KeptLines + 1);
    EXPECT_EQ(lines.first(), QStringLiteral("K 501"));
    EXPECT_EQ(lines.at(lines.size() - 2), QStringLiteral("K %1").arg(typed));
    EXPECT_EQ(lines.last(), QStringLiteral("K yar"));
    EXPECT_FALSE(form.logMem()->document()->isUndoAvailable());
}

TEST(TlogFormTest, OkClosesTheWindow)
{
    TlogForm form;
    form.show();
    ASSERT_TRUE(form.isVisible());
    form.OKBtn()->click();
    EXPECT_FALSE(form.isVisible());
}

} // namespace
} // namespace velmora
