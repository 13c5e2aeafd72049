/*
 * Feeds raw exchange records to the record handlers, as a line from the telephone exchange would
 * arrive, and then reads back what was booked. A call passes from its record text to a price, a
 * row in SANTRAL, a charge in FOLYOISL if a guest is found, and a line in the calls day list. The
 * tests hold these results against each other, because a call must not be charged without being
 * stored, or booked twice when its record comes again. Settings, tables and day lists all belong
 * to one ExchangeDatabase, so a test has to set them up before it hands on the record they should
 * affect.
 */
#include "support/ExchangeDatabase.h"

#include "core/settings/SettingsStore.h"
#include "exchange/folio/CallPosting.h"
#include "exchange/records/CallPricing.h"
#include "platform/Errors.h"

#include <gtest/gtest.h>

#include <functional>

namespace velmora::test {
namespace VELMORA_TEST_FILE {

// Each TEST_F runs on a new fixture object, so rows, settings and day lists do not carry over from
// one test to the next.
class CallBookingTest : public ::testing::Test {
protected:
    // Comes with guest 5001 in house in room 101, reached from extension 1111. Most tests lean on
    // that guest and add only the rows they need beyond it.
    ExchangeDatabase x;

    // Framing the record first means that the handler has to cut the record text out of the line
    // itself, so these tests cover that step as well as the booking.
    void call(const QString& record) { x.handlers().GorusmeIsle(ExchangeDatabase::frameLine(record)); }
    // Returns the live settings by reference: a change made here counts for the next call, without
    // recreateModule().
    CallPricingSettings& pricing() { return x.fdm().settings.pricing; }
    QStringList callLines() { return x.dayLists().lines(DayList::Calls); }
};

// Every way a K record is priced.
TEST(CallPricingThroughRecords, PricesEachCall)
{
    // One row is one call and the outcome expected of it. A null setUp means that the default
    // settings serve, and an empty note means that the call is stored without one.
    struct Case {
        const char* name;
        std::function<void(ExchangeDatabase&)> setUp;
        const char* duration;
        const char* extension;
        const char* pulses;
        const char* number;
        double price;
        const char* note;
    };
    // Gives two overlapping prefixes, 00 and 0044, so that the choice of the longest can be seen,
    // and a third, 0049, priced in USD. The rate is entered for the program date because it is
    // looked up by day. A 90-second call to 0049 then costs 1.5 minutes x 1 x 30 = 45.
    const auto tariff = [](ExchangeDatabase& x) {
        x.fdm().settings.pricing.useTariff = true;
        x.exec("INSERT INTO TELTARIFE (ULKEADI,ULKEKODU,FIYAT,DOVIZKODU) VALUES "
               "('Dünya','00',1,''),('İngiltere','0044',2,''),('Almanya','0049',1,'USD')");
        x.exec("INSERT INTO DOVIZISL (TARIH,KODU,KUR3) VALUES (?,'USD',30)", {x.programDate()});
    };
    // Without the tariff the price is pulses x pulse price: 12 pulses at the default price of 1
    // give 12. The limit itself is still allowed, so with a limit of 20, 20 pulses cost 20 while
    // 21 cost 0 and get a note. Pulses that are not wholly a number count as 0; "1a2" is not read
    // as 1. With the tariff, minutes count instead: 00:02:30 to 0044 is 2.5 x 2 = 5, and 01:02:30
    // to 00 is 62.5.
    const Case cases[] = {
        {"pulses at the pulse price", nullptr, "00:02:30", "1111", "  12", "05321234567", 12, ""},
        {"decimal pulse price",
         [](ExchangeDatabase& x) { x.fdm().settings.pricing.pulsePrice = 0.25; },
         "00:02:30", "1111", "10", "05321234567", 2.5, ""},
        {"pulses at the limit",
         [](ExchangeDatabase& x) { x.fdm().settings.pricing.pulseLimit = 20; },
         "00:02:30", "1111", "20", "05321234567", 20, ""},
        {"pulses above the limit",
         [](ExchangeDatabase& x) { x.fdm().settings.pricing.pulseLimit = 20; },
         "00:02:30", "1111", "21", "05321234567", 0, "Yüksek Kontur Değeri"},
        {"unknown extension above the limit",
         [](ExchangeDatabase& x) { x.fdm().settings.pricing.pulseLimit = 20; },
         "00:02:30", "9999", "21", "05321234567", 0, "Tanımsız iç hat Yüksek Kontur Değeri"},
        {"letters in the pulses", nullptr, "00:02:30", "1111", "1a2", "05321234567", 0, ""},
        {"tariff: longest prefix", tariff, "00:02:30", "1111", "5", "00441234567", 5, ""},
        {"tariff: shorter prefix", tariff, "00:02:30", "1111", "5", "00331234567", 2.5, ""},
        {"tariff: hours count", tariff, "01:02:30", "1111", "5", "00331234567", 62.5, ""},
        {"tariff: currency rate", tariff, "00:01:30", "1111", "5", "00491234567", 45, ""},
        // A rate not found for the day is 1: the call is noted, so the price can be put right.
        {"tariff: currency rate not found",
         [&tariff](ExchangeDatabase& x) {
             // The rows have to be there before the rate is taken away again: the tariff row still
             // names USD, but no rate is found for it. The price is then 1.5 x 1 x 1 = 1.5.
             tariff(x);
             x.exec("DELETE FROM DOVIZISL");
         },
         "00:01:30", "1111", "5", "00491234567", 1.5, "Kur bulunamadı, 1 alındı"},
        {"tariff: in the charges' currency needs no rate",
         [&tariff](ExchangeDatabase& x) {
             tariff(x);
             // Lower case and a trailing blank must not turn the charges' own currency into a
             // foreign one. No rate exists for "tl ", so a lookup would add the note about the
             // missing rate, and the empty note shows that none took place.
             x.exec("UPDATE TELTARIFE SET DOVIZKODU = 'tl ' WHERE ULKEKODU = '0049'");
         },
         "00:01:30", "1111", "5", "00491234567", 1.5, ""},
        {"tariff: no prefix fits, minutes at the pulse price", tariff, "00:03:15", "1111", "5", "05321234567", 3.25,
         ""},
        {"tariff: zero pulses priced without the switch", tariff, "00:02:00", "1111", "0", "00331234567", 2, ""},
        {"tariff: zero pulses free with the switch",
         [&tariff](ExchangeDatabase& x) {
             tariff(x);
             // The same two-minute call costs 2 in the case before, as the tariff goes by minutes
             // even when no pulses were counted. Only this switch makes it free.
             x.fdm().settings.pricing.zeroPulsesFree = true;
         },
         "00:02:00", "1111", "0", "00331234567", 0, ""},
        {"both multipliers triple the price",
         [](ExchangeDatabase& x) {
             // Number and extension multipliers are applied one after the other: 10 x 2 from
             // EXTRATEL x 1.5 from ICHAT = 30.
             x.fdm().settings.pricing.numberMultiplier = true;
             x.fdm().settings.pricing.extensionMultiplier = true;
             x.exec("INSERT INTO EXTRATEL (TELNO,CARPAN) VALUES ('05321234567',2)");
         },
         "00:02:30", "1111", "10", "05321234567", 30, ""},
        {"multipliers stay off without their switches",
         [](ExchangeDatabase& x) { x.exec("INSERT INTO EXTRATEL (TELNO,CARPAN) VALUES ('05321234567',2)"); },
         "00:02:30", "1111", "10", "05321234567", 10, ""},
        // What the folio is charged is what the call list shows: whole cents.
        {"a pulse price below a cent is booked in whole cents",
         [](ExchangeDatabase& x) { x.fdm().settings.pricing.pulsePrice = 0.125; },
         "00:02:30", "1111", "1", "05321234567", 0.12, ""},
        {"a multiplier on a rounded tariff price is rounded again",
         [&tariff](ExchangeDatabase& x) {
             tariff(x);
             x.fdm().settings.pricing.numberMultiplier = true;
             // 70 seconds at 1 a minute is 1.1667, rounded to 1.17; times 1.3 that is 1.521,
             // booked as 1.52.
             x.exec("INSERT INTO EXTRATEL (TELNO,CARPAN) VALUES ('00331234567',1.3)");
         },
         "00:01:10", "1111", "5", "00331234567", 1.52, ""},
        // A tariff row left without a price is none: a shorter prefix prices the call.
        {"a tariff row without a price",
         [&tariff](ExchangeDatabase& x) {
             tariff(x);
             x.exec("UPDATE TELTARIFE SET FIYAT = NULL WHERE ULKEKODU = '0044'");
         },
         "00:02:30", "1111", "5", "00441234567", 2.5, ""},
        // A multiplier left empty is no multiplier: it does not make the call free.
        {"multipliers left empty keep the price",
         [](ExchangeDatabase& x) {
             // Both switches are on, so both empty values really are looked up. Reading either as
             // 0 would turn the price of 10 into 0.
             x.fdm().settings.pricing.numberMultiplier = true;
             x.fdm().settings.pricing.extensionMultiplier = true;
             x.exec("INSERT INTO EXTRATEL (TELNO,CARPAN) VALUES ('05321234567',NULL)");
             x.exec("UPDATE ICHAT SET CARPAN = NULL WHERE KODU = '1111'");
         },
         "00:02:30", "1111", "10", "05321234567", 10, ""},
        {"a number not in EXTRATEL keeps its price",
         [](ExchangeDatabase& x) {
             x.fdm().settings.pricing.numberMultiplier = true;
             x.exec("INSERT INTO EXTRATEL (TELNO,CARPAN) VALUES ('05329999999',2)");
         },
         "00:02:30", "1111", "10", "05321234567", 10, ""},
    };
    // One database serves all cases, so whatever a case changes has to be undone at the top of the
    // loop.
    ExchangeDatabase x;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Replaces the settings as a whole, so a switch turned on by an earlier case cannot leak
        // into this one.
        x.fdm().settings.pricing = CallPricingSettings();
        // Many cases send the very same record, and a record that is already in SANTRAL is not
        // stored again. Without emptying the table, the later cases would find the price of an
        // earlier one.
        for (const char* table : {"SANTRAL", "FOLYOISL", "TELTARIFE", "EXTRATEL", "DOVIZISL"})
            x.exec(QStringLiteral("DELETE FROM ") + table);
        // Puts back the multiplier that a case may have set to NULL. It has to come before setUp,
        // which may change it again.
        x.exec("UPDATE ICHAT SET CARPAN = 1.5 WHERE KODU = '1111'");
        if (c.setUp)
            c.setUp(x);
        x.handlers().GorusmeIsle(ExchangeDatabase::frameLine(
            ExchangeDatabase::callRecord("10:06:02", c.duration, c.extension, c.pulses, c.number)));
        // Ends the whole test if it fails, since the price and note read below mean something only
        // when there is exactly one row.
        ASSERT_EQ(x.count("SELECT COUNT(*) FROM SANTRAL"), 1);
        EXPECT_DOUBLE_EQ(x.number("SELECT FIYAT FROM SANTRAL"), c.price);
        // A call from an unknown extension has no folio to go to, so a missing charge is allowed
        // here. Where there is one, it must equal the stored price exactly, not just nearly.
        if (x.count("SELECT COUNT(*) FROM FOLYOISL") == 1) {
            EXPECT_EQ(x.number("SELECT BORC FROM FOLYOISL"), x.number("SELECT FIYAT FROM SANTRAL"));
        }
        EXPECT_EQ(x.text("SELECT NOTE FROM SANTRAL"), QString::fromUtf8(c.note));
    }
}

TEST_F(CallBookingTest, StoresTheCallAndPostsItToTheGuestsFolio)
{
    call(ExchangeDatabase::callRecord("10:06:02", "00:02:30", "1111", "  12", "05321234567"));

    // The called number keeps its field width of 15, trailing blanks included, while the pulses
    // lose their leading ones. Times are stored on the base day 1899-12-30, and AKTARILDI 1 marks
    // the call as posted.
    EXPECT_EQ(x.row("SELECT TARIH,SAAT,ICHAT,ARANANNO,SURE,KONTUR,FIYAT,AKTARILDI FROM SANTRAL"),
              (QStringList{x.programDate().toString("yyyy-MM-dd 00:00:00"), "1899-12-30 10:06:02", "1111",
                           "05321234567    ", "00:02:30", "12", "12", "1"}));
    EXPECT_TRUE(x.isNull("SELECT NOTE FROM SANTRAL"));
    // The folio note is cut at 30 characters: extension, number and duration take 26, which leaves
    // "15.0" of the date.
    EXPECT_EQ(x.row("SELECT FOLYONO,ILKKNO,KISINO,TARIH,SAAT,DEPT,GELIRGRUBU,NOTE,YIYECEK,ICECEK,BORC,DOVIZKODU,"
                    "YETKILI FROM FOLYOISL"),
              (QStringList{"5001", "5001", "1", x.programDate().toString("yyyy-MM-dd 00:00:00"),
                           "1899-12-30 10:06:02", "07", "TEL", "1111/05321234567[00:02:30]15.0", "0", "0", "12", "TL",
                           "Oto.A"}));
    EXPECT_TRUE(x.isNull("SELECT ENO FROM FOLYOISL"));
    // The list shows the record as it came, padding included, without its leading letter.
    EXPECT_EQ(callLines(), QStringList{"15/03/24 10:06:02 1111 00:02:30   12 05321234567    "});
}

TEST_F(CallBookingTest, CallsThatFindNoGuestStayUnposted)
{
    // Each extension breaks the path from call to guest at a different step: extension to room,
    // room to ODALAR, room to a guest with DURUM I, and last the guest's own EK3, where TEL keeps
    // calls off the folio.
    x.exec("INSERT INTO ICHAT (KODU,YERI) VALUES ('3333','103'),('4444','104')");
    x.exec("INSERT INTO ODALAR (ODANO) VALUES ('104')");
    x.exec("INSERT INTO RES (KNO,ODANO,DURUM,EK3) VALUES (5002,'104','I','TEL'),(5003,'102','C','')");
    const struct {
        const char* extension;
        const char* why;
    } cases[] = {
        {"9999", "extension not in ICHAT"},
        {"3333", "room not in ODALAR"},
        {"2222", "room without an in-house guest"},
        {"4444", "guest's EK3 is TEL"},
    };
    int minute = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // Counts the minute up from 10:01 to 10:04, so each case is a call of its own.
        call(ExchangeDatabase::callRecord(QString("10:%1:00").arg(++minute, 2, 10, QChar('0')), "00:01:00",
                                          c.extension, "3", "05321234567"));
        EXPECT_EQ(x.count(QString("SELECT COUNT(*) FROM SANTRAL WHERE ICHAT='%1' AND AKTARILDI=0").arg(c.extension)),
                  1);
    }
    // The trailing blank belongs to the note: a second note, such as the one for too many pulses,
    // is appended straight after it.
    EXPECT_EQ(x.text("SELECT NOTE FROM SANTRAL WHERE ICHAT='9999'"), "Tanımsız iç hat ");
    EXPECT_EQ(x.count("SELECT COUNT(*) FROM FOLYOISL"), 0);
    // Calls that could not be posted are listed all the same, so the operator sees them.
    EXPECT_EQ(callLines().size(), 4);
}

