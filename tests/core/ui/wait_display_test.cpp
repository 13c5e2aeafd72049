/*
 * Checks the wait feedback, which consists of an overlay, a separate wait form and the override
 * cursor, and the recognition of a Turkish system by its language name. Overlay, form and cursor
 * belong to the whole application, so the fixture closes leftover windows after its tests. Windows
 * are counted among the application's top-level widgets once pending deletions have been carried
 * out.
 */
#include "support/UiTestSupport.h"

#include "core/util/SystemLanguage.h"
#include "core/ui/TFBekle.h"
#include "core/ui/TFLoadingForm.h"
#include "core/ui/WaitDisplay.h"
#include "platform/Errors.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <gtest/gtest.h>

namespace velmora {
namespace VELMORA_TEST_FILE {

// Lists the living top-level windows of one type. The deferred deletes run first, because a widget
// handed to deleteLater stays among topLevelWidgets until then and would still be counted. The
// qobject_cast needs a Form that declares Q_OBJECT.
template <class Form>
QList<Form*> alive()
{
    test::processDeferredDeletes();
    QList<Form*> found;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* form = qobject_cast<Form*>(widget))
            found << form;
    }
    return found;
}

int overlaysAlive()
{
    return int(alive<TFLoadingForm>().size());
}

class WaitDisplayTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // One CloseWait ends one counted level, so the loop goes on until none is left. Without it
        // a test that fails halfway would pass its overlay on to the next.
        while (TFLoadingForm::isShowing())
            TFLoadingForm::CloseWait();
        CloseWaitForm();
        test::processDeferredDeletes();
    }
};

