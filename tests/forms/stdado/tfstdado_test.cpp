/*
 * Runs the list form against a test database and checks what it shows: the SQL statement, the
 * record count, the filter boxes, the tabs, the columns and the design file under Tnm. A test that
 * needs its own design writes it before it makes the form, then shows the form and works its
 * controls. Conditions from the dataset's filter, the filter boxes, the current tab and the extra
 * filter are joined with AND into one WHERE clause. The expected counts rest on the three SANTRAL
 * rows that the fixture supplies.
 */
#include "forms/stdado/TFStdAdo.h"

#include "forms/stdado/TFKolonD.h"

#include "core/data/TDDSet.h"
#include "core/datamodule/DataModuleGlobals.h"
#include "platform/CodePage.h"
#include "platform/FormatSettings.h"
#include "platform/grid/ui/GridView.h"
#include "support/RowsAsText.h"
#include "support/StdAdoFixture.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QImage>
#include <QPixmap>
#include <QTableView>
#include <QToolButton>
#include <gtest/gtest.h>

namespace velmora {
namespace VELMORA_TEST_FILE {

using StdAdoForm = test::StdAdoFixture;

TEST_F(StdAdoForm, FirstShowListsTheLimitedTableAndFillsTheDesignFile)
{
    // No design is written beforehand, so the form has to work from its defaults and leave a full
    // design file behind.
    auto form = makeForm();
    form->show();
    // The statement is compared whole, so the two spaces after the limit and the blank at the end
    // count too.
    EXPECT_EQ(form->commandText(), "SELECT TOP 1000  * FROM [SANTRAL] ORDER BY TARIH ");
    EXPECT_EQ(form->tDBG->recordCount(), 3);
    EXPECT_EQ(form->LCount->text(), "Toplam : 3 Kayıt");
    // Without an [Alanlar] section the list takes one column for each field of the dataset.
    EXPECT_EQ(form->listColumns().size(), size_t(form->tDBG->fieldCount()));
    // Creation writes the window state and row limit, the first show the columns and the rest
    // (code page 1254).
    const QByteArray expected = CodePage::encodeText(
        QStringLiteral("[Gorunum]\r\nIlk Form Buyuklugu (1:Normal,2:Max)=1\r\n"
                       "[Max]\r\nAçılırken Max Kayıt=1000\r\n"
                       "[Alanlar]\r\nNO=NO,100\r\nTARIH=TARIH,100\r\nSAAT=SAAT,100\r\nICHAT=ICHAT,100\r\n"
                       "ARANANNO=ARANANNO,100\r\nSURE=SURE,100\r\nKONTUR=KONTUR,100\r\nFIYAT=FIYAT,100\r\n"
                       "NOTE=NOTE,100\r\nAKTARILDI=AKTARILDI,100\r\nKCN=KCN,100\r\nSACIKLAMA=SACIKLAMA,100\r\n"
                       "[Genel]\r\nTarih Filitresi Aktif=0\r\nListeden Bilgi Girilemesin=0\r\n"
                       "[Başlık]\r\nListe Başlığı=Santral\r\nKart Başlığı=Santral\r\nDetay Başlığı=Santral\r\n"
                       "[Ilk Formdaki Tab Ayarlari]\r\nTab de kullanilacak Alan=\r\n"));
    // The comparison is byte for byte, so a wrong code page for letters such as ç or ı fails just
    // as a changed order of sections or keys does.
    EXPECT_EQ(env.folder().readFile("Tnm/FSantral.tnm").toStdString(), expected.toStdString());
}

TEST_F(StdAdoForm, RowLimitIsTheFormsOwn)
{
    // A limit of 2 lies below the three rows of the table, so the limit is what decides how much
    // is listed.
    design(QStringLiteral("[Max]\r\nAçılırken Max Kayıt=2\r\n"));
    auto form = makeForm();
    form->show();
    // The design's limit stays with this form: the global default still reads 1000 after the form
    // was made and shown with 2.
    EXPECT_EQ(DefaultMaxRecords, "1000");
    EXPECT_EQ(form->commandText(), "SELECT TOP 2  * FROM [SANTRAL] ORDER BY TARIH ");
    // When the limit cuts the list, the label gives up the total and says that these are the first
    // 2 records.
    EXPECT_EQ(form->LCount->text(), "İlk 2 Kayıt ... Hepsi İçin % İle Filitreleyiniz... ");
}

TEST_F(StdAdoForm, BoxesTabsAndExtraFilterMakeTheStatement)
{
    design(QStringLiteral("[Alanlar]\r\nICHAT=Dahili,60\r\nFIYAT=Fiyat,50\r\nTARIH=Tarih,80\r\nYOK=Yok,40\r\n"
                          "[Ilk Formdaki Tab Ayarlari]\r\nTab de kullanilacak Alan=AKTARILDI\r\n"
                          "1=0:: aktarılmadı\r\n"));
    auto form = makeForm();
    // The dataset's own filter has to be set before show. It is then the first term of every
    // condition expected below.
    form->tDBG->eFilter = "FIYAT<100";
    form->show();
    ASSERT_EQ(form->listColumns().size(), 3u); // the unknown field is skipped
    EXPECT_EQ(form->filterBox("YOK"), nullptr);
    QLineEdit* ichat = form->filterBox("ICHAT");
    ASSERT_NE(ichat, nullptr);
    // The label carries the field name ICHAT, not the caption Dahili that the design gives the
    // column.
    EXPECT_EQ(form->LBul->text(), "ICHAT");

    // The quote tests the escaping: O'B is doubled to O''B and gets a % behind it, so the box
    // searches for a beginning. With a box filled the statement also loses its TOP limit.
    ichat->setText("O'B");
    form->btnFilitrele->click();
    EXPECT_EQ(form->commandText(), "SELECT  * FROM [SANTRAL] WHERE FIYAT<100 AND [ICHAT]  LIKE 'O''B%' ORDER BY TARIH ");
    EXPECT_EQ(form->tDBG->recordCount(), 1);

    // The box is emptied first, so that the tab and the extra filter alone add to the dataset's
    // filter. The design's entry "1=0:: aktarılmadı" gives tab 1 the value 0, which becomes
    // AKTARILDI=0; the extra filter goes last.
    ichat->clear();
    form->TabG->setCurrentIndex(1);
    form->setExtraFilter("FIYAT>5");
    EXPECT_EQ(form->AllFilter, "FIYAT<100 AND AKTARILDI=0 AND FIYAT>5");
    EXPECT_EQ(form->tDBG->recordCount(), 1);

    // Clearing the boxes keeps the tab and the extra filter.
    form->SBSil->click();
    EXPECT_EQ(form->AllFilter, "FIYAT<100 AND AKTARILDI=0 AND FIYAT>5");
}

TEST_F(StdAdoForm, LookupBoxSearchesTheLookupTable)
{
    // These three rows are also the three entries that the drop-down list must offer at the end of
    // the test.
    env.run({"INSERT INTO ICHAT (KODU, YERI) VALUES ('101', 'O''Donnell'), ('201', 'Salon'), ('O''B', 'Ofis')"});
    design(QStringLiteral("[Alanlar]\r\nICHAT=Dahili,60\r\nODA=Oda,80\r\n"));
    // The lookup dataset is declared before the form and so destroyed after it. The form's ODA
    // field keeps a pointer to it, so this order must stay.
    TDDSet rooms(&env.db());
    rooms.eTableName = "ICHAT";
    rooms.open();
    auto form = makeForm();
    // The fields are made by hand before show, because ODA is no column of SANTRAL and could not
    // come out of the query's result.
    form->tDBG->addField("NO", FieldKind::AutoInc);
    form->tDBG->addField("TARIH", FieldKind::DateTime);
    form->tDBG->addField("ICHAT", FieldKind::WideString, 10);
    DataField& room = form->tDBG->addField("ODA", FieldKind::WideString, 30, FieldRole::Lookup);
    // The lookup takes ICHAT from the row, finds it in KODU of the other table and shows YERI: a
    // row with ICHAT 101 shows O'Donnell.
    room.lookupDataSet = &rooms;
    room.keyFields = "ICHAT";
    room.lookupKeyFields = "KODU";
    room.lookupResultField = "YERI";
    form->show();
    QLineEdit* box = form->filterBox("ODA");
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isEnabled());
    EXPECT_EQ(form->DBG->column("ODA")->color, QColor(0xFF, 0xFF, 0x80)); // light yellow $80FFFF

