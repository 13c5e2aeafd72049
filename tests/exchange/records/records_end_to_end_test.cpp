// Records from the DS200 stand-in through the line, the main window's dispatcher and the
// exchange data module's handlers into the hotel's tables and the day files.
#include "support/ExchangeDatabase.h"

#include "support/MainWindowFixture.h"

#include <QPlainTextEdit>

#include <gtest/gtest.h>

namespace velmora {
namespace VELMORA_TEST_FILE {

class RecordsEndToEndTest : public test::MainWindowTest {
protected:
    RecordsEndToEndTest()
    {
        env.run({"INSERT INTO ICHAT (KODU,YERI) VALUES ('1111','101'),('2222','102')",
                 "INSERT INTO ODALAR (ODANO,DURUM) VALUES ('101','KIRLI'),('102','TEMIZ')",
                 "INSERT INTO RES (KNO,ODANO,MADI1,DURUM) VALUES (5001,'101','Ayşe Kaya','I')",
                 "INSERT INTO DEPART (KODU,STDGELIRGRUBU) VALUES ('07','TEL')",
                 "INSERT INTO STOK (STOKID,ADI,GGRUP) VALUES (501,'Su','MB'),(503,'Kola','MB2')",
                 "INSERT INTO MINIBAR (KODU,FIYAT,STOKID) VALUES ('01',2.5,501),('03',5,503)"});
    }

    void send(const QString& record) { stub->sendRecord(record.toLatin1() + "\r\n"); }
    QStringList fileLines(const QString& extension)
    {
        return actionsFile(extension).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    }
};

TEST_F(RecordsEndToEndTest, RecordsOfEveryKindBookTheirRowsAndDayLines)
{
    startExchange();
    TFMain& window = openWindow(false);
    ASSERT_TRUE(window.runtime().linkUp());

    const QString call = test::ExchangeDatabase::callRecord("10:06:02", "00:02:30", "1111", "  12", "05321234567");
    send(call);
    send(QStringLiteral("B 2222 15/03/24 10:07:00   012035"));
    send(QStringLiteral("O 01 1111 15/03/24 10:08:00"));
    send(QStringLiteral("A 1111 15/03/24 07:30:00"));
    ASSERT_TRUE(test::pumpUntil([&] { return stub->replies().size() >= 4; }));
    window.runtime().TimerGenelDosyaTimer();
    window.runtime().TimerGenelDosyaTimer();
    EXPECT_TRUE(env.prompter().dialogs.empty());

    // The call and the wake-up report: priced, stored and posted to the guest of room 101.
    EXPECT_EQ(env.count("SELECT COUNT(*) FROM SANTRAL WHERE AKTARILDI=1"), 2);
    EXPECT_EQ(env.text("SELECT FIYAT FROM SANTRAL WHERE ICHAT='1111' AND KONTUR=12"), "12");
    EXPECT_EQ(env.count("SELECT COUNT(*) FROM FOLYOISL WHERE FOLYONO=5001 AND DEPT='07' AND GELIRGRUBU='TEL'"), 2);
    EXPECT_EQ(env.text("SELECT SUM(BORC) FROM FOLYOISL WHERE FOLYONO=5001"), "12");
    // Within a tick the newest record is handed on first, so the call ends on top.
    EXPECT_EQ(fileLines(".grs"), (QStringList{"15/03/24 10:06:02 1111 00:02:30   12 05321234567    ",
                                             "WAKEUPLOG: 1111 15/03/24 07:30:00 "}));

    // The minibar sale of room 102, which has no guest: the follow-up folio is made for it.
    EXPECT_EQ(env.text("SELECT KNO FROM RES WHERE ODANO='TMINIBAR' AND DURUM='I'"), "1");
    EXPECT_EQ(env.text("SELECT TOPLAM FROM ADISYON WHERE MODANO='102' AND MUSTERIKODU='1'"), "30");
    EXPECT_EQ(env.count("SELECT COUNT(*) FROM ADSSATIR"), 2);
    EXPECT_EQ(env.count("SELECT COUNT(*) FROM FOLYOISL WHERE FOLYONO=1 AND DEPT='44'"), 2);
    EXPECT_EQ(fileLines(".mnb"), (QStringList{"10:00  102 Kacan Oda   %0 IND. 5 Adet   Kola",
                                             "10:00  102 Kacan Oda   %0 IND. 2 Adet   Su"}));

    // The room status: room 101 is clean now.
    EXPECT_EQ(env.text("SELECT DURUM FROM ODALAR WHERE ODANO='101'"), "TEMIZ");
    EXPECT_EQ(fileLines(".rst"), (QStringList{"10:00  101 Eski Statu: KIRLI >> Yeni: TEMIZ",
                                             "10:00 Gelen Satir : O 01 1111 15/03/24 10:08:00"}));
    EXPECT_EQ(window.mmRoomStatus->toPlainText().split('\n').size(), 2);

    // The exchange sends its last frame again (our ACK was lost): nothing is booked twice.
    send(QStringLiteral("A 1111 15/03/24 07:30:00"));
    ASSERT_TRUE(test::pumpUntil([&] { return stub->replies().size() >= 5; }));
    window.runtime().TimerGenelDosyaTimer();
    EXPECT_EQ(env.count("SELECT COUNT(*) FROM SANTRAL"), 2);
    EXPECT_EQ(env.count("SELECT COUNT(*) FROM FOLYOISL WHERE FOLYONO=5001"), 2);
    EXPECT_EQ(fileLines(".grs").size(), 2);
}

} // namespace
} // namespace velmora
