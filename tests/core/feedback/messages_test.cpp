#include "core/i18n/Translate.h"
#include "core/feedback/Messages.h"
#include "core/feedback/ModalResult.h"
#include "platform/Errors.h"
#include "support/ScriptedPrompter.h"

#include <functional>
#include <gtest/gtest.h>

namespace velmora {
namespace VELMORA_TEST_FILE {

class MessagesTest : public ::testing::Test {
protected:
    void TearDown() override { TranslationActive = false; }

    test::ScriptedPrompter prompter;
    ScopedPrompter scoped{prompter};
};

struct ShownCase {
    const char* name;
    std::function<void()> call;
    MessageKind kind;
    const char* text;
    const char* original;
    bool redFrame;
    bool endsAction;
};

TEST_F(MessagesTest, EachRoutineShowsOneDialogOfItsKind)
{
    const ShownCase cases[] = {
        {"ShowMsg", [] { ShowMsg(QStringLiteral("Kayıt tamam")); }, MessageKind::Information, "Kayıt tamam",
         "Kayıt tamam", false, false},
        {"ShowMsg plain keeps %", [] { ShowMsg(QStringLiteral("%50 indirim")); }, MessageKind::Information,
         "%50 indirim", "%50 indirim", false, false},
        {"ShowMsg args", [] { ShowMsg(QStringLiteral("%d kayıt"), {3}); }, MessageKind::Information, "3 kayıt",
         "%d kayıt", false, false},
        {"ShowWarning", [] { ShowWarning(QStringLiteral("Dikkat")); }, MessageKind::Warning, "Dikkat", "Dikkat",
         false, false},
        {"ShowWarning args", [] { ShowWarning(QStringLiteral("Oda %s"), {QStringLiteral("101")}); },
         MessageKind::Warning, "Oda 101", "Oda %s", false, false},
        {"ShowError", [] { ShowError(QStringLiteral("Bağlantı yok")); }, MessageKind::Error, "Bağlantı yok",
         "Bağlantı yok", true, true},
        {"ShowError empty", [] { ShowError(QString()); }, MessageKind::Error, "Program Akışı Durduruldu",
         "Program Akışı Durduruldu", true, true},
        {"ShowErrorFmt", [] { ShowErrorFmt(QStringLiteral("Oda %s yok"), {QStringLiteral("7")}); },
         MessageKind::Error, "Oda 7 yok", "Oda %s yok", false, true},
        {"ShowErrorFmt empty", [] { ShowErrorFmt(QString(), {}); }, MessageKind::Error,
         "Program Akışı Durduruldu", "Program Akışı Durduruldu", false, true},
        {"ShowErrorAsIs empty", [] { ShowErrorAsIs(QString()); }, MessageKind::Error, "", "", true, true},
    };
    for (const ShownCase& c : cases) {
        SCOPED_TRACE(c.name);
        prompter.dialogs.clear();
        if (c.endsAction)
            EXPECT_THROW(c.call(), SilentAbort);
        else
            EXPECT_NO_THROW(c.call());
        ASSERT_EQ(prompter.dialogs.size(), 1u);
        const MessageDialogRequest& shown = prompter.dialogs.front();
        EXPECT_EQ(shown.kind, c.kind);
        EXPECT_EQ(shown.text, QString::fromUtf8(c.text));
        EXPECT_EQ(shown.originalText, QString::fromUtf8(c.original));
        EXPECT_EQ(shown.redFrame, c.redFrame);
    }
}

TEST_F(MessagesTest, ErrorIsShownBeforeTheActionEnds)
{
    bool reachedAfter = false;
    try {
        ShowError(QStringLiteral("Hata"));
        reachedAfter = true;
    } catch (const SilentAbort&) {
        EXPECT_EQ(prompter.dialogs.size(), 1u);
    }
    EXPECT_FALSE(reachedAfter);
}

TEST_F(MessagesTest, ConfirmAnswers)
{
    struct Case {
        bool canCancel;
        int result;
        bool expected;
        bool aborts;
    };
    const Case cases[] = {
        {false, ModalResult::Ok, true, false},   {false, ModalResult::No, false, false},
        {false, ModalResult::Cancel, false, false}, {true, ModalResult::Ok, true, false},
        {true, ModalResult::No, false, false},   {true, ModalResult::Cancel, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "canCancel " << c.canCancel << " result " << c.result);
        prompter.dialogs.clear();
        prompter.results = {c.result};
        if (c.aborts) {
            EXPECT_THROW(Confirm(QStringLiteral("Silinsin mi?"), c.canCancel), SilentAbort);
        } else {
            EXPECT_EQ(Confirm(QStringLiteral("Silinsin mi?"), c.canCancel), c.expected);
        }
        ASSERT_EQ(prompter.dialogs.size(), 1u);
        EXPECT_EQ(prompter.dialogs.front().kind, MessageKind::Confirm);
        EXPECT_EQ(prompter.dialogs.front().canCancel, c.canCancel);
    }
}

TEST_F(MessagesTest, ConfirmVariantsFormatAndOnlyThePlainOneComesToFront)
{
    prompter.results = {ModalResult::Ok, ModalResult::Ok, ModalResult::No};
    EXPECT_TRUE(Confirm(QStringLiteral("Çıkılsın mı?")));
    EXPECT_TRUE(Confirm(QStringLiteral("%s silinsin mi?"), {QStringLiteral("101")}));
    EXPECT_FALSE(Confirm(QStringLiteral("%s silinsin mi?"), true, {QStringLiteral("102")}));
    ASSERT_EQ(prompter.dialogs.size(), 3u);
    EXPECT_TRUE(prompter.dialogs[0].bringToFront);
    EXPECT_EQ(prompter.dialogs[1].text, QStringLiteral("101 silinsin mi?"));
    EXPECT_FALSE(prompter.dialogs[1].bringToFront);
    EXPECT_EQ(prompter.dialogs[2].text, QStringLiteral("102 silinsin mi?"));
    EXPECT_TRUE(prompter.dialogs[2].canCancel);
}

TEST_F(MessagesTest, ConfirmBoxIsTrueOnlyForYes)
{
    prompter.results = {ModalResult::Yes, ModalResult::No, ModalResult::Cancel};
    EXPECT_TRUE(ConfirmBox(QStringLiteral("Devam?")));
    EXPECT_FALSE(ConfirmBox(QStringLiteral("Devam?")));
    EXPECT_FALSE(ConfirmBox(QStringLiteral("Devam?")));
    EXPECT_EQ(prompter.asked.size(), 3u);
    EXPECT_TRUE(prompter.dialogs.empty());
}

TEST_F(MessagesTest, WithoutADictionaryEntryTranslationKeepsTheCallersText)
{
    TranslationActive = true;
    ShowMsg(QStringLiteral("Oda %s boş"), {QStringLiteral("12")});
    ASSERT_EQ(prompter.dialogs.size(), 1u);
    EXPECT_EQ(prompter.dialogs.front().text, QStringLiteral("Oda 12 boş"));
}

} // namespace
} // namespace velmora