    // ODA cannot stand in the WHERE clause itself, so the text is searched in YERI and the keys
    // found there select the rows through ICHAT. The lower-case o'd still finds O'Donnell.
    box->setText("o'd");
    form->btnFilitrele->click();
    EXPECT_EQ(form->AllFilter, "(ICHAT IN (SELECT KODU FROM ICHAT WHERE [YERI]  LIKE 'o''d%'))");
    ASSERT_EQ(form->tDBG->recordCount(), 1);
    EXPECT_EQ(form->tDBG->fieldByName("ODA").asString(), "O'Donnell");

    // Delete on the lookup cell empties the row's key.
    QTableView* table = form->DBG->table();
    table->setCurrentIndex(table->model()->index(0, form->DBG->columnIndex("ODA")));
    // The key acts on the selected cell: ODA has no stored value of its own, so what is emptied is
    // ICHAT, and the row goes into edit mode for it.
    key(table, Qt::Key_Delete);
    EXPECT_TRUE(form->tDBG->isEditing());
    EXPECT_TRUE(form->tDBG->fieldByName("ICHAT").isNull());
    // Cancelling brings the key back, so the next step starts from an unchanged row.
    form->tDBG->cancel();

    // Entering the lookup column while the row is edited drops its list down.
    table->setCurrentIndex(table->model()->index(0, form->DBG->columnIndex("ICHAT")));
    // The row is put into edit mode while ICHAT is current. The move to ODA is then a real change
    // of cell within an edited row, which is what opens the list.
    form->tDBG->edit();
    table->setCurrentIndex(table->model()->index(0, form->DBG->columnIndex("ODA")));
    auto* list = table->viewport()->findChild<QComboBox*>();
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->view()->isVisible());
    EXPECT_EQ(list->count(), 3);
}

