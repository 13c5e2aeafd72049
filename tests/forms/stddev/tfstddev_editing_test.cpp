#include "support/QtPrint.h"
#include "core/data/TDDSet.h"
#include "core/settings/SettingsStore.h"
#include "core/rights/FormGlobals.h"
#include "core/ui/FormRegistry.h"
#include "core/feedback/ModalResult.h"
#include "core/ui/TFLCSecim.h"
#include "support/UiTestSupport.h"
#include "forms/stddev/DataSourceLink.h"
#include "forms/stddev/GridNavigator.h"
#include "forms/stddev/ListGridView.h"
#include "forms/stddev/TFStdDev.h"
#include "platform/Errors.h"
#include "platform/dataset/DataSetXmlFile.h"
#include "platform/grid/ui/GridView.h"
#include "support/CardForms.h"
#include "support/FsdmTestEnvironment.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QItemSelectionModel>
#include <gtest/gtest.h>

namespace velmora {
namespace VELMORA_TEST_FILE {

// A list form over KART with one edit box on its record page (so the page stays).
using test::FKart;
using test::FKartSatir;

// The three rows come up as records 1, 2 and 3 in the order A1, B2, O'B. The quote inside the last
// key is there for the tests that build SQL or a selection from the current key.
class StdDevEditingTest : public ::testing::Test {
protected:
    // env is a member, so it is already built when this body runs and can take the statements. The
    // tables must exist before a test constructs its form.
    StdDevEditingTest()
    {
        // These are process-wide values that outlive the test, so each one changed here has its
        // counterpart in the destructor. Level 7 lies above the 5 that AZorunlu demands, so tests
        // that say nothing about levels are not stopped by it.
        RightsActive = false;
        MdiMode = false;
        UserLevel = 7;
        env.run({"CREATE TABLE KART (KODU NVARCHAR(10) PRIMARY KEY, ADI NVARCHAR(40), NOTU NVARCHAR(40))",
                 "INSERT INTO KART VALUES ('A1', 'Merkez', NULL)", "INSERT INTO KART VALUES ('B2', 'Şube', NULL)",
                 "INSERT INTO KART VALUES ('O''B', 'Depo', NULL)"});
    }
    // Puts back fixed values, not remembered ones. SelectedValue is emptied as well, so that a key
    // chosen in one test cannot satisfy a check in the next.
    ~StdDevEditingTest() override
    {
        RightsActive = true;
        MdiMode = true;
        UserLevel = 0;
        SelectedValue.clear();
    }
    // Reads the table and not the form's dataset, so an edit shows up here once it has been
    // posted. The key is pasted into the statement as it stands: pass A1 or B2, since the quote in
    // O'B would end the literal early.
    QString adi(const QString& kodu) { return env.text("SELECT ADI FROM KART WHERE KODU='" + kodu + "'"); }
    QWidget* page(const FKart& form) const { return form.PC->currentWidget(); }
    // Goes through the QAction, so a disabled action does nothing here, without an error. Tests
    // that expect an exception call the Execute method directly instead.
    void trigger(FKart& form, const char* name) { form.action(QLatin1String(name))->trigger(); }

