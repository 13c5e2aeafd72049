/*
 * Drives list forms derived from TFStdDev, and the pick list form TFSabitler, against the database
 * of FsdmTestEnvironment and checks the conditions, rows, captions and dialogs that come out.
 * Small descendants set their object name and table, then run FormCreate, which makes the form's
 * row in FORMLAR or reads the one already there; showing the form then opens its list. Settings
 * therefore have to be in FORMLAR before the form is constructed, or be reread with
 * ReadFormValues. Answers to questions are queued in the environment's prompter before the step
 * that asks. The fixture switches shared globals for the test and its destructor sets them again.
 */
#include "support/QtPrint.h"
#include "core/data/TDDSet.h"
#include "core/datamodule/DataModuleGlobals.h"
#include "core/rights/FormGlobals.h"
#include "core/ui/FormOpener.h"
#include "core/ui/FormRegistry.h"
#include "core/feedback/ModalResult.h"
#include "platform/Errors.h"
#include "support/UiTestSupport.h"
#include "forms/stddev/ListGridView.h"
#include "forms/stddev/PickListCombo.h"
#include "forms/stddev/TFSabitler.h"
#include "forms/stddev/TFStdDev.h"
#include "platform/IniFile.h"
#include "platform/grid/ui/FilterBox.h"
#include "platform/grid/ui/FilterRow.h"
#include "platform/grid/ui/GridLayoutStore.h"
#include "platform/grid/ui/GridView.h"
#include "support/FsdmTestEnvironment.h"

#include <QAction>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QDateEdit>
#include <QLineEdit>
#include <QTabBar>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QWheelEvent>
#include <QTabWidget>
#include <gtest/gtest.h>