// Odd data that makes a price below 0 never credits a guest's folio: the call is stored with
// its price and a note, and stays for the operator to transfer or not.
TEST(CallBookingNegativePrice, IsStoredNotedAndNotPosted)
{
    const struct {
        const char* why;
        std::function<void(ExchangeDatabase&)> setUp;
        const char* number;
        double price;
    } cases[] = {
        {"pulse price below 0", [](ExchangeDatabase& x) { x.fdm().settings.pricing.pulsePrice = -0.5; },
         "05321234567", -5},
        {"multiplier below 0",
         [](ExchangeDatabase& x) {
             x.fdm().settings.pricing.numberMultiplier = true;
             x.exec("INSERT INTO EXTRATEL (TELNO,CARPAN) VALUES ('05321234567',-1)");
         },
         "05321234567", -10},
        {"currency rate below 0",
         [](ExchangeDatabase& x) {
             x.fdm().settings.pricing.useTariff = true;
             x.exec("INSERT INTO TELTARIFE (ULKEADI,ULKEKODU,FIYAT,DOVIZKODU) VALUES ('Almanya','0049',1,'USD')");
             x.exec("INSERT INTO DOVIZISL (TARIH,KODU,KUR3) VALUES (?,'USD',-30)", {x.programDate()});
         },
         "00491234567", -75},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // A new database for each case, so nothing needs to be reset between them.
        ExchangeDatabase x;
        c.setUp(x);
        x.handlers().GorusmeIsle(ExchangeDatabase::frameLine(
            ExchangeDatabase::callRecord("10:06:02", "00:02:30", "1111", "10", c.number)));
        // The three ways below 0 are 10 pulses x -0.5 = -5, 10 x -1 = -10, and 2.5 minutes x 1 x
        // -30 = -75.
        EXPECT_EQ(x.row("SELECT FIYAT,NOTE,AKTARILDI FROM SANTRAL"),
                  (QStringList{QString::number(c.price), CallPricing::NegativePriceNote, "0"}));
        EXPECT_EQ(x.count("SELECT COUNT(*) FROM FOLYOISL"), 0);
    }
}

