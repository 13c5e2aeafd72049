// The exchange interface's list windows: the call list with its manual transfer and its
// refusal to delete a posted call, the extension list and the minibar products.
#include "support/ExchangeDatabase.h"

#include "core/data/TDDSet.h"
#include "core/rights/FormGlobals.h"
#include "core/ui/FormRegistry.h"
#include "core/feedback/ModalResult.h"
#include "exchange/folio/ManualTransfer.h"
#include "exchange/ui/ExchangeLists.h"
#include "support/MainWindowFixture.h"
#include "exchange/ui/TFGorusmeler.h"
#include "exchange/ui/TFIcHatlar.h"
#include "exchange/ui/TFMinibarYeni.h"
#include "platform/Errors.h"
#include "platform/grid/ui/GridView.h"

#include "support/SantralRows.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <memory>

#include <gtest/gtest.h>

namespace velmora {
namespace VELMORA_TEST_FILE {

// Adds the rows to the grid's selection without clearing it. viewRow() translates each number into
// the row on screen, and the Rows flag extends the one index to the whole row.
void selectRows(GridView* grid, std::initializer_list<int> rows)
{
    for (int row : rows)
        grid->table()->selectionModel()->select(grid->model()->index(grid->model()->viewRow(row), 0),
                                                QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

class CallListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // High enough for the edit button, which opens from level 3; the test without the right
        // lowers it again.
        UserLevel = 7;
        x.exec("INSERT INTO CIN (KNO,ODANO,MADI1) VALUES (5001,'101','Ayşe Kaya')");
        // Inserted out of date order on purpose. Sorted by date, record 1 is the posted call of 14
        // March, record 2 the call of 15 March to 05321234567 and record 3 the one from 2222. The
        // tests count on these positions.
        x.exec("INSERT INTO SANTRAL (TARIH,SAAT,ICHAT,ARANANNO,SURE,KONTUR,FIYAT,AKTARILDI) VALUES "
               "('2024-03-15 00:00:00','1899-12-30 10:06:02','1111','05321234567','00:02:30',3,3,0),"
               "('2024-03-14 00:00:00','1899-12-30 09:00:00','1111','05329999999','00:01:00',1,1,1),"
               "('2024-03-16 00:00:00','1899-12-30 11:00:00','2222','02125555555','00:00:40',1,1,0)");
    }
    // SelectedValue outlives the fixture, so what a list leaves in it would reach the next test.
    void TearDown() override { SelectedValue.clear(); }

    std::unique_ptr<TFGorusmeler> openList()
    {
        auto list = std::make_unique<TFGorusmeler>();
        list->show();
        return list;
    }
    test::ScriptedPrompter& prompter() { return x.env().prompter(); }

    test::ExchangeDatabase x;
};

TEST_F(CallListTest, ListsTheCallsByDateWithTheTransferButton)
{
    auto list = openList();
    EXPECT_EQ(list->windowTitle(), "Görüşmeler");
    EXPECT_EQ(list->EditRec->text(), "&Aktar");
    for (QPushButton* hidden : {list->SelectRec, list->CloneRec, list->BtnDetay})
        EXPECT_TRUE(hidden->isHidden()) << hidden->objectName().toStdString();
    ASSERT_EQ(list->tDBG->recordCount(), 3);
    EXPECT_EQ(list->tDBG->fieldByName("ARANANNO").asString(), "05329999999") << "oldest first";
    const DataField& date = list->tDBG->fieldByName("TARIH");
    EXPECT_EQ(date.displayText(date.value()), "14.03.2024");
    const DataField& time = list->tDBG->fieldByName("SAAT");
    // SAAT is stored with the day 1899-12-30, which must not show; only the time is displayed.
    EXPECT_EQ(time.displayText(time.value()), "09:00:00");
}

TEST_F(CallListTest, OnANewProgramFolderTheFilterBoxesAreThereAndTheCountComesAfterThePage)
{
    // Together with the three calls from SetUp the table holds 453.
    test::fillSantral(x.env().db(), 450); // extensions 100-139
    auto list = openList();
    QLineEdit* box = list->filterBox(QStringLiteral("ICHAT"));
    ASSERT_NE(box, nullptr) << "the design file written at creation lists no columns";
    box->setText(QStringLiteral("1"));
    // The text alone does not filter; the Return key in the box does.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(box, &enter);
    ASSERT_TRUE(list->tDBG->readsInPages());
    // Checked before any events run: the first page is there while the total is still being
    // counted.
    EXPECT_TRUE(list->tDBG->countPending());
    // A count that never arrives ends in a failed check after 20 seconds and not in an endless
    // loop.
    QDeadlineTimer deadline(20000);
    while (list->tDBG->countPending() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    // The 450 calls from extensions 100 to 139 and the two from 1111 match "1", the one from 2222
    // does not: 452.
    EXPECT_EQ(list->tDBG->recordCount(), 452);
    EXPECT_EQ(list->LCount->text(), "Toplam : 452 Kayıt");
    EXPECT_EQ(list->DBG->model()->rowCount(), 452);
}

TEST_F(CallListTest, TheEditButtonTransfersTheCurrentCallByHand)
{
    auto list = openList();
    // Record 2 is the call of 15 March, not yet posted, with a price of 3.
    list->tDBG->setRecNo(2);
    prompter().texts = {QString()};
    list->EditRec->click();
    // The charge lands on folio 5001, the guest SetUp put into room 101, and its amount of 3 is
    // the call's price.
    EXPECT_EQ(x.row("SELECT FOLYONO,BORC,YETKILI FROM FOLYOISL"), (QStringList{"5001", "3", "Oto M"}));
    EXPECT_TRUE(list->tDBG->fieldByName("AKTARILDI").asBoolean()) << "the list shows the posted call";
    EXPECT_EQ(list->tDBG->fieldByName("SACIKLAMA").asString(), "Manuel Aktarım. Aktarılan Kno:5001");

    // Again: refused, nothing charged twice.
    list->EditRec->click();
    EXPECT_EQ(prompter().dialogs.back().text, ManualTransfer::AlreadyTransferred);
    // Still one row: the second click ended in the message before anything was charged.
    EXPECT_EQ(x.count("SELECT COUNT(*) FROM FOLYOISL"), 1);
}

TEST_F(CallListTest, WithoutTheEditRightNoCallIsTransferred)
{
    UserLevel = 2; // no USERD row: the edit button from level 3
    auto list = openList();
    ASSERT_FALSE(list->EditRec->isEnabled());
    list->tDBG->setRecNo(2);
    // A disabled button ignores click(), so the handler is called directly. It has to check the
    // right itself, since a double click does not pass through the button.
    list->EditRecClick(); // as the list's double click does
    EXPECT_TRUE(prompter().dialogs.empty());
    EXPECT_EQ(x.count("SELECT COUNT(*) FROM FOLYOISL"), 0);
}

TEST_F(CallListTest, APostedCallIsNeverDeleted)
{
    auto list = openList();
    // The posted call in a selection keeps every row.
    list->tDBG->setRecNo(3);
    // The current record is an unposted call and the selected row 0 is the posted one of 14 March,
    // so the refusal has to come from the selection.
    selectRows(list->DBG, {0});
    EXPECT_THROW(list->KayitSil(), AppError);
    EXPECT_EQ(x.count("SELECT COUNT(*) FROM SANTRAL"), 3);
    // The refusal comes before the question whether to delete.
    EXPECT_TRUE(prompter().asked.empty()) << "nothing is asked";

    // A call the exchange posted after the list was read is kept too.
    x.exec("UPDATE SANTRAL SET AKTARILDI=1 WHERE ICHAT='2222'");
    list->tDBG->setRecNo(3);
    try {
        // Reaching the line after this call means nothing was thrown, and that is reported as a
        // failure.
        list->KayitSil();
        ADD_FAILURE() << "a posted call was deleted";
    } catch (const AppError& e) {
        EXPECT_EQ(e.message(), TFGorusmeler::PostedNotDeleted);
    }

    // Record 2 is unposted, so with Yes queued for the question it is deleted, and the other two
    // calls stay.
    list->tDBG->setRecNo(2);
    prompter().results = {ModalResult::Yes};
    list->KayitSil();
    EXPECT_EQ(x.count("SELECT COUNT(*) FROM SANTRAL"), 2);
    EXPECT_EQ(x.count("SELECT COUNT(*) FROM SANTRAL WHERE ARANANNO='05321234567'"), 0);
}

TEST_F(CallListTest, TheListsAreRegisteredWithTheOpener)
{
    InstallExchangeLists();
    const struct {
        const char* formClass;
        const char* table;
    } cases[] = {{"TFGorusmeler", "SANTRAL"}, {"TFIcHatlar", "ICHAT"}, {"TFMinibarYeni", "MINIBAR"}};
    for (const auto& c : cases) {
        // The registry hands over a new form, which the unique_ptr deletes at the end of each
        // round.
        std::unique_ptr<QDialog> form(FormRegistry::create(QString::fromLatin1(c.formClass)));
        auto* list = dynamic_cast<TFStdAdo*>(form.get());
        ASSERT_NE(list, nullptr) << c.formClass;
        // The table name is set by the constructor; the form is never shown here.
        EXPECT_EQ(list->tDBG->eTableName, QString::fromLatin1(c.table));
        // InstallExchangeLists() registers for the whole process, so each class is taken out again
        // for the tests that follow.
        FormRegistry::unregisterClass(QString::fromLatin1(c.formClass));
    }
}

TEST_F(CallListTest, ExtensionsAreListed)
{
    TFIcHatlar list;
    list.show();
    EXPECT_EQ(list.windowTitle(), "İç Hatlar");
    // SetUp adds no extensions, so these two come with the test database.
    EXPECT_EQ(list.tDBG->recordCount(), 2);
}

TEST_F(CallListTest, MinibarProductsTakeTheirNamesFromTheFinishedProducts)
{
    x.exec("INSERT INTO STOK (STOKID,KODU,ADI,TURU) VALUES (501,'SU','Su','Mamul'),(502,'HAM','Un','Hammadde')");
    x.exec("INSERT INTO MINIBAR (KODU,DOVIZKODU,FIYAT,STOKID) VALUES ('01','TL',2.5,501),('02','TL',1,502)");
    TFMinibarYeni list;
    list.show();
    // Of the two stock items only the one with TURU 'Mamul' is loaded, so product 02, which points
    // to 502, finds no name below.
    EXPECT_EQ(list.tStok->recordCount(), 1);
    ASSERT_EQ(list.tDBG->recordCount(), 2);
    list.tDBG->first();
    EXPECT_EQ(list.tDBG->fieldByName("LURUNADI").asString(), "Su");
    EXPECT_EQ(list.tDBG->fieldByName("LURUNKODU").asString(), "SU");
    list.tDBG->next();
    EXPECT_TRUE(list.tDBG->fieldByName("LURUNADI").isNull()) << "only finished products";
}

TEST_F(CallListTest, MinibarProductsAreFoundByTheProductsName)
{
    x.exec("INSERT INTO STOK (STOKID,KODU,ADI,TURU) VALUES (501,'SU','Su','Mamul'),(503,'KOLA','Kola','Mamul')");
    x.exec("INSERT INTO MINIBAR (KODU,DOVIZKODU,FIYAT,STOKID) VALUES ('01','TL',2.5,501),('03','TL',5,503)");
    QDir(x.env().folder().path()).mkpath("Tnm");
    // The design file has to exist before the list is created. Its LURUNADI line is what gives the
    // list a filter box for the product name.
    x.env().folder().writeFile("Tnm/FMinibar.tnm", "[Alanlar]\r\nKODU=Kodu,40\r\nLURUNADI=Urun,120\r\nFIYAT=Fiyat,50\r\n");
    TFMinibarYeni list;
    list.show();
    QLineEdit* name = list.filterBox("LURUNADI");
    ASSERT_NE(name, nullptr);
    name->setText("ko");
    list.Filitrele();
    // "ko" finds "Kola" in spite of the capital letter, and through the looked-up name: the
    // MINIBAR row itself only holds the STOKID 503.
    ASSERT_EQ(list.tDBG->recordCount(), 1);
    EXPECT_EQ(list.tDBG->fieldByName("KODU").asString(), "03");
    EXPECT_EQ(list.tDBG->fieldByName("LURUNADI").asString(), "Kola");
}

// A close that raises while the minibar list goes is written to the error log; thrown from
// its destructor it had ended the program.
TEST_F(CallListTest, AMinibarListWhoseCloseRaisesGoesAndLogsTheError)
{
    auto list = std::make_unique<TFMinibarYeni>();
    list->show();
    list->tDBG->events.beforeClose = [](DataSet&) { throw AppError(QStringLiteral("liste kapanamadi")); };
    // Destroying the list closes its data set, which runs the handler above. The exception has to
    // be caught on the way, since one leaving a destructor ends the program.
    list.reset();
    EXPECT_TRUE(x.env().folder().readFile("Errors/ErrorLog.Txt").contains("liste kapanamadi"));
}

// A call from the DS200 stand-in for a room without a guest stays unposted in the call list,
// is transferred by hand once a guest is in, and then cannot be deleted.
class CallListEndToEndTest : public test::MainWindowTest {
protected:
    CallListEndToEndTest()
    {
        // Seeded in the constructor, so the rows are there before the exchange starts. Extension
        // 2222 belongs to room 102, and no guest is entered yet.
        env.run({"INSERT INTO ICHAT (KODU,YERI) VALUES ('1111','101'),('2222','102')",
                 "INSERT INTO ODALAR (ODANO,DURUM) VALUES ('101','KIRLI'),('102','TEMIZ')",
                 "INSERT INTO DEPART (KODU,STDGELIRGRUBU) VALUES ('07','TEL')"});
    }
};

TEST_F(CallListEndToEndTest, AnUnpostedCallIsTransferredByHandAndThenKept)
{
    UserLevel = 7;
    startExchange();
    TFMain& window = openWindow(false);
    ASSERT_TRUE(window.runtime().linkUp());
    stub->sendRecord(test::ExchangeDatabase::callRecord("10:06:02", "00:02:30", "2222", "   3", "05321234567")
                         .toLatin1()
                     + "\r\n");
    // The reply shows that the record has arrived; dispatching before that would find nothing to
    // store.
    ASSERT_TRUE(test::pumpUntil([&] { return !stub->replies().isEmpty(); }));
    // Runs the dispatch at once without waiting for its timer. The list below is created
    // afterwards and so reads the stored call.
    window.runtime().TimerGenelDosyaTimer();

    TFGorusmeler list;
    list.show();
    ASSERT_EQ(list.tDBG->recordCount(), 1);
    EXPECT_FALSE(list.tDBG->fieldByName("AKTARILDI").asBoolean());

    // The guest checks in after the call was stored, so only the transfer by hand can bring the
    // charge to folio 7001.
    env.run({"INSERT INTO CIN (KNO,ODANO,MADI1) VALUES (7001,'102','Ali Can')"});
    env.prompter().texts = {QString()};
    list.EditRecClick();
    EXPECT_EQ(env.text("SELECT FOLYONO FROM FOLYOISL"), "7001");
    EXPECT_TRUE(list.tDBG->fieldByName("AKTARILDI").asBoolean());

    // The same call was open a moment ago; the transfer alone makes it undeletable, and its row
    // stays in the table.
    EXPECT_THROW(list.KayitSil(), AppError);
    EXPECT_EQ(env.count("SELECT COUNT(*) FROM SANTRAL"), 1);
}

} // namespace
} // namespace velmora
