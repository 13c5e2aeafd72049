/*
 * Checks the text prompt that also offers a replace-all box. The runner set by
 * SetReplaceAllQueryRunner is handed the dialog in place of a user: it fills in the controls,
 * presses a button and returns the dialog's result, from which InputQueryReplaceAll decides
 * whether to write to its two reference arguments. The last test builds the dialog directly and
 * measures it.
 */
#include "core/ui/ReplaceAllQuery.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace VELMORA_TEST_FILE {

using namespace velmora;

class ReplaceAllQuery : public ::testing::Test {
protected:
    // An empty runner here keeps a test's lambda from being used by a later test.
    ~ReplaceAllQuery() override { SetReplaceAllQueryRunner({}); }
};

TEST_F(ReplaceAllQuery, TamamReturnsTheTextAndTheCheckBox)
{
    SetReplaceAllQueryRunner([](ReplaceAllQueryDialog& dialog) {
        EXPECT_EQ(dialog.edit()->selectedText(), QStringLiteral("Kaydet"));
        EXPECT_EQ(dialog.edit()->maxLength(), 255);
        EXPECT_TRUE(dialog.okButton()->isDefault());
        dialog.edit()->setText(QStringLiteral("Save"));
        dialog.replaceAllBox()->setChecked(true);
        dialog.okButton()->click();
        return dialog.result();
    });
    QString value = QStringLiteral("Kaydet");
    bool replaceAll = false;
    EXPECT_TRUE(InputQueryReplaceAll(QStringLiteral("Çeviri"), QStringLiteral("Yeni metin"), value, replaceAll));
    EXPECT_EQ(value, QStringLiteral("Save"));
    EXPECT_TRUE(replaceAll);
}

TEST_F(ReplaceAllQuery, IptalOrTheCloseBoxChangesNothing)
{
    // Both ways out edit the controls first, so a value copied back too early would show.
    for (const bool byCloseBox : {false, true}) {
        SetReplaceAllQueryRunner([byCloseBox](ReplaceAllQueryDialog& dialog) {
            dialog.edit()->setText(QStringLiteral("Save"));
            dialog.replaceAllBox()->setChecked(true);
            if (byCloseBox)
                dialog.reject();
            else
                dialog.cancelButton()->click();
            return dialog.result();
        });
        QString value = QStringLiteral("Kaydet");
        bool replaceAll = false;
        EXPECT_FALSE(InputQueryReplaceAll(QStringLiteral("Çeviri"), QStringLiteral("Yeni metin"), value, replaceAll));
        EXPECT_EQ(value, QStringLiteral("Kaydet"));
        EXPECT_FALSE(replaceAll);
    }
}

TEST_F(ReplaceAllQuery, TheDialogIsLaidOutInDialogUnits)
{
    ReplaceAllQueryDialog dialog(QStringLiteral("Çeviri"), QStringLiteral("Yeni metin"), QString());
    const QFontMetrics metrics(dialog.font());
    // The average letter width over 52 letters; four horizontal units make one such width. With 7
    // pixels, the dialog is 180 * 7 / 4 = 315 wide and the OK button starts at 38 * 7 / 4 = 66,
    // the half pixel dropped.
    const int averageWidth = metrics.horizontalAdvance(QStringLiteral(
                                 "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) / 52;
    EXPECT_EQ(dialog.width(), 180 * averageWidth / 4);
    EXPECT_EQ(dialog.okButton()->x(), 38 * averageWidth / 4);
    EXPECT_EQ(dialog.cancelButton()->x(), 92 * averageWidth / 4);
    EXPECT_EQ(dialog.replaceAllBox()->text(), QStringLiteral("Tüm aynı kelimeleri değiştir."));
    // bottom() is the last row inside the rectangle, so + 1 gives the first row below it.
    EXPECT_EQ(dialog.height(), dialog.okButton()->geometry().bottom() + 1 + 13);
    EXPECT_EQ(dialog.okButton()->y(), dialog.replaceAllBox()->geometry().bottom() + 1 + 15);
}

} // namespace