TEST(CallPostingDepartment, ComparesRoomsAsNumbersWhenTheyAreNumbers)
{
    // The default start room is 2000, as the cases show. Compared as text, "301" would come after
    // it and "12000" before it, both wrong; as numbers they fall on the right side. A leading
    // blank does not stop " 2001" from being a number. "A12" is none and is compared as text,
    // where a letter sorts after a digit. An empty room keeps the usual department.
    FolioSettings settings;
    settings.secondTelephoneDepartment = true;
    const struct {
        const char* room;
        const char* department;
    } cases[] = {{"1999", "07"}, {"2000", "4700"}, {"301", "07"}, {"10", "07"}, {"12000", "4700"},
                 {" 2001", "4700"}, {"A12", "4700"}, {"", "07"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.room);
        EXPECT_EQ(CallPosting::department(c.room, settings, "07"), QString(c.department));
    }
    // With the switch off the room does not matter, and the department passed in comes back
    // unchanged.
    settings.secondTelephoneDepartment = false;
    EXPECT_EQ(CallPosting::department("2500", settings, "07"), "07");
}

TEST_F(CallBookingTest, RoomsFromTheStartRoomGoToTheSecondDepartment)
{
    x.setConfig("Santral", "2.Telefon Dep Kullan", "1");
    // The switch is set in the configuration after the module was made, so the module is made anew
    // to pick it up before the first call.
    x.recreateModule();
    x.exec("INSERT INTO ICHAT (KODU,YERI) VALUES ('3333','2001'),('4444','301')");
    x.exec("INSERT INTO ODALAR (ODANO) VALUES ('2001'),('301')");
    x.exec("INSERT INTO RES (KNO,ODANO,DURUM) VALUES (6001,'2001','I'),(6002,'301','I')");
    call(ExchangeDatabase::callRecord("10:00:00", "00:01:00", "3333", "3", "05321234567"));
    call(ExchangeDatabase::callRecord("10:01:00", "00:01:00", "4444", "3", "05321234567"));
    // The revenue group has to change together with the department: 4700 goes with TEL2, 07 with
    // TEL.
    EXPECT_EQ(x.row("SELECT DEPT,GELIRGRUBU FROM FOLYOISL WHERE FOLYONO=6001"), (QStringList{"4700", "TEL2"}));
    EXPECT_EQ(x.row("SELECT DEPT,GELIRGRUBU FROM FOLYOISL WHERE FOLYONO=6002"), (QStringList{"07", "TEL"}));
}