TEST_F(StdAdoForm, TabsFromTheirStatementAndADateBarThatKeepsItsCondition)
{
    design(QStringLiteral("[Ilk Formdaki Tab Ayarlari]\r\nTab de kullanilacak Alan=ICHAT\r\n"
                          "SQL=SELECT DISTINCT ICHAT FROM SANTRAL ORDER BY ICHAT\r\n"));
    auto form = makeForm();
    form->show();
    QStringList tabs;
    for (int i = 0; i < form->TabG->count(); ++i)
        tabs << form->TabG->tabText(i);
    // Tab 0 is HEPSI and carries no condition; the values of the statement follow in its order,
    // each with its number as the shortcut.
    EXPECT_EQ(tabs, QStringList({"&0 HEPSI", "&1 101", "&2 201", "&3 O'B"}));
    form->TabG->setCurrentIndex(3);
    // The value is quoted and its own quote doubled; unescaped, O'B would end the SQL text early.
    EXPECT_EQ(form->TabFilitresi, "ICHAT='O''B'");
    EXPECT_EQ(form->tDBG->recordCount(), 1);
    EXPECT_TRUE(form->tDBG->eTop.isEmpty()); // a tab lifts the row limit
    form->TabG->setCurrentIndex(0);
    EXPECT_EQ(form->TabFilitresi, "");
    EXPECT_EQ(form->tDBG->recordCount(), 3);

    // The new design replaces the first one, and a second form is made to read it.
    design(QStringLiteral("[Ilk Formdaki Tab Ayarlari]\r\nTab de kullanilacak Alan=TARIH\r\n1=12.03.2024\r\n2=yarın\r\n"));
    auto dated = makeForm();
    dated->show();
    dated->TabG->setCurrentIndex(1);
    // Two of the three rows are dated 12.03.2024.
    EXPECT_EQ(dated->tDBG->recordCount(), 2);
    const QString before = dated->TabFilitresi;
    dated->TabG->setCurrentIndex(2); // no date: the old condition stays, told in Turkish
    EXPECT_EQ(dated->TabFilitresi, before);
    EXPECT_EQ(dated->tDBG->recordCount(), 2);
    // The message is read from the prompter, so the test needs nobody to close a dialog.
    ASSERT_FALSE(env.prompter().shownTexts().isEmpty());
    EXPECT_TRUE(env.prompter().shownTexts().back().contains("geçerli bir tarih değil"));
}