namespace velmora {
namespace VELMORA_TEST_FILE {

// Delivers both events with sendEvent, which runs the widget's handlers before it returns, so a
// test can check the result on the next line. The widget gets the events directly and needs no
// keyboard focus.
void press(QWidget* widget, int key, const QString& text = QString())
{
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(widget, &down);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(widget, &up);
}

// Sends key code 0 and lets the event's text carry the character, which is what a QLineEdit
// inserts; "ah" becomes two press and release pairs. The text goes in at the cursor, so an editor
// that is to hold a new value has to be cleared first.
void type(QWidget* widget, const QString& text)
{
    for (QChar c : text)
        press(widget, 0, QString(c));
}

// A list form over REHBER as a descendant makes one.
class FRehber : public TFStdDev {
public:
    // Name, title, size and table name come before FormCreate because it writes them into a new
    // settings row: FREHBER, Rehber, 800 by 600 and REHBER. Set afterwards, they would miss that
    // row.
    explicit FRehber(QWidget* parent = nullptr) : TFStdDev(parent, false)
    {
        setObjectName(QStringLiteral("FRehber"));
        setWindowTitle(QStringLiteral("Rehber"));
        resize(800, 600);
        tDBG->eTableName = QStringLiteral("REHBER");
        // The first two names, joined by a dot, give the section TREHBER.GRUBU whose OPTIONS rows
        // F3 offers.
        grubu = new PickListCombo(QStringLiteral("TREHBER"), QStringLiteral("GRUBU"), QStringLiteral("TSABITLER"),
                                  Panel3);
        FormCreate();
    }
    PickListCombo* grubu = nullptr;
    // Looked at on every post, so a test can switch it on while an edit is already under way.
    bool refusePost = false;

protected:
    // Throwing from this hook is how a descendant refuses a row. The text of the exception reaches
    // the user behind "Kayıt yapılamadı : ".
    void tDBGBeforePost() override
    {
        if (refusePost)
            throw AppError(QStringLiteral("ADISOYADI boş olamaz"));
    }
};

// The flags are process-wide, so they are switched before the test body makes a form and set again
// after its forms are gone. The destructor writes fixed values, not remembered ones; a test that
// changes another global must have it reset there too.
class StdDevFormTest : public ::testing::Test {
protected:
    StdDevFormTest()
    {
        RightsActive = false;
        MdiMode = false;
        InstallStdDevForms();
    }
    ~StdDevFormTest() override
    {
        RightsActive = true;
        MdiMode = true;
        AllowedBranches.clear();
    }
    // The names and groups are picked so that counts differ by condition: two names begin with
    // "Ah", two rows are VIP and one is STD, which gives two groups over three rows.
    void addContacts()
    {
        env.run({"INSERT INTO REHBER (ADISOYADI, GRUBU) VALUES ('Ahmet Kaya', 'VIP')",
                 "INSERT INTO REHBER (ADISOYADI, GRUBU) VALUES ('Ahu Demir', 'VIP')",
                 "INSERT INTO REHBER (ADISOYADI, GRUBU) VALUES ('Mehmet Ak', 'STD')"});
    }
    // googletest builds a new fixture for each test, and with it a new environment. The tests
    // count rows on the footing that their tables start out empty.
    test::FsdmTestEnvironment env;
};

// The first form lives in an inner block, so it is destroyed before the settings are changed and
// the second form reads them.
TEST_F(StdDevFormTest, FirstOpenMakesTheSettingsRowAndTheSecondReadsIt)
{
    {
        FRehber form;
        // Joining the columns with || compares the whole row at once. A NULL in one of them would
        // make the entire text NULL, so this also shows that the new row has a value in each
        // column listed.
        EXPECT_EQ(env.text("SELECT FORMADI || ',' || TASARIMAKTIF || ',' || CAPTION || ',' || WSTATE || ',' || MAXKAYIT "
                           "|| ',' || KBASLIK || ',' || DBASLIK || ',' || LGIRIS || ',' || ETABLENAME || ',' || WIDTH "
                           "|| ',' || HEIGHT || ',' || TARIHARALIGI FROM FORMLAR"),
                  "FREHBER,1,Rehber,0,1000,Rehber,Rehber,0,REHBER,800,600,0");
        EXPECT_EQ(form.FormMaxKayitSayisi, "1000");
        EXPECT_EQ(form.CTSG, "Rehber");
    }
    // The numbers sit on both sides of a rule: width 90 is too small to be taken, height 500 is
    // taken. In ETIKETLER "TSG=Kişiler;" renames a tab, "XYZ;" has no '=' and changes nothing, and
    // "TSD=Adresler" lacks its closing ';'.
    env.run({"UPDATE FORMLAR SET WIDTH=90, HEIGHT=500, ETIKETLER='TSG=Kişiler;XYZ;TSD=Adresler', MAXKAYIT=2"});
    // Same object name, so FormCreate finds the row the first form made and the count stays at 1.
    FRehber second;
    EXPECT_EQ(env.count("SELECT COUNT(*) FROM FORMLAR"), 1);
    EXPECT_EQ(second.width(), 800) << "a width of 100 or less leaves the designed one";
    EXPECT_EQ(second.height(), 500);
    EXPECT_EQ(second.PC->tabText(0), "Kişiler");
    EXPECT_EQ(second.PC->tabText(2), "Detay") << "the piece without a closing ';' is left out";
    EXPECT_EQ(second.FormMaxKayitSayisi, "2");
}

TEST_F(StdDevFormTest, FilterRowInputRequeriesWithItsWhereText)
{
    addContacts();
    env.run({"UPDATE FORMLAR SET MAXKAYIT=2"});
    FRehber form;
    // By now the constructor has made the settings row, so this update finds it. ReadFormValues
    // loads the limit into the form, and it must run before show, whose query is the one that
    // should be cut to 2 of the 3 contacts.
    env.run({"UPDATE FORMLAR SET MAXKAYIT=2"});
    form.ReadFormValues();
    form.show();
    ASSERT_TRUE(form.tGrid->isActive());
    EXPECT_EQ(form.tGrid->eTop, "2");
    EXPECT_EQ(form.tGrid->recordCount(), 2) << "no restriction: the record limit";
    EXPECT_EQ(form.mnuRecInfo->text(), "1 / 2");

    // The assert on the field name guards the rest of the test: were the column order to change,
    // the text would be typed into the filter cell of another field.
    const int column = static_cast<int>(form.DBG->columnCount() > 0 ? 1 : -1); // ADISOYADI
    ASSERT_EQ(form.DBG->columnFieldName(column), "ADISOYADI");
    QLineEdit* editor = form.DBG->filterEditor(column);
    type(editor, "ah");
    press(editor, Qt::Key_Return);
    // The typed "ah" gets a trailing % and LIKE, and the database finds Ahmet and Ahu despite the
    // capital. Two rows is also what the limit of 2 gave before, so the count alone proves
    // nothing; the empty eTop and the command text show that the condition did it.
    EXPECT_EQ(form.tGrid->eFilterUser, " (ADISOYADI  LIKE  'ah%')");
    EXPECT_EQ(form.tGrid->eTop, "") << "a user restriction lifts the limit";
    EXPECT_EQ(form.tGrid->recordCount(), 2);
    EXPECT_TRUE(form.tGrid->commandText().contains("(ADISOYADI  LIKE  'ah%')")) << form.tGrid->commandText().toStdString();

    // Cleared because typing inserts into what is there. With <> the value is compared whole,
    // without a %, which leaves Ahmet Kaya and Mehmet Ak.
    editor->clear();
    form.DBG->gridView()->filterRow()->setOperator(column, QStringLiteral("<>"));
    type(editor, "Ahu Demir");
    press(editor, Qt::Key_Return);
    EXPECT_EQ(form.tGrid->eFilterUser, " (ADISOYADI <> 'Ahu Demir')");
    EXPECT_EQ(form.tGrid->recordCount(), 2);

    // Sorting by title clicks; removing it keeps the last order.
    form.DBG->setSortedColumns({{QStringLiteral("GRUBU"), true, true}, {QStringLiteral("ADISOYADI"), false, true}});
    // The first flag of an entry means descending, so GRUBU gets DESC and ADISOYADI does not. Of
    // the two rows left, VIP comes before STD in descending order, which puts Ahmet Kaya first.
    EXPECT_EQ(form.tGrid->eOrder, "GRUBU DESC,ADISOYADI");
    EXPECT_EQ(form.tGrid->field(1).asString(), "Ahmet Kaya");
    form.DBG->setSortedColumns({});
    EXPECT_EQ(form.tGrid->eOrder, "GRUBU DESC,ADISOYADI");
    form.close();
}

// AllowedBranches carries a comma at both ends, and ",A," has to come out as IN ('A') with no
// empty entries. The form is never shown; the list is opened by hand and Filitrele adds the
// condition.
TEST_F(StdDevFormTest, AllowedBranchesRestrictAListWithBranchIds)
{
    FRehber form;
    AllowedBranches = QStringLiteral(",A,");
    // The form was made over REHBER; the list is turned to SUBELER because the condition is
    // written on SUBEID, a column that table has.
    form.tGrid->eTableName = QStringLiteral("SUBELER");
    form.tGrid->eSubeZorunlu = true;
    form.tGrid->open();
    form.Filitrele();
    EXPECT_EQ(form.tGrid->eFilterSube, " (SUBEID IN (SELECT SUBEID FROM SUBELER WHERE SUBEKODU IN ('A') )) ");
    EXPECT_TRUE(form.tGrid->isActive());
}

// Filitrele has to post a pending edit before it can requery. When the post is refused it reports
// the reason in a dialog and leaves by SilentAbort, so the code after the call does not run on a
// list that was not refreshed.
TEST_F(StdDevFormTest, UnsavedChangesThatCannotBePostedStopTheRequery)
{
    addContacts();
    FRehber form;
    form.show();
    form.tGrid->edit();
    form.tGrid->fieldByName(QStringLiteral("CINSIYETI")).setValue(QStringLiteral("E"));
    // Switched on once the row is in edit with a changed value, so the refusal meets the post that
    // Filitrele itself starts.
    form.refusePost = true;
    EXPECT_THROW(form.Filitrele(), SilentAbort);
    ASSERT_FALSE(env.prompter().dialogs.empty());
    EXPECT_EQ(env.prompter().dialogs.back().text, "Kayıt yapılamadı : ADISOYADI boş olamaz")
        << env.prompter().dialogs.back().text.toStdString();
    EXPECT_TRUE(form.tGrid->isEditing()) << "the edit stays for the user to mend";
    // Ends the edit while posts are still refused, so the form closes with nothing left to save.
    form.tGrid->cancel();
    form.close();
}

TEST_F(StdDevFormTest, AListThatCannotOpenOffersTheRepairAndTheFormStillOpens)
{
    FRehber form;
    // Names a column REHBER does not have, which makes the query that show starts fail.
    form.tGrid->eColumns = QStringLiteral("YOKALAN");
    // Queued before show because the repair question is asked inside it. No declines the repair,
    // and the form must come up all the same.
    env.prompter().results = {ModalResult::No};
    form.show();
    EXPECT_TRUE(form.isVisible());
    ASSERT_FALSE(env.prompter().asked.empty());
    EXPECT_TRUE(env.prompter().asked.back().prompt.startsWith("Table Açılamadı, Yapısı Kontrol Edilip Versiyon "
                                                               "Düzeltilsin mi?"))
        << env.prompter().asked.back().prompt.toStdString();
    form.close();
}

TEST_F(StdDevFormTest, ShowTableListOpensTheTariffs)
{
    // The tariff table is made by the main window at its first start, as here.
    env.run({"CREATE TABLE TELTARIFE (TARIFEID INT IDENTITY(1,1), ULKEADI NVARCHAR(50), ULKEKODU NVARCHAR(10), "
             "FIYAT FLOAT, DOVIZKODU NVARCHAR(10))",
             "INSERT INTO TELTARIFE (ULKEADI, ULKEKODU, FIYAT) VALUES ('Almanya', '49', 1.5)",
             "INSERT INTO TELTARIFE (ULKEADI, ULKEKODU, FIYAT) VALUES ('Fransa', '33', 1.25)"});
    // The -1 stays if the callback never runs or the list is not active, which tells both apart
    // from an open list with no rows.
    int rows = -1;
    QString name;
    // ShowTableList returns after its modal form is closed, so the second function opens the form
    // and the first one works on it meanwhile. A failed ASSERT in a lambda leaves just that
    // lambda; name and rows are therefore carried out and checked after the call.
    const int result = test::whileModal(
        [&](QWidget& shown) {
            auto* list = qobject_cast<TFStdDev*>(&shown);
            ASSERT_NE(list, nullptr);
            name = list->objectName();
            rows = list->tGrid && list->tGrid->isActive() ? list->tGrid->recordCount() : -1;
            EXPECT_EQ(list->mnuFormCaption->text(), "Tarifeler");
            // Closing the form is what lets ShowTableList return, so whatever is needed from it
            // has been copied by here.
            list->close();
        },
        [] { return ShowTableList(QStringLiteral("TELTARIFE"), QString(), QStringLiteral("Tarifeler")); });
    EXPECT_EQ(name, "TELTARIFE");
    EXPECT_EQ(rows, 2);
    EXPECT_EQ(result, 2);
    // A list opened by table name has that name as its object name, and so gets a settings row of
    // its own under it.
    EXPECT_EQ(env.count("SELECT COUNT(*) FROM FORMLAR WHERE FORMADI='TELTARIFE'"), 1);
}

TEST_F(StdDevFormTest, F3InAPickListComboChoosesInThePickListForm)
{
    // One row fits and two must be left out, each for a single reason: Eski is marked deleted, and
    // Bay belongs to the section of another field.
    env.run({"INSERT INTO OPTIONS (NAME, VALUE, ACTIVE, SECTION, DELETED) VALUES ('VIP', 'VIP', 1, 'TREHBER.GRUBU', 0)",
             "INSERT INTO OPTIONS (NAME, VALUE, ACTIVE, SECTION, DELETED) VALUES ('Eski', 'E', 1, 'TREHBER.GRUBU', 1)",
             "INSERT INTO OPTIONS (NAME, VALUE, ACTIVE, SECTION, DELETED) VALUES ('Bay', 'B', 1, 'TREHBER.CINSIYETI', 0)"});
    FRehber form;
    EXPECT_EQ(form.grubu->toolTip(), "Kayıt seçimi için F3 e basınız");
    QStringList offered;
    test::whileModal(
        [&](QWidget& shown) {
            auto* pickList = qobject_cast<TFSabitler*>(&shown);
            ASSERT_NE(pickList, nullptr);
            for (pickList->tGrid->first(); !pickList->tGrid->eof(); pickList->tGrid->next())
                offered.append(pickList->tGrid->fieldByName(QStringLiteral("NAME")).asString());
            // The loop ended past the last row. Going back makes VIP the current row, the one
            // ASecExecute then hands to the combo.
            pickList->tGrid->first();
            pickList->ASecExecute();
        },
        [&] {
            // sendEvent does not return until the pick list is closed, since the key handler runs
            // the modal form. The 0 merely satisfies whileModal, which passes a result through.
            QKeyEvent f3(QEvent::KeyPress, Qt::Key_F3, Qt::NoModifier);
            QCoreApplication::sendEvent(form.grubu, &f3);
            return 0;
        });
    EXPECT_EQ(offered, QStringList{"VIP"});
    EXPECT_EQ(PickListSection, "TREHBER.GRUBU");
    EXPECT_EQ(form.grubu->value(), "VIP");
    EXPECT_EQ(form.SabitlerFiltreMetni("TREHBER", "GRUBU"), "SECTION = 'TREHBER.GRUBU' AND ACTIVE = 1 AND DELETED = 0");
}

// Checks what a post fills in by itself: a new row gets section, value, flags and CREATED, a
// changed row gets MODIFIED and keeps the rest.
TEST_F(StdDevFormTest, PickListRowsGetTheirSectionAndCreatedOnlyWhenNew)
{
    // Written in mixed case on purpose; the row must store TREHBER.GRUBU, the spelling the pick
    // list conditions use.
    PickListSection = QStringLiteral("TRehber.Grubu");
    TFSabitler form;
    // A condition true for every row, so the list opens without being narrowed to a section.
    form.tGrid->eFilter = QStringLiteral("1=1");
    form.tGrid->open();
    // The stamps come from the environment's clock, so fixing it makes CREATED predictable to the
    // second.
    env.clock().setNow(QDateTime(QDate(2024, 3, 15), QTime(10, 0)));
    form.tGrid->append();
    form.tGrid->fieldByName(QStringLiteral("NAME")).setValue(QStringLiteral("Kurumsal"));
    form.tGrid->post();
    // VALUE was never set and takes the text of NAME. IFNULL is needed because a NULL in MODIFIED
    // would otherwise turn the whole joined text into NULL.
    EXPECT_EQ(env.text("SELECT SECTION || '|' || VALUE || '|' || ACTIVE || '|' || DELETED || '|' || CREATED || '|' || "
                       "IFNULL(MODIFIED, '-') FROM OPTIONS"),
              "TREHBER.GRUBU|Kurumsal|1|0|2024-03-15 10:00:00|-");
    // Moved on by a day, so the two stamps cannot be mistaken for each other.
    env.clock().setNow(QDateTime(QDate(2024, 3, 16), QTime(9, 0)));
    form.tGrid->edit();
    form.tGrid->fieldByName(QStringLiteral("VALUE")).setValue(QStringLiteral("K"));
    form.tGrid->post();
    EXPECT_EQ(env.text("SELECT VALUE || '|' || CREATED || '|' || MODIFIED FROM OPTIONS"),
              "K|2024-03-15 10:00:00|2024-03-16 09:00:00");
}

} // namespace
} // namespace velmora