TEST_F(CallBookingTest, DocumentNumbersComeFromTheCounterWhenSwitchedOn)
{
    x.setConfig("Folyo", "EvrakNo Artan Numarali", "1");
    x.recreateModule();
    call(ExchangeDatabase::callRecord("10:00:00", "00:01:00", "1111", "3", "05321234567"));
    call(ExchangeDatabase::callRecord("10:05:00", "00:01:00", "1111", "3", "05321234567"));
    EXPECT_EQ(x.text("SELECT GROUP_CONCAT(ENO) FROM (SELECT ENO FROM FOLYOISL ORDER BY COUNTER)"), "1,2");
    // The counter holds the next number to give out, not the last one used: after 1 and 2 it
    // stands at 3.
    EXPECT_EQ(x.text("SELECT SIRANO FROM SAYACLAR WHERE TABLENAME='EVRAKNO'"), "3");
}

TEST_F(CallBookingTest, ZeroPricesArePostedUnlessSwitchedOff)
{
    call(ExchangeDatabase::callRecord("10:00:00", "00:01:00", "1111", "0", "05321234567"));
    EXPECT_EQ(x.count("SELECT COUNT(*) FROM FOLYOISL WHERE BORC=0"), 1);

    // Takes effect without recreateModule(), unlike the folio settings in the tests above, so this
    // one is read while calls are being booked.
    x.setConfig("Karel", "Ucreti 0 Olanlari Folyoya Aktar", "0");
    call(ExchangeDatabase::callRecord("10:05:00", "00:01:00", "1111", "0", "05321234567"));
    call(ExchangeDatabase::callRecord("10:06:00", "00:01:00", "1111", "4", "05321234567"));
    EXPECT_EQ(x.count("SELECT COUNT(*) FROM SANTRAL WHERE SAAT LIKE '%10:05:00' AND AKTARILDI=0"), 1);
    // The two charges are the zero one from before the switch and the call of 4 pulses. The switch
    // holds back only prices of 0, and does not take back what is already posted.
    EXPECT_EQ(x.count("SELECT COUNT(*) FROM FOLYOISL"), 2);
}

