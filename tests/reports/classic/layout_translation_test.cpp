// The English translation of a layout's texts, with the answers given as a table.

#include "reports/classic/LayoutTranslation.h"

#include <QHash>
#include <gtest/gtest.h>

namespace velmora::test {
namespace VELMORA_TEST_FILE {

// Checks that a layout's visible texts can be replaced by English ones while the columns keep
// their places. Fit pads or cuts one translation to the length of its source; Translate picks the
// texts out of the layout's lines and hands each to a callback, here a lookup table that also
// records what was asked. The statement, the dashed line and the field line must come back
// unchanged.
TEST(LayoutTranslationTest, FitsATranslationToTheTextItReplaces)
{
    // The source has 10 characters with its blanks, so the 6 of "Amount" gain 4. Below, "Adı" has
    // 3 and cuts "Name" to "Nam".
    EXPECT_EQ(LayoutTranslation::Fit(QStringLiteral("Tutar     "), QStringLiteral("Amount")), QStringLiteral("Amount    "));
    EXPECT_EQ(LayoutTranslation::Fit(QStringLiteral("Adı"), QStringLiteral("Name")), QStringLiteral("Nam"));
    // At most 18 blanks are added.
    EXPECT_EQ(LayoutTranslation::Fit(QString(30, QLatin1Char('x')), QStringLiteral("A")).size(), 19);
}

TEST(LayoutTranslationTest, TranslatesCaptionsTitleAndWordsButNeverTheStatement)
{
    const QHash<QString, QString> english = {
        {QStringLiteral("Kodu"), QStringLiteral("Code")},         {QStringLiteral("Adı"), QStringLiteral("Name")},
        {QStringLiteral("Kasa Raporu"), QStringLiteral("Cash Report")}, {QStringLiteral("Velmora"), QStringLiteral("Velmora")},
        {QStringLiteral("Otel"), QStringLiteral("Inn")},
    };
    QStringList asked;
    // Captions arrive with their padding, so the key is trimmed: "Kodu      " is found as "Kodu".
    // A text missing from the table stands for itself.
    const auto translate = [&](const QString& text) {
        asked << text;
        return LayoutTranslation::Fit(text, english.value(text.trimmed(), text));
    };
    // Otel also occurs in the statement, where it must stay. In the second line it occurs twice
    // but is asked once, and "Inn " keeps its width of 4.
    const QStringList layout = {
        QStringLiteral("SELECT KODU, ADI FROM STOK WHERE Otel=1"),
        QStringLiteral("Velmora Otel [BUGUN   ] Otel"),
        QString(),
        QStringLiteral("      Kasa Raporu"),
        QString(),
        QStringLiteral(" Kodu       Adı"),
        QStringLiteral(" ---------- ----"),
        QStringLiteral("{[KODU    ] [AD]}"),
    };
    const QStringList translated = LayoutTranslation::Translate(layout, translate);
    EXPECT_EQ(translated, QStringList({layout[0], QStringLiteral("Velmora Inn  [BUGUN   ] Inn "), QString(),
                                       QStringLiteral("        Cash Report"), QString(),
                                       QStringLiteral(" Code       Nam"), layout[6], layout[7]}));
    // Each word once per line; the marker pieces are not asked.
    EXPECT_EQ(asked, QStringList({QStringLiteral("Kodu      "), QStringLiteral("Adı"), QStringLiteral("Kasa Raporu"),
                                  QStringLiteral("Velmora"), QStringLiteral("Otel")}));
}

// The three layouts have no dashed line, only blanks above the dashes, or dashes only inside the
// statement's own text. None of them may reach the callback.
TEST(LayoutTranslationTest, LeavesALayoutWithoutCaptionsAlone)
{
    int asked = 0;
    const auto translate = [&](const QString& text) {
        ++asked;
        return text;
    };
    for (const QStringList& layout : {QStringList{QStringLiteral("SELECT 1"), QStringLiteral("Kasa")},
                                      QStringList{QStringLiteral("SELECT 1"), QStringLiteral("   "), QStringLiteral(" ----")},
                                      QStringList{QStringLiteral("SELECT '----'")}})
        EXPECT_EQ(LayoutTranslation::Translate(layout, translate), layout);
    EXPECT_EQ(asked, 0);
}

} // namespace
} // namespace velmora::test