    // Forms are locals of the test bodies, so they are destroyed before this environment and its
    // database.
    test::FsdmTestEnvironment env;
};

// Two ways of refusing are told apart: a missing right or an empty list throws SilentAbort after
// its message, while a read-only dataset shows its message and the call returns normally.
TEST_F(StdDevEditingTest, EditViewAndInsertAreRefusedWithTheirMessages)
{
    FKart form;
    form.show();
    form.YetkiYenile = false;
    EXPECT_THROW(form.AYenileExecute(), SilentAbort);
    EXPECT_EQ(env.prompter().shownTexts(MessageKind::Error).value(0), "Yetkiniz Yok");

    form.YetkiYenile = true;
    // The set holds just the delete kind, which rules out both editing and inserting. The right
    // itself was given back above, so the refusal that follows comes from the dataset.
    form.tGrid->eAllowedUpdateKinds = TUpdateKinds(ukDelete);
    form.AYenileExecute();
    EXPECT_EQ(env.prompter().shownTexts().last(), "Sadece Okuma Modu");
    form.AEkleExecute();
    EXPECT_EQ(env.prompter().shownTexts().last(), "Sadece Okuma Modu Aktif");
    EXPECT_TRUE(form.tGrid->isBrowsing());
    EXPECT_EQ(page(form), form.TSG);

    // The rows are removed behind the dataset's back, so it has to be reopened before the form can
    // notice that the list is empty.
    env.run({"DELETE FROM KART"});
    form.tGrid->CloseOpen();
    EXPECT_THROW(form.AYenileExecute(), SilentAbort);
    EXPECT_THROW(form.AGorExecute(), SilentAbort);
    // The texts accumulate over the whole test. mid(1) skips the "Yetkiniz Yok" from the start,
    // and the exact match on two entries also shows that the read-only messages were not of the
    // Error kind.
    EXPECT_EQ(env.prompter().shownTexts(MessageKind::Error).mid(1), QStringList({"Kayıt Yok!", "Kayıt Yok!"}));
}

// The plain round trip: edit from the list, change a field, save, and be back on the list with the
// form still open. The next test covers the form that ends on saving.
TEST_F(StdDevEditingTest, EditOpensTheRecordPageAndSavingReturnsToTheList)
{
    FKart form;
    form.show();
    trigger(form, "AYenile");
    ASSERT_EQ(page(form), form.TSR);
    ASSERT_TRUE(form.tGrid->isEditing());
    form.tGrid->fieldByName(QStringLiteral("ADI")).setValue(QStringLiteral("Merkez Ofis"));
    trigger(form, "AKaydet");
    EXPECT_EQ(adi("A1"), "Merkez Ofis");
    EXPECT_EQ(page(form), form.TSG) << "opened on the list, saving returns to it";
    EXPECT_TRUE(form.isVisible());
}

TEST_F(StdDevEditingTest, SavingARowOpenedForEditingEndsTheFormWithItsFirstField)
{
    for (const bool modal : {true, false}) {
        SCOPED_TRACE(modal ? "modal" : "not modal");
        // The form may be deleted while it saves, so it lives on the heap and is watched by a
        // QPointer. After AKaydetExecute it may be touched only if the pointer is still set.
        auto* form = new FKart;
        QPointer<FKart> alive(form);
        form->AP = 1;
        form->Modal = modal;
        // Leaves B2 as the single row, so the first field's value expected in SelectedValue can't
        // be confused with A1, the first row of the unfiltered list.
        form->tGrid->eFilter = QStringLiteral("KODU='B2'");
        form->show();
        form->tGrid->edit();
        form->tGrid->fieldByName(QStringLiteral("ADI")).setValue(modal ? QStringLiteral("Modal") : QStringLiteral("Sekme"));
        form->AKaydetExecute();
        EXPECT_EQ(SelectedValue, "B2");
        EXPECT_EQ(adi("B2"), modal ? "Modal" : "Sekme");
        if (alive) {
            EXPECT_FALSE(form->isVisible());
            if (modal) {
                EXPECT_EQ(form->result(), ModalResult::Ok);
            }
            delete form;
        }
    }
}

// Moving with a pending edit posts it before the record changes, so A1 gets the new name although
// AKaydet was not triggered.
TEST_F(StdDevEditingTest, MovingOnFromTheRecordPageSavesFirstAndStaysThere)
{
    FKart form;
    form.show();
    trigger(form, "AYenile");
    form.tGrid->fieldByName(QStringLiteral("ADI")).setValue(QStringLiteral("Yeni Ad"));
    trigger(form, "ASonraki");
    EXPECT_EQ(adi("A1"), "Yeni Ad");
    EXPECT_EQ(page(form), form.TSR);
    EXPECT_EQ(form.tGrid->fieldByName(QStringLiteral("KODU")).asString(), "B2");
    EXPECT_FALSE(form.Browser);
    // Ranges are pairs of first and last row counted from zero, while recNo counts from one.
    // Record 2 is therefore {1, 1}, and record 1 further down is {0, 0}.
    EXPECT_EQ(form.DBG->gridView()->selectedRanges(), (QList<QPair<int, int>>{{1, 1}}));
    trigger(form, "ASonKayit");
    EXPECT_EQ(form.tGrid->recNo(), 3);
    trigger(form, "AIlkKayit");
    EXPECT_EQ(form.tGrid->recNo(), 1);
    EXPECT_EQ(form.DBG->gridView()->selectedRanges(), (QList<QPair<int, int>>{{0, 0}}));
}

// The same action is answered twice: No must leave both the edit and the page untouched, Ok must
// drop the edit and go back to the list. The table is read at the end to prove that nothing was
// written.
TEST_F(StdDevEditingTest, CancelAsksBeforeChangesAreDropped)
{
    FKart form;
    form.show();
    trigger(form, "AYenile");
    form.tGrid->fieldByName(QStringLiteral("ADI")).setValue(QStringLiteral("Silinecek"));
    env.prompter().results = {ModalResult::No};
    trigger(form, "Kapat");
    EXPECT_EQ(env.prompter().shownTexts().last(), "Yaptığınız değişiklikler kaydedilmeyecek ! Emin misiniz ?");
    EXPECT_TRUE(form.tGrid->isEditing()) << "no keeps the edit";
    EXPECT_EQ(page(form), form.TSR);
    env.prompter().results = {ModalResult::Ok};
    trigger(form, "Kapat");
    EXPECT_TRUE(form.tGrid->isBrowsing());
    EXPECT_EQ(page(form), form.TSG);
    EXPECT_EQ(adi("A1"), "Merkez");

    // An insert without a change is cancelled without a question.
    const size_t asked = env.prompter().dialogs.size();
    trigger(form, "AEkle");
    ASSERT_TRUE(form.tGrid->isInserting());
    trigger(form, "Kapat");
    EXPECT_TRUE(form.tGrid->isBrowsing());
    EXPECT_EQ(env.prompter().dialogs.size(), asked);
}

// Closing the window asks with a different text from the Kapat action. A No keeps the window open
// with its edit; an Ok hides it and A1 keeps the name Merkez.
TEST_F(StdDevEditingTest, ClosingTheRecordPageWithAnEditAsksFirst)
{
    FKart form;
    form.show();
    trigger(form, "AYenile");
    form.tGrid->fieldByName(QStringLiteral("ADI")).setValue(QStringLiteral("Kaydedilmedi"));
    env.prompter().results = {ModalResult::No};
    form.close();
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(form.tGrid->isEditing());
    EXPECT_EQ(env.prompter().shownTexts().last(), "Kaydetmeden kapatıyorsunuz. Emin misiniz?");
    env.prompter().results = {ModalResult::Ok};
    form.close();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(adi("A1"), "Merkez");
}

// Ending the form with done() must not get round the question that close() asks. A refused
// question leaves the form visible, whatever result was passed in.
TEST_F(StdDevEditingTest, AModalResultPassesTheCloseQueryAsTheCloseButtonDoes)
{
    {
        SCOPED_TRACE("record page: asked before the edit is dropped");
        FKart form;
        form.show();
        trigger(form, "AYenile");
        form.tGrid->fieldByName(QStringLiteral("ADI")).setValue(QStringLiteral("Kaydedilmedi"));
        env.prompter().results = {ModalResult::No};
        form.done(ModalResult::Ok);
        EXPECT_TRUE(form.isVisible());
        EXPECT_TRUE(form.tGrid->isEditing());
        EXPECT_EQ(env.prompter().shownTexts().last(), "Kaydetmeden kapatıyorsunuz. Emin misiniz?");
        // The result handed to done() takes effect on this second attempt, once the question has
        // been answered with Ok.
        env.prompter().results = {ModalResult::Ok};
        form.done(ModalResult::Ok);
        EXPECT_FALSE(form.isVisible());
        EXPECT_EQ(form.result(), ModalResult::Ok);
        EXPECT_EQ(adi("A1"), "Merkez");
    }
    {
        // On the list page the question has the opposite sense: Ok means that the edit is saved.
        // "Listede" is therefore in the table even though the form itself ends with Cancel.
        SCOPED_TRACE("list page: an edit in the list is posted when asked");
        FKart form;
        form.show();
        ASSERT_EQ(page(form), form.TSG);
        form.tGrid->edit();
        form.tGrid->fieldByName(QStringLiteral("ADI")).setValue(QStringLiteral("Listede"));
        env.prompter().results = {ModalResult::Ok};
        form.done(ModalResult::Cancel);
        EXPECT_FALSE(form.isVisible());
        EXPECT_EQ(env.prompter().shownTexts().last(), "Yaptığınız değişiklik kaydedilecektir emin misiniz?");
        EXPECT_EQ(adi("A1"), "Listede");
    }
}

// Both outcomes look the same from outside, since the form is gone from view. The difference is in
// the dataset: with "1" it stays open, with "0" it is closed.
TEST_F(StdDevEditingTest, CloseOnTheListHidesOrClosesAsTheSettingSays)
{
    for (const char* keep : {"1", "0"}) {
        // Written before the form is constructed, so it holds whether the form reads the setting
        // at construction or when Kapat is triggered.
        SetConfig(QStringLiteral("Sistem"), QStringLiteral("Formlar Kapata Bastıgında Hafizada Kalsın"),
                  QLatin1String(keep));
        FKart form;
        form.show();
        trigger(form, "Kapat");
        EXPECT_FALSE(form.isVisible());
        EXPECT_EQ(form.tGrid->isActive(), QLatin1String(keep) == QLatin1String("1"))
            << "hidden keeps the list, closed closes it";
    }
}

// ASec depends on SecModu. Without it the record page opens; with it the form ends with 99, hands
// out the key and switches the mode off again.
TEST_F(StdDevEditingTest, ChoosingInPickModeEndsWith99AndOtherwiseShowsTheRecord)
{
    FKart form;
    form.show();
    trigger(form, "ASonKayit");
    trigger(form, "ASec");
    EXPECT_EQ(page(form), form.TSR) << "without pick mode it shows the record";
    // The first ASec left the form on the record page, so the list is brought back by hand before
    // the second one.
    form.PC->setCurrentWidget(form.TSG);
    form.SecModu = true;
    trigger(form, "ASec");
    EXPECT_EQ(form.result(), 99);
    // The key is handed out raw, with its single quote. Doubling it is left to code that builds a
    // filter from it.
    EXPECT_EQ(SelectedValue, "O'B");
    EXPECT_TRUE(form.Secildi);
    EXPECT_FALSE(form.SecModu);
}

// Checks the level limit on both sides, with 4 refused and 5 let through, and then the stored list
// of names.
TEST_F(StdDevEditingTest, RequiredFieldsChosenAreWrittenWithACommaAfterEachName)
{
    FKart form;
    form.show();
    UserLevel = 4;
    trigger(form, "AZorunlu");
    EXPECT_EQ(env.prompter().shownTexts(MessageKind::Error).value(0), "Yetki Seviyesi 5 ten küçük olduğu için yapılamaz.");

    UserLevel = 5;
    // The action blocks for as long as its dialog is open, so the first function works on the
    // dialog while the second one is still inside trigger(). BtnAktar is clicked last, after the
    // box has been ticked.
    test::whileModal(
        [](QWidget& shown) {
            auto* dialog = dynamic_cast<TFLCSecim*>(&shown);
            ASSERT_NE(dialog, nullptr);
            // One entry for each column of KART, in table order: KODU, ADI, NOTU. Index 1 is
            // therefore ADI.
            ASSERT_EQ(dialog->CLB->count(), 3);
            EXPECT_EQ(dialog->CLB->item(1)->text(), "ADI");
            dialog->CLB->item(1)->setCheckState(Qt::Checked);
            dialog->BtnAktar->click();
        },
        [&] { trigger(form, "AZorunlu"); });
    EXPECT_EQ(env.text("SELECT ZORUNLUALAN FROM FORMLAR WHERE FORMADI='FKART'"), "ADI,");
    // The choice also reaches the dataset that is already open, without the test reopening the
    // form.
    EXPECT_TRUE(form.tGrid->fieldByName(QStringLiteral("ADI")).isRequired());
    EXPECT_FALSE(form.tGrid->fieldByName(QStringLiteral("NOTU")).isRequired());
}

// A1 is taken, so the primary key refuses the new row. The row must survive with its page, so that
// changing the key to C3 is enough for the next save to bring the table from 3 rows to 4.
TEST_F(StdDevEditingTest, AFailedPostShowsTheDatabaseMessageAsAnErrorAndKeepsTheRow)
{
    FKart form;
    form.show();
    trigger(form, "AEkle");
    form.tGrid->fieldByName(QStringLiteral("KODU")).setValue(QStringLiteral("A1"));
    trigger(form, "AKaydet");
    ASSERT_FALSE(env.prompter().shownTexts(MessageKind::Error).isEmpty());
    const QString told = env.prompter().shownTexts(MessageKind::Error).last();
    EXPECT_TRUE(told.contains(QLatin1String("UNIQUE"), Qt::CaseInsensitive)) << told.toStdString();
    // This word belongs to the message of the counter repair tested at the end. A key typed by the
    // user must not lead there.
    EXPECT_FALSE(told.contains(QStringLiteral("Düzeltildi"))) << "nothing was repaired";
    EXPECT_TRUE(form.tGrid->isInserting());
    EXPECT_EQ(page(form), form.TSR);
    form.tGrid->fieldByName(QStringLiteral("KODU")).setValue(QStringLiteral("C3"));
    trigger(form, "AKaydet");
    EXPECT_EQ(env.count("SELECT COUNT(*) FROM KART"), 4);
}

// The forms the tools open, standing in under their class names: each records its filter.
class StdDevToolsTest : public StdDevEditingTest {
protected:
    StdDevToolsTest()
    {
        for (const char* name : {"TFLog", "TFYetkiTDev", "TFConfig"}) {
            const QString className = QLatin1String(name);
            // The factory captures this fixture, so the registration must not outlive it; the
            // destructor takes the three names out again. The form it returns is handed to the
            // caller.
            FormRegistry::registerClass(className, [this, className] {
                auto* form = new test::FakeList(ListForm::Kind::StdDev, className);
                // The filter is not known yet when the factory runs. A zero timer fires from the
                // event loop, after the caller has filled it in, and done() then ends the form so
                // that the action can return. With the form as context, the timer is dropped if
                // the form goes first.
                QTimer::singleShot(0, form, [this, form, className] {
                    opened << className + QStringLiteral(": ") + form->filter;
                    form->done(ModalResult::Cancel);
                });
                return form;
            });
        }
    }
    ~StdDevToolsTest() override
    {
        for (const char* name : {"TFLog", "TFYetkiTDev", "TFConfig"})
            FormRegistry::unregisterClass(QLatin1String(name));
    }
    // Holds one "class: filter" entry for each form, in the order they opened, so a form that was
    // refused shows up as a missing entry.
    QStringList opened;
};

// Both the current key and the window title contain a quote. Each must arrive doubled in the
// filter: O'B becomes 'O''B' and Kart'lar becomes 'Kart''lar'.
TEST_F(StdDevToolsTest, RecordHistoryRightsAndSettingsOpenTheirFormsWithQuotedFilters)
{
    SetConfig(QStringLiteral("Sistem"), QStringLiteral("Sistem Şifresi"), QStringLiteral("s1"));
    FKart form;
    form.show();
    form.setWindowTitle(QStringLiteral("Kart'lar"));
    trigger(form, "ASonKayit");
    trigger(form, "AKayitGecmisi");
    // Typed answers for the three triggers below, one each: right for the rights form, wrong for
    // the first try at the settings and right for the second. Four triggers therefore open just
    // three forms.
    env.prompter().texts = {QStringLiteral("s1"), QStringLiteral("yanlis"), QStringLiteral("s1")};
    trigger(form, "AYetkiler2");
    trigger(form, "btnFormCalismaParametreleri");
    trigger(form, "btnFormCalismaParametreleri");
    EXPECT_EQ(opened, QStringList({"TFLog: KAYITNO='O''B' AND [TABLOADI]='KART'",
                                   "TFYetkiTDev: (FORM='Kart''lar' OR FORM='Kart''lar Menu')",
                                   "TFConfig: PROGNAME='ZOVER' AND SECTIONSTR LIKE 'Kart''lar%'"}));
    EXPECT_EQ(RightsFormCaption, "Kart'lar");
    EXPECT_TRUE(env.prompter().shownTexts().contains("Bu İşlemi Yapmak İçin Yetkiniz Yok !"));
}

TEST_F(StdDevEditingTest, SelectAllAndNoneOnTheList)
{
    FKart form;
    form.show();
    trigger(form, "ATumunuSec");
    // Adjoining rows are reported as one range, so three selected rows give {0, 2} and not three
    // pairs.
    EXPECT_EQ(form.DBG->gridView()->selectedRanges(), (QList<QPair<int, int>>{{0, 2}}));
    trigger(form, "ATumBirak");
    EXPECT_TRUE(form.DBG->gridView()->selectedRanges().isEmpty());
}

// The file is made from the table itself and then read back in, so each row should exist twice
// afterwards. The Turkish letters test the encoding, and the NULL must come back as NULL and not
// as empty text.
TEST_F(StdDevEditingTest, RowsReadFromAFileAreAddedToTheRecordGrid)
{
    env.run({"CREATE TABLE KARTSATIR (NO INTEGER PRIMARY KEY AUTOINCREMENT, KODU NVARCHAR(10), ACIKLAMA NVARCHAR(40))",
             "INSERT INTO KARTSATIR (KODU, ACIKLAMA) VALUES ('A1', 'İlk satır ğüşiöç')",
             "INSERT INTO KARTSATIR (KODU, ACIKLAMA) VALUES ('A1', NULL)"});
    const QString path = env.folder().filePath(QStringLiteral("satirlar.xml"));
    {
        TDDSet saved(&env.db());
        saved.eTableName = QStringLiteral("KARTSATIR");
        saved.open();
        DataSetXmlFile::save(saved, path);
    }
    FKartSatir form;
    form.show();
    form.RecordShow();
    ASSERT_TRUE(form.lines.isActive());
    // The first choice is an empty name, which stands for a cancelled file dialog; the second is
    // the real file.
    env.prompter().fileNames = {QString(), path};
    trigger(form, "BBDosyadanOku");
    EXPECT_EQ(env.count("SELECT COUNT(*) FROM KARTSATIR"), 2) << "a cancelled choice reads nothing";
    trigger(form, "BBDosyadanOku");
    // Two rows plus two from the file. NO is the primary key, so the added rows must have been
    // given new numbers and not those they were saved with.
    EXPECT_EQ(env.count("SELECT COUNT(*) FROM KARTSATIR"), 4);
    EXPECT_EQ(env.count("SELECT COUNT(*) FROM KARTSATIR WHERE ACIKLAMA='İlk satır ğüşiöç'"), 2);
    EXPECT_EQ(env.count("SELECT COUNT(*) FROM KARTSATIR WHERE ACIKLAMA IS NULL"), 2);
}

// Two rules of the record page: inserting over a pending edit asks first and saves on Ok, whereas
// deleting in the record grid asks nothing.
TEST_F(StdDevEditingTest, OnTheRecordPageInsertAsksToSaveAndTheGridDeletesItsSelectionUnasked)
{
    env.run({"CREATE TABLE KARTSATIR (NO INTEGER PRIMARY KEY AUTOINCREMENT, KODU NVARCHAR(10), ACIKLAMA NVARCHAR(40))",
             "INSERT INTO KARTSATIR (KODU) VALUES ('A1')", "INSERT INTO KARTSATIR (KODU) VALUES ('A1')",
             "INSERT INTO KARTSATIR (KODU) VALUES ('A1')"});
    FKart form;
    form.show();
    form.action(QStringLiteral("AYenile"))->trigger();
    form.tGrid->fieldByName(QStringLiteral("ADI")).setValue(QStringLiteral("Önce Kaydet"));
    env.prompter().results = {ModalResult::No};
    form.AEkleExecute();
    EXPECT_EQ(env.prompter().shownTexts().last(),
              "Girdiğiniz bilgiler kaydedilerek yeni bir kayıt açılacaktır. Emin misiniz?");
    EXPECT_TRUE(form.tGrid->isEditing()) << "no: nothing happens";
    env.prompter().results = {ModalResult::Ok};
    form.AEkleExecute();
    EXPECT_EQ(adi("A1"), "Önce Kaydet");
    EXPECT_TRUE(form.tGrid->isInserting());
    EXPECT_EQ(page(form), form.TSR);
    // Ends the new row, so the first form holds no open insert while the second one works on the
    // same database.
    form.tGrid->cancel();

    FKartSatir lines;
    lines.show();
    lines.RecordShow();
    ASSERT_TRUE(lines.lines.isActive());
    QTableView* table = lines.RDBD->table();
    // Selects rows 0 and 2 with a gap between them. The second call adds to the selection, where
    // ClearAndSelect would have dropped row 0. Numbers 1 and 3 are deleted, and 2 is left.
    table->selectionModel()->select(table->model()->index(0, 0),
                                    QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    table->selectionModel()->select(table->model()->index(2, 0),
                                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
    const size_t asked = env.prompter().asked.size();
    lines.ASilExecute();
    EXPECT_EQ(env.prompter().asked.size(), asked) << "no question";
    EXPECT_EQ(env.text("SELECT GROUP_CONCAT(NO) FROM KARTSATIR"), "2");
}

TEST_F(StdDevEditingTest, NavigatorButtonsOfTheRecordAndDetailGrids)
{
    env.run({"CREATE TABLE KARTSATIR (NO INTEGER PRIMARY KEY AUTOINCREMENT, KODU NVARCHAR(10), ACIKLAMA NVARCHAR(40))",
             "INSERT INTO KARTSATIR (KODU) VALUES ('A1')", "INSERT INTO KARTSATIR (KODU) VALUES ('A1')"});
    {
        // Constructing the form creates its row in FORMLAR. Without that row the UPDATE below
        // would match nothing and the next form would have no detail table.
        FKartSatir made; // its settings row
    }
    env.run({"UPDATE FORMLAR SET DETAYTABLO='KARTSATIR', DETAYKEY='KODU', MASTERKEY='KODU' WHERE FORMADI='FKART'"});
    FKartSatir form;
    form.show();
    form.RecordShow();
    ASSERT_TRUE(form.RDBDNavigator);
    const bool autoWidth = form.RDBD->options().columnAutoWidth;
    form.RDBDNavigator->click(GridNavigator::Bookmark);
    EXPECT_NE(form.RDBD->options().columnAutoWidth, autoWidth);
    const bool filterRow = form.RDBD->options().filterRowVisible;
    form.RDBDNavigator->click(GridNavigator::Filter);
    EXPECT_NE(form.RDBD->options().filterRowVisible, filterRow);
    // With the old state in filterRow, the row is now visible exactly if filterRow is false, so
    // grid mode has to equal the old value. A row that was hidden is now shown, with grid mode
    // off.
    EXPECT_EQ(form.RDBD->options().gridMode, filterRow) << "grid mode is the opposite of the filter row";
    EXPECT_EQ(form.lines.recNo(), 1);
    form.RDBDNavigator->click(GridNavigator::Next);
    EXPECT_EQ(form.lines.recNo(), 2) << "the other buttons act as usual";

    ASSERT_TRUE(form.DBDNavigator);
    const bool detailRow = form.DBD->options().filterRowVisible;
    form.DBDNavigator->click(GridNavigator::Filter);
    EXPECT_EQ(form.DBD->options().filterRowVisible, detailRow) << "the detail grid's filter button does nothing";
}

TEST_F(StdDevEditingTest, KeysOfTheForm)
{
    FKart form;
    form.show();
    // Focus changes take effect only in the active window, and the Enter check below reads the
    // application's focus widget.
    QApplication::setActiveWindow(&form);
    // sendEvent delivers the key straight to the widget and returns when it has been handled, so
    // the result can be checked on the next line.
    const auto press = [](QWidget* to, int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        to->setFocus();
        QKeyEvent event(QEvent::KeyPress, key, mods);
        QApplication::sendEvent(to, &event);
    };
    press(form.DBG->table(), Qt::Key_End);
    EXPECT_EQ(form.tGrid->recNo(), 3);
    press(form.DBG->table(), Qt::Key_Home);
    EXPECT_EQ(form.tGrid->recNo(), 1);

    trigger(form, "AYenile");
    press(form.eAdi, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), form.eNot) << "Enter moves to the next control";

    form.tGrid->fieldByName(QStringLiteral("ADI")).setValue(QStringLiteral("Ctrl Ins"));
    // Ctrl+Insert does in one step what saving and AEkle do in two: the edit of A1 is posted, then
    // an empty row is begun.
    press(form.eNot, Qt::Key_Insert, Qt::ControlModifier);
    EXPECT_EQ(adi("A1"), "Ctrl Ins");
    EXPECT_TRUE(form.tGrid->isInserting()) << "posted, and a new row begun";
    form.tGrid->cancel();
}

TEST_F(StdDevEditingTest, DeleteAsksForTheSelectedRowsWithTheFocusedOne)
{
    FKart form;
    form.show();
    // Record 3 has the focus while row 0 is selected, and selecting through the model does not
    // move the current cell. The two together make the 2 in the question, and B2 is what remains
    // after Yes.
    form.tGrid->setRecNo(3);
    QTableView* table = form.DBG->table();
    table->selectionModel()->select(table->model()->index(0, 0),
                                    QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    env.prompter().results = {ModalResult::No};
    trigger(form, "ASil");
    EXPECT_EQ(env.prompter().asked.back().prompt, "2 Adet Seçili Kayıt Silinecektir. Emin misiniz ? ");
    EXPECT_EQ(env.count("SELECT COUNT(*) FROM KART"), 3);
    env.prompter().results = {ModalResult::Yes};
    trigger(form, "ASil");
    EXPECT_EQ(env.text("SELECT GROUP_CONCAT(KODU) FROM KART"), "B2");
    EXPECT_EQ(form.mnuRecInfo->text(), "1 / 1");
}

// The deletion runs over several rows and has to be all or nothing: one referenced row makes the
// whole selection stay.
TEST_F(StdDevEditingTest, ADeleteRefusedByAReferenceNamesTheTableAndKeepsEveryRow)
{
    // SQLite does not enforce foreign keys unless a connection turns them on. Without this the
    // delete of A1 would go through.
    env.run({"PRAGMA foreign_keys = ON",
             "CREATE TABLE KARTSATIR (NO INTEGER PRIMARY KEY AUTOINCREMENT, KODU NVARCHAR(10) REFERENCES KART (KODU))",
             "INSERT INTO KARTSATIR (KODU) VALUES ('A1')"});
    FKart form;
    form.show();
    form.action(QStringLiteral("ATumunuSec"))->trigger();
    env.prompter().results = {ModalResult::Yes};
    form.action(QStringLiteral("ASil"))->trigger();
    EXPECT_EQ(env.prompter().asked.back().prompt, "3 Adet Seçili Kayıt Silinecektir. Emin misiniz ? ");
    EXPECT_EQ(env.prompter().shownTexts(MessageKind::Error).value(0),
              "Silinen kayıtla ilişkili kayıtlar olduğu için kayıt silinemiyor! İlişkili tablo: KARTSATIR");
    EXPECT_EQ(env.count("SELECT COUNT(*) FROM KART"), 3) << "the rows deleted before the refusal are back";
    EXPECT_EQ(form.tGrid->recordCount(), 3);
    // A transaction left open after the refusal would swallow the work of the second part.
    EXPECT_FALSE(env.db().inTransaction());

    // Another refusal is told with the database's own message.
    env.run({"CREATE TRIGGER KART_SILME BEFORE DELETE ON KART BEGIN SELECT RAISE(ABORT, 'Kart silinemez'); END"});
    // Clears the selection and focuses B2, which no line refers to. The foreign key has no
    // objection, so this refusal comes from the trigger.
    form.tGrid->setRecNo(2);
    form.DBG->gridView()->selectNone();
    env.prompter().results = {ModalResult::Yes};
    form.action(QStringLiteral("ASil"))->trigger();
    // Index 1 is the second error of the test; the one about KARTSATIR is still at index 0.
    EXPECT_TRUE(env.prompter().shownTexts(MessageKind::Error).value(1).contains(QLatin1String("Kart silinemez")))
        << env.prompter().shownTexts(MessageKind::Error).join(u'|').toStdString();
    EXPECT_EQ(env.count("SELECT COUNT(*) FROM KART"), 3);
}

// A list of card lines showing the card's name through a lookup field; counts its saves.
class FSatir : public TFStdDev {
public:
    // The table name, order and fields are set before FormCreate(), which builds the form on them.
    // With batch set, changes are held in the dataset until the save.
    explicit FSatir(bool batch = false) : TFStdDev(nullptr, false)
    {
        setObjectName(QStringLiteral("FSatir"));
        setWindowTitle(QStringLiteral("Satırlar"));
        cards.setDB(&FSDM->DB);
        cards.eTableName = QStringLiteral("KART");
        cards.open();
        tDBG->eTableName = QStringLiteral("KARTSATIR");
        tDBG->eOrder = QStringLiteral("NO");
        tDBG->addField(QStringLiteral("NO"), FieldKind::AutoInc);
        tDBG->addField(QStringLiteral("KODU"), FieldKind::WideString, 10);
        // KARTADI is not a column of KARTSATIR. Its value is found by matching the line's KODU
        // with KODU in cards and taking ADI from there, so a line with B2 shows Şube. cards has to
        // be open for that.
        DataField& name = tDBG->addField(QStringLiteral("KARTADI"), FieldKind::WideString, 40, FieldRole::Lookup);
        name.lookupDataSet = &cards;
        name.keyFields = QStringLiteral("KODU");
        name.lookupKeyFields = QStringLiteral("KODU");
        name.lookupResultField = QStringLiteral("ADI");
        tDBG->setCachedUpdates(batch);
        new QLineEdit(Panel3);
        FormCreate();
    }
    // Called by the form while it saves. The counter lets a test see how often that happened, even
    // for a save that changed nothing.
    void UpdateBatch_DigerDetayTablolar() override { ++saves; }
    TDDSet cards;
    int saves = 0;
};

class StdDevLinesTest : public StdDevEditingTest {
protected:
    // Runs after the base constructor, so KART is already filled. The lines get the numbers 1, 2
    // and 3 and show Merkez, Şube and Merkez.
    StdDevLinesTest()
    {
        env.run({"CREATE TABLE KARTSATIR (NO INTEGER PRIMARY KEY AUTOINCREMENT, KODU NVARCHAR(10))",
                 "INSERT INTO KARTSATIR (KODU) VALUES ('A1')", "INSERT INTO KARTSATIR (KODU) VALUES ('B2')",
                 "INSERT INTO KARTSATIR (KODU) VALUES ('A1')"});
    }
};

TEST_F(StdDevLinesTest, ALookupColumnIsFilteredByTheTextTyped)
{
    FSatir form;
    form.show();
    ASSERT_EQ(form.tGrid->recordCount(), 3);
    // The column is looked up by field name, so the test does not depend on the order of the
    // columns; -1 means not found.
    int column = -1;
    for (int c = 0; c < form.DBG->columnCount(); ++c)
        if (form.DBG->columnFieldName(c) == QLatin1String("KARTADI"))
            column = c;
    ASSERT_GE(column, 0);
    QLineEdit* editor = form.DBG->filterEditor(column);
    EXPECT_EQ(editor->completer(), nullptr);
    editor->setText(QStringLiteral("Mer"));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(editor, &enter);
    EXPECT_EQ(form.tGrid->recordCount(), 2) << form.tGrid->commandText().toStdString();
    EXPECT_EQ(form.tGrid->fieldByName(QStringLiteral("KARTADI")).asString(), "Merkez");
}

TEST_F(StdDevLinesTest, DelClearsALookupCellsKeyAndABoxsChoice)
{
    FSatir form;
    // Added after FormCreate() has run, so the Del key must also work for a box that did not exist
    // then.
    auto* box = new QComboBox(form.Panel3);
    box->addItems({QStringLiteral("VIP"), QStringLiteral("STD")});
    form.show();
    QApplication::setActiveWindow(&form);
    const auto press = [](QWidget* to, int key) {
        to->setFocus();
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(to, &event);
    };
    QTableView* table = form.DBG->table();
    int column = -1;
    for (int c = 0; c < form.DBG->columnCount(); ++c)
        if (form.DBG->columnFieldName(c) == QLatin1String("KARTADI"))
            column = c;
    // Del acts on the current cell, so both the row and the lookup column have to be set first.
    table->setCurrentIndex(table->model()->index(0, column));
    press(table, Qt::Key_Delete);
    EXPECT_TRUE(form.tGrid->isEditing());
    EXPECT_TRUE(form.tGrid->fieldByName(QStringLiteral("KODU")).isNull()) << "the lookup's key is cleared";
    // Drops the edit, so the emptied key is not carried over to the record page.
    form.tGrid->cancel();

    form.RecordShow();
    box->setCurrentIndex(1);
    press(box, Qt::Key_Delete);
    EXPECT_EQ(box->currentIndex(), -1);
    box->hidePopup();
}

TEST_F(StdDevLinesTest, SavingSendsHeldChangesRunsTheHookAndMayKeepTheForm)
{
    FSatir form(true);
    form.show();
    form.tGrid->first();
    form.tGrid->deleteRecord();
    form.action(QStringLiteral("AEkle"))->trigger();
    form.tGrid->fieldByName(QStringLiteral("KODU")).setValue(QStringLiteral("O'B"));
    EXPECT_EQ(env.count("SELECT COUNT(*) FROM KARTSATIR"), 3) << "held until the save";
    form.KaydettenSonraKapatma = true;
    form.action(QStringLiteral("AKaydet"))->trigger();
    // The inner query sorts by NO first, because GROUP_CONCAT by itself promises no order.
    EXPECT_EQ(env.text("SELECT GROUP_CONCAT(KODU) FROM (SELECT KODU FROM KARTSATIR ORDER BY NO)"), "B2,A1,O'B");
    EXPECT_EQ(form.saves, 1);
    EXPECT_FALSE(form.KaydettenSonraKapatma) << "for the one save only";
    EXPECT_EQ(form.PC->currentWidget(), form.TSR) << "closing after the save is left to the caller";
    // A second save without any change. The hook runs again, and with the flag used up the form
    // goes back to the list.
    form.action(QStringLiteral("AYenile"))->trigger();
    form.action(QStringLiteral("AKaydet"))->trigger();
    EXPECT_EQ(form.saves, 2);
    EXPECT_EQ(form.PC->currentWidget(), form.TSG);
}

// Kapat on a detail page reached from the list returns to the list. A form that was opened on that
// page has no list to return to, so ADgeri ends it with Ok.
TEST_F(StdDevLinesTest, BackLeavesTheDetailPageOrEndsAFormOpenedOnIt)
{
    {
        FSatir made;
    }
    env.run({"UPDATE FORMLAR SET DETAYTABLO='KART', DETAYKEY='KODU', MASTERKEY='KODU' WHERE FORMADI='FSATIR'"});
    FSatir form;
    form.show();
    form.action(QStringLiteral("ADetay"))->trigger();
    ASSERT_EQ(form.PC->currentWidget(), form.TSD);
    // The current line is number 1 with the key A1, and just one card has that key.
    EXPECT_EQ(form.tDetay->recordCount(), 1) << "the card of the current line";
    form.action(QStringLiteral("Kapat"))->trigger();
    EXPECT_EQ(form.PC->currentWidget(), form.TSG);

    FSatir onDetail;
    onDetail.AP = 2;
    onDetail.Modal = true;
    onDetail.show();
    ASSERT_EQ(onDetail.PC->currentWidget(), onDetail.TSD);
    onDetail.action(QStringLiteral("ADgeri"))->trigger();
    EXPECT_EQ(onDetail.result(), ModalResult::Ok);
    EXPECT_FALSE(onDetail.isVisible());
}

class FMusteri : public TFStdDev {
public:
    // Declares no fields of its own, unlike FSatir. The number in MUSTERIID is filled in when a
    // row is begun, from the table's entry in SAYACLAR.
    FMusteri() : TFStdDev(nullptr, false)
    {
        setObjectName(QStringLiteral("FMusteri"));
        setWindowTitle(QStringLiteral("Müşteriler"));
        tDBG->eTableName = QStringLiteral("MUSTERI");
        new QLineEdit(Panel3);
        FormCreate();
    }
};

TEST_F(StdDevEditingTest, AClashingCounterIsRepairedWhenAskedAndTheRowTakesANewNumber)
{
    // INT PRIMARY KEY, unlike INTEGER PRIMARY KEY, does not make SQLite number the rows itself, so
    // the value has to come from the counter. That stands at 2 while the table already goes up to
    // 3.
    env.run({"CREATE TABLE MUSTERI (MUSTERIID INT PRIMARY KEY, ADI NVARCHAR(40))",
             "INSERT INTO MUSTERI VALUES (1, 'Ali')", "INSERT INTO MUSTERI VALUES (2, 'Veli')",
             "INSERT INTO MUSTERI VALUES (3, 'Ayşe')", "INSERT INTO SAYACLAR (TABLENAME, SIRANO) VALUES ('MUSTERI', 2)"});
    FMusteri form;
    form.show();
    form.action(QStringLiteral("AEkle"))->trigger();
    ASSERT_EQ(form.tGrid->fieldByName(QStringLiteral("MUSTERIID")).asInteger(), 2) << "the counter lags behind";
    form.tGrid->fieldByName(QStringLiteral("ADI")).setValue(QStringLiteral("Fatma"));

    // The new row has number 2, which Veli holds, so the save fails and the repair is offered.
    // Declining keeps the row open with its clash.
    env.prompter().results = {ModalResult::No};
    form.action(QStringLiteral("AKaydet"))->trigger();
    EXPECT_EQ(env.prompter().shownTexts(MessageKind::Confirm).value(0), "Sayaç Otomatik Düzeltilsin mi ?");
    EXPECT_EQ(env.count("SELECT COUNT(*) FROM SAYACLAR WHERE TABLENAME='MUSTERI'"), 1) << "declined: left alone";
    EXPECT_TRUE(form.tGrid->isInserting());

    env.prompter().results = {ModalResult::Ok};
    form.action(QStringLiteral("AKaydet"))->trigger();
    EXPECT_TRUE(env.prompter().shownTexts().last().endsWith(QStringLiteral(" Hatası Düzeltildi")))
        << env.prompter().shownTexts().join(u"|").toStdString();
    EXPECT_TRUE(form.tGrid->isInserting()) << "the row stays for the next save";
    // The repair gives the row the number after the highest one in use, 3 + 1 = 4. It does not
    // save the row, so a further AKaydet is needed.
    EXPECT_EQ(form.tGrid->fieldByName(QStringLiteral("MUSTERIID")).asInteger(), 4);
    form.action(QStringLiteral("AKaydet"))->trigger();
    EXPECT_EQ(env.text("SELECT ADI FROM MUSTERI WHERE MUSTERIID=4"), "Fatma");
}

} // namespace
} // namespace velmora
