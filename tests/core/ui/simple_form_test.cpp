/*
 * Tests the behaviour that small dialogs inherit from TFSimple: results on closing, self-deletion,
 * Enter as a move to the next field, rights, the recording and editing of captions, and the key
 * shortcuts. RoomDialog is a derived dialog that logs its save and cancel steps, and the tests
 * drive it by clicks and by events sent straight to its controls. Rights and language come from
 * globals that the fixture resets after each test, while settings, files and prompts go through
 * the fixture's own helpers.
 */
#include "support/UiTestSupport.h"

#include "core/i18n/Translate.h"
#include "core/rights/FormGlobals.h"
#include "core/ui/FormRegistry.h"
#include "core/feedback/ModalResult.h"
#include "core/ui/TFSimple.h"
#include "support/ScriptedPrompter.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSet>
#include <QTableView>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace velmora {

// A plain data-aware edit, as the rights check knows them by class name.
class TDBEdit : public QLineEdit {
    Q_OBJECT
public:
    using QLineEdit::QLineEdit;
};

namespace VELMORA_TEST_FILE {

// A dialog as the program's small dialogs derive it: its own save and cancel steps first
// call the base.
class RoomDialog : public TFSimple {
public:
    RoomDialog()
    {
        setWindowTitle(QStringLiteral("Oda Seçimi"));
        // Qt's tab order follows the order of creation, which the Enter test relies on: first,
        // second, dataEdit, then grid.
        first = new QLineEdit(Panel3);
        second = new QLineEdit(Panel3);
        dataEdit = new TDBEdit(Panel3);
        grid = new QTableView(Panel3);
        auto* layout = new QVBoxLayout(Panel3);
        for (QWidget* w : {static_cast<QWidget*>(first), static_cast<QWidget*>(second),
                           static_cast<QWidget*>(dataEdit), static_cast<QWidget*>(grid)})
            layout->addWidget(w);
    }

    QLineEdit* first;
    QLineEdit* second;
    TDBEdit* dataEdit;
    QTableView* grid;
    QStringList steps;

protected:
    void BtnPostClick() override
    {
        // The base closes the dialog first and the step is noted after it, so the object must
        // outlive this call. In a modeless dialog that holds because the deletion is deferred.
        TFSimple::BtnPostClick();
        steps << QStringLiteral("post");
    }
    void BtnVazgecClick() override
    {
        TFSimple::BtnVazgecClick();
        steps << QStringLiteral("cancel");
    }
};

class SimpleFormTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // gtest calls TearDown before destroying the fixture, so deferred deletions finish while
        // folder, settings and prompter still exist.
        RightsActive = true;
        UserLevel = 0;
        UserG.clear();
        UserLanguage = QStringLiteral("tr");
        test::processDeferredDeletes();
    }

    // sendEvent delivers at once and needs no focus or visible window. The release goes to the
    // same target after the press, so the target must outlive whatever the press sets off, as when
    // Escape closes the dialog.
    void press(QWidget* target, int key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QKeyEvent down(QEvent::KeyPress, key, mods);
        QApplication::sendEvent(target, &down);
        QKeyEvent up(QEvent::KeyRelease, key, mods);
        QApplication::sendEvent(target, &up);
    }

    test::TempProgramFolder folder;
    test::ScopedSettings settings;
    test::ScriptedPrompter prompter;
    ScopedPrompter scoped{prompter};
};

TEST_F(SimpleFormTest, SaveGivesOneCancelAndWindowCloseGiveTwo)
{
    struct Case {
        const char* name;
        std::function<void(RoomDialog&)> act;
        int result;
        // Empty for the window button: closing that way gives Cancel without passing through
        // BtnVazgecClick.
        QStringList steps;
    };
    const Case cases[] = {
        {"save", [](RoomDialog& d) { d.BtnPost->click(); }, ModalResult::Ok, {QStringLiteral("post")}},
        {"cancel", [](RoomDialog& d) { d.BtnVazgec->click(); }, ModalResult::Cancel, {QStringLiteral("cancel")}},
        {"escape", [this](RoomDialog& d) { press(d.first, Qt::Key_Escape); }, ModalResult::Cancel,
         {QStringLiteral("cancel")}},
        {"window button", [](RoomDialog& d) { d.close(); }, ModalResult::Cancel, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RoomDialog dialog;
        // The dialog lives on the stack, and a modeless one deletes itself on close, so Modal has
        // to be set.
        dialog.Modal = true;
        const int result = test::whileModal(
            [&](QWidget& shown) {
                EXPECT_EQ(&shown, &dialog);
                c.act(dialog);
            },
            [&] { return dialog.exec(); });
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(dialog.steps, c.steps);
        EXPECT_EQ(dialog.Panel2->text(), QStringLiteral("Oda Seçimi"));
    }
}

TEST_F(SimpleFormTest, ModelessDialogFreesItselfOnClose)
{
    // The QPointer turns null when the dialog is deleted, which makes the deletion visible to the
    // test.
    QPointer<RoomDialog> modeless = new RoomDialog;
    modeless->show();
    modeless->BtnPost->click();
    EXPECT_EQ(modeless->result(), ModalResult::Ok);
    test::processDeferredDeletes();
    EXPECT_TRUE(modeless.isNull());

    RoomDialog kept;
    kept.Modal = true;
    kept.show();
    kept.close();
    test::processDeferredDeletes();
    EXPECT_EQ(kept.result(), ModalResult::Cancel); // still there for its caller
}

TEST_F(SimpleFormTest, EnterMovesToTheNextFieldExceptInAGrid)
{
    RoomDialog dialog;
    dialog.Modal = true;
    dialog.show();
    // Qt gives keyboard focus within the active window, so focusWidget() depends on this call.
    QApplication::setActiveWindow(&dialog);
    dialog.first->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), dialog.first);

    // Key_Return is the main key and Key_Enter the one on the keypad; both must move the focus.
    press(dialog.first, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), dialog.second);
    press(dialog.second, Qt::Key_Enter);
    EXPECT_EQ(QApplication::focusWidget(), dialog.dataEdit);

    dialog.grid->setFocus();
    press(dialog.grid, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), dialog.grid);
    EXPECT_TRUE(dialog.isVisible()); // Enter neither saved nor closed the dialog
}