TEST_F(StdAdoForm, FilterTwiceReadsOnceAndARefusedStatementKeepsTheList)
{
    auto form = makeForm();
    form->show();
    // The row is added without the form's knowledge. Whether the count is 3 or 4 afterwards tells
    // whether the list was read again.
    env.run({"INSERT INTO SANTRAL (TARIH, ICHAT, FIYAT, AKTARILDI) VALUES ('2024-03-14 00:00:00', '301', 1, 0)"});
    // The conditions are the same as at the first read, so the click leaves the list alone and the
    // count stays at 3.
    form->btnFilitrele->click();
    EXPECT_EQ(form->tDBG->recordCount(), 3);

    const QString before = form->commandText();
    // The unknown column makes the database refuse the statement. The error reaches the caller,
    // but the form must go back to the statement that worked.
    EXPECT_ANY_THROW(form->setExtraFilter("NOSUCHCOLUMN=1"));
    EXPECT_EQ(form->commandText(), before);
    EXPECT_TRUE(form->tDBG->isActive());
    // The count of 4 shows that the old statement was run again after the refusal: this read
    // brings in the row added above.
    EXPECT_EQ(form->tDBG->recordCount(), 4);
}

TEST_F(StdAdoForm, KeysOnTheBoxesAndTheForm)
{
    design(QStringLiteral("[Alanlar]\r\nICHAT=Dahili,60\r\nTARIH=Tarih,80\r\n"));
    auto form = makeForm();
    form->show();
    QLineEdit* date = form->filterBox("TARIH");
    ASSERT_NE(date, nullptr);
    // The expected text is a fixed day, so this relies on the fixture holding the form's today at
    // 12.03.2024.
    key(date, Qt::Key_Up); // an empty date box gets today
    EXPECT_EQ(date->text(), "12.03.2024");
    // In a filled date box Down moves one day on, from the 12th to the 13th.
    key(date, Qt::Key_Down);
    EXPECT_EQ(date->text(), "13.03.2024");
    // Return in a box applies the filter without a click on the button; one row is dated the 13th.
    key(date, Qt::Key_Return);
    EXPECT_EQ(form->tDBG->recordCount(), 1);

    QLineEdit* ichat = form->filterBox("ICHAT");
    key(ichat, Qt::Key_Up); // not a date box: nothing
    EXPECT_EQ(ichat->text(), "");

    // Escape is sent to the grid's table, where the focus usually is, and still has to close the
    // form.
    key(form->DBG->table(), Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible());
}

TEST_F(StdAdoForm, TitlesAreColouredRowsStripedAndATitleClickSorts)
{
    design(QStringLiteral("[Alanlar]\r\nICHAT=Dahili,60\r\nFIYAT=Fiyat,50\r\n"));
    auto form = makeForm();
    // The size is set before show so that there is room for the rows whose pixels are read below.
    form->resize(800, 600);
    form->show();
    EXPECT_TRUE(form->tDBG->isPaged());
    const GridColumn* fiyat = form->DBG->column("FIYAT");
    ASSERT_NE(fiyat, nullptr);
    EXPECT_EQ(fiyat->caption, "Fiyat");
    EXPECT_EQ(fiyat->titleBackground, QColor(0x80, 0, 0)); // $000080
    EXPECT_EQ(fiyat->titleColor, QColor(Qt::white));
    EXPECT_TRUE(fiyat->titleFont && fiyat->titleFont->bold());
    EXPECT_EQ(fiyat->titleAlignment, Qt::AlignRight); // a number's title
    // The alignment is optional: a text column leaves it unset, which is not the same as setting
    // it to left.
    EXPECT_FALSE(form->DBG->column("ICHAT")->titleAlignment);

    // Record 1 on the window colour, record 2 on light grey.
    QTableView* table = form->DBG->table();
    const QImage cells = table->viewport()->grab().toImage();
    // The sample point lies 3 pixels inside the column's right edge and 2 below the row's top, to
    // hit the background and not the text. Model rows count from 0, so row 1 is record 2 (grey)
    // and row 2 is record 3 (window colour).
    const int x = table->columnViewportPosition(0) + table->columnWidth(0) - 3;
    EXPECT_EQ(QColor(cells.pixel(x, table->rowViewportPosition(1) + 2)), QColor(0xE6, 0xE6, 0xE6));
    EXPECT_EQ(QColor(cells.pixel(x, table->rowViewportPosition(2) + 2)),
              table->palette().color(QPalette::Base));

    const int column = form->DBG->columnIndex("FIYAT");
    // The header's signal is emitted directly, so the test does not depend on where the title lies
    // on the screen.
    emit table->horizontalHeader()->sectionClicked(column);
    EXPECT_EQ(form->commandText(), "SELECT TOP 1000  * FROM [SANTRAL] ORDER BY FIYAT ");
    EXPECT_EQ(form->DBG->column("FIYAT")->color, QColor(0xFF, 0xFF, 0xBB)); // the marker $BBFFFF
    // The sort is ascending, so the current record after the read holds the lowest FIYAT.
    EXPECT_EQ(form->tDBG->fieldByName("FIYAT").asFloat(), 3.75);
    emit table->horizontalHeader()->sectionClicked(column); // again: the dataset's own order
    EXPECT_EQ(form->commandText(), "SELECT TOP 1000  * FROM [SANTRAL] ORDER BY TARIH ");
    // An invalid colour means that the column has none of its own: the sort marker went away
    // together with the sort.
    EXPECT_FALSE(form->DBG->column("FIYAT")->color.isValid());
}

