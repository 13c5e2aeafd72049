/*
 * Checks who gets past the password questions: the named passwords, the system password and the
 * service challenge, each answered by a scripted prompter, and finally the real dialog the program
 * shows. An answer is an optional text, and the gates depend on the difference between an empty
 * text, which was confirmed, and no value, which means cancel. Apart from the result, the tests
 * count the questions asked and the refusal messages shown.
 */
#include "support/UiTestSupport.h"

#include "core/feedback/ModalResult.h"
#include "core/rights/PasswordGates.h"
#include "core/ui/TFSifreGir.h"
#include "platform/Clock.h"
#include "support/ScriptedPrompter.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace velmora {
namespace VELMORA_TEST_FILE {

const QString Refusal = QStringLiteral("Bu İşlemi Yapmak İçin Yetkiniz Yok !");

// The scripted prompter is installed for the lifetime of each test. The scope object is declared
// after the prompter it refers to, so it is destroyed first.
class PasswordGatesTest : public ::testing::Test {
protected:
    // The message dialogs shown, by text.
    QStringList shown() const { return prompter.shownTexts(); }

    test::ScopedSettings settings;
    test::ScriptedPrompter prompter;
    ScopedPrompter scoped{prompter};
};

// With neither a stored password nor a default there is nothing to compare with, so the gate opens
// without a question or a message.
TEST_F(PasswordGatesTest, NoStoredPasswordAllowsWithoutAsking)
{
    EXPECT_TRUE(AskPassword(QStringLiteral("FTP Şifresi"), QString()));
    EXPECT_TRUE(prompter.asked.empty());
    EXPECT_TRUE(prompter.dialogs.empty());
}

// The comparison respects upper and lower case, so gizli1 does not match Gizli1. Cancel is refused
// with the same message as a wrong answer.
TEST_F(PasswordGatesTest, StoredPasswordAllowsOnlyTheExactAnswer)
{
    struct Case {
        const char* name;
        std::optional<QString> typed;
        bool allowed;
    };
    const Case cases[] = {
        {"right", QStringLiteral("Gizli1"), true},
        {"other case", QStringLiteral("gizli1"), false},
        {"empty", QString(), false},
        {"cancel", std::nullopt, false},
    };
    settings.set(QStringLiteral("Sistem"), QStringLiteral("Rapor Şifresi"), QStringLiteral("Gizli1"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The records are emptied in each round because the checks below expect exactly one
        // question per case.
        prompter.asked.clear();
        prompter.dialogs.clear();
        prompter.texts = {c.typed};
        EXPECT_EQ(AskPassword(QStringLiteral("Rapor Şifresi"), QString()), c.allowed);
        ASSERT_EQ(prompter.asked.size(), 1u);
        EXPECT_EQ(prompter.asked[0].what, QLatin1String("password"));
        // The caption is the name of the setting followed by Giriniz.
        EXPECT_EQ(prompter.asked[0].caption, QStringLiteral("Rapor Şifresi Giriniz"));
        EXPECT_EQ(shown(), c.allowed ? QStringList() : QStringList{Refusal});
    }
}

// Nothing is stored under this name, so the second argument becomes the password to match, and the
// question is asked after all.
TEST_F(PasswordGatesTest, DefaultActsAsTheStoredPassword)
{
    prompter.texts = {QStringLiteral("1234")};
    EXPECT_TRUE(AskPassword(QStringLiteral("Ayar Şifresi"), QStringLiteral("1234")));
    EXPECT_EQ(prompter.asked.size(), 1u);
}

// Unlike AskPassword, this gate asks even when no password is stored. Then OK with an empty field
// passes and cancel does not, so the two must not be treated alike.
TEST_F(PasswordGatesTest, SystemPasswordIsAlwaysAsked)
{
    struct Case {
        const char* name;
        const char* stored;
        std::optional<QString> typed;
        bool allowed;
    };
    const Case cases[] = {
        {"empty password, OK", "", QString(), true},
        {"empty password, cancel", "", std::nullopt, false},
        {"right", "s1stem", QStringLiteral("s1stem"), true},
        {"wrong", "s1stem", QStringLiteral("sistem"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prompter.asked.clear();
        prompter.dialogs.clear();
        settings.set(QStringLiteral("Sistem"), QStringLiteral("Sistem Şifresi"), QString::fromUtf8(c.stored));
        prompter.texts = {c.typed};
        EXPECT_EQ(AskSystemPassword(), c.allowed);
        ASSERT_EQ(prompter.asked.size(), 1u);
        EXPECT_EQ(prompter.asked[0].caption, QStringLiteral("Please Enter System Password"));
        EXPECT_EQ(shown(), c.allowed ? QStringList() : QStringList{Refusal});
    }
}

// Answers the challenge from the number in the caption it shows.
class ChallengePrompter : public test::ScriptedPrompter {
public:
    // Gets the number from the caption and returns what the user would type; no value stands for
    // cancel.
    std::function<std::optional<QString>(int shown)> answer;
    // Stays at -1 until a challenge has been shown, which the range check in the test would
    // report.
    int shownNumber = -1;

    std::optional<QString> askText(const QString& caption, const QString& prompt, const QString& value) override
    {
        // Recorded in the same list as the base class uses, because this override bypasses the
        // scripted answers and the test still counts the questions.
        ScriptedPrompter::asked.push_back({QStringLiteral("text"), caption, prompt, QString()});
        const auto match = QRegularExpression(QStringLiteral("^Guvenlik Kodu:(\\d+)$")).match(caption);
        EXPECT_TRUE(match.hasMatch()) << caption.toStdString();
        EXPECT_TRUE(value.isEmpty());
        shownNumber = match.captured(1).toInt();
        return answer(shownNumber);
    }
};

// The number shown and the number typed have to add up to 93514. If 514 is shown, 93000 passes and
// 93001 does not; text, an empty answer and cancel are refused too.
TEST(ServiceChallengeTest, OnlyTheCounterCodeCompletesTheSum)
{
    struct Case {
        const char* name;
        std::function<std::optional<QString>(int)> answer;
        bool passes;
    };
    const Case cases[] = {
        {"counter code", [](int n) { return QString::number(93514 - n); }, true},
        {"one off", [](int n) { return QString::number(93514 - n + 1); }, false},
        {"text", [](int) { return QStringLiteral("abc"); }, false},
        {"empty", [](int) { return QString(); }, false},
        {"cancel", [](int) { return std::optional<QString>(); }, false},
    };
    ManualClock clock;
    ScopedClock scopedClock(clock);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChallengePrompter prompter;
        prompter.answer = c.answer;
        ScopedPrompter scoped(prompter);
        // Each case runs at a different clock reading, and its answer is worked out from the
        // number actually shown, so the outcome does not depend on which number comes up.
        clock.advance(7919);
        EXPECT_EQ(ServiceChallenge(), c.passes);
        ASSERT_EQ(prompter.asked.size(), 1u);
        EXPECT_EQ(prompter.asked[0].prompt, QStringLiteral("Lütfen Karşı Kodu Giriniz"));
        EXPECT_GE(prompter.shownNumber, 0);
        // Staying below 93514 keeps the code to be typed at 1 or more.
        EXPECT_LT(prompter.shownNumber, 93514);
    }
}

// The running program asks through the real password dialog, which the user interface
// installs at start.
TEST(PasswordDialogTest, WidgetPrompterAsksThroughTheSifreGirDialog)
{
    test::ScopedUserInterfaceFeedback userInterface;
    struct Case {
        const char* name;
        std::function<void(TFSifreGir&)> act;
        std::optional<QString> expected;
    };
    // Both ways of leaving without OK must give no value. The cancel case types a text first, to
    // show that it is discarded.
    const Case cases[] = {
        {"OK", [](TFSifreGir& d) { d.ESifre->setText(QStringLiteral("pa55")); d.BtnPost->click(); },
         QStringLiteral("pa55")},
        {"cancel", [](TFSifreGir& d) { d.ESifre->setText(QStringLiteral("pa55")); d.BtnVazgec->click(); },
         std::nullopt},
        {"window closed", [](TFSifreGir& d) { d.close(); }, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Remains -1 if the dialog never reports that it finished.
        int result = -1;
        // askPassword blocks until its dialog is closed, so the first function works on the open
        // dialog while the second is still waiting for the answer.
        const auto typed = test::whileModal(
            [&](QWidget& shown) {
                auto* dialog = qobject_cast<TFSifreGir*>(&shown);
                ASSERT_NE(dialog, nullptr);
                EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Rapor Şifresi Giriniz"));
                EXPECT_EQ(dialog->Panel2->text(), QStringLiteral("Rapor Şifresi Giriniz"));
                EXPECT_EQ(dialog->ESifre->echoMode(), QLineEdit::Password);
                EXPECT_EQ(dialog->BtnPost->text(), QStringLiteral("&Tamam"));
                // Connected before the case acts, since the click or the close ends the dialog at
                // once.
                QObject::connect(dialog, &QDialog::finished, [&](int r) { result = r; });
                c.act(*dialog);
            },
            [] {
                return Prompter::instance().askPassword(QStringLiteral("Rapor Şifresi Giriniz"),
                                                        QStringLiteral("Sistem Şifrenizi Giriniz."));
            });
        EXPECT_EQ(typed, c.expected);
        // Closing the window has to count as Cancel, the same as the button.
        EXPECT_EQ(result, c.expected ? ModalResult::Ok : ModalResult::Cancel);
    }
}

} // namespace
} // namespace velmora
