/*
 * Drives the functions that open the program's forms, tabbed or modal, on fake forms registered by
 * class name, and checks the windows, the tab bar and the messages that result. The registry
 * builds a form from its class name, the opener applies mode and filter, and a fake list records
 * the calls it receives in its log. Non-modal tests open a form and then look at it; modal ones
 * give whileModal a callback that inspects the dialog and ends it, because the opener does not
 * return before that. Rights, user group and similar settings are process-wide variables, so the
 * fixture sets them before and resets them after a test. Closing a form may leave it alive until
 * deferred deletions run, which is why several tests run them before expecting a null QPointer.
 */
#include "support/UiTestSupport.h"

#include "core/rights/FormGlobals.h"
#include "core/ui/FormOpener.h"
#include "core/ui/FormRegistry.h"
#include "core/ui/FormTabBar.h"
#include "core/ui/ListForm.h"
#include "core/feedback/ModalResult.h"
#include "core/ui/TFormML.h"
#include "support/ScriptedPrompter.h"

#include <QApplication>
#include <QPushButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace velmora {
namespace VELMORA_TEST_FILE {

const QString SantralClass = QStringLiteral("TFSantralListe");
const QString StdAdoClass = QStringLiteral("TFDahiliListe");
const QString KurClass = QStringLiteral("TFKurGir");

using test::FakeList;
using test::PlainForm;

class FormOpenerTest : public ::testing::Test {
protected:
    // Rights checks start switched off, so a test about rights has to set RightsActive itself. The
    // factories return a new form on each call, which lets a test tell a reused window from a
    // second one.
    void SetUp() override
    {
        host.setObjectName(QStringLiteral("FMain"));
        new QVBoxLayout(&host);
        host.show();
        RightsActive = false;
        MdiMode = true;
        FormRegistry::registerClass(SantralClass, [] {
            return new FakeList(ListForm::Kind::StdDev, QStringLiteral("Santral Listesi"));
        });
        FormRegistry::registerClass(StdAdoClass, [] {
            return new FakeList(ListForm::Kind::StdAdo, QStringLiteral("Dahili Listesi"));
        });
        FormRegistry::registerClass(KurClass, [] { return new PlainForm(QStringLiteral("Kur Girişi")); });
        FormRegistry::registerClass(QStringLiteral("TFStdDev"), [] {
            return new FakeList(ListForm::Kind::StdDev, QStringLiteral("Standart Liste"));
        });
    }

    // Dialogs that a test left open go first, while their classes are still registered. The cast
    // to QDialog spares host, a plain QWidget that belongs to the fixture and must not be deleted
    // here. The globals outlive the fixture, and FakeList::creating may capture locals of the
    // finished test by reference, so leaving it set would let the next list call into a dead stack
    // frame.
    void TearDown() override
    {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (qobject_cast<QDialog*>(widget))
                delete widget;
        }
        test::processDeferredDeletes();
        for (const QString& name : {SantralClass, StdAdoClass, KurClass, QStringLiteral("TFStdDev")})
            FormRegistry::unregisterClass(name);
        FakeList::creating = nullptr;
        RightsActive = true;
        NoRightMessage.clear();
        UserG.clear();
        UserLevel = 0;
    }

    FormTabBar* bar() const { return FormTabs(); }
    QStringList messages() const { return prompter.shownTexts(); }

    QWidget host;
    test::TempProgramFolder folder;
    test::ScopedSettings settings;
    test::ScriptedPrompter prompter;
    // Holds a reference to prompter, so it must be declared after it: members are destroyed in
    // reverse order, and the scope then ends while the prompter still exists.
    ScopedPrompter scoped{prompter};
};

