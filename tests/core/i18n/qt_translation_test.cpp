#include "core/i18n/QtTranslation.h"

#include <gtest/gtest.h>

using namespace velmora;

// Qt's Turkish translation comes with Debian's qt6-translations-l10n, which scripts/setup
// installs.
TEST(QtTranslation, QtsOwnDialogsSpeakTurkish)
{
    const std::unique_ptr<QTranslator> translator = loadQtTranslation();
    ASSERT_TRUE(translator);
    const struct {
        const char* context;
        const char* english;
        const char* turkish;
    } texts[] = {
        {"QFileDialog", "Look in:", "Arama konumu:"}, {"QFileDialog", "&Open", "&Aç"},
        {"QPlatformTheme", "Cancel", "İptal"},         {"QFileSystemModel", "Name", "Ad"},
        {"QFileSystemModel", "Size", "Boyut"},
    };
    for (const auto& t : texts)
        EXPECT_EQ(translator->translate(t.context, t.english), QString::fromUtf8(t.turkish)) << t.english;
}
