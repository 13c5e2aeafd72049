// The record actions of the older list form: delete, clone, save and cancel, pick mode, the
// detail page and the change-log and rights entries.
#include "forms/stdado/TFStdAdo.h"

#include "core/data/TDDSet.h"
#include "core/settings/SettingsStore.h"
#include "core/rights/FormGlobals.h"
#include "core/ui/FormRegistry.h"
#include "core/ui/ListForm.h"
#include "core/feedback/ModalResult.h"
#include "platform/CodePage.h"
#include "platform/Errors.h"
#include "platform/grid/ui/GridView.h"
#include "support/UiTestSupport.h"
#include "support/FsdmTestEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QKeyEvent>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QImage>
#include <gtest/gtest.h>

namespace velmora {
namespace VELMORA_TEST_FILE {

// Each test gets its own environment and database: four KART rows, and KARTHAR, whose KARTID
// refers to KART. Answers to the form's questions are queued in the prompter before the click that
// asks them. Outcomes are read back both from the form and straight from the database, since the
// two can differ while a row is unposted.
class StdAdoRecords : public ::testing::Test {
protected:
    void SetUp() override
    {
        UserLevel = 7; // every button enabled (the environment sets it back)
        env.run({"PRAGMA foreign_keys = ON",
                 "CREATE TABLE KART (KARTID INT PRIMARY KEY, ADI NVARCHAR(20), TUTAR FLOAT)",
                 "CREATE TABLE KARTHAR (HARID INT PRIMARY KEY, KARTID INT REFERENCES KART (KARTID), BORC FLOAT)",
                 "INSERT INTO KART VALUES (1, 'bir', 10), (2, 'iki', 20), (3, 'üç', 30), (4, 'dört', 40)",
                 "INSERT INTO SAYACLAR (TABLENAME, SIRANO) VALUES ('KART', 100)"});
    }
    // Registered classes, recorded filters, SelectedValue and RightsFormCaption live outside the
    // fixture and would leak into the next test. The body runs before the members are destroyed,
    // so the registered list is still readable here.
    ~StdAdoRecords() override
    {
        for (const QString& formClass : registered)
            FormRegistry::unregisterClass(formClass);
        test::FilterRecordingList::filters.clear();
        SelectedValue.clear();
        RightsFormCaption.clear();
    }

