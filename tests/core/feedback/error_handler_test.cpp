/*
 * Checks that errors thrown in guarded code end in one dialog and do not travel further. A
 * ScopedPrompter puts a scripted prompter in place, and the tests read the dialogs it recorded.
 * guarded runs a function at once, guard wraps one for a signal or timer, and handleException
 * takes an exception already caught.
 */
#include "core/feedback/ErrorHandler.h"
#include "core/feedback/Messages.h"
#include "platform/Errors.h"
#include "support/ScriptedPrompter.h"

#include <QCoreApplication>
#include <QSpinBox>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>

namespace velmora {
namespace VELMORA_TEST_FILE {

class ErrorHandlerTest : public ::testing::Test {
protected:
    test::ScriptedPrompter prompter;
    // Declared after the prompter and therefore destroyed before it, so the installed prompter is
    // alive for as long as it can be called.
    ScopedPrompter scoped{prompter};
};

TEST_F(ErrorHandlerTest, ShowsEachErrorOnceAndNothingForTheSilentAbort)
{
    struct Case {
        const char* name;
        std::function<void()> fail;
        const char* shown; // nullptr: nothing shown
    };
    const Case cases[] = {
        {"AppError", [] { throw AppError(QStringLiteral("Kayıt bulunamadı")); }, "Kayıt bulunamadı"},
        {"std::exception", [] { throw std::runtime_error("disk dolu"); }, "disk dolu"},
        {"anything", [] { throw 42; }, "Beklenmeyen bir hata oluştu."},
        {"SilentAbort", [] { throw SilentAbort(); }, nullptr},
        {"ShowError inside", [] { ShowError(QStringLiteral("Oda yok")); }, "Oda yok"},
        {"nothing thrown", [] {}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The prompter is shared by the cases, so the count below would otherwise include earlier
        // dialogs.
        prompter.dialogs.clear();
        guarded(c.fail);
        // An assertion and not an expectation, because front() on an empty list is undefined.
        ASSERT_EQ(prompter.dialogs.size(), c.shown ? 1u : 0u);
        if (c.shown) {
            EXPECT_EQ(prompter.dialogs.front().kind, MessageKind::Error);
            EXPECT_EQ(prompter.dialogs.front().text, QString::fromUtf8(c.shown));
        }
    }
}

TEST_F(ErrorHandlerTest, GuardedSlotsAndTimersKeepErrorsOutOfTheEventLoop)
{
    QSpinBox spin;
    QObject::connect(&spin, &QSpinBox::valueChanged, &spin, guard([](int value) {
                         throw AppError(QStringLiteral("Geçersiz değer: %1").arg(value));
                     }));
    // setValue emits the signal at once, so this error is recorded first; the timer's waits until
    // processEvents runs, which fixes the order checked below.
    spin.setValue(5);

    bool timerRan = false;
    QTimer::singleShot(0, guard([&] {
                           timerRan = true;
                           throw std::runtime_error("zamanlayıcı");
                       }));
    QCoreApplication::processEvents();

    EXPECT_TRUE(timerRan);
    ASSERT_EQ(prompter.dialogs.size(), 2u);
    EXPECT_EQ(prompter.dialogs[0].text, QStringLiteral("Geçersiz değer: 5"));
    EXPECT_EQ(prompter.dialogs[1].text, QStringLiteral("zamanlayıcı"));
}

// A prompter that itself fails must not let the error escape the handler.
class FailingPrompter final : public test::ScriptedPrompter {
public:
    int messageDialog(const MessageDialogRequest&) override
    {
        // Counted before the throw, so the attempt is recorded even though no dialog appears.
        ++asked;
        throw std::runtime_error("no display");
    }
    int asked = 0;
};

TEST(ErrorHandlerFailingPrompterTest, AnErrorWhileShowingStaysInsideAndTheNextIsShownAgain)
{
    FailingPrompter failing;
    ScopedPrompter scoped(failing);
    // The first failure must not leave the handler believing that a message is still open, or the
    // second error would be dropped and the count would stay at 1.
    handleException(std::make_exception_ptr(AppError(QStringLiteral("x"))));
    guarded([] { throw AppError(QStringLiteral("y")); });
    EXPECT_EQ(failing.asked, 2);
}

} // namespace
} // namespace velmora
