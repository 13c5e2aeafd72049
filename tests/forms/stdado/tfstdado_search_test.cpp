/*
 * Drives a TFStdAdo form over the SANTRAL table and checks how rows are found and narrowed:
 * type-ahead search, date search, select all, the date filter, the extra SQL filter and the form's
 * keys. A test writes its design text before it makes the form, then shows the form, changes a
 * widget or calls a handler, and reads the outcome from tDBG, the grid's selection or the
 * database. Expected record numbers rest on the fixture's three rows, whose ICHAT values are 101,
 * O'B and 201 in list order. Answers to prompts are queued in env.prompter() before the click that
 * asks for them.
 */
#include "forms/stdado/TFStdAdo.h"

#include "core/data/TDDSet.h"
#include "core/settings/SettingsStore.h"
#include "core/rights/FormGlobals.h"
#include "platform/Errors.h"
#include "platform/grid/ui/GridView.h"
#include "support/RowsAsText.h"
#include "support/StdAdoFixture.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>

namespace velmora {
namespace VELMORA_TEST_FILE {

class StdAdoSearch : public test::StdAdoFixture {
protected:
    // Rows selected in the list grid, as record numbers.
    static QList<int> selectedRecords(TFStdAdo& form)
    {
        // Grid rows are first mapped to data rows, which count from 0, and then raised by 1 so
        // that the numbers compare directly with tDBG->recNo(): data row 1 is reported as record
        // 2.
        QList<int> records;
        for (const QModelIndex& row : form.DBG->table()->selectionModel()->selectedRows())
            records << form.DBG->model()->dataRow(row.row()) + 1;
        // The selection model promises no order for its rows, so the list is sorted to compare
        // with a fixed one.
        std::sort(records.begin(), records.end());
        return records;
    }
};

TEST_F(StdAdoSearch, SearchLimitsComeFromTheSettingsWithTheirFallbacks)
{
    auto form = makeForm();
    const QString normal = QStringLiteral("NORMAL MOD da otomatik arama yapilacak maximum kayit sayisi");
    const QString pick = QStringLiteral("SECMODU nda otomatik arama yapilacak maximum kayit sayisi");
    struct Case {
        bool pickMode;
        const char* value; // nullptr: not set
        int limit;
    };
    // The order of the cases matters: settings written by one case stay for the next, so the unset
    // case of each mode has to come before the cases that set its key. Text that is no number
    // falls back too, and in pick mode to another value than a missing key: "x" gives 2500, no key
    // gives 2000.
    const Case cases[] = {
        {false, nullptr, 100}, {false, "7", 7}, {false, "yedi", 100},
        {true, nullptr, 2000}, {true, "9", 9}, {true, "x", 2500},
    };
    for (const Case& c : cases) {
        const QString& key = c.pickMode ? pick : normal;
        if (c.value)
            SetConfig("Genel Tanimlar", key, QString::fromLatin1(c.value));
        form->SecModu = c.pickMode;
        EXPECT_EQ(form->searchLimit(), c.limit) << c.pickMode << " " << (c.value ? c.value : "unset");
    }
}

TEST_F(StdAdoSearch, TypingSearchesOnlySmallListsAndEnterAlwaysSearches)
{
    design(QStringLiteral("[Alanlar]\r\nICHAT=Dahili,60\r\nFIYAT=Fiyat,50\r\n"));
    auto form = makeForm();
    form->show();
    ASSERT_EQ(form->LBul->text(), "ICHAT");
    EXPECT_EQ(form->BBul->text(), "&Bul  Dahili");

    form->EAra->setText("o'"); // case aside, quote and all
    EXPECT_EQ(form->tDBG->fieldByName("ICHAT").asString(), "O'B");
    EXPECT_EQ(selectedRecords(*form), QList<int>({2}));
    form->EAra->clear(); // back to the first row, nothing selected
    EXPECT_EQ(form->tDBG->recNo(), 1);
    EXPECT_TRUE(selectedRecords(*form).isEmpty());

    // The limit is now below the three rows of the list, which turns searching while typing off.
    // It is read again at the next search, without making a new form.
    SetConfig("Genel Tanimlar", "NORMAL MOD da otomatik arama yapilacak maximum kayit sayisi", "2");
    form->EAra->setText("20");
    EXPECT_EQ(form->tDBG->recNo(), 1); // three rows: no search while typing
    key(form->EAra, Qt::Key_Return, Qt::NoModifier, QEvent::KeyRelease);
    EXPECT_EQ(form->tDBG->fieldByName("ICHAT").asString(), "201");
    // Home and Down released in the search box steer the list: Home goes from the found row back
    // to record 1, and Down then steps to record 2.
    key(form->EAra, Qt::Key_Home, Qt::NoModifier, QEvent::KeyRelease);
    EXPECT_EQ(form->tDBG->recNo(), 1);
    key(form->EAra, Qt::Key_Down, Qt::NoModifier, QEvent::KeyRelease);
    EXPECT_EQ(form->tDBG->recNo(), 2);
}

TEST_F(StdAdoSearch, SearchOnAPagedListLocatesByTheDatabase)
{
    QStringList rows;
    // Adds X00 to X59, padded to two digits. With the two rows below and the fixture's three the
    // list has 65 records, enough to need several pages of 10.
    for (int i = 0; i < 60; ++i)
        rows << QStringLiteral("INSERT INTO SANTRAL (TARIH, ICHAT, FIYAT) VALUES ('2024-03-14 00:00:00', 'X%1', 1)")
                    .arg(i, 2, 10, QLatin1Char('0'));
    // abXc goes in before ab_c on the same date as a decoy: if "_" were taken as the SQL wildcard
    // for one character, a search for "ab_" could stop at abXc.
    rows << "INSERT INTO SANTRAL (TARIH, ICHAT, FIYAT) VALUES ('2024-03-15 00:00:00', 'abXc', 1)"
         << "INSERT INTO SANTRAL (TARIH, ICHAT, FIYAT) VALUES ('2024-03-15 00:00:00', 'ab_c', 1)";
    env.run(rows);
    design(QStringLiteral("[Alanlar]\r\nICHAT=Dahili,60\r\nFIYAT=Fiyat,50\r\n"));
    auto form = makeForm();
    // The page size is set before show(), because showing the form opens the list.
    form->tDBG->setPageSize(10, 2);
    form->show();
    form->filterBox("FIYAT")->setText(">0"); // a box lifts the row limit: the list is read in pages
    form->btnFilitrele->click();
    ASSERT_TRUE(form->tDBG->readsInPages());
    ASSERT_EQ(form->tDBG->recordCount(), 65);

    form->EAra->setText("x4"); // 65 rows: more than the limit, so Enter searches
    // Bul() is called directly, so the search runs whether or not the typing above has already
    // started one.
    form->Bul();
    EXPECT_EQ(form->tDBG->fieldByName("ICHAT").asString(), "X40");
    // The list is ordered by TARIH, so the fixture's three older rows come first. X00 is then
    // record 4 and X40 is record 4 + 40 = 44, which also shows that a row outside the first page
    // gets its true number.
    EXPECT_EQ(form->tDBG->recNo(), 44);
    EXPECT_EQ(selectedRecords(*form), QList<int>({44}));

    form->EAra->setText("ab_"); // no wildcard: "_" is itself
    form->Bul();
    EXPECT_EQ(form->tDBG->fieldByName("ICHAT").asString(), "ab_c");
    // As a wildcard "%" would match the very first record. A search without a match leaves the
    // list where the previous one put it.
    form->EAra->setText("%");
    form->Bul();
    EXPECT_EQ(form->tDBG->fieldByName("ICHAT").asString(), "ab_c"); // nothing begins with "%"
}

TEST_F(StdAdoSearch, DateSearchNeedsAWholeDate)
{
    design(QStringLiteral("[Alanlar]\r\nTARIH=Tarih,80\r\nICHAT=Dahili,60\r\n"));
    auto form = makeForm();
    form->show();
    ASSERT_EQ(form->LBul->text(), "TARIH");
    // Five characters are completed with the current year. The fixture's today is 12.03.2024, so
    // this becomes 13.03.2024, the date of row 201.
    form->EAra->setText("13.03"); // day and month of this year
    EXPECT_EQ(form->tDBG->fieldByName("ICHAT").asString(), "201");
    // Back to record 1, so that a search wrongly started by the next text would show as a move.
    form->tDBG->first();
    form->EAra->setText("13.03.202"); // neither 5 nor 10 characters: nothing
    EXPECT_EQ(form->tDBG->recNo(), 1);
    // The text has the full ten characters but names no real day. With signals blocked, setText
    // cannot start the type-ahead search, so the error is raised by Bul() inside the try block.
    form->EAra->blockSignals(true);
    form->EAra->setText("31.02.2024");
    form->EAra->blockSignals(false);
    try {
        form->Bul();
        ADD_FAILURE() << "an invalid date was searched";
    } catch (const AppError& error) {
        EXPECT_EQ(error.message(), "Tarihi Lütfen Tam Giriniz !");
    }
}

TEST_F(StdAdoSearch, SelectAllFromTheCurrentRowToTheLast)
{
    auto form = makeForm();
    form->show();
    // Starting on record 2 shows that the rows above the current one stay unselected. The current
    // record ends on the last row selected.
    form->tDBG->setRecNo(2);
    form->HepsiniSe1Click();
    EXPECT_EQ(selectedRecords(*form), QList<int>({2, 3}));
    EXPECT_EQ(form->tDBG->recNo(), 3);
}

TEST_F(StdAdoSearch, DateFilterFollowsItsCheckBoxAndPicker)
{
    // The first key turns the date filter on for this form; the second tells it that the date
    // column also holds a time of day.
    design(QStringLiteral("[Genel]\r\nTarih Filitresi Aktif=1\r\nTablodaki Tarih Filtresi Alanı Saat Bilgisi İçeriyor=1\r\n"
                          "[Alanlar]\r\nTARIH=Tarih,80\r\nICHAT=Dahili,60\r\n"));
    auto form = makeForm();
    form->show();
    QLineEdit* box = form->filterBox("TARIH");
    QDateEdit* picker = form->datePicker();
    ASSERT_NE(box, nullptr);
    ASSERT_NE(picker, nullptr);
    EXPECT_TRUE(form->cbTarihFiltreVar->isVisible());
    EXPECT_EQ(box->text(), "12.03.2024"); // today's rows, without the row limit
    EXPECT_EQ(form->tDBG->recordCount(), 2);
    EXPECT_TRUE(form->tDBG->eTop.isEmpty());

    form->cbTarihFiltreVar->click(); // off: every row
    EXPECT_TRUE(picker->isHidden());
    EXPECT_EQ(box->text(), "");
    EXPECT_EQ(form->tDBG->recordCount(), 3);

    form->cbTarihFiltreVar->click(); // on again: today
    EXPECT_FALSE(picker->isHidden());
    EXPECT_EQ(box->text(), "12.03.2024");
    EXPECT_EQ(form->tDBG->recordCount(), 2);

    // No calendar is opened here, so the handler that normally runs when it closes is called by
    // hand. It copies the picker's date to the box and reads the list again.
    picker->setDate(QDate(2024, 3, 13));
    form->dtpEFiltreCloseUp();
    EXPECT_EQ(box->text(), "13.03.2024");
    EXPECT_EQ(form->tDBG->recordCount(), 1);

    box->setText("kötü"); // ticking again over a box that holds no date: today
    // setChecked() does not emit clicked(), while click() does. The box therefore still holds its
    // bad text when the second line ticks the check box as a user would.
    form->cbTarihFiltreVar->setChecked(false);
    form->cbTarihFiltreVar->click();
    EXPECT_EQ(box->text(), "12.03.2024");
    EXPECT_EQ(form->tDBG->recordCount(), 2);
}

TEST_F(StdAdoSearch, ExtraFilterIsAskedBehindItsPassword)
{
    SetConfig("Sistem", "Ek Filitre Şifresi", "gizli");
    auto form = makeForm();
    form->show();
    // Only one answer is queued: a wrong password ends the matter before the filter text is asked
    // for.
    env.prompter().texts = {QStringLiteral("yanlış")};
    form->SBEkFilitre->click();
    EXPECT_EQ(form->EkFilitre->text(), "");
    EXPECT_EQ(form->tDBG->recordCount(), 3);

    // Answers are used in the order of the questions, first the password and then the condition.
    env.prompter().texts = {QStringLiteral("gizli"), QStringLiteral("FIYAT>5")};
    form->SBEkFilitre->click();
    EXPECT_EQ(form->EkFilitre->text(), "FIYAT>5");
    EXPECT_FALSE(form->EkFilitre->isHidden());
    EXPECT_EQ(form->AllFilter, "FIYAT>5");
    EXPECT_EQ(form->tDBG->recordCount(), 2);
    // Raw SQL: the row limit stays, since no box or tab filters.
    EXPECT_EQ(form->commandText(), "SELECT TOP 1000  * FROM [SANTRAL] WHERE FIYAT>5 ORDER BY TARIH ");
}

TEST_F(StdAdoSearch, AnExtraFilterThatAddsAStatementDeletesNothing)
{
    SetConfig("Sistem", "Ek Filitre Şifresi", "gizli");
    auto form = makeForm();
    form->show();
    // The condition carries a second statement, and its trailing "--" would turn the ORDER BY that
    // the form appends into a comment.
    env.prompter().texts = {QStringLiteral("gizli"), QStringLiteral("FIYAT>5; DELETE FROM SANTRAL --")};
    form->SBEkFilitre->click();
    // The rows are counted by a query of their own, because the list could go on showing rows that
    // were already deleted.
    EXPECT_EQ(env.count("SELECT COUNT(*) FROM SANTRAL"), 3);
    ASSERT_FALSE(env.prompter().shownTexts().isEmpty());
    EXPECT_TRUE(env.prompter().shownTexts().last().contains(QStringLiteral("birden çok komut")))
        << env.prompter().shownTexts().last().toStdString();
    EXPECT_EQ(form->tDBG->recordCount(), 3) << "the list keeps its rows";
}

TEST_F(StdAdoSearch, FormKeysOnTheListAndItsBoxes)
{
    design(QStringLiteral("[Alanlar]\r\nICHAT=Dahili,60\r\nFIYAT=Fiyat,50\r\n"));
    auto form = makeForm();
    form->show();
    QTableView* table = form->DBG->table();
    key(table, Qt::Key_End);
    EXPECT_EQ(form->tDBG->recNo(), 3);
    key(table, Qt::Key_Home);
    EXPECT_EQ(form->tDBG->recNo(), 1);

    // Enter in a filled box filters and keeps the focus; in an empty box the focus moves on.
    QLineEdit* ichat = form->filterBox("ICHAT");
    // Only 201 holds a 2, so one record is left, and the checks below work on that single row.
    ichat->setText("2");
    key(ichat, Qt::Key_Return);
    EXPECT_EQ(form->tDBG->recordCount(), 1);
    // Enter on the grid moves to the next column, from the last back to the first.
    table->setCurrentIndex(table->model()->index(0, 1));
    // The design lists two columns, so column 1 is the last one and Enter wraps round to column 0.
    key(table, Qt::Key_Return);
    EXPECT_EQ(table->currentIndex().column(), 0);

    // Esc while the row is edited is the editor's, not the form's.
    form->tDBG->edit();
    key(table, Qt::Key_Escape);
    EXPECT_TRUE(form->isVisible());
    form->tDBG->cancel();
    key(table, Qt::Key_Delete, Qt::ControlModifier); // swallowed
    EXPECT_EQ(form->tDBG->recordCount(), 1);
    key(table, Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible());
}

TEST_F(StdAdoSearch, DeleteEmptiesARecordPageLookupComboAndUpOpensItsList)
{
    auto form = makeForm();
    auto* bound = new QComboBox(form->Panel3);
    // This property ties the combo to a field of the list. The other combo has no field and is
    // marked as a lookup instead, so Delete can only empty the widget itself.
    bound->setProperty("dataField", "ICHAT");
    bound->addItems({"101", "201"});
    bound->setCurrentIndex(0);
    auto* unbound = new QComboBox(form->Panel3);
    unbound->setProperty("lookup", true);
    unbound->addItem("A");
    form->show();
    ASSERT_EQ(form->tDBG->fieldByName("ICHAT").asString(), "101");

    // Delete on the bound combo puts the list into edit mode and sets the field to NULL. Nothing
    // reaches the table until post(), which is why the database is asked only after it.
    key(bound, Qt::Key_Delete);
    EXPECT_TRUE(form->tDBG->isEditing());
    EXPECT_TRUE(form->tDBG->fieldByName("ICHAT").isNull());
    EXPECT_EQ(bound->currentIndex(), -1);
    form->tDBG->post();
    EXPECT_EQ(test::rowsAsText(env.db(), "SELECT COUNT(*) FROM SANTRAL WHERE ICHAT IS NULL"), QStringList{"1"});

    key(unbound, Qt::Key_Delete);
    EXPECT_EQ(unbound->currentIndex(), -1); // its key value is NULL
    key(unbound, Qt::Key_Down);
    EXPECT_TRUE(unbound->view()->isVisible());
    unbound->hidePopup();
}

} // namespace
} // namespace velmora