TEST_F(SimpleFormTest, AddRightDecidesSavingAndDataControls)
{
    test::RightsDatabase rights(folder);
    // The rows say ODA SECIMI while the dialog's title is Oda Seçimi, so the lookup has to match
    // across case and Turkish letters. The KAT case shows it: at level 0 the add right can come
    // from the row alone.
    rights.addRow(QStringLiteral("RESEPSIYON"), QStringLiteral("ODA SECIMI"), QStringLiteral("15"));
    rights.addRow(QStringLiteral("KAT"), QStringLiteral("ODA SECIMI"), QStringLiteral("12"));
    settings.set(QStringLiteral("Sipmle Formlar"), QStringLiteral("Yetkilendirme"), QStringLiteral("1"));

    struct Case {
        const char* name;
        bool rightsActive;
        const char* group;
        int level;
        bool mayAdd;
    };
    // A row decides whatever the level: level 4 is refused by its row, level 0 is allowed by its
    // row. Without a row, level 1 may add and level 0 may not, and with rights off a refusing row
    // has no effect.
    const Case cases[] = {
        {"row without add", true, "RESEPSIYON", 4, false},
        {"row with add", true, "KAT", 0, true},
        {"no row, level 1", true, "TEKNIK", 1, true},
        {"no row, level 0", true, "TEKNIK", 0, false},
        {"rights off", false, "RESEPSIYON", 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RightsActive = c.rightsActive;
        UserG = QString::fromLatin1(c.group);
        UserLevel = c.level;
        RoomDialog dialog;
        dialog.show();
        EXPECT_EQ(dialog.BtnPost->isEnabled(), c.mayAdd);
        EXPECT_EQ(dialog.dataEdit->isEnabled(), c.mayAdd);
        EXPECT_TRUE(dialog.first->isEnabled()); // not data-aware
        EXPECT_TRUE(dialog.BtnVazgec->isEnabled());
    }
}

TEST_F(SimpleFormTest, CaptionIsRecordedOnceWhateverItsCase)
{
    const QString list = folder.filePath(QStringLiteral("Users.Cfg"));
    {
        RoomDialog dialog;
        dialog.show();
    }
    EXPECT_FALSE(QFile::exists(list)); // recording is off by default

    settings.set(QStringLiteral("Sistem"), QStringLiteral("Form Adı Kaydet Modu"), QStringLiteral("1"));
    for (const char* caption : {"Oda Seçimi", "ODA SEÇIMI", "oda seçimi", "Kur Girişi"}) {
        RoomDialog dialog;
        dialog.setWindowTitle(QString::fromUtf8(caption));
        dialog.show();
    }
    // Each \x escape ends at the letter i, which is not a hex digit, so \xe7 is ç and \xfe is ş.
    EXPECT_EQ(folder.readFile(QStringLiteral("Users.Cfg")),
              QByteArray("Oda Se\xe7imi\r\nKur Giri\xfei\r\n")); // code page 1254
}

TEST_F(SimpleFormTest, CaptionEditorWorksOnlyOutsideTurkish)
{
    RoomDialog dialog;
    auto* label = new QLabel(QStringLiteral("Oda No"), dialog.Panel3);
    dialog.show();
    const auto ctrlShiftClick = [&] {
        QMouseEvent click(QEvent::MouseButtonPress, QPointF(2, 2), label->mapToGlobal(QPointF(2, 2)), Qt::LeftButton,
                          Qt::LeftButton, Qt::ControlModifier | Qt::ShiftModifier);
        QApplication::sendEvent(label, &click);
    };

    // TR in capitals must count as Turkish too, so no prompt appears.
    UserLanguage = QStringLiteral("TR");
    ctrlShiftClick();
    EXPECT_TRUE(prompter.asked.empty());

    UserLanguage = QStringLiteral("en");
    prompter.texts = {QStringLiteral("Room No")};
    ctrlShiftClick();
    ASSERT_EQ(prompter.asked.size(), 1u);
    EXPECT_EQ(prompter.asked[0].caption, QStringLiteral("Yeni Etiket"));
    EXPECT_EQ(prompter.asked[0].prompt, QStringLiteral("Oda No"));
    EXPECT_EQ(label->text(), QStringLiteral("Room No"));
    for (QWidget* node : dialog.findChildren<QWidget*>(QRegularExpression(QStringLiteral("^Node[0-7]$"))))
        EXPECT_FALSE(node->isVisible());

    // An empty answer and a cancel change nothing.
    for (const std::optional<QString>& answer : {std::optional<QString>(QString()), std::optional<QString>()}) {
        // An optional holding an empty string is an empty answer; one holding nothing is a cancel.
        prompter.texts = {answer};
        ctrlShiftClick();
        EXPECT_EQ(label->text(), QStringLiteral("Room No"));
    }
    EXPECT_EQ(prompter.asked.size(), 3u);
}

TEST_F(SimpleFormTest, RightsEditorShortcutNeedsTheSystemPassword)
{
    QStringList editorFilters;
    FormRegistry::registerClass(QStringLiteral("TFYetkiTDev"), [&] {
        return new test::FakeList(ListForm::Kind::StdDev, QStringLiteral("Yetkiler"));
    });
    RightsActive = false;
    settings.set(QStringLiteral("Sistem"), QStringLiteral("Sistem Şifresi"), QStringLiteral("s1"));
    RoomDialog dialog;
    dialog.Modal = true;
    dialog.setWindowTitle(QStringLiteral("Misafir'in Odası"));
    dialog.show();

    prompter.texts = {QStringLiteral("yanlis")};
    press(dialog.first, Qt::Key_Y, Qt::ControlModifier | Qt::AltModifier);
    ASSERT_EQ(prompter.asked.size(), 1u);
    EXPECT_EQ(prompter.asked[0].caption, QStringLiteral("Please Enter System Password"));
    ASSERT_EQ(prompter.dialogs.size(), 1u);
    EXPECT_EQ(prompter.dialogs[0].text, QStringLiteral("Bu İşlemi Yapmak İçin Yetkiniz Yok !"));

    prompter.texts = {QStringLiteral("s1")};
    test::whileModal(
        [&](QWidget& shown) {
            auto* editor = dynamic_cast<test::FakeList*>(&shown);
            ASSERT_NE(editor, nullptr);
            editorFilters << editor->OrgEFilter;
            // Ends the editor's modal loop; until then the key press that opened it does not
            // return.
            editor->done(ModalResult::Cancel);
        },
        [&] { press(dialog.first, Qt::Key_Y, Qt::ControlModifier | Qt::AltModifier); });
    // The quote in the caption is doubled, as SQL needs inside a string literal: Misafir'in
    // becomes Misafir''in. The filter takes in the form's caption and the same caption with Menu
    // added.
    EXPECT_EQ(editorFilters,
              QStringList{QStringLiteral("(FORM='Misafir''in Odası' OR FORM='Misafir''in Odası Menu')")});
    EXPECT_EQ(RightsFormCaption, QStringLiteral("Misafir'in Odası"));
    FormRegistry::unregisterClass(QStringLiteral("TFYetkiTDev"));
}

// Records every object whose events the form's filter is shown.
class WatchingDialog : public RoomDialog {
public:
    QSet<const QObject*> seen;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Noted before the base sees the event, so events the base consumes are recorded too.
        seen.insert(watched);
        return RoomDialog::eventFilter(watched, event);
    }
};

TEST_F(SimpleFormTest, ShortcutsWatchTheFormsOwnControlsOnly)
{
    settings.set(QStringLiteral("Sistem"), QStringLiteral("Sistem Şifresi"), QStringLiteral("s1"));
    WatchingDialog dialog;
    dialog.show();
    // A separate window, not a child of dialog, so its events must neither reach the filter nor
    // open the prompt.
    QWidget other;
    auto* otherEdit = new QLineEdit(&other);
    other.show();

    press(otherEdit, Qt::Key_Y, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_TRUE(prompter.asked.empty());
    EXPECT_FALSE(dialog.seen.contains(otherEdit));
    EXPECT_FALSE(dialog.seen.contains(&other));

    // A control added after the form was built, inside a new panel, is the form's own.
    auto* panel = new QWidget(dialog.Panel3);
    auto* late = new QLineEdit(panel);
    prompter.texts = {QStringLiteral("yanlis")};
    press(late, Qt::Key_Y, Qt::ControlModifier | Qt::AltModifier);
    // One prompt in all: it comes from the late control, none from the other window.
    EXPECT_EQ(prompter.asked.size(), 1u);
}

} // namespace
} // namespace velmora

#include "simple_form_test.moc"
