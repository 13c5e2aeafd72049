/*
 * Drives the real message dialog while it is open. Each test hands whileModal two functions: one
 * opens the dialog and waits for its result, the other runs inside the modal loop, inspects the
 * form and presses a button so that the first can return. Most tests call
 * TFConfirmMsgForm::execute with a request; one goes through Confirm and ShowError to see how a
 * button turns into a return value or an exception. Child widgets are found by their object names,
 * which are therefore part of what the tests rely on.
 */
#include "core/i18n/Translate.h"
#include "core/feedback/Messages.h"
#include "core/feedback/ModalResult.h"
#include "core/ui/TFConfirmMsgForm.h"
#include "platform/Errors.h"
#include "support/UiTestSupport.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>

namespace velmora {
namespace VELMORA_TEST_FILE {

// Runs whileShown on the real dialog once its modal loop runs; whileShown must close it.
template <class Show>
auto whileModal(std::function<void(TFConfirmMsgForm&)> whileShown, Show show)
{
    // The result of show is passed back, so a test can compare the dialog's result directly.
    return test::whileModal(
        [&](QWidget& shown) {
            auto* form = qobject_cast<TFConfirmMsgForm*>(&shown);
            // Leaves this function before the null pointer is used in case some other window is
            // open.
            ASSERT_NE(form, nullptr) << "another window was shown modally";
            whileShown(*form);
        },
        show);
}

// The search is by exact name, capitals included: "BtnPost" but "btnNo". A wrong name gives a null
// pointer, which the callers use without checking.
QPushButton* button(TFConfirmMsgForm& form, const char* name)
{
    return form.findChild<QPushButton*>(QLatin1String(name));
}

void click(TFConfirmMsgForm& form, const char* name)
{
    button(form, name)->click();
}

// Displayed and original text start out the same. A test that needs them to differ changes
// originalText afterwards.
MessageDialogRequest request(MessageKind kind, const QString& text, bool canCancel = false, bool redFrame = false)
{
    MessageDialogRequest r;
    r.kind = kind;
    r.text = text;
    r.originalText = text;
    r.canCancel = canCancel;
    r.redFrame = redFrame;
    return r;
}

// TranslationActive is global. Resetting it after each test, failed ones included, keeps English
// captions out of the tests that expect Turkish ones.
class ConfirmMsgFormTest : public ::testing::Test {
protected:
    void TearDown() override { TranslationActive = false; }
};

// The kind decides the icon, the caption of the main button and whether No is there: a question
// has "&Evet" and No, the other kinds only "&Tamam". Cancel appears only when the request allows
// it. The three confirm rows differ in the button pressed, to cover each result.
TEST_F(ConfirmMsgFormTest, CaptionsButtonsIconsAndResultsPerKind)
{
    struct Case {
        const char* name;
        MessageDialogRequest request;
        const char* postCaption;
        bool noShown;
        bool cancelShown;
        const char* image;
        const char* click;
        int result;
    };
    const Case cases[] = {
        {"confirm yes", request(MessageKind::Confirm, QStringLiteral("Silinsin mi?")), "&Evet", true, false,
         "Image1", "BtnPost", ModalResult::Ok},
        {"confirm no", request(MessageKind::Confirm, QStringLiteral("Silinsin mi?")), "&Evet", true, false,
         "Image1", "btnNo", ModalResult::No},
        {"confirm cancel", request(MessageKind::Confirm, QStringLiteral("Silinsin mi?"), true), "&Evet", true, true,
         "Image1", "btnCancel", ModalResult::Cancel},
        {"information", request(MessageKind::Information, QStringLiteral("Tamamlandı")), "&Tamam", false, false,
         "Image2", "BtnPost", ModalResult::Ok},
        {"error", request(MessageKind::Error, QStringLiteral("Hata")), "&Tamam", false, false, "Image3", "BtnPost",
         ModalResult::Ok},
        {"warning", request(MessageKind::Warning, QStringLiteral("Dikkat")), "&Tamam", false, false, "Image4",
         "BtnPost", ModalResult::Ok},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int result = whileModal(
            [&](TFConfirmMsgForm& form) {
                EXPECT_EQ(form.windowTitle(), QStringLiteral("ZOVER Message"));
                EXPECT_EQ(form.findChild<QLabel*>(QStringLiteral("lblmsg"))->text(), c.request.text);
                EXPECT_EQ(button(form, "BtnPost")->text(), QString::fromUtf8(c.postCaption));
                EXPECT_TRUE(button(form, "BtnPost")->isDefault());
                // isVisible is true only while the window itself is shown, so these checks have to
                // run inside the modal loop.
                EXPECT_EQ(button(form, "btnNo")->isVisible(), c.noShown);
                EXPECT_EQ(button(form, "btnNo")->text(), QStringLiteral("&Hayır"));
                EXPECT_EQ(button(form, "btnCancel")->isVisible(), c.cancelShown);
                EXPECT_EQ(button(form, "btnCancel")->text(), QStringLiteral("&Vazgeç"));
                // Exactly one of the four icons may show, so the other three are checked to be
                // hidden as well.
                for (const char* image : {"Image1", "Image2", "Image3", "Image4"})
                    EXPECT_EQ(form.findChild<QLabel*>(QLatin1String(image))->isVisible(), qstrcmp(image, c.image) == 0)
                        << image;
                // No request in the table asks for the red frame, so its top edge must stay
                // hidden.
                EXPECT_FALSE(form.findChild<QWidget*>(QStringLiteral("pTop"))->isVisible());
                click(form, c.click);
            },
            [&] { return TFConfirmMsgForm::execute(c.request); });
        EXPECT_EQ(result, c.result);
    }
}

// The text is given in two forms, "Oda 7 yok" as displayed and "Oda %s yok" as the pattern behind
// it. The form keeps the pattern in OrgMsg, while the copy button puts the displayed text on the
// clipboard.
TEST_F(ConfirmMsgFormTest, RedFrameCopyButtonAndOriginalText)
{
    MessageDialogRequest r = request(MessageKind::Error, QStringLiteral("Oda 7 yok"), false, true);
    r.originalText = QStringLiteral("Oda %s yok");
    whileModal(
        [&](TFConfirmMsgForm& form) {
            for (const char* edge : {"pTop", "pBottom", "pLeft", "pRight"})
                EXPECT_TRUE(form.findChild<QWidget*>(QLatin1String(edge))->isVisible()) << edge;
            EXPECT_EQ(form.OrgMsg, QStringLiteral("Oda %s yok"));
            auto* copy = form.findChild<QToolButton*>(QStringLiteral("BitBtn1"));
            EXPECT_EQ(copy->toolTip(), QStringLiteral("Mesajı clipboarda kopyalar."));
            copy->click();
            EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("Oda 7 yok"));
            click(form, "BtnPost");
        },
        [&] { return TFConfirmMsgForm::execute(r); });
}

// The request does not allow cancelling, so there is no Cancel button, yet closing the window
// still gives Cancel and not No.
TEST_F(ConfirmMsgFormTest, ClosingTheDialogIsCancel)
{
    const int result = whileModal([](TFConfirmMsgForm& form) { form.close(); },
                                  [] { return TFConfirmMsgForm::execute(request(MessageKind::Confirm, "Çık?")); });
    EXPECT_EQ(result, ModalResult::Cancel);
}

// The switch is read when a dialog is made, so it is set before the first one. Both captions of
// the main button are covered, "&Yes" for a question and "&OK" for information.
TEST_F(ConfirmMsgFormTest, EnglishButtonCaptionsWhileTranslationIsActive)
{
    TranslationActive = true;
    whileModal(
        [](TFConfirmMsgForm& form) {
            EXPECT_EQ(button(form, "BtnPost")->text(), QStringLiteral("&Yes"));
            EXPECT_EQ(button(form, "btnNo")->text(), QStringLiteral("&No"));
            click(form, "btnNo");
        },
        [] { return TFConfirmMsgForm::execute(request(MessageKind::Confirm, "Sil?")); });
    whileModal([](TFConfirmMsgForm& form) {
        EXPECT_EQ(button(form, "BtnPost")->text(), QStringLiteral("&OK"));
        click(form, "BtnPost");
    },
               [] { return TFConfirmMsgForm::execute(request(MessageKind::Information, "Tamam")); });
}

// The routines with the real dialog: its buttons decide what Confirm returns.
TEST_F(ConfirmMsgFormTest, ConfirmAnsweredByTheDialogsButtons)
{
    // While this object lives, Confirm and ShowError open the real dialog.
    test::ScopedUserInterfaceFeedback userInterface;
    const QString question = QStringLiteral("Kayıt silinsin mi?");
    EXPECT_TRUE(whileModal([](TFConfirmMsgForm& form) { click(form, "BtnPost"); }, [&] { return Confirm(question); }));
    EXPECT_FALSE(whileModal([](TFConfirmMsgForm& form) { click(form, "btnNo"); }, [&] { return Confirm(question); }));
    // With the second argument true there are three answers. No still returns false, and only
    // Cancel leaves the caller by SilentAbort.
    EXPECT_FALSE(
        whileModal([](TFConfirmMsgForm& form) { click(form, "btnNo"); }, [&] { return Confirm(question, true); }));
    EXPECT_THROW(
        whileModal([](TFConfirmMsgForm& form) { click(form, "btnCancel"); }, [&] { return Confirm(question, true); }),
        SilentAbort);
    // ShowError ends in SilentAbort even for an empty text and after its button is pressed. The
    // return is never reached; it only gives the function a result like the others.
    EXPECT_THROW(whileModal([](TFConfirmMsgForm& form) { click(form, "BtnPost"); },
                            [] {
                                ShowError(QString());
                                return 0;
                            }),
                 SilentAbort);
}

// Height follows the number of lines and width the longest line, each between a lower and an upper
// limit. The expected values come from the font and the screen in use, so that the test does not
// depend on one machine's font.
TEST_F(ConfirmMsgFormTest, DialogGrowsWithItsText)
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // Shows a text, measures the open dialog and closes it again. The two pointers are filled only
    // when given, for the checks that need more than the size.
    auto shownSize = [](const QString& text, int* expectedWidth = nullptr, int* verticalRange = nullptr) {
        QSize size;
        whileModal(
            [&](TFConfirmMsgForm& form) {
                size = form.size();
                auto* label = form.findChild<QLabel*>(QStringLiteral("lblmsg"));
                EXPECT_EQ(label->y(), 17);
                // Rebuilds the width from the label's actual place and size. A label 400 wide at x
                // = 10 would need 48 + 400 + 10 + 50 = 508.
                if (expectedWidth)
                    *expectedWidth = 48 + label->width() + label->x() + 50;
                if (verticalRange)
                    *verticalRange = form.findChild<QScrollArea*>(QStringLiteral("cxScrollBox2"))
                                         ->verticalScrollBar()
                                         ->maximum();
                click(form, "BtnPost");
            },
            [&] { return TFConfirmMsgForm::execute(request(MessageKind::Information, text)); });
        return size;
    };

