/*
 * Checks how one minibar record from the telephone exchange turns into bookings in a test
 * database. A record goes through MinibarIsle, and the tests then read back the check (ADISYON),
 * its lines (ADSSATIR), the folio rows (FOLYOISL), the number counters and the day's minibar list.
 * They cover the arithmetic, discounts, rooms without a guest, and failures that must leave no
 * booking behind. Check numbers depend on the order of sales within a test, so adding a sale
 * shifts the numbers expected after it.
 */
#include "support/ExchangeDatabase.h"

#include "platform/Errors.h"

#include <gtest/gtest.h>

namespace velmora::test {
namespace VELMORA_TEST_FILE {

// Products 01 "Su" (2.5, group MB) and 03 "Kola" (5, group MB2); extension 1111 lies in
// room 101 with the guest 5001, extension 2222 in room 102 without one.
class MinibarSaleTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so tables and counters start afresh and the
    // first check of a test is number 1.
    ExchangeDatabase x;

    MinibarSaleTest()
    {
        // GGRUP differs between the two products so that one sale of both has to be split into two
        // folio rows.
        x.exec("INSERT INTO STOK (STOKID,ADI,GGRUP) VALUES (501,'Su','MB'),(503,'Kola','MB2')");
        x.exec("INSERT INTO MINIBAR (KODU,FIYAT,STOKID) VALUES ('01',2.5,501),('03',5,503)");
    }