namespace velmora {
namespace VELMORA_TEST_FILE {

// A list form over the calls, with the date bar or tabs its settings row gives.
class FSantral : public TFStdDev {
public:
    // FormCreate runs in here, so a test that wants certain settings calls settingsRow before it
    // makes the form; otherwise FormCreate makes a row with the defaults.
    FSantral() : TFStdDev(nullptr, false)
    {
        setObjectName(QStringLiteral("FSantral"));
        setWindowTitle(QStringLiteral("Santral"));
        tDBG->eTableName = QStringLiteral("SANTRAL");
        FormCreate();
    }
};

class StdDevListTest : public StdDevFormTest {
protected:
    StdDevListTest()
    {
        env.clock().setNow(QDateTime(QDate(2024, 3, 15), QTime(10, 0)));
        env.run({"INSERT INTO SANTRAL (TARIH, ICHAT) VALUES ('2024-03-12 00:00:00', '101')",
                 "INSERT INTO SANTRAL (TARIH, ICHAT) VALUES ('2024-03-14 00:00:00', '201')",
                 "INSERT INTO SANTRAL (TARIH, ICHAT) VALUES ('2024-02-10 00:00:00', '101')"});
    }
    // Both arguments are pasted into the statement as SQL, so texts bring their own quotes and a
    // value may be an expression. They must match in number and order. FORMADI is the form's
    // object name in capitals, the key by which the form finds the row.
    void settingsRow(const QString& columns, const QString& values)
    {
        env.run({"INSERT INTO FORMLAR (FORMADI, CAPTION, MAXKAYIT, LBASLIK, KBASLIK, DBASLIK, " + columns
                 + ") VALUES ('FSANTRAL', 'Santral', 1000, 'Santral', 'Santral', 'Santral', " + values + ")"});
    }
};

TEST_F(StdDevListTest, DateBarRestrictsTheListToItsPeriod)
{
    // Period 2 is the current month: with the clock at 15 March it runs from the 1st to the 31st
    // and leaves out the February call.
    settingsRow("TARIHALANI, TARIHARALIGI", "'TARIH', 2");
    FSantral form;
    form.show();
    EXPECT_TRUE(form.PStdT->isVisible());
    EXPECT_EQ(form.tGrid->eFilterUser, "(TARIH BETWEEN '20240301' AND '20240331')");
    // As with a filter typed by the user, a restriction by date lifts the record limit.
    EXPECT_EQ(form.tGrid->eTop, "");
    EXPECT_EQ(form.tGrid->recordCount(), 2);

    // Period 3 is the month before. It must end on 29 February, 2024 being a leap year, and it
    // finds the one call of the 10th.
    form.mnuDatePeriodsClick(3);
    EXPECT_EQ(form.mnuDateSetter->text(), "Geçen Ay");
    EXPECT_EQ(form.tGrid->recordCount(), 1);
    EXPECT_EQ(form.SDTP2->date(), QDate(2024, 2, 29));

    // A first date past the last moves the last; dates typed take effect at the next filter.
    form.SDTP1->setDate(QDate(2024, 3, 14));
    EXPECT_EQ(form.SDTP2->date(), QDate(2024, 3, 14));
    EXPECT_EQ(form.tGrid->recordCount(), 1);
    // The count is 1 before and after this step, but for different rows: first still the February
    // call, then the one of 14 March. The check of ICHAT is what tells them apart.
    form.action("AFilitre")->trigger();
    EXPECT_EQ(form.tGrid->recordCount(), 1);
    EXPECT_EQ(form.tGrid->fieldByName("ICHAT").asString(), "201");
    form.close();
}

TEST_F(StdDevListTest, WithoutAnInitialPeriodTheListStartsEmpty)
{
    // TARIHALANI alone brings the date bar without saying which period to begin with.
    settingsRow("TARIHALANI", "'TARIH'");
    FSantral form;
    form.show();
    // Both dates stand at 30 December 1899, day zero of the serial date count. No call falls on
    // it, so the list is empty until BBBuayClick sets the current month.
    EXPECT_EQ(form.SDTP1->date(), QDate(1899, 12, 30));
    EXPECT_EQ(form.SDTP2->date(), QDate(1899, 12, 30));
    EXPECT_EQ(form.tGrid->recordCount(), 0);
    form.BBBuayClick();
    EXPECT_EQ(form.tGrid->recordCount(), 2);
    form.close();
}

TEST_F(StdDevListTest, TabsFilterTheirFieldAndABadDateTabKeepsTheOldCondition)
{
    // Each line of TABS holds a key, a space and the value to filter by, and the lines are parted
    // by CR LF, built here with char() because the value is an SQL expression. Two lines give
    // three tabs, as "&0 HEPSI" is put in front.
    settingsRow("TABALAN, TABS", "'ICHAT', '1 101' || char(13) || char(10) || '2 201'");
    FSantral form;
    // Asks whether the tabs would show once the form does; isVisible would still be false before
    // show.
    ASSERT_TRUE(form.TabG->isVisibleTo(&form));
    ASSERT_EQ(form.TabG->count(), 3);
    EXPECT_EQ(form.TabG->tabText(0), "&0 HEPSI");
    form.show();
    EXPECT_EQ(form.tGrid->recordCount(), 3);
    form.TabG->setCurrentIndex(1);
    EXPECT_EQ(form.TabFilitresi, "ICHAT='101'");
    EXPECT_EQ(form.tGrid->recordCount(), 2);
    EXPECT_EQ(form.tGrid->eTop, "");

    // The same tabs on a date field: "201" is no date.
    form.FilitrelemeAlani = QStringLiteral("TARIH");
    // The condition in force keeps its old field as well as its old value, although
    // FilitrelemeAlani already names TARIH.
    form.TabG->setCurrentIndex(2);
    EXPECT_EQ(form.TabFilitresi, "ICHAT='101'");
    ASSERT_FALSE(env.prompter().dialogs.empty());
    EXPECT_EQ(env.prompter().dialogs.back().text, "'201' geçerli bir tarih değil");
    form.close();
}

TEST_F(StdDevListTest, WheelAndFilterRowKeysMoveByOneStep)
{
    FSantral form;
    form.show();
    ASSERT_EQ(form.tGrid->recordCount(), 3);
    // Gives the wheel a known start: one step from record 1 has to end on record 2.
    form.DBG->focusFirstRow();
    QWidget* viewport = form.DBG->table()->viewport();
    // An angle of -120 is one notch of an ordinary wheel towards the user. The event goes to the
    // viewport, where a table view receives its wheel input.
    QWheelEvent down(QPointF(5, 5), viewport->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(viewport, &down);
    EXPECT_EQ(form.tGrid->recNo(), 2);

    const int column = static_cast<int>(form.DBG->columnCount() > 1 ? 1 : 0);
    ASSERT_EQ(form.DBG->columnFieldName(column), "TARIH");
    QLineEdit* editor = form.DBG->filterEditor(column);
    // Down adds a day and Up takes one off, and the new date is applied at once, without Return.
    // From the empty cell the first Down gives today plus one, the 16th.
    press(editor, Qt::Key_Down);
    EXPECT_EQ(editor->text(), "16.03.2024") << "an empty date cell starts from today";
    EXPECT_EQ(form.tGrid->eFilterUser, " (TARIH= '20240316')");
    // Three steps back from the 16th pass the 15th and 14th and end on the 13th, a day with no
    // call. One more reaches the 12th, which has one.
    press(editor, Qt::Key_Up);
    press(editor, Qt::Key_Up);
    press(editor, Qt::Key_Up);
    EXPECT_EQ(form.tGrid->eFilterUser, " (TARIH= '20240313')");
    EXPECT_EQ(form.tGrid->recordCount(), 0);
    press(editor, Qt::Key_Up);
    EXPECT_EQ(form.tGrid->recordCount(), 1);
    form.close();
}

TEST_F(StdDevListTest, StatePanelFollowsTheList)
{
    FSantral form;
    form.show();
    EXPECT_EQ(form.SBarPanel0->text(), "");
    form.tGrid->edit();
    EXPECT_EQ(form.SBarPanel0->text(), "Düzelt");
    form.tGrid->cancel();
    // The row being added counts as well, so three stored calls read "4 / 4" until it is
    // cancelled.
    form.tGrid->append();
    EXPECT_EQ(form.SBarPanel0->text(), "Yeni Kayıt");
    EXPECT_EQ(form.mnuRecInfo->text(), "4 / 4");
    form.tGrid->cancel();
    form.tGrid->close();
    EXPECT_EQ(form.SBarPanel0->text(), "Aktif Değil");
}

} // namespace
} // namespace velmora

namespace velmora {
namespace VELMORA_TEST_FILE {

// A list form with a record-page grid over the contacts' details.
class FRehberKayit : public TFStdDev {
public:
    // The record grid is joined to details before FormCreate, so the form finds it as its tRec().
    // details starts without a database and is given the list's own, so both work on the same
    // data.
    FRehberKayit() : TFStdDev(nullptr, false), details(nullptr)
    {
        setObjectName(QStringLiteral("FRehberKayit"));
        tDBG->eTableName = QStringLiteral("REHBER");
        details.eTableName = QStringLiteral("REHBER");
        // Set before FormCreate, which adds handling of its own to this event; the flag shows that
        // the earlier hook is still called.
        details.events.beforeInsert = [this](DataSet&) { ownHookRan = true; };
        dsRDBD->setDataSet(&details);
        RDBD->setDataSource(dsRDBD);
        FormCreate();
        details.setDB(tDBG->db());
    }
    TDDSet details;
    bool ownHookRan = false;
};

// A record page row belongs to a row of the list, so beginning one must first save a list row that
// is still being added.
TEST_F(StdDevFormTest, RecordPageInsertPostsTheListsNewRowFirst)
{
    FRehberKayit form;
    ASSERT_EQ(form.tRec(), &form.details);
    form.show();
    form.details.open();
    form.tGrid->append();
    form.tGrid->fieldByName(QStringLiteral("ADISOYADI")).setValue(QStringLiteral("Yeni Kişi"));
    // This one call has two effects: the list's pending contact is posted, which puts the list
    // back to browsing, and the hook of details runs.
    form.details.append();
    EXPECT_TRUE(form.tGrid->isBrowsing());
    EXPECT_TRUE(form.ownHookRan);
    EXPECT_EQ(env.count("SELECT COUNT(*) FROM REHBER WHERE ADISOYADI='Yeni Kişi'"), 1);
    form.details.cancel();

    // While the list inserts nothing, only the record page's own hook runs.
    form.ownHookRan = false;
    // The list is browsing this time, so there is nothing to post before the hook.
    form.details.append();
    EXPECT_TRUE(form.ownHookRan);
    form.details.cancel();
    form.close();
}

} // namespace
} // namespace velmora

namespace velmora {
namespace VELMORA_TEST_FILE {

// The layout file has one section per column, named DBG and the field. It is written between
// construction and show, because show is where the list takes it up.
TEST_F(StdDevFormTest, ColumnLayoutIsRestoredFromTheFormsLayoutFile)
{
    addContacts();
    FRehber form;
    ASSERT_TRUE(form.TnmFile2.endsWith("FRehber2.tnm")) << form.TnmFile2.toStdString();
    IniFile layout(form.TnmFile2);
    layout.writeString(QStringLiteral("DBG.ADISOYADI"), QStringLiteral("Visible"), QStringLiteral("0"));
    layout.writeString(QStringLiteral("DBG.GRUBU"), QStringLiteral("Width"), QStringLiteral("140"));
    layout.writeString(QStringLiteral("DBG.YOKALAN"), QStringLiteral("Visible"), QStringLiteral("0"));
    ASSERT_TRUE(layout.save());
    form.show();
    const GridColumn* name = form.DBG->gridView()->column(QStringLiteral("ADISOYADI"));
    const GridColumn* group = form.DBG->gridView()->column(QStringLiteral("GRUBU"));
    // Both pointers are used without a further check below, so a missing column has to stop the
    // test here.
    ASSERT_TRUE(name && group);
    EXPECT_FALSE(name->visible);
    EXPECT_EQ(group->width, 140);
    EXPECT_EQ(form.tGrid->recordCount(), 3) << "a section of a missing field leaves the rest";
    form.close();
}


// Follows both switches through the model's row count over three contacts: 4 with groups and
// footers, 2 with groups alone, 3 when grouping is off again.
TEST_F(StdDevFormTest, GroupingAndGroupFooterSwitchesApplyToTheList)
{
    addContacts();
    FRehber form;
    form.show();
    GridView* grid = form.DBG->gridView();
    QAction* grouping = form.action(QStringLiteral("AGruplama"));
    QAction* footers = form.action(QStringLiteral("AGrupAltBilgi"));
    EXPECT_EQ(footers->text(), "Grup AltBilgi");
    EXPECT_TRUE(footers->isChecked() && grid->showGroupFooters()) << "group footers always shown";
    EXPECT_FALSE(grouping->isChecked() || grid->showGroupBox());

    grouping->trigger();
    EXPECT_TRUE(grid->showGroupBox());
    // Puts GRUBU at the outermost level. The groups start closed, so the contacts do not count as
    // rows, and the data set is now ordered by GRUBU first.
    grid->addGroupLevel(QStringLiteral("GRUBU"), 0);
    ASSERT_EQ(grid->groupedFields(), QStringList{"GRUBU"});
    EXPECT_EQ(grid->model()->groups().size(), 2u); // STD, VIP
    EXPECT_EQ(grid->model()->rowCount(), 4) << "two groups, each with its footer";
    EXPECT_EQ(form.tGrid->order().value(0).field, "GRUBU");
    footers->trigger();
    EXPECT_EQ(grid->model()->rowCount(), 2);
    form.DBG->applyOptions();
    EXPECT_TRUE(grid->showGroupBox()) << "the view's options keep the switches";

    // Switching off must also undo the grouping itself. The column's flag and the header section
    // are checked separately, as the column has to be back on the screen too.
    grouping->trigger();
    EXPECT_FALSE(grid->showGroupBox());
    EXPECT_TRUE(grid->groupedFields().isEmpty());
    EXPECT_TRUE(grid->column(QStringLiteral("GRUBU"))->visible);
    EXPECT_FALSE(grid->table()->horizontalHeader()->isSectionHidden(grid->columnIndex(QStringLiteral("GRUBU"))));
    EXPECT_EQ(grid->model()->rowCount(), 3);
    form.close();
}

// The inner block tries the switches and saves a layout; the form after it starts anew and must
// take that layout up from the file.
TEST_F(StdDevFormTest, FooterAndFilterBoxSwitchesApplyToTheListAndALayoutKeepsThem)
{
    addContacts();
    {
        FRehber form;
        form.show();
        GridView* grid = form.DBG->gridView();
        QAction* footer = form.action(QStringLiteral("AAltBilgi"));
        QAction* filterBox = form.action(QStringLiteral("AGFilitre"));
        EXPECT_EQ(footer->text(), "Liste Alt Bilgi");
        EXPECT_EQ(filterBox->text(), "Ek Filitre");
        EXPECT_FALSE(footer->isChecked() || grid->showFooter());
        EXPECT_TRUE(grid->filterBox()->isHidden()) << "no filter, no box";

        footer->trigger();
        filterBox->trigger();
        EXPECT_TRUE(grid->showFooter());
        EXPECT_FALSE(grid->filterBox()->isHidden()) << "shown also without a filter";
        EXPECT_TRUE(form.DBG->options().gridMode) << "the footer's sums are over every row without reading them";
        form.action(QStringLiteral("AGruplama"))->trigger(); // applies the options again
        EXPECT_TRUE(grid->showFooter());

        footer->trigger();
        filterBox->trigger();
        EXPECT_FALSE(grid->showFooter());
        EXPECT_TRUE(grid->filterBox()->isHidden());

        // Switched on once more so that the saved layout differs from the state a form starts
        // with; otherwise the second form would prove nothing.
        footer->trigger();
        IniFile layout(form.TnmFile2);
        // Uses the form's own file and the section name DBG, which is where the next form of this
        // name looks.
        GridLayoutStore::save(*grid, layout, QStringLiteral("DBG"));
        ASSERT_TRUE(layout.save());
        form.close();
    }
    FRehber again;
    again.show();
    EXPECT_TRUE(again.DBG->gridView()->showFooter()) << "the layout's footer";
    EXPECT_TRUE(again.action(QStringLiteral("AAltBilgi"))->isChecked());
    again.action(QStringLiteral("AGruplama"))->trigger();
    EXPECT_TRUE(again.DBG->gridView()->showFooter()) << "applying the options keeps the layout's switch";
    again.close();
}

} // namespace

} // namespace velmora