    const int lineHeight = QFontMetrics(TFConfirmMsgForm().font()).height();
    // A short text gets the least width, 424. With a line height of 16 one line gives 120 + 16 + 2
    // = 138 and two lines give 154.
    EXPECT_EQ(shownSize(QStringLiteral("Kısa")), QSize(424, 120 + lineHeight + 2));
    EXPECT_EQ(shownSize(QStringLiteral("iki\nsatır")).height(), 120 + 2 * lineHeight + 2);

    int expectedWidth = 0;
    const QSize wide = shownSize(QString(60, QLatin1Char('x')), &expectedWidth);
    // These two guards make sure that the 60 letters fall between the limits. Otherwise the
    // comparison below would meet a limited width instead of the computed one.
    ASSERT_GT(expectedWidth, 450);
    ASSERT_LT(expectedWidth, screen.width() - 100);
    EXPECT_EQ(wide.width(), expectedWidth);

    // Too wide for the screen, so the width stops 100 short of it: 1820 on a screen of 1920.
    EXPECT_EQ(shownSize(QString(400, QLatin1Char('x'))).width(), screen.width() - 100);

    int verticalRange = 0;
    // At a line height of 16, 200 lines would need 3322. The height stops at the screen's, and the
    // scroll bar must have a range so that the rest of the text can be reached.
    const QSize tall = shownSize(QStringList(200, QStringLiteral("satır")).join(QLatin1Char('\n')), nullptr,
                                 &verticalRange);
    EXPECT_EQ(tall.height(), screen.height());
    EXPECT_GT(verticalRange, 0);
}

} // namespace
} // namespace velmora