TEST_F(FormOpenerTest, TabbedFormIsReusedAndItsTabSelectedWhereverItStands)
{
    QPointer<QDialog> santral;
    OpenForm(SantralClass, santral, 0, QStringLiteral("DAHILI='101'"), false, nullptr);
    ASSERT_TRUE(santral);
    auto* list = dynamic_cast<FakeList*>(santral.data());
    EXPECT_EQ(santral->objectName(), QStringLiteral("FSANTRALLISTE"));
    EXPECT_TRUE(santral->isVisible());
    EXPECT_EQ(list->filter, QStringLiteral("DAHILI='101'"));
    EXPECT_EQ(list->OrgEFilter, QStringLiteral("DAHILI='101'"));
    EXPECT_FALSE(list->Modal);

    QPointer<QDialog> kur;
    OpenForm(KurClass, kur, 0, QString(), false, nullptr);
    ASSERT_TRUE(kur);
    ASSERT_EQ(bar()->count(), 2);
    EXPECT_EQ(bar()->indexOfForm(kur), 0); // the newest tab comes first
    EXPECT_EQ(bar()->currentIndex(), 0);

    // Again with the same filter: the same window, brought forward, its tab (the last) selected.
    list->log.clear();
    // A fresh, empty pointer is passed, so the opener has to find the open window by itself and
    // cannot lean on what the caller held. The unchanged filter must leave the list alone, hence
    // the empty log further down.
    QPointer<QDialog> again;
    OpenForm(SantralClass, again, 0, QStringLiteral("DAHILI='101'"), false, nullptr);
    EXPECT_EQ(again, santral);
    EXPECT_EQ(bar()->count(), 2);
    EXPECT_EQ(bar()->currentIndex(), bar()->indexOfForm(santral));
    EXPECT_EQ(bar()->currentIndex(), 1);
    EXPECT_TRUE(list->log.isEmpty());

    // The form whose tab is the first one is selected as well.
    OpenForm(KurClass, again, 0, QString(), false, nullptr);
    EXPECT_EQ(again, kur);
    EXPECT_EQ(bar()->currentIndex(), 0);

    // Another filter re-queries the list; mode 1 edits its row.
    OpenForm(SantralClass, again, 1, QStringLiteral("DAHILI='102'"), false, nullptr);
    // The order counts: the list is queried with the new filter before the edit starts, so the
    // edit works on a row of the new result. The tab count stays at 2 because the same window
    // serves again.
    EXPECT_EQ(list->log, (QStringList{QStringLiteral("reopen DAHILI='102'"), QStringLiteral("edit")}));
    EXPECT_EQ(bar()->count(), 2);
}

// A modal opening does not reuse the tabbed window: it shows another instance, and the tabbed one
// is gone together with its tab. The modal form is freed too once it has been answered, so all
// three pointers end up null.
TEST_F(FormOpenerTest, ModalOpeningReplacesTheOpenInstanceAndFreesItsOwn)
{
    QPointer<QDialog> tabbed;
    OpenForm(StdAdoClass, tabbed, 0, QString(), false, nullptr);
    ASSERT_TRUE(tabbed);

    QPointer<QDialog> modal;
    QPointer<QDialog> shownModally;
    test::whileModal(
        [&](QWidget& shown) {
            shownModally = qobject_cast<QDialog*>(&shown);
            EXPECT_NE(shownModally, tabbed);
            EXPECT_TRUE(dynamic_cast<FakeList*>(&shown)->Modal);
            shownModally->done(ModalResult::Ok);
        },
        [&] { OpenForm(StdAdoClass, modal, 0, QString(), true, nullptr); });
    // A QPointer turns null when its object is destroyed, not when deletion is requested, so
    // pending deletions must run before the checks.
    test::processDeferredDeletes();
    EXPECT_TRUE(tabbed.isNull());
    EXPECT_TRUE(shownModally.isNull());
    EXPECT_TRUE(modal.isNull());
    EXPECT_EQ(bar()->count(), 0);
}