    // The consumption text is a run of three-character groups, a two-digit product code and a
    // one-digit quantity: "012035" is 2 of product 01 and 5 of product 03. The record's date and
    // time are fixed; expectations use the program date and 10:00 instead.
    void minibar(const QString& extension, const QString& consumption)
    {
        x.handlers().MinibarIsle(ExchangeDatabase::frameLine(
            QStringLiteral("B %1 15/03/24 10:06:02   %2").arg(extension, consumption)));
    }
    QStringList minibarLines() { return x.dayLists().lines(DayList::Minibar); }
    // The discount runs from the day before the program date to the day after and names
    // departments 44 and 45 in one comma-separated field. INDID is fixed at 7, so a test that
    // tries several rates deletes the old row first.
    void addDiscount(double rate)
    {
        x.exec("INSERT INTO INDTANIM (INDID,INDORAN,BASTARIH,SONTARIH,DEPART,URUNGRUBU,GELISS) "
               "VALUES (7,?,?,?,'44,45','',0)",
               {rate, x.programDate().addDays(-1), x.programDate().addDays(1)});
    }
    int rows(const char* table) { return x.count(QStringLiteral("SELECT COUNT(*) FROM ") + table); }
};

TEST_F(MinibarSaleTest, ConsumptionGroupsBecomeCheckLines)
{
    // "0120" has one whole group, 2 x 2.5 = 5, and a leftover "0" that is dropped. "01" has no
    // whole group, so not even an empty check is made. "01x" is a whole group whose quantity is no
    // digit: it still gives a line, with amount 0.
    const struct {
        const char* consumption;
        int lines;       // ADSSATIR
        int dayLines;    // ".mnb"
        double subtotal; // STOPLAM
    } cases[] = {
        {"012035", 2, 2, 30},
        {"0120", 1, 1, 5},
        {"01", 0, 0, 0},
        {"01x", 1, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.consumption);
        // The subtotal below is read without a WHERE, so an earlier case's check must be gone.
        for (const char* table : {"ADISYON", "ADSSATIR", "FOLYOISL"})
            x.exec(QStringLiteral("DELETE FROM ") + table);
        // The day list is not emptied between cases, so only its growth is compared.
        const int before = minibarLines().size();
        minibar("1111", c.consumption);
        EXPECT_EQ(rows("ADSSATIR"), c.lines);
        EXPECT_EQ(minibarLines().size() - before, c.dayLines);
        if (c.dayLines > 0)
            EXPECT_DOUBLE_EQ(x.number("SELECT STOPLAM FROM ADISYON"), c.subtotal);
        else
            EXPECT_EQ(rows("ADISYON"), 0);
    }
}

TEST_F(MinibarSaleTest, BooksTheGuestsCheckLinesAndFolioRowsPerRevenueGroup)
{
    minibar("1111", "012035");

    // The subtotal is 2 x 2.5 + 5 x 5 = 30. Both times are 10:00 although the record says
    // 10:06:02, so they do not come from the record.
    EXPECT_EQ(x.row("SELECT FISCOUNTER,DEPKODU,MASANO,TARIH,ASAATI,KSAATI,FISNO,GARSONKODU,YETKILIKODU,TUR,"
                    "MUSTERIKODU,MUSTERIADI,INDORAN,INDTOPLAM,OACIK,MODANO,FISLI,FUNVANI,STOPLAM,TOPLAM FROM ADISYON"),
              (QStringList{"1", "44", "Z44", x.programDate().toString("yyyy-MM-dd 00:00:00"), "10:00", "10:00", "1",
                           "Otm.", "Otm.", "SATIS", "5001", "Ayşe Kaya", "0", "0", "0", "101", "1", "0", "30", "30"}));
    EXPECT_EQ(x.row("SELECT FISCOUNTER,STOKID,ADET,BIRIMFIYAT,TUTAR,YAZ,GARSONKODU,SIP,INDORAN,INDID,GGRUP,HHOUR "
                    "FROM ADSSATIR ORDER BY COUNTER"),
              (QStringList{"1", "501", "2", "2.5", "5", "1", "Otm.", "0", "0", "", "MB", "0"}));
    // Descending order puts the line written last first, here 5 x 5 = 25 for product 03.
    EXPECT_EQ(x.row("SELECT STOKID,ADET,TUTAR FROM ADSSATIR ORDER BY COUNTER DESC"), (QStringList{"503", "5", "25"}));

    // One row for each revenue group on the check: 5 for MB and 25 for MB2.
    EXPECT_EQ(rows("FOLYOISL"), 2);
    EXPECT_EQ(x.row("SELECT FOLYONO,ILKKNO,TARIH,SAAT,KISINO,DEPT,ENO,NOTE,YIYECEK,ICECEK,BORC,YETKILI,ADISYON,"
                    "DOVIZKODU,DOVIZTUTAR,IADE,INDTUTAR FROM FOLYOISL WHERE GELIRGRUBU='MB2'"),
              (QStringList{"5001", "5001", x.programDate().toString("yyyy-MM-dd 00:00:00"), "1899-12-30 10:00:00", "1",
                           "44", "1", "101 Otm. Aktarim", "0", "0", "25", "Otm.", "1", "YTL", "25", "", "0"}));
    // The row above shows IADE as empty text; this makes sure the column holds an empty string and
    // not NULL.
    EXPECT_FALSE(x.isNull("SELECT IADE FROM FOLYOISL"));
    EXPECT_DOUBLE_EQ(x.number("SELECT BORC FROM FOLYOISL WHERE GELIRGRUBU='MB'"), 5);

    // New lines go to the top of the day list, so the product booked last comes first.
    EXPECT_EQ(minibarLines(), (QStringList{"10:00  101 Ayşe Kaya   %0 IND. 5 Adet   Kola",
                                           "10:00  101 Ayşe Kaya   %0 IND. 2 Adet   Su"}));
    // The counters hold the next number to give out: after check 1 they stand at 2, and the sale
    // below takes that 2.
    EXPECT_EQ(x.text("SELECT SIRANO FROM SAYACLAR WHERE TABLENAME='ADISYON'"), "2");
    EXPECT_EQ(x.text("SELECT SIRANO FROM SAYACLAR WHERE TABLENAME='ADISYONFISNO44'"), "2");

    minibar("1111", "031");
    EXPECT_EQ(x.row("SELECT FISCOUNTER,FISNO FROM ADISYON ORDER BY FISCOUNTER DESC"), (QStringList{"2", "2"}));
}

TEST_F(MinibarSaleTest, TheGuestsDiscountReducesTheCheckAndTheFolio)
{
    addDiscount(10);
    // Three of product 01; the trailing "0" is an incomplete group and adds nothing.
    minibar("1111", "0130");
    minibar("1111", "037");

    // 3 x 2.5 + 7 x 5 = 42.5 on two checks of 7.5 and 35.
    EXPECT_EQ(x.row("SELECT INDORAN,INDTOPLAM,STOPLAM,TOPLAM FROM ADISYON WHERE FISCOUNTER=2"),
              (QStringList{"10", "3.5", "35", "31.5"}));
    // A line records the discount's id followed by "#"; without a discount INDID is empty, as the
    // undiscounted sale shows.
    EXPECT_EQ(x.row("SELECT INDORAN,INDID FROM ADSSATIR WHERE FISCOUNTER=2"), (QStringList{"10", "7#"}));
    // The folio carries the net amounts, 6.75 + 31.5 = 38.25, and keeps the discount of 0.75 + 3.5
    // = 4.25 beside them.
    EXPECT_DOUBLE_EQ(x.number("SELECT SUM(BORC) FROM FOLYOISL"), 38.25);
    EXPECT_DOUBLE_EQ(x.number("SELECT SUM(INDTUTAR) FROM FOLYOISL"), 4.25);
    EXPECT_DOUBLE_EQ(x.number("SELECT DOVIZTUTAR FROM FOLYOISL WHERE ADISYON=2"), 31.5);
    EXPECT_EQ(minibarLines().first(), "10:00  101 Ayşe Kaya   %10 IND. 7 Adet   Kola");
}

TEST_F(MinibarSaleTest, ADiscountBeyondAWholeStopsTheSaleUntilItIsPutRight)
{
    // On the 7.5 sale, 150 percent would leave a negative total of -3.75 and -20 percent would
    // raise it to 9.
    for (const double rate : {150.0, -20.0}) {
        SCOPED_TRACE(rate);
        x.exec("DELETE FROM INDTANIM");
        addDiscount(rate);
        try {
            minibar("1111", "013");
            ADD_FAILURE() << "booked";
        } catch (const AppError& e) {
            // The message has to name the rate, so that the row to correct can be found.
            EXPECT_TRUE(e.message().contains(QString::number(rate))) << e.message().toUtf8().constData();
        }
        EXPECT_EQ(rows("ADISYON"), 0);
        EXPECT_EQ(rows("FOLYOISL"), 0);
    }
    // All of it off is a discount: the sale is booked free.
    x.exec("DELETE FROM INDTANIM");
    addDiscount(100);
    minibar("1111", "013");
    EXPECT_EQ(x.row("SELECT INDORAN,STOPLAM,TOPLAM FROM ADISYON"), (QStringList{"100", "7.5", "0"}));
}

TEST_F(MinibarSaleTest, DiscountsOfOtherDepartmentsOrDaysDoNotApply)
{
    // Row 8 is valid today but names department 12; row 9 names department 44 but ended yesterday.
    // The four dates fill the start and end of row 8, then those of row 9.
    x.exec("INSERT INTO INDTANIM (INDID,INDORAN,BASTARIH,SONTARIH,DEPART,URUNGRUBU) VALUES "
           "(8,50,?,?,'12','')," // another department
           "(9,40,?,?,'44','')", // over already
           {x.programDate(), x.programDate(), x.programDate().addDays(-9), x.programDate().addDays(-1)});
    minibar("1111", "011");
    EXPECT_DOUBLE_EQ(x.number("SELECT INDORAN FROM ADISYON"), 0);
}

TEST_F(MinibarSaleTest, ARoomWithoutAGuestBooksToTheFollowUpFolioMadeOnce)
{
    minibar("2222", "011");
    // The reservation takes its number from the KNO counter, which then moves from 1 to 2, and its
    // name ends with the departure date, one day after the program date.
    EXPECT_EQ(x.row("SELECT KNO,ODANO,MADI1,CITARIHI,COUTTARIHI,KONAKLAMA,KYAPAN,DURUM,ACENTAID FROM RES "
                    "WHERE ODANO='TMINIBAR'"),
              (QStringList{"1", "TMINIBAR", "Kacak Oda " + x.programDate().addDays(1).toString("dd.MM.yyyy"),
                           x.programDate().toString("yyyy-MM-dd 00:00:00"),
                           x.programDate().addDays(1).toString("yyyy-MM-dd 00:00:00"), "SOLD", "MINIBAR", "I", "0"}));
    EXPECT_EQ(x.text("SELECT SONNO FROM KNO"), "2");

    minibar("2222", "032");
    // Extension 9999 belongs to no room. The sale is still booked to the same folio, but its check
    // has a NULL room and its day line a blank one.
    minibar("9999", "031");
    EXPECT_EQ(x.count("SELECT COUNT(*) FROM RES WHERE ODANO='TMINIBAR'"), 1);
    EXPECT_EQ(x.text("SELECT SONNO FROM KNO"), "2");
    EXPECT_EQ(x.count("SELECT COUNT(*) FROM ADISYON WHERE MUSTERIKODU='1' AND MUSTERIADI='Kacan Oda'"), 3);
    EXPECT_EQ(x.count("SELECT COUNT(*) FROM FOLYOISL WHERE FOLYONO=1"), 3);
    EXPECT_EQ(x.row("SELECT MODANO FROM ADISYON ORDER BY FISCOUNTER"), QStringList{"102"});
    EXPECT_TRUE(x.isNull("SELECT MODANO FROM ADISYON WHERE FISCOUNTER=3"));
    EXPECT_EQ(minibarLines().first(), "10:00   Kacan Oda   %0 IND. 1 Adet   Kola");
}

TEST_F(MinibarSaleTest, TheFollowUpRoomIsASetting)
{
    x.fdm().settings.followUpRoom = "MB-TAKIP";
    minibar("2222", "011");
    EXPECT_EQ(x.count("SELECT COUNT(*) FROM RES WHERE ODANO='MB-TAKIP' AND DURUM='I'"), 1);
}

TEST_F(MinibarSaleTest, AnUnknownProductAddsNoLineButIsListed)
{
    // Two of the unknown code 99, then three of product 01. Only the 3 x 2.5 = 7.5 reaches the
    // check and the folio, while the day list shows both.
    minibar("1111", "992013");
    EXPECT_EQ(x.count("SELECT COUNT(*) FROM ADSSATIR WHERE STOKID=501"), 1);
    EXPECT_EQ(rows("ADSSATIR"), 1);
    EXPECT_DOUBLE_EQ(x.number("SELECT TOPLAM FROM ADISYON"), 7.5);
    EXPECT_EQ(rows("FOLYOISL"), 1);
    EXPECT_EQ(minibarLines(), (QStringList{"10:00  101 Ayşe Kaya   %0 IND. 3 Adet   Su",
                                           "10:00  101 Ayşe Kaya   %0 IND. 2 Adet   Tanımsız ürün"}));
}

TEST_F(MinibarSaleTest, AFailureBeforeTheFolioRollsEveryStepBack)
{
    // The folio rows come after the reservation, check and counters, so failing here proves those
    // earlier steps are undone. Extension 2222 is used because its sale also has to create the
    // follow-up reservation.
    x.failInsertsInto("FOLYOISL");
    EXPECT_THROW(minibar("2222", "012035"), AppError);
    EXPECT_EQ(rows("ADISYON"), 0);
    EXPECT_EQ(rows("ADSSATIR"), 0);
    EXPECT_EQ(rows("FOLYOISL"), 0);
    EXPECT_EQ(x.count("SELECT COUNT(*) FROM RES WHERE ODANO='TMINIBAR'"), 0);
    EXPECT_EQ(x.text("SELECT SONNO FROM KNO"), "1");
    EXPECT_EQ(x.count("SELECT COUNT(*) FROM SAYACLAR WHERE TABLENAME LIKE 'ADISYON%'"), 0);
    EXPECT_TRUE(minibarLines().isEmpty());

    x.allowInsertsInto("FOLYOISL");
    minibar("2222", "012035");
    // The failed attempt used up no numbers: the check, its slip number and the reservation all
    // start at 1.
    EXPECT_EQ(x.row("SELECT FISCOUNTER,FISNO,MUSTERIKODU FROM ADISYON"), (QStringList{"1", "1", "1"}));
    EXPECT_EQ(rows("ADSSATIR"), 2);
    EXPECT_EQ(rows("FOLYOISL"), 2);
    EXPECT_EQ(x.text("SELECT SONNO FROM KNO"), "2");
    EXPECT_EQ(minibarLines().size(), 2);
}

TEST_F(MinibarSaleTest, ARecordFailingInsideABatchLeavesNothingWhileTheOthersStay)
{
    ASSERT_TRUE(x.handlers().batchesRecords());
    // Room 2222 has no guest: its sale needs the follow-up reservation, which fails.
    x.failInsertsInto("RES");
    x.handlers().runBatch([&] {
        minibar("1111", "011");
        // The error is caught inside the batch, so it undoes this record alone; one that escapes
        // the work drops the whole batch, as the second half shows.
        EXPECT_THROW(minibar("2222", "012035"), AppError);
    });
    EXPECT_EQ(rows("ADISYON"), 1);
    EXPECT_EQ(rows("FOLYOISL"), 1);
    EXPECT_EQ(x.count("SELECT COUNT(*) FROM RES WHERE ODANO='TMINIBAR'"), 0);

    // A refused commit keeps none of the batch.
    EXPECT_THROW(x.handlers().runBatch([&] {
        minibar("1111", "011");
        throw AppError(QStringLiteral("commit refused"));
    }),
                 AppError);
    // The one check left is from the first batch.
    EXPECT_EQ(rows("ADISYON"), 1);
}

TEST_F(MinibarSaleTest, APriceThatIsNoAmountStopsTheSaleUntilItIsPutRight)
{
    const struct {
        // The text is put into the UPDATE as an SQL literal, so the inner quotes make a text value
        // and NULL stays a real NULL.
        const char* price; // as the MINIBAR row holds it
        const char* shown; // in the error
    } cases[] = {
        {"'iki buçuk'", "iki buçuk"},
        {"'2,5'", "2,5"},
        {"-2.5", "-2.5"},
        {"NULL", "(boş)"},
        {"1e308", "1e+308"}, // nine of them are no amount
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.price);
        x.exec(QStringLiteral("UPDATE MINIBAR SET FIYAT=%1 WHERE KODU='01'").arg(QString::fromUtf8(c.price)));
        try {
            // Product 03 with its valid price comes first, so a bad price in a later group must
            // also stop what precedes it. For 1e308 the price itself is finite, but nine times it
            // exceeds the range of a double.
            minibar("1111", "039019");
            ADD_FAILURE() << "booked";
        } catch (const AppError& e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("01"))) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.shown))) << e.message().toUtf8().constData();
        }
        EXPECT_EQ(rows("ADISYON"), 0);
        EXPECT_EQ(rows("FOLYOISL"), 0);
        EXPECT_TRUE(minibarLines().isEmpty());
    }
    // A price of 0 is a price: the product goes free.
    x.exec("UPDATE MINIBAR SET FIYAT=0 WHERE KODU='01'");
    minibar("1111", "039019");
    EXPECT_EQ(rows("ADSSATIR"), 2);
    // 9 x 5 + 9 x 0 = 45; the free product still gets its own line.
    EXPECT_DOUBLE_EQ(x.number("SELECT TOPLAM FROM ADISYON"), 45);
}

TEST_F(MinibarSaleTest, TheDepartmentIsReadForEveryRecord)
{
    minibar("1111", "011");
    x.setConfig("Minibar", "Minibar Departman Kodu", "45");
    minibar("1111", "011");
    // Check numbers run on across departments, hence 2, while slip numbers are counted per
    // department, so the first slip of 45 is 1.
    EXPECT_EQ(x.row("SELECT DEPKODU,MASANO,FISNO FROM ADISYON WHERE FISCOUNTER=2"), (QStringList{"45", "Z45", "1"}));
    EXPECT_EQ(x.count("SELECT COUNT(*) FROM FOLYOISL WHERE DEPT='45'"), 1);
}

} // namespace
} // namespace velmora::test
