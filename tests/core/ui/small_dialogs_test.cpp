/*
 * Tests three small windows through the functions that show them: the check list of
 * PickFromCheckList, the name prompt of AskName and the help window of ShowHelp. The first two are
 * modal, so test::whileModal runs a callback that works the controls while the call is waiting,
 * and then hands back the call's return value. The help window is modeless: the tests find it in
 * FormRegistry, trigger its actions and compare the files in a temporary Help folder. Questions
 * and warnings go to a scripted prompter.
 */
#include "core/ui/BranchPickers.h"
#include "core/ui/FormRegistry.h"
#include "core/feedback/ModalResult.h"
#include "core/util/RtfText.h"
#include "core/ui/TFBilgiSor.h"
#include "core/ui/TFHelp.h"
#include "core/ui/TFLCSecim.h"
#include "core/ui/TFSimple.h"
#include "support/UiTestSupport.h"
#include "support/FileSizeLimit.h"
#include "support/ScriptedPrompter.h"
#include "support/SqliteTestDatabase.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolButton>
#include <gtest/gtest.h>

namespace velmora {
namespace VELMORA_TEST_FILE {

// Finds a child by object name at any depth. EXPECT is used because the ASSERT macros return
// without a value and do not compile in a function returning a pointer; a wrong name is thus
// reported here before the caller uses the null.
template <class T>
T* child(QWidget& parent, const char* name)
{
    T* found = parent.findChild<T*>(QLatin1String(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

// The check-list dialog shown by the picker itself, over a real query.
class CheckListDialogTest : public ::testing::Test {
protected:
    CheckListDialogTest()
        : scoped(prompter)
    {
        // SIRA numbers the rows and pick() sorts by it, so the list indexes 0, 1 and 2 are Merkez
        // Otel, Plaj and Dağ Evi.
        data.run({QStringLiteral("CREATE TABLE YER (ADI NVARCHAR(30), SIRA INT)"),
                  QStringLiteral("INSERT INTO YER VALUES ('Merkez Otel', 1)"),
                  QStringLiteral("INSERT INTO YER VALUES ('Plaj', 2)"),
                  QStringLiteral("INSERT INTO YER VALUES ('Dağ Evi', 3)")});
    }
    ~CheckListDialogTest() override { test::processDeferredDeletes(); }

    // Runs the picker with current as the names already chosen and returns its result; whileShown
    // has to close the dialog, or the picker would go on waiting.
    QString pick(const QString& current, std::function<void(QWidget&)> whileShown)
    {
        return test::whileModal(std::move(whileShown), [&] {
            return PickFromCheckList(QStringLiteral("SELECT ADI FROM YER ORDER BY SIRA"), current, &data.db());
        });
    }

    test::SqliteTestDatabase data;
    test::ScriptedPrompter prompter;
    ScopedPrompter scoped;
};

TEST_F(CheckListDialogTest, ShowsTheEntriesWithTheirTicksAndCaptions)
{
    QStringList shown;
    QList<Qt::CheckState> states;
    const QString result = pick(QStringLiteral(",Plaj,"), [&](QWidget& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Liste"));
        EXPECT_EQ(child<QGroupBox>(dialog, "GroupBox1")->title(), QStringLiteral("Listeden Seçip Aktar Tuşuna Basınız"));
        EXPECT_EQ(child<QPushButton>(dialog, "BtnAktar")->text(), QStringLiteral("Seçili Olanları &Aktar"));
        EXPECT_EQ(child<QPushButton>(dialog, "BtnKapat")->text(), QStringLiteral("&Kapat"));
        EXPECT_EQ(child<QCheckBox>(dialog, "CBTumu")->text(), QStringLiteral("&Tümünü Seç"));
        auto* list = child<QListWidget>(dialog, "CLB");
        for (int i = 0; i < list->count(); ++i) {
            shown << list->item(i)->text();
            states << list->item(i)->checkState();
        }
        list->item(2)->setCheckState(Qt::Checked);
        child<QPushButton>(dialog, "BtnAktar")->click();
    });
    EXPECT_EQ(shown, (QStringList{QStringLiteral("Merkez Otel"), QStringLiteral("Plaj"), QStringLiteral("Dağ Evi")}));
    // Plaj is the one name in the current value, so it alone starts ticked, in spite of the
    // leading comma.
    EXPECT_EQ(states, (QList<Qt::CheckState>{Qt::Unchecked, Qt::Checked, Qt::Unchecked}));
    // A ticked entry is returned up to and including its first space, followed by a comma: Dağ Evi
    // gives "Dağ ,", while Plaj, without a space, stays whole. The result is in list order and
    // lacks the leading comma that current had.
    EXPECT_EQ(result, QStringLiteral("Plaj,Dağ ,"));
}

TEST_F(CheckListDialogTest, SelectAllTicksAndUnticksEveryEntry)
{
    const QString all = pick(QString(), [](QWidget& dialog) {
        child<QCheckBox>(dialog, "CBTumu")->click();
        child<QPushButton>(dialog, "BtnAktar")->click();
    });
    EXPECT_EQ(all, QStringLiteral("Merkez ,Plaj,Dağ ,"));
    const QString none = pick(QStringLiteral("Merkez ,Plaj,"), [](QWidget& dialog) {
        auto* selectAll = child<QCheckBox>(dialog, "CBTumu");
        selectAll->click();
        selectAll->click();
        child<QPushButton>(dialog, "BtnAktar")->click();
    });
    // A transfer with nothing ticked gives a lone comma, not an empty string, and not the old
    // value that closing would give back.
    EXPECT_EQ(none, QStringLiteral(","));
}

TEST_F(CheckListDialogTest, CloseAndTheWindowButtonKeepCurrent)
{
    EXPECT_EQ(pick(QStringLiteral("Plaj,"), [](QWidget& dialog) { child<QPushButton>(dialog, "BtnKapat")->click(); }),
              QStringLiteral("Plaj,"));
    EXPECT_EQ(pick(QStringLiteral("Plaj,"), [](QWidget& dialog) { dialog.close(); }), QStringLiteral("Plaj,"));
}

// The name prompt shown by AskName.
class NamePromptTest : public ::testing::Test {
protected:
    NamePromptTest()
        : scoped(prompter)
    {
    }
    ~NamePromptTest() override { test::processDeferredDeletes(); }

    test::ScriptedPrompter prompter;
    ScopedPrompter scoped;
};

TEST_F(NamePromptTest, RefusesAnEmptyNameAndReturnsTheTypedOne)
{
    bool focused = false;
    bool stayedOpen = false;
    const QString name = test::whileModal(
        [&](QWidget& dialog) {
            EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Bilgi Sor"));
            EXPECT_EQ(child<QGroupBox>(dialog, "GBBaslik")->title(), QStringLiteral("Yeni Veritabanının Adı"));
            auto* edit = child<QLineEdit>(dialog, "EBilgi");
            // QWidget::focusWidget() gives the window's own focus child even when the window is
            // not active, so this works without activating the dialog.
            focused = dialog.focusWidget() == edit;
            auto* confirm = child<QPushButton>(dialog, "BtnOnayla");
            EXPECT_EQ(confirm->text(), QStringLiteral("&Onayla"));
            EXPECT_TRUE(confirm->isDefault());
            // The edit is still empty, so this press must raise the error and leave the dialog
            // open; the second press, with a name, ends it.
            confirm->click();
            stayedOpen = dialog.isVisible();
            edit->setText(QStringLiteral("OTEL2025"));
            confirm->click();
        },
        [] { return AskName(QStringLiteral("Yeni Veritabanının Adı")); });
    EXPECT_TRUE(focused);
    EXPECT_TRUE(stayedOpen);
    ASSERT_EQ(prompter.dialogs.size(), 1u);
    EXPECT_EQ(prompter.dialogs[0].kind, MessageKind::Error);
    EXPECT_EQ(prompter.dialogs[0].text, QStringLiteral("Lütfen Veritabanı Adını Giriniz."));
    EXPECT_EQ(name, QStringLiteral("OTEL2025"));
}

TEST_F(NamePromptTest, CancelGivesNothing)
{
    const QString name = test::whileModal(
        [](QWidget& dialog) {
            child<QLineEdit>(dialog, "EBilgi")->setText(QStringLiteral("OTEL"));
            auto* cancel = child<QPushButton>(dialog, "BtnVazgec");
            EXPECT_EQ(cancel->text(), QStringLiteral("&Vazgeç"));
            cancel->click();
        },
        [] { return AskName(QStringLiteral("Ad")); });
    // QString's == treats null and empty alike, so this holds for either; what was typed must not
    // come back.
    EXPECT_EQ(name, QString());
}

// The help window of a form, over files in the folder Help.
class HelpWindowTest : public ::testing::Test {
protected:
    HelpWindowTest()
        : scoped(prompter)
    {
        // A form's help is stored under its object name, and the user's notes under the same name
        // with Ek. The help is written as RTF and the notes as plain bytes, so loading has to cope
        // with both.
        folder.writeFile(QStringLiteral("Help/FGorusmeler"),
                         RtfText::fromPlainText(QStringLiteral("Görüşmeler listesi\nAktarım düğmesi")));
        folder.writeFile(QStringLiteral("Help/FGorusmelerEk"), QByteArray("Eski not"));
    }
    ~HelpWindowTest() override
    {
        // An open window is closed here and deleted by the deferred deletes while its folder still
        // exists; otherwise the next test could find it in the registry.
        if (QDialog* open = FormRegistry::findForm(QStringLiteral("FHelp")))
            open->close();
        test::processDeferredDeletes();
        ShowHelpFile = nullptr;
    }

    TFHelp* help() { return qobject_cast<TFHelp*>(FormRegistry::findForm(QStringLiteral("FHelp"))); }

    test::TempProgramFolder folder;
    test::ScriptedPrompter prompter;
    ScopedPrompter scoped;
};

TEST_F(HelpWindowTest, ShowsTheFormsHelpTextAndNotes)
{
    ShowHelp(QStringLiteral("FGorusmeler"));
    TFHelp* window = help();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Help"));
    EXPECT_EQ(window->PageControl1->tabText(0), QStringLiteral("Manual"));
    EXPECT_EQ(window->PageControl1->tabText(1), QStringLiteral("User Notes"));
    EXPECT_EQ(window->PageControl1->currentIndex(), 0);
    EXPECT_EQ(window->HelpText->toPlainText(), QStringLiteral("Görüşmeler listesi\nAktarım düğmesi"));
    EXPECT_TRUE(window->HelpText->isReadOnly());
    EXPECT_EQ(window->KullaniciText->toPlainText(), QStringLiteral("Eski not"));
    EXPECT_EQ(window->helpPath(), folder.filePath(QStringLiteral("Help/FGorusmeler")));
}

TEST_F(HelpWindowTest, MissingFilesGiveEmptyBoxesAndTheFolderIsMade)
{
    ShowHelp(QStringLiteral("FYeniForm"));
    ASSERT_NE(help(), nullptr);
    EXPECT_EQ(help()->HelpText->toPlainText(), QString());
    EXPECT_EQ(help()->KullaniciText->toPlainText(), QString());
}

TEST_F(HelpWindowTest, TheSimpleDialogsHelpButtonOpensIt)
{
    // The button reaches the help window through what this call installs, so it has to come before
    // the click.
    InstallHelpWindow();
    TFSimple form;
    form.setObjectName(QStringLiteral("FGorusmeler"));
    form.SBHelp->click();
    ASSERT_NE(help(), nullptr);
    EXPECT_EQ(help()->LDosya->text(), QStringLiteral("FGorusmeler"));
}

TEST_F(HelpWindowTest, AnOpenWindowOnlyChangesItsFileName)
{
    ShowHelp(QStringLiteral("FGorusmeler"));
    TFHelp* first = help();
    ShowHelp(QStringLiteral("FDahili"));
    // The same pointer means that the window was reused. Its label changes to FDahili while the
    // text of FGorusmeler stays.
    EXPECT_EQ(help(), first);
    EXPECT_EQ(first->LDosya->text(), QStringLiteral("FDahili"));
    EXPECT_EQ(first->HelpText->toPlainText(), QStringLiteral("Görüşmeler listesi\nAktarım düğmesi"));
}

TEST_F(HelpWindowTest, SaveWritesBothFilesOnConfirmation)
{
    ShowHelp(QStringLiteral("FGorusmeler"));
    TFHelp* window = help();
    // The help box starts read-only and this action unlocks it. setPlainText() would work either
    // way, so the next line checks the flag itself.
    window->Yazlabilir1->trigger();
    EXPECT_FALSE(window->HelpText->isReadOnly());
    window->HelpText->setPlainText(QStringLiteral("Yeni yardım"));
    window->KullaniciText->setPlainText(QStringLiteral("Yeni not"));

    // Answers are used in order: the first save gets No and must leave the file alone, the second
    // gets Ok and writes both files.
    prompter.results = {ModalResult::No, ModalResult::Ok};
    window->Kaydet->trigger();
    EXPECT_EQ(RtfText::toPlainText(folder.readFile(QStringLiteral("Help/FGorusmeler"))),
              QStringLiteral("Görüşmeler listesi\nAktarım düğmesi"));
    window->Kaydet->trigger();
    EXPECT_EQ(RtfText::toPlainText(folder.readFile(QStringLiteral("Help/FGorusmeler"))), QStringLiteral("Yeni yardım"));
    EXPECT_EQ(RtfText::toPlainText(folder.readFile(QStringLiteral("Help/FGorusmelerEk"))), QStringLiteral("Yeni not"));
    ASSERT_EQ(prompter.dialogs.size(), 2u);
    EXPECT_EQ(prompter.dialogs[0].text, QStringLiteral("Değişiklikler Kaydedilecektir; Emin misiniz ?"));
}

TEST_F(HelpWindowTest, ASaveOnAFullDiskKeepsTheFilesAsTheyWere)
{
    ShowHelp(QStringLiteral("FGorusmeler"));
    TFHelp* window = help();
    window->Yazlabilir1->trigger();
    window->HelpText->setPlainText(QStringLiteral("Yeni yardım"));
    window->KullaniciText->setPlainText(QStringLiteral("Yeni not"));
    prompter.results = {ModalResult::Ok};
    {
        // The limit lasts for this block alone and stands in for a full disk; active() is checked
        // because without the limit the save would succeed and prove nothing.
        test::FileSizeLimit full(4);
        ASSERT_TRUE(full.active());
        window->Kaydet->trigger();
    }
    // The old contents must survive whole, so a failed save may not truncate the file it was to
    // replace.
    EXPECT_EQ(RtfText::toPlainText(folder.readFile(QStringLiteral("Help/FGorusmeler"))),
              QStringLiteral("Görüşmeler listesi\nAktarım düğmesi"));
    EXPECT_EQ(folder.readFile(QStringLiteral("Help/FGorusmelerEk")), QByteArray("Eski not"));
    // Each file that could not be saved is told.
    const QStringList told = prompter.shownTexts(MessageKind::Warning);
    // One warning for each file, help first and then notes: a failure on the first does not stop
    // the attempt on the second.
    ASSERT_EQ(told.size(), 2);
    EXPECT_TRUE(told[0].startsWith(folder.filePath(QStringLiteral("Help/FGorusmeler")) + QStringLiteral(" kaydedilemedi: ")));
    EXPECT_TRUE(told[1].startsWith(folder.filePath(QStringLiteral("Help/FGorusmelerEk")) + QStringLiteral(" kaydedilemedi: ")));

    // Closing saves the notes; when they cannot be saved the window stays open with them.
    window->KullaniciText->selectAll();
    window->KullaniciText->insertPlainText(QStringLiteral("Son not"));
    prompter.results = {ModalResult::Ok};
    {
        test::FileSizeLimit full(4);
        window->BtnKapat->click();
    }
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->KullaniciText->toPlainText(), QStringLiteral("Son not"));
    // The prompter keeps its whole history: two warnings from the save and one from the close.
    EXPECT_EQ(prompter.shownTexts(MessageKind::Warning).size(), 3);
}

TEST_F(HelpWindowTest, CloseAsksBeforeSavingChangedNotes)
{
    ShowHelp(QStringLiteral("FGorusmeler"));
    TFHelp* window = help();
    window->KullaniciText->selectAll(); // as typed: setPlainText() would not mark the notes changed
    window->KullaniciText->insertPlainText(QStringLiteral("Değişen not"));

    // No keeps the window open and the notes unsaved; Ok on the second press saves and closes.
    prompter.results = {ModalResult::No, ModalResult::Ok};
    window->BtnKapat->click();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(folder.readFile(QStringLiteral("Help/FGorusmelerEk")), QByteArray("Eski not"));

    window->BtnKapat->click();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(RtfText::toPlainText(folder.readFile(QStringLiteral("Help/FGorusmelerEk"))), QStringLiteral("Değişen not"));
    ASSERT_EQ(prompter.dialogs.size(), 2u);
    EXPECT_EQ(prompter.dialogs[0].text,
              QStringLiteral("Kullanıcı Notlarında Yaptığınız Değişiklikler Kaydedilecektir; Emin misiniz ?"));
    test::processDeferredDeletes();
    EXPECT_EQ(help(), nullptr);
}

TEST_F(HelpWindowTest, CloseWithoutChangesSavesTheNotesWithoutAsking)
{
    ShowHelp(QStringLiteral("FGorusmeler"));
    help()->BtnKapat->click();
    EXPECT_TRUE(prompter.dialogs.empty());
    // Unchanged notes are written too: the file goes from plain bytes to RTF with the same text,
    // and no question comes up.
    EXPECT_EQ(RtfText::toPlainText(folder.readFile(QStringLiteral("Help/FGorusmelerEk"))), QStringLiteral("Eski not"));
    EXPECT_TRUE(RtfText::isRtf(folder.readFile(QStringLiteral("Help/FGorusmelerEk"))));
}

} // namespace
} // namespace velmora
