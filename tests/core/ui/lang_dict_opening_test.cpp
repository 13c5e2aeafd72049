/*
 * Checks that the language dictionary editor opens once, for the form that asked, and only on an
 * SQL Server connection. The fixture registers a counting factory for the editor; ShowLangDict is
 * then called with IsSqlServer off and on, and the count, the global pointers and the prompter's
 * texts show what happened.
 */
#include "core/settings/ConnectionSettings.h"
#include "core/i18n/Translate.h"
#include "core/ui/LangDictOpening.h"
#include "core/rights/FormGlobals.h"
#include "core/ui/FormRegistry.h"
#include "support/ScriptedPrompter.h"

#include <QDialog>
#include <gtest/gtest.h>

namespace VELMORA_TEST_FILE {

using namespace velmora;

class LangDictOpening : public ::testing::Test {
protected:
    LangDictOpening()
    {
        RightsActive = false;
        FormRegistry::registerClass(QStringLiteral("TFLangDict"), [this] {
            ++created;
            auto* editor = new QDialog;
            editor->setWindowTitle(QStringLiteral("Dil Sözlüğü"));
            return editor;
        });
    }
    ~LangDictOpening() override
    {
        // Null when no editor was opened, and deleting null does nothing.
        delete FLangDict.data();
        LangDictCaller = nullptr;
        FormRegistry::unregisterClass(QStringLiteral("TFLangDict"));
        RightsActive = true;
        IsSqlServer = savedSqlServer;
    }

    // Initialised before the constructor body runs, so it holds the value from before the test.
    bool savedSqlServer = IsSqlServer;
    int created = 0;
    QDialog caller;
    test::ScriptedPrompter prompter;
    ScopedPrompter scopedPrompter{prompter};
};

TEST_F(LangDictOpening, TheEditorOpensOnceForTheCallingFormOnSqlServerOnly)
{
    IsSqlServer = false;
    ShowLangDict(&caller);
    EXPECT_EQ(created, 0);
    EXPECT_TRUE(LangDictCaller.isNull());
    ASSERT_EQ(prompter.shownTexts().size(), 1) << "the local file: why nothing opens";
    EXPECT_TRUE(prompter.shownTexts().at(0).contains(QStringLiteral("SQL Server")));
    // Cleared so that the last check sees just the SQL Server calls.
    prompter.dialogs.clear();

    IsSqlServer = true;
    ShowLangDict(&caller);
    ShowLangDict(&caller);
    EXPECT_EQ(created, 1);
    EXPECT_EQ(LangDictCaller.data(), &caller);
    ASSERT_FALSE(FLangDict.isNull());
    EXPECT_TRUE(FLangDict->isVisible());
    EXPECT_TRUE(prompter.dialogs.empty());
}

} // namespace