TEST_F(CallBookingTest, AFailingFolioInsertLeavesNothingAndTheRetryBooksOnce)
{
    const QString record = ExchangeDatabase::callRecord("10:06:02", "00:02:30", "1111", "12", "05321234567");
    x.failInsertsInto("FOLYOISL");
    EXPECT_THROW(call(record), AppError);
    // The call row is written off together with the failed charge. If it stayed, the retry would
    // take the record for one already booked and the guest would not be charged.
    EXPECT_EQ(x.count("SELECT COUNT(*) FROM SANTRAL"), 0);
    EXPECT_TRUE(callLines().isEmpty());

    x.allowInsertsInto("FOLYOISL");
    call(record);
    EXPECT_EQ(x.count("SELECT COUNT(*) FROM SANTRAL WHERE AKTARILDI=1"), 1);
    EXPECT_EQ(x.count("SELECT COUNT(*) FROM FOLYOISL"), 1);
    EXPECT_EQ(callLines().size(), 1);
}

TEST_F(CallBookingTest, ARecordBookedAgainIsNotStoredTwice)
{
    const QString record = ExchangeDatabase::callRecord("10:06:02", "00:02:30", "1111", "12", "05321234567");
    call(record);
    call(record);
    // One second later is enough to make it another call, though all else is the same. The
    // repeated record adds no row, no charge and no list line, which leaves two of each.
    call(ExchangeDatabase::callRecord("10:06:03", "00:02:30", "1111", "12", "05321234567"));
    EXPECT_EQ(x.count("SELECT COUNT(*) FROM SANTRAL"), 2);
    EXPECT_EQ(x.count("SELECT COUNT(*) FROM FOLYOISL"), 2);
    EXPECT_EQ(callLines().size(), 2);
}