TEST_F(FormOpenerTest, FormRefusedByTheListRightDoesNotOpen)
{
    test::RightsDatabase rights(folder);
    rights.addRow(QStringLiteral("KAT"), QStringLiteral("Santral Listesi"), QStringLiteral("35"));
    rights.addRow(QStringLiteral("ONBURO"), QStringLiteral("Santral Listesi"), QStringLiteral("1"));
    RightsActive = true;

    struct Case {
        const char* name;
        const char* group;
        const char* customMessage;
        bool opens;
        const char* message;
    };
    // The default message is built from the user group and the form's title, here KAT and Santral
    // Listesi; a non-empty NoRightMessage replaces the whole text. The row that opens stands last
    // because the loop does not close its form: a refused case after it would still find
    // FSANTRALLISTE in the registry and a tab in the bar.
    const Case cases[] = {
        {"no list right", "KAT", "", false, "KAT Kodlu Grup veya Kullanıcının Santral Listesi Formunu Açma Yetkisi Yok"},
        {"custom message", "KAT", "Yetkiniz yok.", false, "Yetkiniz yok."},
        {"list right", "ONBURO", "", true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The prompter collects dialogs across the cases, so without this the second case would
        // also see the first one's message.
        prompter.dialogs.clear();
        UserG = QString::fromLatin1(c.group);
        NoRightMessage = QString::fromUtf8(c.customMessage);
        QPointer<QDialog> form;
        OpenForm(SantralClass, form, 0, QString(), false, nullptr);
        test::processDeferredDeletes();
        EXPECT_EQ(!form.isNull(), c.opens);
        // Checks that a refused form is not left behind as a hidden instance, which the caller's
        // null pointer alone would not show.
        EXPECT_EQ(FormRegistry::findForm(QStringLiteral("FSANTRALLISTE")) != nullptr, c.opens);
        EXPECT_EQ(bar()->count(), c.opens ? 1 : 0);
        EXPECT_EQ(messages(), c.opens ? QStringList() : QStringList{QString::fromUtf8(c.message)});
    }
}

// Each of the three openers returns 0 when refused and shows no dialog, so the calls need no
// whileModal around them. The wordings are compared letter by letter: the first two are spelled
// "Kullanicinin" and "Acma" without Turkish letters, while ShowTableList uses the Turkish letters
// and names the table instead of a form title.
TEST_F(FormOpenerTest, ModalOpenersRefuseWithTheirOwnWording)
{
    test::RightsDatabase rights(folder);
    RightsActive = true;
    UserG = QStringLiteral("KAT");
    UserLevel = 0; // no row, no level: no right at all
    QPointer<QDialog> form;

    EXPECT_EQ(ShowFormModal(KurClass, form, 0, nullptr), 0);
    EXPECT_EQ(SelectFromForm(SantralClass, form, QString()), 0);
    EXPECT_EQ(ShowTableList(QStringLiteral("TELTARIFE"), QString(), QString()), 0);
    EXPECT_EQ(messages(), (QStringList{
                              QStringLiteral("KAT Kodlu Grup veya Kullanicinin Kur Girişi Formunu Acma Yetkisi Yok"),
                              QStringLiteral("KAT Kodlu Grup veya Kullanicinin Santral Listesi Formunu Acma Yetkisi Yok"),
                              QStringLiteral("KAT Kodlu Grup veya Kullanıcının TELTARIFE Formunu Açma Yetkisi Yok"),
                          }));
    test::processDeferredDeletes();
    EXPECT_TRUE(form.isNull());
    EXPECT_EQ(FormRegistry::findForm(QStringLiteral("FKURGIR")), nullptr);
}

TEST_F(FormOpenerTest, ListModesPrepareTheData)
{
    QPointer<QDialog> form;
    OpenForm(StdAdoClass, form, -1, QStringLiteral("X=1"), false, nullptr);
    auto* list = dynamic_cast<FakeList*>(form.data());
    ASSERT_NE(list, nullptr);
    // Mode -1 prepares a new record: the list is queried with the condition 1=0, which no row
    // meets, and then put into insert. The caller's filter X=1 does not reach the query.
    EXPECT_EQ(list->log, (QStringList{QStringLiteral("reopen 1=0"), QStringLiteral("insert")}));
    EXPECT_EQ(list->AP, 1);
    // Deleting the form makes the next opening build a new one, which the creating hook below can
    // then prepare.
    delete form.data();

    // Runs for each list built from here on. The preset filter shows how mode 2 combines
    // conditions, and the zero row count makes the mode 1 openings further down find nothing.
    FakeList::creating = [](FakeList* created) {
        created->filter = QStringLiteral("AKTIF=1");
        created->rows = 0;
    };
    OpenForm(StdAdoClass, form, 2, QStringLiteral("DAHILI='5'"), false, nullptr);
    list = dynamic_cast<FakeList*>(form.data());
    // The list's own filter and the caller's are joined: AKTIF=1 and DAHILI='5' become "AKTIF=1
    // AND DAHILI='5'". The log holds just "close", so mode 2 does not query the list again.
    EXPECT_EQ(list->filter, QStringLiteral("AKTIF=1 AND DAHILI='5'"));
    EXPECT_EQ(list->log, QStringList{QStringLiteral("close")});
    EXPECT_EQ(list->AP, 2);
    delete form.data();

    // Mode 1 without a matching row: a warning and no window; the tabbed instance waits hidden.
    OpenForm(StdAdoClass, form, 1, QStringLiteral("DAHILI='9'"), false, nullptr);
    ASSERT_TRUE(form);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(bar()->count(), 0);
    ASSERT_EQ(prompter.dialogs.size(), 1u);
    EXPECT_EQ(prompter.dialogs[0].kind, MessageKind::Warning);
    EXPECT_EQ(prompter.dialogs[0].text, QStringLiteral("Aradığınız kayıt bulunmadı ! (SELECT * FROM SANTRAL WHERE DAHILI='9')"));
    // Another empty pointer again: the hidden instance must be found and shown rather than a
    // second one built.
    QPointer<QDialog> reused;
    OpenForm(StdAdoClass, reused, 0, QStringLiteral("DAHILI='9'"), false, nullptr);
    EXPECT_EQ(reused, form);
    EXPECT_TRUE(reused->isVisible());

    // Not tabbed: the form is freed and the list gets its own filter back.
    prompter.dialogs.clear();
    // The opening is modal, yet no whileModal is needed: with no matching row the warning comes up
    // and the form is not shown.
    OpenForm(SantralClass, form, 1, QStringLiteral("DAHILI='9'"), true, nullptr);
    test::processDeferredDeletes();
    EXPECT_TRUE(form.isNull());
    EXPECT_EQ(prompter.dialogs.size(), 1u);
}

// The answer 99 follows the list's Secildi flag: the row that sets it and ends with Ok gives 99,
// while the unset one passes the dialog's own Cancel through.
TEST_F(FormOpenerTest, SelectFromFormAnswers99OnlyWhenARowWasChosen)
{
    struct Case {
        const char* name;
        bool choose;
        int result;
        int expected;
    };
    const Case cases[] = {
        {"chosen", true, ModalResult::Ok, 99},
        {"closed", false, ModalResult::Cancel, ModalResult::Cancel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A value left from an earlier choice. It must be empty by the time the dialog is up, or a
        // cancelled selection could pass for the old one.
        SelectedValue = QStringLiteral("old");
        QPointer<QDialog> form;
        const int result = test::whileModal(
            [&](QWidget& shown) {
                auto* list = dynamic_cast<FakeList*>(&shown);
                ASSERT_NE(list, nullptr);
                EXPECT_TRUE(list->SecModu);
                EXPECT_TRUE(list->Modal);
                EXPECT_EQ(list->FCSRFilitre, QString());
                // An empty filter turns into a condition that holds for each row, so the list
                // shows the whole table.
                EXPECT_EQ(list->filter, QStringLiteral(" 1=1 "));
                EXPECT_EQ(list->page(), 0);
                EXPECT_TRUE(SelectedValue.isEmpty());
                list->Secildi = c.choose;
                list->done(c.result);
            },
            [&] { return SelectFromForm(SantralClass, form, QString()); });
        EXPECT_EQ(result, c.expected);
        EXPECT_TRUE(form.isNull());
    }
}

// The third argument is a page index here, whereas OpenForm takes a mode in that place; 1
// therefore opens the second page.
TEST_F(FormOpenerTest, ShowFormModalOpensOnThePageAsked)
{
    QPointer<QDialog> form;
    const int result = test::whileModal(
        [&](QWidget& shown) {
            EXPECT_EQ(dynamic_cast<FakeList*>(&shown)->page(), 1);
            static_cast<QDialog&>(shown).done(ModalResult::Ok);
        },
        [&] { return ShowFormModal(StdAdoClass, form, 1, nullptr); });
    EXPECT_EQ(result, ModalResult::Ok);
    EXPECT_TRUE(form.isNull());
}

TEST_F(FormOpenerTest, ShowTableListListsATableToChooseFrom)
{
    QString nameWhileCreated;
    // StdFormName holds the table name while the list is being built and is empty again after the
    // call, so a hook inside the creation is needed to catch it.
    FakeList::creating = [&](FakeList*) { nameWhileCreated = StdFormName; };
    const int result = test::whileModal(
        [&](QWidget& shown) {
            auto* list = dynamic_cast<FakeList*>(&shown);
            EXPECT_EQ(shown.windowTitle(), QStringLiteral("TELTARIFE Listesi"));
            EXPECT_EQ(list->CTSG, QStringLiteral("TELTARIFE Listesi"));
            EXPECT_EQ(list->source, QStringLiteral("TELTARIFE"));
            EXPECT_EQ(list->filter, QStringLiteral("ULKE='TR'"));
            EXPECT_TRUE(list->SecModu);
            list->done(ModalResult::Cancel);
        },
        [] { return ShowTableList(QStringLiteral("TELTARIFE"), QStringLiteral("ULKE='TR'"), QString()); });
    EXPECT_EQ(result, ModalResult::Cancel);
    EXPECT_EQ(nameWhileCreated, QStringLiteral("TELTARIFE"));
    EXPECT_TRUE(StdFormName.isEmpty());
}

// The count starts at the dash and includes it: "KUR-" with 26 letters behind it keeps the dash
// and 19 letters, A to S. A caption without a dash is not cut, even at 34 characters. The tab's
// hint stays the form's own title whatever caption is set.
TEST_F(FormOpenerTest, TabCaptionKeepsTwentyCharactersFromTheDash)
{
    QPointer<QDialog> form;
    OpenForm(KurClass, form, 0, QString(), false, nullptr);
    const QString tail = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    SetFormTabCaption(QStringLiteral("KUR-") + tail, form);
    EXPECT_EQ(bar()->tabText(0), QStringLiteral("KUR-") + tail.left(19));
    SetFormTabCaption(QStringLiteral("Kur Girişi ve Döviz Kurları Günlük"), form);
    EXPECT_EQ(bar()->tabText(0), QStringLiteral("Kur Girişi ve Döviz Kurları Günlük"));
    EXPECT_EQ(FormTabGetHint(0), QStringLiteral("Kur Girişi"));
}

TEST_F(FormOpenerTest, ClosingATabbedFormDropsItsTab)
{
    QPointer<QDialog> kur;
    OpenForm(KurClass, kur, 0, QString(), false, nullptr);
    QPointer<QDialog> stdAdo;
    OpenForm(StdAdoClass, stdAdo, 0, QString(), false, nullptr);
    ASSERT_EQ(bar()->count(), 2);

    kur->close();
    // The tab goes as soon as the form closes, before the form itself is destroyed, so the count
    // is checked ahead of the deferred deletions.
    EXPECT_EQ(bar()->count(), 1);
    test::processDeferredDeletes();
    EXPECT_TRUE(kur.isNull());

    FormTabCanClose(bar()->indexOfForm(stdAdo)); // the tab's close button
    test::processDeferredDeletes();
    EXPECT_TRUE(stdAdo.isNull());
    EXPECT_EQ(bar()->count(), 0);
}

TEST_F(FormOpenerTest, OpenerHearsWhenItsFormIsShownAndDestroyed)
{
    PlainForm opener(QStringLiteral("Ana Form"));
    QList<QWidget*> shown;
    QList<QWidget*> destroyed;
    opener.StdFormOnShow = [&](QWidget* form) { shown << form; };
    opener.StdFormOnDestroy = [&](QWidget* form) { destroyed << form; };

    QPointer<QDialog> form;
    OpenForm(KurClass, form, 0, QString(), false, &opener);
    ASSERT_TRUE(form);
    // Keeps the bare address, since the QPointer is null once the form is destroyed. It serves for
    // comparison and must not be dereferenced after the close.
    QWidget* opened = form;
    EXPECT_EQ(shown, QList<QWidget*>{opened});
    EXPECT_TRUE(destroyed.isEmpty());

    form->close();
    test::processDeferredDeletes();
    EXPECT_EQ(destroyed, QList<QWidget*>{opened});
}

TEST_F(FormOpenerTest, TabClickAndNavigationBringAFormBack)
{
    QPointer<QDialog> kur;
    OpenForm(KurClass, kur, 0, QString(), false, nullptr);
    kur->hide();
    PCFFormShow(bar()->indexOfForm(kur));
    EXPECT_TRUE(kur->isVisible());

    kur->hide();
    QObject navigator;
    // The navigation item's name carries the target: what follows "mnuN" is the form's object
    // name, FKURGIR.
    navigator.setObjectName(QStringLiteral("mnuNFKURGIR"));
    ShowNavForm(&navigator);
    EXPECT_TRUE(kur->isVisible());

    // A tab whose form is already on its way out is dropped.
    kur->close();
    AddFormTab(QStringLiteral("Kur Girişi"), kur); // as if the tab had survived
    ASSERT_EQ(bar()->count(), 1);
    // The form is closed but still exists, as its deletion is pending, so kur is not null. The
    // click must drop the tab instead of bringing the form back.
    PCFFormShow(0);
    EXPECT_EQ(bar()->count(), 0);
}

// The settings key contains the button's text: "Yeni" leads to "Standart Form Yeni Kısayolu". The
// shortcut found is set and appended to the tool tip in parentheses. A button with no such entry
// keeps its empty tip, and a null button is accepted.
TEST_F(FormOpenerTest, ToolBarButtonTakesItsShortcutFromTheSettings)
{
    QPushButton withShortcut(QStringLiteral("Yeni"));
    withShortcut.setToolTip(QStringLiteral("Yeni kayıt"));
    QPushButton without(QStringLiteral("Sil"));
    settings.set(QStringLiteral("Sistem"), QStringLiteral("Standart Form Yeni Kısayolu"), QStringLiteral("Ctrl+N"));

    ApplyButtonShortcut(&withShortcut);
    ApplyButtonShortcut(&without);
    ApplyButtonShortcut(nullptr);
    EXPECT_EQ(withShortcut.shortcut(), QKeySequence(Qt::CTRL | Qt::Key_N));
    EXPECT_EQ(withShortcut.toolTip(), QStringLiteral("Yeni kayıt (Ctrl+N)"));
    EXPECT_TRUE(without.toolTip().isEmpty());
}

} // namespace
} // namespace velmora
