/*
 * Tests charging a logged telephone call to a guest's folio by hand. The fixture seeds two stays
 * and one unposted call, queues the operator's answer for the room prompt, runs ManualTransfer and
 * looks at the folio and call rows it leaves. Refusals and failed writes are judged by comparing a
 * snapshot of the database from before and after. The race test runs a second transfer from inside
 * the first one's prompt.
 */
#include "support/ExchangeDatabase.h"

#include "exchange/folio/ManualTransfer.h"
#include "platform/Errors.h"
#include "support/ScriptedPrompter.h"

#include <gtest/gtest.h>

#include <functional>

namespace velmora::test {
namespace VELMORA_TEST_FILE {

// A prompter that does something of its own while the room is asked, as another
// workstation would while this one waits for the operator.
class InterruptedPrompter : public ScriptedPrompter {
public:
    std::function<void()> whileAsking;
    std::optional<QString> askText(const QString& caption, const QString& prompt, const QString& defaultText) override
    {
        // The hook is emptied before it runs. The transfer it starts asks through this same
        // prompter, and would otherwise call the hook again without end.
        if (whileAsking)
            std::exchange(whileAsking, nullptr)();
        return ScriptedPrompter::askText(caption, prompt, defaultText);
    }
};

class ManualTransferTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // EK3 decides whether a stay takes telephone charges: the guest in 101 has none set and is
        // charged, while TEL on the guest in 103 makes the transfer refuse.
        x.exec("INSERT INTO CIN (KNO,ODANO,MADI1,EK3) VALUES (5001,'101','Ayşe Kaya',NULL),(5002,'103','Ali Can','TEL')");
        x.exec("INSERT INTO SANTRAL (TARIH,SAAT,ICHAT,ARANANNO,SURE,KONTUR,FIYAT,AKTARILDI) "
               "VALUES (?,?,'1111','05321234567 ','00:02:30',3,3,0)",
               {QDate(2024, 3, 15), QDateTime(QDate(1899, 12, 30), QTime(9, 41, 5))});
        // Must follow the insert: the highest number is then the call just added.
        callNo = x.text("SELECT MAX(NO) FROM SANTRAL").toInt();
        context.programDate = x.programDate();
    }

    ScriptedPrompter& prompter() { return x.env().prompter(); }
    ManualTransfer::Outcome transfer(std::optional<QString> room)
    {
        // The answer has to be queued before the run, which asks for it midway. No value stands
        // for Cancel, while an empty string means the room of the extension.
        prompter().texts.push_back(std::move(room));
        return ManualTransfer(x.fdm().DB, x.fdm().folioSettings).run(callNo, context);
    }
    // Everything a transfer may change.
    QStringList state()
    {
        // The queries name no call and so rely on SANTRAL holding a single row.
        return {x.text("SELECT COUNT(*) FROM FOLYOISL"), x.text("SELECT AKTARILDI FROM SANTRAL"),
                x.text("SELECT SACIKLAMA FROM SANTRAL"), x.text("SELECT COUNT(*) FROM SAYACLAR")};
    }

    ExchangeDatabase x;
    int callNo = 0;
    TransferContext context;
};

TEST_F(ManualTransferTest, AnEmptyAnswerChargesTheGuestInTheExtensionsRoom)
{
    EXPECT_EQ(transfer(QString()), ManualTransfer::Outcome::Transferred);

    // TARIH takes the program date while SAAT keeps the time of the call. ENO stays empty because
    // document numbering is not switched on here.
    EXPECT_EQ(x.row("SELECT FOLYONO,KISINO,TARIH,SAAT,DEPT,GELIRGRUBU,DOVIZKODU,ENO,NOTE,YIYECEK,ICECEK,BORC,YETKILI "
                    "FROM FOLYOISL"),
              (QStringList{"5001", "1", x.programDate().toString("yyyy-MM-dd") + " 00:00:00", "1899-12-30 09:41:05",
                           "07", "TEL", "TL", "", "05321234567(K:3 S:00:02:30)", "0", "0", "3", "Oto M"}));
    EXPECT_EQ(x.row("SELECT SACIKLAMA,AKTARILDI FROM SANTRAL"),
              (QStringList{"Manuel Aktarım. Aktarılan Kno:5001", "1"}));
    const QStringList shown = prompter().shownTexts();
    ASSERT_EQ(shown.size(), 2);
    // Of the two blanks before Nolu, one is the trailing blank of the stored number, which this
    // message keeps and the folio note trims.
    EXPECT_EQ(shown.front(), "15.03.2024 Tarihli 05321234567  Nolu Telefon Görüşmesi Odaya Aktarılcak");
    EXPECT_EQ(shown.back(), "Aktarma Başarı İle Gerçekleşti");
    ASSERT_EQ(prompter().asked.size(), 1u);
    EXPECT_EQ(prompter().asked.front().caption, "Velmora 2000 Santral");
    EXPECT_EQ(prompter().asked.front().prompt, "Aktarılacak Oda Numarasını Yazınız");
}

TEST_F(ManualTransferTest, ANamedRoomAndTheDocumentCounterAreUsed)
{
    x.exec("INSERT INTO CIN (KNO,ODANO) VALUES (6001,'205')");
    x.fdm().folioSettings.incrementingDocumentNumbers = true;
    // The blanks around the typed room must be trimmed, or no stay would match 205.
    EXPECT_EQ(transfer(" 205 "), ManualTransfer::Outcome::Transferred);
    EXPECT_EQ(x.row("SELECT FOLYONO,ENO FROM FOLYOISL"), (QStringList{"6001", "1"}));
    EXPECT_EQ(x.text("SELECT SACIKLAMA FROM SANTRAL"), "Manuel Aktarım. Aktarılan Kno:6001");
}

