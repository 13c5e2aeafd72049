/*
 * Checks what TFStdAdo does when it is shown and when it closes: applying rights to buttons and
 * menu items, building captions, creating the detail and record pages, opening the list or
 * offering its repair, and posting a pending edit. Most of that work hangs on show(), so rights,
 * filters, datasets and extra controls are put in place before it. Rights, translation and the
 * program starter are process-wide state, which a test replaces or switches and then puts back.
 * Messages and questions go through env.prompter(), whose records tell what was shown and asked.
 */
#include "forms/stdado/TFStdAdo.h"

#include "core/data/TDDSet.h"
#include "core/datamodule/TFSDM.h"
#include "core/i18n/Translate.h"
#include "core/rights/FormGlobals.h"
#include "core/feedback/ModalResult.h"
#include "core/rights/UserRights.h"
#include "platform/Replaceable.h"
#include "core/rights/SqlRightsSource.h"
#include "core/feedback/StatusOutput.h"
#include "core/util/Launchers.h"
#include "platform/grid/ui/GridView.h"
#include "support/RowsAsText.h"
#include "support/StdAdoFixture.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QWheelEvent>

namespace velmora {
namespace VELMORA_TEST_FILE {

class StdAdoShow : public test::StdAdoFixture {
protected:
    void SetUp() override
    {
        StdAdoFixture::SetUp();
        // rightsRow() inserts its rows under this same KODU, so the two names have to stay alike.
        UserG = QStringLiteral("RESEPSIYON");
    }

    // Writes one rights row for a form name. The string needs exactly nine digits, one for each
    // column after FORM: "110000001" becomes 1,1,0,0,0,0,0,0,1, and any other length makes the
    // INSERT fail.
    void rightsRow(const QString& form, const QString& switches)
    {
        // switches: the nine values LISTE ... DETAY as 0/1 digits
        QStringList values;
        for (QChar c : switches)
            values << QString(c);
        env.run({QStringLiteral("INSERT INTO USERD (KODU, FORM, LISTE, EKLE, YENILE, SIL, SEC, COGALT, YAZDIR, RAPOR, "
                                "DETAY) VALUES ('RESEPSIYON', '%1', %2)")
                     .arg(form, values.join(QLatin1Char(',')))});
    }