TEST_F(StdAdoForm, BooleansReadYesOrNoAndDatesAreTypedIntoAMask)
{
    env.run({"UPDATE SANTRAL SET TARIH = '2024-03-11 10:30:00' WHERE ICHAT = '101'"}); // the first row
    design(QStringLiteral("[Alanlar]\r\nTARIH=Tarih,90\r\nSAAT=Saat,60\r\nAKTARILDI=Aktarıldı,60\r\nICHAT=Dahili,60\r\n"));
    auto form = makeForm();
    form->show();
    QTableView* table = form->DBG->table();
    // Reads the display text from the model, as the view would paint it. The column is looked up
    // by field name at each call, so the design's order does not matter.
    const auto shown = [&](int row, const char* field) {
        return table->model()->index(row, form->DBG->columnIndex(field)).data().toString();
    };
    EXPECT_EQ(shown(0, "AKTARILDI"), "Evet");
    EXPECT_EQ(shown(1, "AKTARILDI"), "Hayır");
    EXPECT_EQ(shown(0, "ICHAT"), "101");
    // The list's fields are made again as it is read: a box filter keeps the texts.
    form->filterBox("ICHAT")->setText("%");
    // The box holds % and the form adds its own, which gives '%%'. That matches any ICHAT that is
    // not NULL, so the rows stay while the list is read anew.
    form->Filitrele();
    EXPECT_EQ(form->commandText(), "SELECT  * FROM [SANTRAL] WHERE [ICHAT]  LIKE '%%' ORDER BY TARIH ");
    EXPECT_EQ(shown(0, "AKTARILDI"), "Evet");

    EXPECT_EQ(form->DBG->column("TARIH")->editMask, "!99/99/0000;1;_");
    EXPECT_TRUE(form->DBG->column("SAAT")->editMask.isEmpty()); // a time of day
    EXPECT_TRUE(form->DBG->column("ICHAT")->editMask.isEmpty());

    // The date cell's editor: the day in the mask, the time of day kept; blank is NULL; a day
    // that does not exist leaves the value and tells why.
    const QModelIndex cell = table->model()->index(0, form->DBG->columnIndex("TARIH"));
    QAbstractItemDelegate* delegate = table->itemDelegate();
    // The delegate is called by hand in the order a view uses: create the editor, fill it, write
    // it back. The pointer owns the editor although the viewport is its parent; declared after the
    // form, it is destroyed first and takes itself off the parent.
    std::unique_ptr<QWidget> editor(delegate->createEditor(table->viewport(), QStyleOptionViewItem(), cell));
    auto* edit = qobject_cast<QLineEdit*>(editor.get());
    ASSERT_NE(edit, nullptr);
    // In a Qt mask 9 is a required digit and 0 an optional one, while the column's mask uses them
    // the other way round. So 99/99/0000 becomes 00.00.9999, and a day of one digit can be typed.
    EXPECT_EQ(edit->inputMask(), "00.00.9999;_");
    delegate->setEditorData(edit, cell);
    EXPECT_EQ(edit->text(), "11.03.2024");
    // Reads the table itself and not the cell, so it proves that the value was saved. The row is
    // found by ICHAT because TARIH is what changes.
    const auto stored = [&] {
        return test::rowsAsText(env.db(), QStringLiteral("SELECT TARIH FROM SANTRAL WHERE ICHAT = '101'")).value(0);
    };
    const struct {
        const char* typed;
        const char* stored;
    } cases[] = {{"14.03.2024", "2024-03-14 10:30:00"}, {"1.4.2024", "2024-04-01 10:30:00"},
                 {"31.02.2024", "2024-04-01 10:30:00"}, {"", "NULL"}};
    // The cases build on each other: 31.02.2024 is refused, so the expected value is the
    // 2024-04-01 10:30:00 that the case before it stored. Changing their order changes the
    // expected values.
    for (const auto& c : cases) {
        edit->setText(QString::fromUtf8(c.typed));
        delegate->setModelData(edit, table->model(), cell);
        EXPECT_EQ(stored(), QString::fromUtf8(c.stored)) << c.typed;
    }
}