TEST_F(ManualTransferTest, EveryRefusalLeavesTheDatabaseAsItWas)
{
    const QStringList before = state();
    // Cancel on the room prompt ends the transfer; it does not mean the extension's room.
    EXPECT_EQ(transfer(std::nullopt), ManualTransfer::Outcome::Cancelled);
    EXPECT_EQ(state(), before);

    prompter().dialogs.clear();
    EXPECT_EQ(transfer("999"), ManualTransfer::Outcome::NotAllowed);
    // The first text is the announcement of the call, shown before the room is asked, so it is
    // skipped.
    EXPECT_EQ(prompter().shownTexts().mid(1), (QStringList{"Oda Bulunamadi : 999", "aktar false"}));
    EXPECT_EQ(state(), before);

    // A guest who keeps the telephone closed.
    EXPECT_EQ(transfer("103"), ManualTransfer::Outcome::NotAllowed);
    EXPECT_EQ(state(), before);

    // The room typed goes into no statement's text.
    EXPECT_EQ(transfer("101' OR '1'='1"), ManualTransfer::Outcome::NotAllowed);
    EXPECT_EQ(state(), before);

    x.exec("UPDATE SANTRAL SET ICHAT='9999'");
    prompter().dialogs.clear();
    // Runs directly instead of through transfer(), which would queue an answer that nobody takes.
    EXPECT_EQ(ManualTransfer(x.fdm().DB, x.fdm().folioSettings).run(callNo, context),
              ManualTransfer::Outcome::UnknownExtension);
    EXPECT_EQ(prompter().shownTexts().last(),
              "9999 Nolu İçhat Tanımsız, Önce İç hatlar Listesinde Tanımlayınız.");
    // The four prompts are those of the cancelled run, 999, 103 and the quoted text; clearing the
    // dialogs does not reset this list.
    EXPECT_TRUE(prompter().asked.size() == 4u) << "no room is asked for an unknown extension";
    EXPECT_EQ(state(), before);
}

TEST_F(ManualTransferTest, APostedCallIsNeverChargedAgain)
{
    x.exec("UPDATE SANTRAL SET AKTARILDI=1");
    try {
        transfer(QString());
        FAIL() << "a posted call was transferred";
    } catch (const AppError& e) {
        EXPECT_EQ(e.message(), ManualTransfer::AlreadyTransferred);
    }
    EXPECT_EQ(x.count("SELECT COUNT(*) FROM FOLYOISL"), 0);
    EXPECT_TRUE(prompter().asked.empty()) << "the room is not asked";
}

TEST_F(ManualTransferTest, AChargeThatCannotBeWrittenLeavesTheCallUnposted)
{
    x.failInsertsInto("FOLYOISL");
    const QStringList before = state();
    EXPECT_THROW(transfer(QString()), AppError);
    EXPECT_EQ(state(), before);
    // A transaction left open would take in whatever is next written on this connection.
    EXPECT_FALSE(x.fdm().DB.inTransaction());
}

TEST_F(ManualTransferTest, AFailureAtTheMarkTakesTheChargeBack)
{
    x.fdm().folioSettings.incrementingDocumentNumbers = true;
    // The trigger lets the charge and the counter be written and fails only the update that marks
    // the call, so both have to be rolled back.
    x.exec("CREATE TRIGGER SANTRAL_KORU BEFORE UPDATE ON SANTRAL BEGIN SELECT RAISE(ABORT, 'kilitli'); END");
    const QStringList before = state();
    EXPECT_THROW(transfer(QString()), AppError);
    EXPECT_EQ(state(), before) << "neither the charge nor the counter is kept";
}

// Two workstations transfer the same call on one file: the second reads it unposted, the
// first posts it while the second waits for its operator, and the second's mark then finds
// it taken.
TEST_F(ManualTransferTest, TwoTransfersRacingChargeTheCallOnce)
{
    InterruptedPrompter racing;
    ScopedPrompter scope(racing);
    std::unique_ptr<TVelmoraDB> other = x.env().openSecondConnection();
    // One answer for each of the two transfers, since both ask through this prompter.
    racing.texts = {QString(), QString()};
    // Runs on the second connection while the first transfer waits. SQLite allows one writer at a
    // time, so this can succeed only if the waiting transfer holds no write lock during its
    // prompt.
    racing.whileAsking = [&] {
        EXPECT_EQ(ManualTransfer(*other, x.fdm().folioSettings).run(callNo, context),
                  ManualTransfer::Outcome::Transferred);
    };
    try {
        ManualTransfer(x.fdm().DB, x.fdm().folioSettings).run(callNo, context);
        FAIL() << "the call was charged twice";
    } catch (const AppError& e) {
        EXPECT_EQ(e.message(), ManualTransfer::AlreadyTransferred);
    }
    EXPECT_EQ(x.count("SELECT COUNT(*) FROM FOLYOISL"), 1);
    EXPECT_FALSE(x.fdm().DB.inTransaction());
    EXPECT_EQ(x.row("SELECT AKTARILDI FROM SANTRAL"), QStringList{"1"});
}

TEST(ManualTransferNote, JoinsNumberPulsesAndDurationWithinThirtyCharacters)
{
    EXPECT_EQ(ManualTransfer::note(" 05321234567 ", " 3", "00:02:30 "), "05321234567(K:3 S:00:02:30)");
    // The uncut note would have 35 characters: 17 for the number and 18 for the bracketed part.
    // The cut at 30 leaves 13 of the latter, ending inside the duration; the first example needs
    // only 27.
    EXPECT_EQ(ManualTransfer::note("00441234567890123", "120", "01:02:03"), "00441234567890123(K:120 S:01:0");
}

} // namespace
} // namespace velmora::test