TEST_F(WaitDisplayTest, OverlayIsClosedAroundAFailingAction)
{
    const auto failingAction = [] {
        WaitOverlayScope wait(QStringLiteral("Çeviriliyor..."));
        TFLoadingForm* overlay = TFLoadingForm::current();
        // EXPECT_NE does not stop the lambda, so the checks after it guard against a null overlay
        // themselves and the throw is still reached.
        EXPECT_NE(overlay, nullptr);
        EXPECT_TRUE(overlay && overlay->isVisible());
        EXPECT_EQ(overlay ? overlay->lblMessage->text() : QString(), QStringLiteral("Çeviriliyor..."));
        EXPECT_TRUE(overlay && overlay->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        // Unwinding destroys the WaitOverlayScope, which has to close the overlay before
        // EXPECT_THROW catches the error.
        throw AppError(QStringLiteral("Çeviri servisine ulaşılamadı"));
    };
    EXPECT_THROW(failingAction(), AppError);
    EXPECT_FALSE(TFLoadingForm::isShowing());
    EXPECT_EQ(overlaysAlive(), 0);
}

TEST_F(WaitDisplayTest, EachCountedLevelNeedsItsOwnClose)
{
    TFLoadingForm::ShowWait(QStringLiteral("Birinci"), true);
    TFLoadingForm* first = TFLoadingForm::current();
    TFLoadingForm::ShowWait(QStringLiteral("İkinci"), true);
    EXPECT_EQ(TFLoadingForm::current(), first); // the same window, a new text
    EXPECT_EQ(first->lblMessage->text(), QStringLiteral("İkinci"));

    // The two counted shows make two levels. The first close leaves one and the window stays; the
    // second leaves none and the window is deleted.
    TFLoadingForm::CloseWait();
    EXPECT_TRUE(TFLoadingForm::isShowing());
    EXPECT_EQ(overlaysAlive(), 1);
    TFLoadingForm::CloseWait();
    EXPECT_FALSE(TFLoadingForm::isShowing());
    EXPECT_EQ(overlaysAlive(), 0);

    // Uncounted: the first close ends it.
    TFLoadingForm::ShowWait(QStringLiteral("Bekleyin"), false);
    TFLoadingForm::CloseWait();
    EXPECT_FALSE(TFLoadingForm::isShowing());

    // Nothing shown: nothing happens.
    TFLoadingForm::CloseWait();
    EXPECT_FALSE(TFLoadingForm::isShowing());
}

TEST_F(WaitDisplayTest, DoubleClickClosesOneLevel)
{
    TFLoadingForm::ShowWait(QStringLiteral("Bekleyin"), true);
    TFLoadingForm::ShowWait(QStringLiteral("Bekleyin"), true);
    // The events go to the label and not to the form, so a double click must also work on the text
    // inside the window. sendEvent delivers at once, and the result can be checked on the next
    // line.
    QLabel* label = TFLoadingForm::current()->lblMessage;
    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(1, 1), label->mapToGlobal(QPointF(1, 1)), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(label, &dbl);
    EXPECT_TRUE(TFLoadingForm::isShowing());
    QMouseEvent again(QEvent::MouseButtonDblClick, QPointF(1, 1), label->mapToGlobal(QPointF(1, 1)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(label, &again);
    EXPECT_FALSE(TFLoadingForm::isShowing());
    EXPECT_EQ(overlaysAlive(), 0);
}

TEST_F(WaitDisplayTest, StopWaitRestoresTheCursorAndClosesOneLevel)
{
    StopWait(); // nothing shown: only the cursor
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    TFLoadingForm::ShowWait(QStringLiteral("Bekleyin"), true);
    // Qt keeps override cursors on a stack, yet after two StartWait calls a single StopWait must
    // leave no cursor. The same call also ends the one overlay level shown above.
    StartWait(QStringLiteral("Sorgu"));
    StartWait(QStringLiteral("Sorgu"));
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    StopWait();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_FALSE(TFLoadingForm::isShowing());

    {
        WaitCursorScope cursor;
        EXPECT_NE(QApplication::overrideCursor(), nullptr);
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(WaitDisplayTest, OneWaitFormShownUntilClosed)
{
    SetWaitText(QStringLiteral("12 / 40")); // no form yet: nothing
    EXPECT_TRUE(alive<TFBekle>().isEmpty());

    ShowWaitForm(QStringLiteral("Tablolar kontrol ediliyor"));
    // The second call must not add a window: one form is alive, and it shows the later text.
    ShowWaitForm(QStringLiteral("Görünümler kuruluyor"));
    const QList<TFBekle*> forms = alive<TFBekle>();
    ASSERT_EQ(forms.size(), 1);
    TFBekle* form = forms[0];
    EXPECT_EQ(form->objectName(), QStringLiteral("FBekle"));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Lütfen Bekleyiniz..."));
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->Lmsg->text(), QStringLiteral("Görünümler kuruluyor"));
    SetWaitText(QStringLiteral("12 / 40"));
    EXPECT_EQ(form->Lmsg->text(), QStringLiteral("12 / 40"));

    StartWait();
    // Closing the form also takes away the wait cursor set by StartWait. The form is deleted by
    // the next check, so the pointer to it must not be used from here on.
    CloseWaitForm();
    EXPECT_TRUE(alive<TFBekle>().isEmpty());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    CloseWaitForm(); // nothing left: harmless
}

TEST(NoticesTest, TurkishSystemIsRecognisedByTheListedSpellingsOnly)
{
    struct Case {
        const char* name;
        bool turkish;
    };
    // Upper and lower case matter: "Turkish (Turkey)" is recognised and "turkish" is not, while
    // "TÜRKÇE" in capitals is.
    const Case cases[] = {
        {"Türkçe (Türkiye)", true}, {"Turkish (Turkey)", true}, {"TÜRKÇE", true},
        {"English (United States)", false}, {"turkish", false}, {"Deutsch (Deutschland)", false},
    };
    for (const Case& c : cases) {
        SetSystemLanguageNameOverride(QString::fromUtf8(c.name));
        EXPECT_EQ(IsTurkishSystem(), c.turkish) << c.name;
    }
    // The override is global; without this call the last case's name would stay in force for later
    // tests.
    SetSystemLanguageNameOverride(QString());
}

} // namespace
} // namespace velmora
