// Below the user interface nothing is shown: without an installed prompter or wait status,
// messages go nowhere and every question is cancelled, so no test or tool meets a window.
#include "core/feedback/ModalResult.h"
#include "core/feedback/Prompter.h"
#include "core/feedback/WaitStatus.h"
#include "core/data/PlainMessage.h"
#include "support/ScriptedPrompter.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace velmora {
namespace VELMORA_TEST_FILE {

TEST(FeedbackDefaults, WithoutAUserInterfaceNothingIsShownAndQuestionsAreCancelled)
{
    ASSERT_EQ(Prompter::replaceable().installed(), nullptr);
    ASSERT_EQ(Prompter::userInterface().installed(), nullptr);
    const qsizetype windows = QApplication::topLevelWidgets().size();
    Prompter& none = Prompter::instance();
    MessageDialogRequest request;
    request.kind = MessageKind::Confirm;
    request.text = QStringLiteral("Silinsin mi?");
    EXPECT_EQ(none.messageDialog(request), ModalResult::Cancel);
    EXPECT_EQ(none.questionBox(QStringLiteral("Kaydedilsin mi?")), ModalResult::Cancel);
    EXPECT_EQ(none.askPassword(QStringLiteral("Şifre"), QString()), std::nullopt);
    EXPECT_EQ(none.askText(QStringLiteral("Ad"), QString(), QStringLiteral("x")), std::nullopt);
    EXPECT_EQ(none.askOpenFileName(QString(), QString(), QString()), QString());
    WaitStatus::instance().show(QStringLiteral("LOG is checked now..."));
    WaitStatus::instance().close();
    EXPECT_EQ(QApplication::topLevelWidgets().size(), windows) << "no window was opened";
}

TEST(FeedbackDefaults, TheDataLayersNoticeReachesTheInstalledPrompter)
{
    test::ScriptedPrompter prompter;
    ScopedPrompter scoped(prompter);
    showPlainMessage(QStringLiteral("Log Kaydedilemedi; disk dolu"));
    EXPECT_EQ(prompter.shownTexts(), QStringList{QStringLiteral("Log Kaydedilemedi; disk dolu")});
}

} // namespace
} // namespace velmora