    // Gives the state of the buttons as a string, in the column order of USERD from EKLE to DETAY.
    // LISTE has no button, so the result for a rights row is its switches without the first digit:
    // "110000001" gives "10000001".
    static QString enabledButtons(TFStdAdo& form)
    {
        QString out;
        for (QPushButton* b : {form.NewRec, form.EditRec, form.DeleteRec, form.SelectRec, form.CloneRec,
                               form.PrintRec, form.Report, form.BtnDetay})
            out += b->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
        return out;
    }
};

TEST_F(StdAdoShow, RightsComeFromTheRowOfTheCaptionAsWrittenOrTheLevel)
{
    // The source is declared before the replacement that refers to it, so the replacement is
    // undone first when the test ends.
    SqlRightsSource rights(env.db().connectionName());
    ScopedReplacement<RightsSource> scope(rights);
    struct Case {
        const char* what;
        const char* rowForm; // nullptr: no row
        const char* switches;
        int level;
        const char* buttons; // NewRec EditRec DeleteRec SelectRec CloneRec PrintRec Report BtnDetay
    };
    // A row decides whenever there is one: the second case has level 9 and still loses its first
    // button. Without a row the level decides, and level 2 lacks only the change and delete
    // buttons. The first case matches the Turkish caption against capitals without Turkish
    // letters.
    const Case cases[] = {
        {"folded row", "SANTRAL GORUSMELERI", "110000001", 0, "10000001"},
        {"row as the rights editor writes it", "Santral Görüşmeleri", "101100000", 9, "01100000"},
        {"no row, level 2", nullptr, "", 2, "10011111"},
        {"no row, level 4", nullptr, "", 4, "11111111"},
    };
    for (const Case& c : cases) {
        env.run({"DELETE FROM USERD"});
        if (c.rowForm)
            rightsRow(QString::fromUtf8(c.rowForm), QString::fromLatin1(c.switches));
        // Rights already read are cached. Without this call a later case could be answered with
        // the row of the case before it.
        ClearRightsCache();
        UserLevel = c.level;
        auto form = makeForm();
        // The rights row is looked up by the caption, so the title has to be set before show()
        // applies the rights.
        form->setWindowTitle(QStringLiteral("Santral Görüşmeleri"));
        form->show();
        EXPECT_EQ(enabledButtons(*form), QString::fromLatin1(c.buttons)) << c.what;
        // Without the change right the list is read-only.
        EXPECT_EQ(form->DBG->table()->editTriggers() == QAbstractItemView::NoEditTriggers, !form->EditRec->isEnabled())
            << c.what;
    }
}

TEST_F(StdAdoShow, RightsThatCannotBeReadLeaveEveryButtonOffAndSaySo)
{
    SqlRightsSource rights(env.db().connectionName());
    ScopedReplacement<RightsSource> scope(rights);
    // A missing table makes the read itself fail. That must not be treated like a missing row, for
    // which the level would decide.
    env.run({"DROP TABLE USERD"});
    ClearRightsCache();
    UserLevel = 4; // would grant every button without a row
    const qsizetype shown = env.prompter().shownTexts().size();
    auto form = makeForm();
    form->show();
    EXPECT_EQ(enabledButtons(*form), QStringLiteral("00000000"));
    EXPECT_GT(env.prompter().shownTexts().size(), shown);
    form->close();
}

TEST_F(StdAdoShow, MenuItemsFollowTheMenuRowAndRaporFromTheTenthOn)
{
    SqlRightsSource rights(env.db().connectionName());
    ScopedReplacement<RightsSource> scope(rights);
    // The menu has a rights row of its own, named after the form with MENU added. Items 0 to 8
    // take the nine switches in order, and items 9 and 10 both repeat RAPOR, the eighth switch:
    // "100000010" followed by "11" is the string expected below.
    rightsRow(QStringLiteral("SANTRAL MENU"), QStringLiteral("100000010"));
    auto form = makeForm();
    QList<QAction*> items;
    for (int i = 0; i < 11; ++i)
        items << form->StdMenu->addAction(QString::number(i));
    form->show();
    QString enabled;
    for (QAction* item : items)
        enabled += item->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
    EXPECT_EQ(enabled, "10000001011");
}

TEST_F(StdAdoShow, RightsOffLeaveEverythingAndTheStatusShowsTheForm)
{
    // Rights are switched off for the whole process, so the flag is set back at the end. The
    // checks between are EXPECTs, which do not leave the test early. Level 0 makes sure that the
    // buttons are not enabled by a high level.
    RightsActive = false;
    UserLevel = 0;
    auto form = makeForm();
    form->show();
    EXPECT_EQ(enabledButtons(*form), "11111111");
    EXPECT_TRUE(form->GuvenlikImage->isHidden());
    RightsActive = true;
}

TEST_F(StdAdoShow, DetailCaptionTakesTheListRowsValues)
{
    auto form = makeForm();
    form->show();
    // A colon followed by a field name is replaced by that field's value in the current row, here
    // 101. An unknown name such as :YOK becomes empty text, which leaves two spaces in a row, and
    // a colon with no name after it is dropped.
    const struct {
        const char* caption;
        const char* shown;
    } cases[] = {
        {"Dahili :ICHAT ayrıntısı", "Dahili 101 ayrıntısı"},
        {"Dahili :ICHAT", "Dahili 101"},
        {"A :YOK b :ICHAT", "A  b 101"},
        {"Saat:", "Saat"},
        {"Düz", "Düz"},
    };
    for (const auto& c : cases) {
        form->CTSD = QString::fromUtf8(c.caption);
        EXPECT_EQ(form->CTSD_Olustur(), QString::fromUtf8(c.shown)) << c.caption;
    }
}

TEST_F(StdAdoShow, CaptionIsTranslatedWhenTranslationIsOn)
{
    // Set before the form is made, so that its texts are translated from the start, and cleared at
    // the end because other tests expect the Turkish ones.
    TranslationActive = true;
    auto form = makeForm();
    form->show();
    EXPECT_EQ(form->windowTitle(), Translate(QStringLiteral("Santral")));
    EXPECT_NE(form->windowTitle(), "KELTO");
    // The six characters are the ampersand of the shortcut, the word and one space. The column
    // title that follows is left out of the comparison.
    EXPECT_EQ(form->BBul->text().left(6), "&Find ");
    EXPECT_EQ(form->LCount->text(), "Total : 3 Records");
    TranslationActive = false;
}

TEST_F(StdAdoShow, DetailPageOpensItsDatasetWithTheBalance)
{
    // The balance is the sum of BORC less the sum of ALACAK: 100 + 10 - 40 - 0 = 70, shown with a
    // decimal comma as 70,00.
    env.run({"CREATE TABLE HAREKET (ID INTEGER PRIMARY KEY, ICHAT NVARCHAR(10), BORC FLOAT, ALACAK FLOAT)",
             "INSERT INTO HAREKET (ICHAT, BORC, ALACAK) VALUES ('101', 100, 40), ('101', 10, 0)"});
    // Declared before the form so that it is destroyed after it: the grid refers to this dataset
    // as long as the form lives.
    TDDSet detail(&env.db());
    detail.eTableName = "HAREKET";
    auto form = makeForm();
    form->DBD->setDataSet(&detail);
    form->show();
    ASSERT_NE(form->TSD, nullptr);
    EXPECT_EQ(form->TSR, nullptr); // no controls of its own on the record page
    EXPECT_FALSE(detail.isActive());
    // The detail section is written from the grid's own columns.
    EXPECT_EQ(form->designFile().ini().keys("Detay Alanlar"), QStringList({"ID", "ICHAT", "BORC", "ALACAK"}));
    // In the $ notation the highest byte is blue and the lowest red, so $800000 means blue 0x80
    // with no red or green.
    EXPECT_EQ(form->DBD->column("BORC")->titleBackground, QColor(0, 0, 0x80)); // navy $800000

    // The dataset is opened by entering its page and closed by leaving it. Until then it stays
    // closed, although its columns were already needed to write the design section.
    form->PC->setCurrentWidget(form->TSD);
    EXPECT_TRUE(detail.isActive());
    EXPECT_TRUE(form->DBakiye->text().contains("Bakiye :70,00")) << form->DBakiye->text().toStdString();
    key(form->DBD->table(), Qt::Key_Escape); // opened on the list: Esc goes back to it
    EXPECT_EQ(form->PC->currentWidget(), form->TSG);
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(detail.isActive());
    form->close();
}

TEST_F(StdAdoShow, RecordGridSectionAndItsParameters)
{
    TDDSet rooms(&env.db());
    rooms.eTableName = "ICHAT";
    auto form = makeForm();
    form->RDBD->setDataSet(&rooms);
    // The label has to exist before show(), which decides whether there is a record page. Panel3
    // owns it and deletes it.
    auto* own = new QLabel("Kendi alanı", form->Panel3); // a descendant's control on the record page
    own->setObjectName("LKendi");
    form->show();
    ASSERT_NE(form->TSR, nullptr);
    EXPECT_FALSE(form->RDBD->isHidden());
    EXPECT_EQ(form->designFile().ini().keys("Record Form Detay Alanlar"),
              QStringList({"KODU", "YERI", "KULLANICI", "NOTE", "GRUBU", "CARPAN"}));
    // Both names were not designed but filled in from the grid's first two columns, KODU and YERI.
    EXPECT_EQ(form->FieldEditButton, "KODU");
    EXPECT_EQ(form->FieldDown, "YERI");
    EXPECT_EQ(form->RDBD->column("YERI")->titleBackground, QColor(0, 0, 0xFF)); // blue $FF0000
    EXPECT_FALSE(rooms.isActive()); // closed again: it was closed before
    form->PC->setCurrentWidget(form->TSR);
    EXPECT_TRUE(rooms.isActive());
    key(form->RDBD->table(), Qt::Key_Insert, Qt::ControlModifier); // the list row is saved, a new one begun
    EXPECT_TRUE(form->tDBG->isInserting());
    // The new row is given up before the page changes, so that no pending insert is carried along.
    form->tDBG->cancel();
    form->PC->setCurrentWidget(form->TSG);
    EXPECT_FALSE(rooms.isActive());
    form->close();
}

TEST_F(StdAdoShow, AModalResultEndsTheFormThroughTheCloseStepOnce)
{
    // A choice or "Kapat" ends the form with a modal result: the list's pending edit is posted,
    // as the close button posts it, and a refused post is told once.
    auto form = makeForm();
    form->show();
    // Kept only as failure output: it shows what the table held before the edit.
    const QString before = test::rowsAsText(env.db(), "SELECT ICHAT FROM SANTRAL ORDER BY NO").join(',');
    form->tDBG->first();
    form->tDBG->edit();
    form->tDBG->fieldByName("ICHAT").setValue(QStringLiteral("777"));
    // done() is called with the row still in edit mode. The 777 found in the table afterwards can
    // only have been posted by the close step.
    form->done(ModalResult::Ok);
    EXPECT_FALSE(form->isVisible());
    EXPECT_FALSE(form->tDBG->isActive());
    EXPECT_EQ(test::rowsAsText(env.db(), "SELECT COUNT(*) FROM SANTRAL WHERE ICHAT = '777'"), QStringList({"1"}))
        << before.toStdString();

    form->show(); // shown again after the close step: the list opens again
    EXPECT_TRUE(form->tDBG->isActive());
    form->close();

    auto second = makeForm();
    second->show();
    // A required field set to NULL makes the post fail inside the dataset, before anything is sent
    // to the database.
    second->tDBG->fieldByName("ICHAT").setRequired(true);
    second->tDBG->edit();
    second->tDBG->fieldByName("ICHAT").setValue(QVariant());
    const qsizetype shown = env.prompter().shownTexts().size();
    // Closing a dialog passes through the close event and through reject(), so the close step
    // could run twice. Exactly one more message proves that the failed post is reported once.
    second->close(); // the close button: close event, then the dialog's own reject
    EXPECT_EQ(env.prompter().shownTexts().size(), shown + 1);
}

TEST_F(StdAdoShow, CloseTellsAPostThatFailsAndClosesTheList)
{
    auto form = makeForm();
    form->show();
    form->tDBG->fieldByName("ICHAT").setRequired(true);
    form->tDBG->edit();
    form->tDBG->fieldByName("ICHAT").setValue(QVariant());
    form->close();
    // The whole list is compared, so a second message would fail too. The dataset's own error
    // comes first, then the notice that the form closes and the record was not saved.
    EXPECT_EQ(env.prompter().shownTexts(), QStringList({"Field 'ICHAT' must have a value : Form Kapanacaktır ! Kayıt Yapılamadı."}));
    EXPECT_FALSE(form->tDBG->isActive());
    EXPECT_EQ(test::rowsAsText(env.db(), "SELECT COUNT(*) FROM SANTRAL WHERE ICHAT IS NULL"), QStringList({"0"}));
    EXPECT_FALSE(form->SecModu);
}

TEST_F(StdAdoShow, RefusedListOffersTheRepairAndConnectionTroubleResetsOnce)
{
    // Any other failure: the repair question, here refused.
    {
        auto form = makeForm();
        // The filter names a column that does not exist, so the database refuses the SELECT when
        // show() opens the list.
        form->tDBG->eFilter = "YOKKOLON=1";
        env.prompter().results = {ModalResult::No};
        form->show();
        ASSERT_EQ(env.prompter().asked.size(), 1u);
        EXPECT_TRUE(env.prompter().asked[0].prompt.startsWith("Table Açılamadı, Yapısı Kontrol Edilip Versiyon Düzeltilsin mi?\n"
                                                              "Hata Mesajı : "));
        EXPECT_FALSE(form->tDBG->isActive());
    }
    // A message naming the connection: the connection is opened again and the list read once
    // more with its statement; the header turns dark red.
    {
        auto form = makeForm();
        // Again an unknown column, but the database repeats its name in the error text. The
        // message then contains the word by which the form recognises connection trouble, while
        // the connection itself is fine.
        form->tDBG->eFilter = "CONNECTION=1";
        // The blocks share one environment, so the question recorded by the block above must go
        // before the check that none is asked.
        env.prompter().asked.clear();
        form->show();
        EXPECT_TRUE(env.prompter().asked.empty());
        EXPECT_TRUE(env.db().connected());
        // A style sheet writes red first, so here #800000 is dark red, unlike the same digits in
        // the $ notation of the grid colours.
        EXPECT_TRUE(form->Panel1->styleSheet().contains("#800000"));
        EXPECT_FALSE(form->tDBG->isActive()); // the statement itself is still refused
    }
    // The same for a Turkish message naming the connection ("Bağlantı ...").
    {
        auto form = makeForm();
        // The brackets allow a column name with a space and Turkish letters, which again comes
        // back in the error text.
        form->tDBG->eFilter = "[Bağlantı yok]=1";
        env.prompter().asked.clear();
        form->show();
        EXPECT_TRUE(env.prompter().asked.empty());
        EXPECT_TRUE(form->Panel1->styleSheet().contains("#800000"));
    }
}

TEST_F(StdAdoShow, RepairAddsTheMissingColumnAndReadsTheList)
{
    auto form = makeForm();
    form->tDBG->addField("NO", FieldKind::AutoInc);
    form->tDBG->addField("ICHAT", FieldKind::WideString, 10);
    // YENIALAN is declared for the list but missing in the table, so the first opening fails and
    // the repair is offered. The queued Yes accepts it.
    form->tDBG->addField("YENIALAN", FieldKind::WideString, 20);
    env.prompter().results = {ModalResult::Yes};
    form->show();
    ASSERT_EQ(env.prompter().asked.size(), 1u);
    // COUNT over a column skips NULLs. The query works only if the column now exists, and 0 means
    // that the three old rows hold no value in it.
    EXPECT_EQ(test::rowsAsText(env.db(), "SELECT COUNT(YENIALAN) FROM SANTRAL"), QStringList({"0"}));
    EXPECT_TRUE(env.prompter().shownTexts().isEmpty()) << env.prompter().shownTexts().join("|").toStdString();
    EXPECT_TRUE(form->tDBG->isActive());
    EXPECT_EQ(form->commandText(), "SELECT TOP 1000  * FROM [SANTRAL] ORDER BY TARIH ");
    EXPECT_EQ(form->LCount->text(), "Toplam : 3 Kayıt");
}

TEST_F(StdAdoShow, DesignEntriesOpenTheirFilesAndTheCaptionIsRecorded)
{
    QList<QStringList> started;
    setProgramStarter([&started](const QString& program, const QStringList& arguments) {
        started << (QStringList{program} + arguments);
        return true;
    });
    qputenv("VELMORA_EDITOR", "editor");
    SaveFormCaptions = true;
    auto form = makeForm();
    form->show();
    EXPECT_TRUE(env.folder().readFile("Users.Cfg").contains("Santral"));

    // Only one answer is queued for each password question. The refused call must add nothing to
    // the list, so the two later calls account for both entries counted below.
    env.prompter().texts = {std::nullopt}; // the system password refused: nothing opens
    form->ListeAlanlar1Click();
    EXPECT_TRUE(started.isEmpty());
    env.prompter().texts = {QString()};
    form->ListeAlanlar1Click();
    form->LanguageDesign1Click(); // no password
    ASSERT_EQ(started.size(), 2);
    EXPECT_TRUE(started[0].last().endsWith("FSantral.tnm", Qt::CaseInsensitive)) << started[0].last().toStdString();
    EXPECT_EQ(started[0].last(), form->designFile().path()); // ".Tnm" and ".tnm" are one file
    EXPECT_TRUE(started[1].last().endsWith("Lng/FSantralListesi.Lng")) << started[1].last().toStdString();

    SaveFormCaptions = false;
    qunsetenv("VELMORA_EDITOR");
    // The starter holds a reference to the local list, so it must not stay installed after the
    // test returns.
    setProgramStarter(nullptr);
}

TEST_F(StdAdoShow, DetailButtonsShareTheBarAndTheRecordPanelIsCentred)
{
    TDDSet rooms(&env.db());
    rooms.eTableName = "ICHAT";
    auto form = makeForm();
    form->DBD->setDataSet(&rooms);
    // A control on Panel3 is what makes the form create its record page. Without it TSR would be
    // null and the resize below would fail.
    new QLabel("Kendi alanı", form->Panel3);
    form->show();
    form->Panel8->resize(900, 40);
    form->Panel8Resize();
    // A bar of 900 pixels gives slots of 100, and a button is centred in its slot. BitBtn1 lies in
    // the ninth slot, which runs from 800 to 900.
    const int a = 100, x = (a - form->BtnAdd->width()) / 2;
    EXPECT_EQ(form->BtnAdd->x(), x);
    EXPECT_EQ(form->BitBtn9->x(), x + 6 * a); // the seventh in the bar's order
    EXPECT_EQ(form->BitBtn1->x(), x + 8 * a);

    form->TSR->resize(800, 600);
    form->Panel3->resize(400, 300);
    form->PCResize();
    // (800 - 400) / 2 = 200.
    EXPECT_EQ(form->Panel3->x(), 200);
    // The height of Panel4 is taken off first. The added 1 rounds an odd remainder up: were Panel4
    // 41 high, 259 pixels would be left and y would be 260 / 2 = 130.
    EXPECT_EQ(form->Panel3->y(), (600 - form->Panel4->height() - 300 + 1) / 2);
}

TEST_F(StdAdoShow, WheelMovesTheListByTheScrollLines)
{
    auto form = makeForm();
    form->show();
    // The viewport gets the wheel events of a table view, so the event is sent there and not to
    // the table.
    QWidget* cells = form->DBG->table()->viewport();
    QWheelEvent down(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                     Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(cells, &down);
    EXPECT_EQ(form->tDBG->recNo(), std::min(1 + TFStdAdo::GetNumScrollLines(), 3));
    QWheelEvent up(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                   Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(cells, &up);
    EXPECT_EQ(form->tDBG->recNo(), 1);
}

} // namespace
} // namespace velmora