TEST_F(CallBookingTest, BadRecordsAreStoredWithTheirFallbackValuesAndListed)
{
    // Tariff pricing, with no tariff rows: minutes at the pulse price of 1.
    pricing().useTariff = true;
    // A part that does not read falls back alone and the rest of the record is kept. "00:01:0"
    // still counts as one minute and costs 1, even with no pulses. A bare "K" has neither duration
    // nor pulses, so it is priced at 0 with a note. Pulses "x5" become 0, but 2.5 minutes still
    // give 2.5. The time 25:99:00 is stored as midnight.
    const struct {
        const char* why;
        QString record;
        const char* stored; // SAAT|ICHAT|SURE|KONTUR|FIYAT|NOTE, empty: no row
    } cases[] = {
        {"too short for the extension", "K 15/03/24 10:06:02          00:01:0",
         "1899-12-30 10:06:02||00:01:0|0|1|Tanımsız iç hat "},
        {"only the letter", "K", "1899-12-30 00:00:00|||0|0|Tanımsız iç hat Süre okunamadı, kontürle fiyatlandı"},
        // Never a silent 0: priced by its pulses, noted, and written to the error log.
        {"letters in the duration", ExchangeDatabase::callRecord("11:00:00", "0a:02:30", "1111", "5", "0532"),
         "1899-12-30 11:00:00|1111|0a:02:30|5|5|Süre okunamadı, kontürle fiyatlandı"},
        {"letters in the pulses", ExchangeDatabase::callRecord("12:00:00", "00:02:30", "1111", "x5", "0532"),
         "1899-12-30 12:00:00|1111|00:02:30|0|2.5|"},
        {"a time that does not read", ExchangeDatabase::callRecord("25:99:00", "00:01:00", "1111", "1", "0533"),
         "1899-12-30 00:00:00|1111|00:01:00|1|1|"},
        {"negative pulses store no row", ExchangeDatabase::callRecord("13:00:00", "00:02:30", "1111", "-3", "0534"),
         ""},
    };
    int listed = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // Leaves at most one row to read back. When nothing is stored, the joined row is empty,
        // which is what the last case expects.
        x.exec("DELETE FROM SANTRAL");
        EXPECT_NO_THROW(call(c.record));
        EXPECT_EQ(x.row("SELECT SAAT,ICHAT,SURE,KONTUR,FIYAT,NOTE FROM SANTRAL").join('|'), QString::fromUtf8(c.stored));
        // Goes up for each case, also for the negative pulses that store no row: a record dropped
        // from the table still shows in the list.
        EXPECT_EQ(callLines().size(), ++listed);
    }
    // New lines go in at the top, so the first case is now the last line. Its blank extension is
    // trimmed, which leaves only the separating blanks.
    EXPECT_EQ(callLines().constLast(), "15/03/24 10:06:02  00:01:0  ");
}