TEST_F(StdAdoForm, TheDateCheckBoxStands101PixelsLeftOfTheExtraFilter)
{
    design(QStringLiteral("[Genel]\r\nTarih Filitresi Aktif=1\r\n[Alanlar]\r\nTARIH=Tarih,90\r\nICHAT=Dahili,60\r\n"));
    auto form = makeForm();
    form->resize(900, 600);
    form->show();
    ASSERT_TRUE(form->cbTarihFiltreVar->isVisible());
    form->setExtraFilter("FIYAT>5");
    // Showing the extra filter alters the bar's layout, and Qt would recompute it at a later
    // event. Activating it now makes the positions compared below the current ones.
    form->GBALt->layout()->activate();
    ASSERT_TRUE(form->EkFilitre->isVisible());
    EXPECT_EQ(form->EkFilitre->x() - form->cbTarihFiltreVar->x(), 101);
}

TEST_F(StdAdoForm, ColumnChooserSharesTheWidthAndSavingKeepsWideColumns)
{
    design(QStringLiteral("[Alanlar]\r\nICHAT=Dahili,60\r\nFIYAT=Fiyat,50\r\nTARIH=Tarih,80\r\n"));
    auto form = makeForm();
    form->show();
    form->DBG->resize(809, 300);
    env.prompter().texts = {QString()}; // the (empty) system password
    QStringList offered;
    // The hook takes the place of the dialog's run: it works the chooser's lists directly, and its
    // 1 is the accepted result of a dialog.
    form->runColumnChooser = [&](TFKolonD& chooser) {
        for (int i = 0; i < chooser.SrcList->count(); ++i)
            offered << chooser.SrcList->item(i)->text();
        EXPECT_TRUE(chooser.ExcludeBtn->isEnabled());
        // The chosen list holds the design's columns in order, so index 1 is FIYAT. takeItem hands
        // the item over to the caller, who has to delete it.
        delete chooser.DstList->takeItem(1); // FIYAT out
        chooser.SrcList->findItems("SAAT", Qt::MatchExactly).front()->setSelected(true);
        chooser.IncludeBtnClick();
        return 1;
    };
    form->AlanlarListedenSe1Click();
    EXPECT_TRUE(offered.contains("SAAT"));
    EXPECT_FALSE(offered.contains("ICHAT"));
    IniFile& ini = form->designFile().ini();
    // The columns that stay keep their order and the new one goes to the end.
    EXPECT_EQ(ini.keys("Alanlar"), QStringList({"ICHAT", "TARIH", "SAAT"}));
    // Only the width is replaced for a column that stays, so Dahili survives; SAAT is new and
    // takes its field name as caption.
    EXPECT_EQ(ini.readString("Alanlar", "ICHAT"), "Dahili,257");
    EXPECT_EQ(ini.readString("Alanlar", "SAAT"), "SAAT,250");
    // The form follows the new design at once: a box for SAAT appears and the one for FIYAT is
    // gone.
    ASSERT_EQ(form->listColumns().size(), 3u);
    EXPECT_NE(form->filterBox("SAAT"), nullptr);
    EXPECT_EQ(form->filterBox("FIYAT"), nullptr);

    // Saving drops the columns narrower than 11 pixels.
    QHeaderView* header = form->DBG->table()->horizontalHeader();
    // 10 pixels is the largest whole width that still falls under the limit.
    header->resizeSection(form->DBG->columnIndex("TARIH"), 10);
    form->ListeAlanlarnKaydet1Click();
    EXPECT_EQ(ini.keys("Alanlar"), QStringList({"ICHAT", "SAAT"}));
}

} // namespace
} // namespace velmora