    // Builds the form without showing it. The names, table and order are set before FormCreate,
    // and anything a test needs from a design file must be written before this call. The caller
    // shows the form, after setting whatever has to be in place by then, such as AP, SecModu or
    // cached updates.
    std::unique_ptr<TFStdAdo> makeForm(const QString& table = "KART", const QString& order = "KARTID")
    {
        auto form = std::make_unique<TFStdAdo>(nullptr, false);
        form->setObjectName("FKartlar");
        form->setWindowTitle("Kartlar");
        form->tDBG->eTableName = table;
        // The tests count on this order: with KARTID, record n of KART is the row whose id is n.
        form->tDBG->eOrder = order;
        // An editor of the form's own keeps its record page.
        auto* editor = new QLineEdit(form->Panel3);
        editor->setObjectName("EADI");
        form->FormCreate();
        return form;
    }
    // Writes the design file for the form's object name, FKartlar, in the environment's folder.
    // Call it before makeForm, as a form already created has gone through FormCreate without it.
    void design(const QString& text)
    {
        QDir(env.folder().path()).mkpath("Tnm");
        env.folder().writeFile("Tnm/FKartlar.tnm", CodePage::encodeText(text));
    }
    // Adds whole rows to the grid's selection. The numbers are record positions from 0, which
    // viewRow turns into rows of the view. No Clear flag is passed, so rows already selected stay
    // selected; tests that move to a record first count that row as well.
    static void select(GridView* grid, std::initializer_list<int> rows)
    {
        for (int row : rows)
            grid->table()->selectionModel()->select(grid->model()->index(grid->model()->viewRow(row), 0),
                                                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    // Puts a recording list in the place of a real list form and remembers the class name, so that
    // the destructor can take the registration back.
    void registerStandIn(const QString& formClass)
    {
        FormRegistry::registerClass(formClass, [] { return new test::FilterRecordingList; });
        registered << formClass;
    }
    QStringList ids() { return rows("SELECT KARTID FROM KART ORDER BY KARTID"); }
    // Returns the first column of each result row as text, so counts and amounts are compared as
    // strings such as "1". It asks the database and not the form's data set, which shows what was
    // really stored.
    QStringList rows(const QString& sql)
    {
        QStringList out;
        for (const auto& row : env.db().execute(sql).rows)
            out << row.value(0).toString();
        return out;
    }
    test::ScriptedPrompter& prompter() { return env.prompter(); }

    test::FsdmTestEnvironment env;
    QStringList registered;
};

TEST_F(StdAdoRecords, TheSelectionIsDeletedAfterOneQuestionNamingItsRows)
{
    auto form = makeForm();
    form->show();
    form->tDBG->setRecNo(4);
    // Record numbers count from 1 and these positions from 0. Record 4 is already current, so
    // adding positions 0 and 2 makes three rows, ids 1, 3 and 4, and leaves only id 2 after the
    // delete.
    select(form->DBG, {0, 2});

    // No comes first, with the selection untouched, so the second call asks about the same three
    // rows.
    prompter().results = {ModalResult::No};
    form->KayitSil();
    EXPECT_EQ(prompter().asked.back().prompt, "3 Adet Seçili Kayıt Silinecektir. Emin misiniz ? ");
    EXPECT_EQ(ids(), (QStringList{"1", "2", "3", "4"}));

    prompter().results = {ModalResult::Yes};
    form->KayitSil();
    EXPECT_EQ(ids(), QStringList{"2"});
    EXPECT_EQ(form->tDBG->recordCount(), 1);
    EXPECT_EQ(form->LCount->text(), "Toplam : 1 Kayıt");

    // Without a selection the current row alone.
    form->DBG->selectNone();
    prompter().results = {ModalResult::Yes};
    form->KayitSil();
    EXPECT_EQ(prompter().asked.back().prompt, "1 Adet Seçili Kayıt Silinecektir. Emin misiniz ? ");
    EXPECT_TRUE(ids().isEmpty());
}

TEST_F(StdAdoRecords, AForeignKeyRefusalNamesTheTableAndLeavesEveryRow)
{
    // Only card 3 is referred to. Cards 2 and 4 could be deleted on their own, so finding all four
    // ids afterwards shows that the refusal undoes the whole selection and not just the refused
    // row.
    env.run({"INSERT INTO KARTHAR VALUES (1, 3, 5)"});
    // Both ways of deleting run on the same data. That works only because a refused delete must
    // leave the table as it was for the second pass.
    for (const bool batch : {false, true}) {
        SCOPED_TRACE(batch ? "batch" : "row by row");
        auto form = makeForm();
        form->tDBG->setCachedUpdates(batch);
        form->show();
        select(form->DBG, {1, 2, 3});
        prompter().results = {ModalResult::Yes};
        try {
            form->KayitSil();
            ADD_FAILURE() << "the refusal was not reported";
        } catch (const AppError& e) {
            EXPECT_EQ(e.message(), "Silinen kayıtla ilişkili kayıtlar olduğu için kayıt silinemiyor! İlişkili tablo: KARTHAR");
        }
        EXPECT_EQ(ids(), (QStringList{"1", "2", "3", "4"}));
        EXPECT_EQ(form->tDBG->recordCount(), 4) << "the list shows every row again";
        // ids() reads through the same connection and would look right even inside a transaction
        // left open, so this is checked separately.
        EXPECT_FALSE(env.db().inTransaction());
    }
}

TEST_F(StdAdoRecords, AnyOtherRefusalIsReportedWithItsMessage)
{
    // RAISE(ABORT) undoes only the statement that failed. Row 1 is selected too and has no
    // objection of its own, so it survives only if its delete is rolled back along with the
    // refusal of row 2.
    env.run({"CREATE TRIGGER KART_KORU BEFORE DELETE ON KART WHEN OLD.KARTID = 2 "
             "BEGIN SELECT RAISE(ABORT, 'kart kilitli'); END"});
    auto form = makeForm();
    form->show();
    select(form->DBG, {0, 1});
    prompter().results = {ModalResult::Yes};
    try {
        form->KayitSil();
        ADD_FAILURE() << "the refusal was not reported";
    } catch (const AppError& e) {
        EXPECT_TRUE(e.message().contains("kart kilitli")) << e.what();
    }
    EXPECT_EQ(ids(), (QStringList{"1", "2", "3", "4"}));
}

TEST_F(StdAdoRecords, ACloneCopiesNoKeyIdOrCounterField)
{
    // The source row has a value in each column but BOS. ID, NO and XOTOIDY must therefore be
    // emptied by the clone itself, while BOS is null simply because there was nothing to copy.
    env.run({"CREATE TABLE KLON (SANTRALID INT PRIMARY KEY, ID INT, NO INTEGER IDENTITY, XOTOIDY INT, "
             "ADI NVARCHAR(20), TUTAR FLOAT, BOS NVARCHAR(5))",
             "INSERT INTO KLON VALUES (7, 8, 9, 10, 'ad', 2.5, NULL)"});
    auto form = makeForm("KLON", "SANTRALID");
    form->show();
    form->CloneRecClick();
    ASSERT_TRUE(form->tDBG->isInserting());
    EXPECT_EQ(form->PC->currentWidget(), form->TSR);
    const TDDSet& clone = *form->tDBG;
    EXPECT_NE(clone.fieldByName("SANTRALID").value(), QVariant(7)) << "the first field is the new row's id";
    for (const char* field : {"ID", "NO", "XOTOIDY", "BOS"})
        EXPECT_TRUE(clone.fieldByName(field).isNull()) << field;
    EXPECT_EQ(clone.fieldByName("ADI").asString(), "ad");
    EXPECT_EQ(clone.fieldByName("TUTAR").value().toDouble(), 2.5);
}

TEST_F(StdAdoRecords, SavingAFormOpenedOnItsRecordPageClosesWithTheSavedRow)
{
    auto form = makeForm();
    // AP is set before the form is shown; with it at 1, saving ends the dialog instead of going
    // back to the list.
    form->AP = 1;
    form->setWindowModality(Qt::ApplicationModal);
    form->show();
    form->NewRecClick();
    ASSERT_TRUE(form->tDBG->isInserting());
    EXPECT_TRUE(form->BtnKaydet->isEnabled());
    form->tDBG->fieldByName("ADI").setValue("beş");
    form->BtnKaydetClick();
    EXPECT_EQ(form->result(), ModalResult::Ok);
    EXPECT_FALSE(form->isVisible());
    EXPECT_FALSE(form->tDBG->isActive()); // the close step ran
    // The new id is not known beforehand, so the id stored for this name is compared with the
    // value the form left in SelectedValue.
    EXPECT_EQ(rows("SELECT KARTID FROM KART WHERE ADI = 'beş'"), QStringList{SelectedValue});
}

TEST_F(StdAdoRecords, SaveAndNewStaysOpenOnANewRow)
{
    auto form = makeForm();
    form->AP = 1;
    form->setWindowModality(Qt::ApplicationModal);
    form->show();
    form->NewRecClick();
    form->tDBG->fieldByName("ADI").setValue("altı");
    // The setup is the same as for the closing save. This button saves as well, but sets AP back
    // to 0, so the form stays open and starts another row.
    form->BitBtn10Click();
    EXPECT_EQ(form->AP, 0);
    EXPECT_FALSE(form->KaydetYeni);
    EXPECT_TRUE(form->isVisible());
    EXPECT_NE(form->result(), ModalResult::Ok);
    EXPECT_TRUE(form->tDBG->isInserting());
    EXPECT_EQ(form->PC->currentWidget(), form->TSR);
    // Only the saved row is counted. The second new row exists in the form alone until it is
    // posted.
    EXPECT_EQ(rows("SELECT COUNT(*) FROM KART WHERE ADI = 'altı'"), QStringList{"1"});

    // Cancel drops the new row and goes back to the list.
    form->BtnVazgecClick();
    EXPECT_TRUE(form->tDBG->isBrowsing());
    EXPECT_EQ(form->PC->currentWidget(), form->TSG);
    EXPECT_TRUE(form->isVisible());
}

TEST_F(StdAdoRecords, AMissingRequiredFieldIsNamedAndNothingIsPosted)
{
    design("[Genel]\r\nZorunlu Alanlar=ADI,TUTAR\r\n");
    auto form = makeForm();
    form->show();
    // Replaces the list after the form is created. YOK is skipped, ADI is empty and TUTAR holds 5,
    // so the message must name ADI, although it is not the first entry.
    form->ZorunluAlanlar = {"YOK", "ADI", "TUTAR"}; // a name that is no field is passed over
    form->NewRecClick();
    form->tDBG->fieldByName("TUTAR").setValue(5);
    form->tDBG->fieldByName("ADI").setValue(""); // empty text is stored as NULL
    try {
        form->BtnKaydetClick();
        ADD_FAILURE() << "the save went on";
    } catch (const AppError& e) {
        EXPECT_EQ(e.message(), "ADI Alanı Doldurulması Zorunludur\rLütfen Kaydetmeden Önce Bu Alanı Doldurunuz");
    }
    EXPECT_TRUE(form->tDBG->isInserting());
    // Entering this grid posts a new row, so the required fields have to be tested there before
    // the post, just as on save.
    EXPECT_THROW(form->RDBDEnter(), AppError) << "entering the record-page grid tests them too";
    EXPECT_EQ(ids().size(), 4);
}

TEST_F(StdAdoRecords, ASaveFailureIsShownAndTheRowKeptForCorrection)
{
    env.run({"CREATE TRIGGER KART_RED BEFORE INSERT ON KART WHEN NEW.TUTAR < 0 "
             "BEGIN SELECT RAISE(ABORT, 'eksi tutar'); END"});
    auto form = makeForm();
    form->show();
    form->NewRecClick();
    form->tDBG->fieldByName("ADI").setValue("eksi");
    form->tDBG->fieldByName("TUTAR").setValue(-1);
    // Unlike a missing required field, a refusal by the database does not leave this click as an
    // exception. It is shown as a message and the row stays in insert.
    form->BitBtn10Click();
    ASSERT_FALSE(prompter().shownTexts().isEmpty());
    EXPECT_TRUE(prompter().shownTexts().last().startsWith("Kayıt yapılamadı : ")) << prompter().shownTexts().last().toStdString();
    EXPECT_TRUE(form->tDBG->isInserting());
    // Being in insert proves little here, since a fresh row would be in insert too. The text still
    // in ADI shows that it is the failed row.
    EXPECT_EQ(form->tDBG->fieldByName("ADI").asString(), "eksi") << "no new row over the failed one";

    form->tDBG->fieldByName("TUTAR").setValue(1);
    form->BtnKaydetClick();
    EXPECT_EQ(rows("SELECT TUTAR FROM KART WHERE ADI = 'eksi'"), QStringList{"1"});
}

TEST_F(StdAdoRecords, ABatchIsAppliedBySaveAndCancelledByCancel)
{
    auto form = makeForm();
    // With cached updates an edit reaches the table only when the batch is applied. Cancel must
    // therefore drop the change from the data set as well, or a later save would write it.
    form->tDBG->setCachedUpdates(true);
    form->show();
    form->tDBG->setRecNo(1);
    ASSERT_TRUE(form->EditRec->isEnabled());
    form->EditRecClick();
    form->tDBG->fieldByName("ADI").setValue("değişti");
    form->BtnVazgecClick();
    EXPECT_EQ(rows("SELECT ADI FROM KART WHERE KARTID = 1"), QStringList{"bir"});
    EXPECT_EQ(form->tDBG->fieldByName("ADI").asString(), "bir");

    form->EditRecClick();
    form->tDBG->fieldByName("ADI").setValue("değişti");
    form->BtnKaydetClick();
    EXPECT_EQ(rows("SELECT ADI FROM KART WHERE KARTID = 1"), QStringList{"değişti"});
    EXPECT_FALSE(form->tDBG->updatesPending());
}

TEST_F(StdAdoRecords, PickModeFiltersFromAFilledBoxFirstAndThenChooses)
{
    design("[Alanlar]\r\nADI=Adı,80\r\nTUTAR=Tutar,50\r\n");
    auto form = makeForm();
    form->SecModu = true;
    form->setWindowModality(Qt::ApplicationModal);
    form->show();
    QLineEdit* box = form->filterBox("ADI");
    ASSERT_NE(box, nullptr);
    // Of the four names only "üç" contains this letter, so filtering leaves one row, id 3.
    box->setText("ü");
    box->setFocus();
    // With text waiting in a filter box the first click only filters: four rows become one and
    // nothing is chosen. The second click finds the filter already applied and picks the row,
    // which ends pick mode and closes the form with its id in SelectedValue.
    form->SelectRecClick();
    EXPECT_FALSE(form->Secildi);
    EXPECT_EQ(form->tDBG->recordCount(), 1);
    EXPECT_TRUE(form->isVisible());

    form->SelectRecClick();
    EXPECT_TRUE(form->Secildi);
    EXPECT_FALSE(form->SecModu);
    EXPECT_EQ(form->result(), 99);
    EXPECT_EQ(SelectedValue, "3");
}

TEST_F(StdAdoRecords, TheDetailPageEditsItsOwnRows)
{
    env.run({"INSERT INTO KARTHAR VALUES (1, 1, 5), (2, 1, 6), (3, 1, 7)"});
    // Declared before the form, so it is destroyed after it and the grid never points at a data
    // set that is gone.
    TDDSet detail(&env.db());
    detail.eTableName = "KARTHAR";
    detail.eOrder = "HARID";
    auto form = makeForm();
    form->DBD->setDataSet(&detail);
    form->show();
    detail.open();
    form->BtnDetayClick();
    EXPECT_EQ(form->PC->currentWidget(), form->TSD);

    // The current record 2 counts along with the added position 0, so HARID 1 and 2 are deleted
    // and 3 remains.
    detail.setRecNo(2);
    select(form->DBD, {0});
    prompter().results = {ModalResult::Yes};
    form->BitBtn4Click();
    EXPECT_EQ(prompter().asked.back().prompt, "2 Adet Seçili Kayıt Silinecektir. Emin misiniz ? ");
    EXPECT_EQ(rows("SELECT HARID FROM KARTHAR"), QStringList{"3"});

    // Ekle appends a row, shown last as the detail grid's current row until it is cancelled.
    form->BtnAddClick();
    ASSERT_TRUE(detail.isInserting());
    // One row is left at position 0, so the row being inserted takes position 1. It counts as a
    // row of the grid only until the cancel.
    EXPECT_EQ(form->DBD->model()->insertingRow(), 1);
    EXPECT_EQ(form->DBD->table()->currentIndex().row(), 1);
    detail.cancel();
    EXPECT_EQ(form->DBD->model()->rowCount(), 1);

    // Leaving the grid with a pending change asks; No leaves it pending, Yes posts it.
    form->BitBtn3Click();
    detail.fieldByName("BORC").setValue(8);
    // One answer for each of the two exits. This question comes through the prompter's dialogs and
    // is accepted with Ok, whereas the delete question above is accepted with Yes. After No the
    // edit must stay open, or the second exit would have nothing to post.
    prompter().results = {ModalResult::No, ModalResult::Ok};
    form->DBDExit();
    EXPECT_TRUE(detail.isEditing());
    EXPECT_EQ(prompter().dialogs.back().text, "Yaptığınız Değişiklikler Kaydedilmedi; Kaydetmek İster misiniz ?");
    form->DBDExit();
    EXPECT_TRUE(detail.isBrowsing());
    EXPECT_EQ(rows("SELECT BORC FROM KARTHAR"), QStringList{"8"});

    form->BitBtn1Click();
    EXPECT_EQ(form->PC->currentWidget(), form->TSG);
}

TEST_F(StdAdoRecords, TheChangeLogAndRightsEntriesOpenTheirListsFiltered)
{
    // The key holds a quote, stored as O'B. The log filter must double it again, or the text would
    // end early in the expression.
    env.run({"CREATE TABLE KOD (KODU NVARCHAR(10) PRIMARY KEY, ADI NVARCHAR(20))", "INSERT INTO KOD VALUES ('O''B', 'x')"});
    registerStandIn("TFLog");
    registerStandIn("TFYetkiTDev");
    RightsActive = false;
    auto form = makeForm("KOD", "KODU");
    form->show();
    form->KaytTarihesiLog1Click();
    ASSERT_EQ(test::FilterRecordingList::filters.size(), 1);
    EXPECT_EQ(test::FilterRecordingList::filters[0], "KAYITNO='O''B' AND [TABLOADI]='KOD'");

    SetConfig("Sistem", "Sistem Şifresi", "4321");
    // The first text is wrong and the second matches the stored setting, one for each click. The
    // filter count therefore stays at 1 after the first click and reaches 2 after the second.
    prompter().texts = {QString("1111"), QString("4321")};
    form->YetkiTanmlar1Click();
    EXPECT_EQ(test::FilterRecordingList::filters.size(), 1) << "a wrong password opens nothing";
    form->YetkiTanmlar1Click();
    ASSERT_EQ(test::FilterRecordingList::filters.size(), 2);
    // The form is looked up by its window title, not by its object name, and under the title
    // followed by " Menu" as well.
    EXPECT_EQ(test::FilterRecordingList::filters[1], "(FORM='Kartlar' OR FORM='Kartlar Menu')");
    EXPECT_EQ(RightsFormCaption, "Kartlar");
}

} // namespace
} // namespace velmora

namespace velmora {
namespace VELMORA_TEST_FILE {

TEST_F(StdAdoRecords, WithoutEditorsOfItsOwnTheFormEditsInTheList)
{
    // Built by hand because makeForm adds an editor to Panel3, and that editor is what keeps the
    // record page.
    auto form = std::make_unique<TFStdAdo>(nullptr, false);
    form->setObjectName("FKartlar");
    form->tDBG->eTableName = "KART";
    form->FormCreate();
    form->show();
    ASSERT_EQ(form->TSR, nullptr) << "the record page goes";
    form->NewRecClick();
    EXPECT_TRUE(form->tDBG->isInserting());
    EXPECT_EQ(form->PC->currentWidget(), form->TSG);
    form->tDBG->fieldByName("ADI").setValue("liste");
    form->tDBG->post();
    EXPECT_EQ(rows("SELECT COUNT(*) FROM KART WHERE ADI = 'liste'"), QStringList{"1"});
}

TEST_F(StdAdoRecords, TheRecordPageGridPostsTheNewRowFirstAndDeletesItsOwnRows)
{
    env.run({"INSERT INTO KARTHAR VALUES (1, 1, 5), (2, 1, 6)"});
    TDDSet lines(&env.db());
    lines.eTableName = "KARTHAR";
    lines.eOrder = "HARID";
    auto form = makeForm();
    // The test never opens this data set itself. The form opens it on going to the record page and
    // closes it on leaving.
    form->RDBD->setDataSet(&lines);
    form->show();

    // Entering the grid of a new row posts the row and keeps it in edit.
    form->NewRecClick();
    form->tDBG->fieldByName("ADI").setValue("yeni");
    // A KARTHAR row can refer only to a card that is already stored, so the new card has to be in
    // the table before its lines are entered.
    form->RDBDEnter();
    EXPECT_TRUE(form->tDBG->isEditing());
    EXPECT_EQ(rows("SELECT COUNT(*) FROM KART WHERE ADI = 'yeni'"), QStringList{"1"});

    // The grid's own rows: opened on the record page, one deleted after its question.
    ASSERT_TRUE(lines.isActive());
    lines.setRecNo(2);
    // The first call is refused and the second accepted. HARID 1 alone remaining shows that
    // exactly one of the two deleted a row.
    prompter().results = {ModalResult::No, ModalResult::Ok};
    form->SatirSil();
    form->SatirSil();
    EXPECT_EQ(prompter().dialogs.back().text, "Seçili Satır Silinecektir ; Emin misiniz ?");
    EXPECT_EQ(rows("SELECT HARID FROM KARTHAR"), QStringList{"1"});

    // Leaving the record page closes the grid it opened.
    form->BtnKaydetClick();
    EXPECT_FALSE(lines.isActive());
}

TEST_F(StdAdoRecords, TheRecordPageGridsSelectedRowIsPaintedAsTheOthers)
{
    env.run({"INSERT INTO KARTHAR VALUES (1, 1, 5), (2, 1, 6)"});
    TDDSet lines(&env.db());
    lines.eTableName = "KARTHAR";
    lines.eOrder = "HARID";
    auto form = makeForm();
    form->RDBD->setDataSet(&lines);
    form->resize(800, 600);
    form->show();
    // Going to the record page opens the lines; without that there would be no rows to paint.
    form->EditRecClick();
    ASSERT_TRUE(lines.isActive());
    QTableView* grid = form->RDBD->table();
    grid->selectRow(0);
    ASSERT_TRUE(grid->selectionModel()->isRowSelected(0, {}));
    const QImage cells = grid->viewport()->grab().toImage();
    // Samples near the top right corner of the first cell, inside its edges, so that the
    // background is read and not the text or a grid line. The colour named below is written blue
    // first: F0 blue, EB green, FE red, which gives QColor(0xFE, 0xEB, 0xF0).
    const int x = grid->columnViewportPosition(0) + grid->columnWidth(0) - 3;
    // Record 1 on the window colour, record 2 on $F0EBFE, the selected one too.
    EXPECT_EQ(QColor(cells.pixel(x, grid->rowViewportPosition(0) + 2)), grid->palette().color(QPalette::Base));
    EXPECT_EQ(QColor(cells.pixel(x, grid->rowViewportPosition(1) + 2)), QColor(0xFE, 0xEB, 0xF0));
}

TEST_F(StdAdoRecords, ARecordPageGridThatCannotOpenOffersTheTableRepair)
{
    TDDSet lines(&env.db());
    lines.eTableName = "KARTHAR";
    // Fields declared by hand make the data set ask for ACIKLAMA, which KARTHAR lacks, so opening
    // it fails and the form offers the repair.
    lines.addField("HARID", FieldKind::Integer);
    lines.addField("ACIKLAMA", FieldKind::WideString, 40); // not in the table yet
    auto form = makeForm();
    form->show();
    form->RDBD->setDataSet(&lines);
    form->tDBG->setRecNo(1);
    prompter().results = {ModalResult::Yes};
    form->EditRecClick();
    ASSERT_FALSE(prompter().asked.empty());
    EXPECT_TRUE(prompter().asked.back().prompt.startsWith("Table Açılamadı, Yapısı Kontrol Edilip Versiyon Düzeltilsin mi?\nHata Mesajı : "))
        << prompter().asked.back().prompt.toStdString();
    // Accepting must change the table itself, not just the data set's idea of it.
    EXPECT_TRUE(env.db().columnExists("KARTHAR", "ACIKLAMA"));
}

} // namespace
} // namespace velmora

namespace velmora {
namespace VELMORA_TEST_FILE {

// Counts the Alt+Down presses a widget receives.
class AltDownCounter : public QObject {
public:
    int presses = 0;
    // Only watches: returning false lets the key go on to the widget. The modifiers must be
    // exactly Alt, so a combination with Shift or Ctrl is not counted.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Down && key->modifiers() == Qt::AltModifier)
                ++presses;
        }
        return false;
    }
};

TEST_F(StdAdoRecords, AnEmptyDropDownColumnOfTheRecordPageGridOpensItsSortedList)
{
    env.run({"INSERT INTO KARTHAR (HARID, KARTID) VALUES (1, NULL), (2, 1)"});
    TDDSet cards(&env.db());
    cards.eTableName = "KART";
    cards.open();
    TDDSet lines(&env.db());
    lines.eOrder = "HARID";
    lines.eTableName = "KARTHAR";
    lines.addField("HARID", FieldKind::Integer);
    lines.addField("KARTID", FieldKind::Integer);
    DataField& card = lines.addField("LKART", FieldKind::WideString, 20, FieldRole::Lookup);
    card.lookupDataSet = &cards;
    card.keyFields = "KARTID";
    card.lookupKeyFields = "KARTID";
    card.lookupResultField = "ADI";
    auto form = makeForm();
    form->show();
    form->RDBD->setDataSet(&lines);
    form->FieldDown = "LKART";
    lines.open();
    AltDownCounter counter;
    form->RDBD->table()->installEventFilter(&counter);

    QTableView* grid = form->RDBD->table();
    grid->setCurrentIndex(grid->model()->index(0, form->RDBD->columnIndex("LKART")));
    form->RDBDColEnter();
    // The key press may arrive through the event queue, so the queue is emptied before counting.
    // The same is done at the end, where a late press would otherwise go unseen.
    QCoreApplication::processEvents();
    EXPECT_EQ(counter.presses, 1);
    // The cards were opened without an order, so this one was set on entering the column.
    EXPECT_EQ(cards.order(), (QList<SortTerm>{{"ADI", false}}));

    // A filled or other column drops nothing down.
    grid->setCurrentIndex(grid->model()->index(1, form->RDBD->columnIndex("LKART")));
    // Makes sure the lookup really gave a value; if it were empty, the next call would be testing
    // the wrong case.
    ASSERT_EQ(lines.fieldByName("LKART").asString(), "bir");
    form->RDBDColEnter();
    grid->setCurrentIndex(grid->model()->index(0, form->RDBD->columnIndex("HARID")));
    form->RDBDColEnter();
    QCoreApplication::processEvents();
    EXPECT_EQ(counter.presses, 1);
}

} // namespace
} // namespace velmora