TEST_F(CallBookingTest, QuotesInTheRecordStayInTheValues)
{
    // In SQL a doubled quote stands for one, so the extension stored here is 1'1', the four
    // characters sent in the record.
    x.exec("INSERT INTO ICHAT (KODU,YERI) VALUES ('1''1''','101')");
    call(ExchangeDatabase::callRecord("10:00:00", "00:01:00", "1'1'", "3", "0'); DROP TABLE RES; --"));
    EXPECT_EQ(x.row("SELECT ICHAT,ARANANNO FROM SANTRAL"), (QStringList{"1'1'", "0'); DROP TABLE"}));
    // Being posted shows that the extension with quotes was also found by the lookup, not just
    // stored. The number is cut at its 15 characters like any other.
    EXPECT_EQ(x.count("SELECT COUNT(*) FROM FOLYOISL WHERE FOLYONO=5001"), 1);
    EXPECT_EQ(x.count("SELECT COUNT(*) FROM RES"), 1);
}

TEST_F(CallBookingTest, TheSecondHotelLooksExtensionsUpInIchat2)
{
    SetPcConfig("Sistem", "2.Otel icin Ichat2 Tablosunu Kullan", "1");
    x.recreateModule();
    x.exec("INSERT INTO ICHAT2 (KODU,YERI) VALUES ('7777','101')");
    call(ExchangeDatabase::callRecord("10:00:00", "00:01:00", "7777", "3", "0532"));
    // Extension 1111 is known in ICHAT, but with the switch on that table is not consulted, not
    // even as a fallback, so the call stays unposted.
    call(ExchangeDatabase::callRecord("10:01:00", "00:01:00", "1111", "3", "0532"));
    EXPECT_EQ(x.text("SELECT NOTE FROM SANTRAL WHERE ICHAT='1111'"), "Tanımsız iç hat ");
    EXPECT_EQ(x.count("SELECT COUNT(*) FROM FOLYOISL"), 1);
    EXPECT_EQ(x.fdm().tIcHat.eTableName, "ICHAT2");
}

TEST_F(CallBookingTest, AWakeUpReportIsStoredListedAndPostedAsAZeroCharge)
{
    x.handlers().UyandirmaLogIsle(ExchangeDatabase::frameLine("A 1111 15/03/24 07:30:00"));
    // A wake-up report has no duration, pulses or number, so SURE takes the wake-up time and NOTE
    // marks the row as no call. Its price is 0, and it is posted under the same rule as a call
    // that costs nothing.
    EXPECT_EQ(x.row("SELECT SAAT,ICHAT,SURE,NOTE,KONTUR,FIYAT,AKTARILDI FROM SANTRAL"),
              (QStringList{"1899-12-30 07:30:00", "1111", "07:30:00", "WAKEUPLOG", "0", "0", "1"}));
    EXPECT_EQ(x.row("SELECT BORC,NOTE FROM FOLYOISL WHERE FOLYONO=5001"),
              (QStringList{"0", "1111/[07:30:00]15.03.2024)"}));
    EXPECT_EQ(callLines(), QStringList{"WAKEUPLOG: 1111 15/03/24 07:30:00 "});

    // The same report again is recognised as booked, just as a repeated call is.
    x.handlers().UyandirmaLogIsle(ExchangeDatabase::frameLine("A 1111 15/03/24 07:30:00"));
    EXPECT_EQ(x.count("SELECT COUNT(*) FROM SANTRAL"), 1);

    // From here on a zero charge is held back, so the 07:45 report is stored unposted and the
    // folio keeps its single row.
    x.setConfig("Karel", "Ucreti 0 Olanlari Folyoya Aktar", "0");
    x.handlers().UyandirmaLogIsle(ExchangeDatabase::frameLine("A 1111 15/03/24 07:45:00"));
    EXPECT_EQ(x.count("SELECT COUNT(*) FROM SANTRAL WHERE SURE='07:45:00' AND AKTARILDI=0"), 1);
    EXPECT_EQ(x.count("SELECT COUNT(*) FROM FOLYOISL"), 1);
}

// A handler that returned quietly would have its line marked handled with nothing booked:
// it raises, so the dispatcher marks the line failed and the record can be handed on again.
TEST_F(CallBookingTest, ADayListThatCannotBeReloadedRaisesAndBooksNothing)
{
    // Makes the minibar item known, so that the B record could be booked if the list did reload.
    // Otherwise it might fail for want of the item and prove nothing about the list.
    x.exec("INSERT INTO STOK (STOKID,ADI,GGRUP) VALUES (501,'Su','MB')");
    x.exec("INSERT INTO MINIBAR (KODU,FIYAT,STOKID) VALUES ('01',2.5,501)");
    x.dayLists().reloadFails = true;
    const struct {
        const char* name;
        std::function<void()> handle;
    } cases[] = {
        {"K", [&] { call(ExchangeDatabase::callRecord("10:00:00", "00:01:00", "1111", "3", "0532")); }},
        {"A", [&] { x.handlers().UyandirmaLogIsle(ExchangeDatabase::frameLine("A 1111 15/03/24 07:30:00")); }},
        {"B", [&] { x.handlers().MinibarIsle(ExchangeDatabase::frameLine("B 1111 15/03/24 10:06:02   012")); }},
        {"O", [&] { x.handlers().OdaDurumuIsle(ExchangeDatabase::frameLine("O 01 1111 15/03/24 10:06:02")); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(c.handle(), AppError);
    }
    EXPECT_EQ(x.count("SELECT COUNT(*) FROM SANTRAL"), 0);
    EXPECT_EQ(x.count("SELECT COUNT(*) FROM ADISYON"), 0);
    EXPECT_EQ(x.count("SELECT COUNT(*) FROM FOLYOISL"), 0);
    // The room status is an update, not a new row, so it is checked by its old value: the O record
    // must not have changed it before the error was raised.
    EXPECT_EQ(x.text("SELECT DURUM FROM ODALAR WHERE ODANO='101'"), "KIRLI");
    for (DayList list : {DayList::Calls, DayList::Minibar, DayList::RoomStatus})
        EXPECT_TRUE(x.dayLists().lines(list).isEmpty());
}

} // namespace
} // namespace velmora::test
