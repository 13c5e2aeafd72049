/*
 * Checks how a record page saves, drops, deletes and moves over two datasets: the card list, and
 * the lines of a card, which are held in memory until the page stores them. The tests change the
 * datasets as a user would, call the page, and then compare the datasets with the database,
 * because a held change shows in the first and not in the second. Refusals come from SQLite
 * triggers, and answers to questions from a scripted prompter. The page hooks into the lines'
 * insert event, so it is attached and detached through setRecordData.
 */
#include "forms/stddev/RecordPage.h"

#include "core/data/TDDSet.h"
#include "platform/Errors.h"
#include "support/ScriptedPrompter.h"
#include "core/feedback/ModalResult.h"
#include "support/FsdmTestEnvironment.h"

#include <gtest/gtest.h>

namespace velmora {
namespace VELMORA_TEST_FILE {

// A card list (KART) and the lines of its cards (KARTSATIR) held as cached updates, as the
// record grid keeps them.
class RecordPageTest : public ::testing::Test {
protected:
    RecordPageTest()
    {
        env.run({"CREATE TABLE KART (KODU NVARCHAR(10) PRIMARY KEY, ADI NVARCHAR(40))",
                 "CREATE TABLE KARTSATIR (NO INTEGER PRIMARY KEY AUTOINCREMENT, KODU NVARCHAR(10), ACIKLAMA NVARCHAR(40))",
                 "INSERT INTO KART VALUES ('A1', 'Merkez')", "INSERT INTO KART VALUES ('B2', 'Şube')",
                 "INSERT INTO KARTSATIR (KODU, ACIKLAMA) VALUES ('A1', 'ilk')"});
        env.db().open();
        list.eTableName = QStringLiteral("KART");
        list.eOrder = QStringLiteral("KODU");
        lines.eTableName = QStringLiteral("KARTSATIR");
        // With cached updates a posted line stays in memory. This is what lets the tests tell held
        // lines from stored ones.
        lines.setCachedUpdates(true);
        page.list = &list;
        page.setRecordData(&lines);
        list.open();
        lines.open();
    }
    // Takes the page's handler off the lines while both objects still exist; page is declared last
    // and so is destroyed before them.
    ~RecordPageTest() override { page.setRecordData(nullptr); }

    // The post ends the insert but writes only to the held updates. The table gets the line when
    // the page saves.
    void addLine(const char* kodu, const char* text)
    {
        lines.append();
        lines.fieldByName(QStringLiteral("KODU")).setValue(QString::fromUtf8(kodu));
        lines.fieldByName(QStringLiteral("ACIKLAMA")).setValue(QString::fromUtf8(text));
        lines.post();
    }
    // Leaves the list in its edit on purpose: saving, dropping and closing are tested with this
    // edit still open.
    void renameCard(const char* name)
    {
        list.edit();
        list.fieldByName(QStringLiteral("ADI")).setValue(QString::fromUtf8(name));
    }

    test::FsdmTestEnvironment env;
    TDDSet list{&env.db()};
    TDDSet lines{&env.db()};
    RecordPage page;
};

TEST_F(RecordPageTest, SaveStoresTheRowAndEveryHeldLineAlsoThoseTheFilterHides)
{
    renameCard("Merkez Ofis");
    addLine("A1", "ikinci");
    addLine("B2", "gizli");
    // The filter hides the held B2 line. It must reach the table all the same, so the count below
    // is 3: the stored line and the two added ones.
    lines.setFilterText(QStringLiteral("KODU='A1'"));
    lines.setFiltered(true);
    EXPECT_TRUE(page.hasUnsavedChanges());
    page.save();
    EXPECT_EQ(env.text("SELECT ADI FROM KART WHERE KODU='A1'"), "Merkez Ofis");
    EXPECT_EQ(env.count("SELECT COUNT(*) FROM KARTSATIR"), 3);
    EXPECT_EQ(env.count("SELECT COUNT(*) FROM KARTSATIR WHERE ACIKLAMA='gizli'"), 1);
    EXPECT_FALSE(lines.isActive());
    EXPECT_FALSE(page.hasUnsavedChanges());

    // A save before the form closes leaves the lines open.
    lines.open();
    page.closeAfterSave = true;
    page.save();
    EXPECT_TRUE(lines.isActive());
}

TEST_F(RecordPageTest, RefusedLinesStayHeldWithTheirFilter)
{
    // The trigger refuses each insert into KARTSATIR, so the save fails at the held line. The
    // filter, the open dataset and the pending line must then be as before, or the user's input
    // would be lost.
    env.run({"CREATE TRIGGER SATIR_EKLEME BEFORE INSERT ON KARTSATIR BEGIN SELECT RAISE(ABORT, 'Satır eklenemez'); END"});
    addLine("A1", "reddedilen");
    lines.setFilterText(QStringLiteral("KODU='A1'"));
    lines.setFiltered(true);
    EXPECT_ANY_THROW(page.save());
    EXPECT_TRUE(lines.isFiltered());
    EXPECT_TRUE(lines.isActive());
    EXPECT_TRUE(lines.updatesPending());
    EXPECT_EQ(env.count("SELECT COUNT(*) FROM KARTSATIR"), 1);
}

TEST_F(RecordPageTest, DropLeavesTheTablesAsTheyWere)
{
    renameCard("Yanlış");
    addLine("A1", "atılacak");
    EXPECT_TRUE(page.hasUnsavedChanges());
    // The argument tells whether the record grid is in use. With true the held lines are thrown
    // away and their dataset is closed, along with the cancelled card edit.
    page.drop(true);
    EXPECT_TRUE(list.isBrowsing());
    EXPECT_EQ(list.fieldByName(QStringLiteral("ADI")).asString(), "Merkez");
    EXPECT_FALSE(lines.isActive());
    EXPECT_FALSE(page.hasUnsavedChanges());

    // Without the record grid its lines stay as they are.
    lines.open();
    addLine("A1", "kalan");
    page.drop(false);
    EXPECT_TRUE(lines.updatesPending());
    EXPECT_EQ(env.text("SELECT ADI FROM KART WHERE KODU='A1'"), "Merkez");
    EXPECT_EQ(env.count("SELECT COUNT(*) FROM KARTSATIR"), 1);
}

// A line added under a new card stores the card first, then runs the lines' own handler.
TEST_F(RecordPageTest, NewLineStoresTheNewCardFirst)
{
    // The handler is set while the page is detached, because setRecordData takes over beforeInsert
    // and later puts back the handler it found there.
    page.setRecordData(nullptr);
    int ownCalls = 0;
    lines.events.beforeInsert = [&](DataSet&) { ++ownCalls; };
    page.setRecordData(&lines);
    list.insert();
    list.fieldByName(QStringLiteral("KODU")).setValue(QStringLiteral("C3"));
    // Card C3 is still an open insert here. The event before the new line posts it, so the line
    // never refers to a card that is not stored.
    lines.append();
    EXPECT_EQ(env.count("SELECT COUNT(*) FROM KART WHERE KODU='C3'"), 1);
    EXPECT_EQ(ownCalls, 1);
    lines.cancel();

    page.setRecordData(nullptr);
    lines.append();
    EXPECT_EQ(ownCalls, 2) << "the own handler is back";
    lines.cancel();
}

TEST_F(RecordPageTest, MovesAlongTheListAndHandsTheFirstField)
{
    // The list starts on A1 and has two rows, so each step must land on the other one. A move that
    // did nothing would fail at once.
    const std::pair<RecordPage::Move, const char*> moves[] = {
        {RecordPage::Move::Last, "B2"},
        {RecordPage::Move::Prior, "A1"},
        {RecordPage::Move::Next, "B2"},
        {RecordPage::Move::First, "A1"},
    };
    for (const auto& [how, kodu] : moves) {
        page.move(how);
        EXPECT_EQ(page.selectedValue(), QString::fromUtf8(kodu));
    }
    list.close();
    // Moving in a closed list does nothing, and the selected value is then empty.
    page.move(RecordPage::Move::Last);
    EXPECT_EQ(page.selectedValue(), QString());
}

TEST_F(RecordPageTest, DeletesListRowsTogetherOrNoneOfThem)
{
    env.run({"INSERT INTO KART VALUES ('C3', 'Depo')",
             "CREATE TRIGGER KART_SILME BEFORE DELETE ON KART WHEN OLD.KODU = 'A1' "
             "BEGIN SELECT RAISE(ABORT, 'Merkez silinemez'); END"});
    // C3 was inserted past the list, which has to be reopened to show it. Ordered by KODU, rows 0,
    // 1 and 2 are A1, B2 and C3.
    list.CloseOpen();
    // B2 and C3 go first (last first), then A1 is refused: all three stay.
    EXPECT_THROW(page.deleteListRows({0, 2, 1}), SilentAbort);
    EXPECT_EQ(env.count("SELECT COUNT(*) FROM KART"), 3);
    EXPECT_EQ(list.recordCount(), 3);
    // The rollback has to end the transaction as well, or the next deletion would start inside the
    // failed one.
    EXPECT_FALSE(env.db().inTransaction());
    EXPECT_TRUE(env.prompter().shownTexts().value(0).contains(QLatin1String("Merkez silinemez")));

    page.deleteListRows({2, 1});
    EXPECT_EQ(env.text("SELECT GROUP_CONCAT(KODU) FROM KART"), "A1");
    EXPECT_EQ(list.recordCount(), 1);
}

TEST_F(RecordPageTest, DeletesRecordRowsFromTheLastUp)
{
    addLine("A1", "ikinci");
    addLine("A1", "üçüncü");
    // Rows 0 and 2 are ilk and üçüncü. If row 0 went first, üçüncü would move up to 1 and index 2
    // would point past the end.
    page.deleteRecordRows({0, 2});
    lines.first();
    EXPECT_EQ(lines.recordCount(), 1);
    EXPECT_EQ(lines.fieldByName(QStringLiteral("ACIKLAMA")).asString(), "ikinci");
}

TEST_F(RecordPageTest, PositionCountsANewRow)
{
    EXPECT_EQ(page.positionText(), "1 / 2");
    list.last();
    EXPECT_EQ(page.positionText(), "2 / 2");
    // The appended row is not posted yet but counts in both numbers, so two rows read 3 / 3.
    list.append();
    EXPECT_EQ(page.positionText(), "3 / 3");
    list.cancel();
    list.close();
    EXPECT_EQ(page.positionText(), "");
}

TEST_F(RecordPageTest, ClosingSavesAPendingEditOnlyWhenAsked)
{
    const struct {
        int answer;
        const char* stored;
    } cases[] = {{ModalResult::No, "Merkez"}, {ModalResult::Ok, "Merkez Ofis"}};
    for (const auto& c : cases) {
        // Each pass ends with both datasets closed, so they are opened again. The refusal runs
        // first, while the table still holds the old name for it to keep.
        list.open();
        lines.open();
        renameCard("Merkez Ofis");
        env.prompter().results = {c.answer};
        page.closeData(&lines);
        EXPECT_FALSE(list.isActive());
        EXPECT_FALSE(lines.isActive());
        EXPECT_EQ(env.text("SELECT ADI FROM KART WHERE KODU='A1'"), c.stored) << c.answer;
    }
}

TEST_F(RecordPageTest, RowsFollowThePageShown)
{
    // The fixture has opened the lines. They are closed here so that the check below shows
    // followPages opening them.
    lines.close();
    TDDSet detail{&env.db()};
    detail.eTableName = QStringLiteral("KARTSATIR");
    page.followPages(true, &detail, false);
    EXPECT_TRUE(lines.isActive());
    EXPECT_FALSE(detail.isActive());
    page.followPages(false, &detail, true);
    EXPECT_FALSE(lines.isActive());
    EXPECT_TRUE(detail.isActive());
    page.followPages(false, nullptr, false);
    EXPECT_TRUE(detail.isActive()) << "a detail not handed over is left alone";
}

TEST_F(RecordPageTest, ActionInputsReadTheListsState)
{
    // Packs the eight flags into one text of zeros and ones, in the order of the arguments, so
    // that a single comparison covers them all.
    const auto inputs = [&] {
        const RecordActionInputs in = page.actionInputs();
        return QStringLiteral("%1%2%3%4%5%6%7%8")
            .arg(in.hasRow).arg(in.allowsInsert).arg(in.allowsModify).arg(in.allowsDelete)
            .arg(in.browsing).arg(in.atBeginning).arg(in.atEnd).arg(in.batchUpdates);
    };
    EXPECT_EQ(inputs(), "11111100") << "on the first of two rows";
    list.last();
    EXPECT_EQ(inputs(), "11111010");
    // Allowing only changes clears the insert and delete flags. The edit also clears browsing,
    // which gives 10100010 on the last row.
    list.eAllowedUpdateKinds = TUpdateKinds(ukModify);
    list.edit();
    EXPECT_EQ(inputs(), "10100010") << "editing a list that takes only changes";
    list.cancel();
    list.close();
    // A closed list counts as browsing and as being at both ends, so no row action or move is
    // offered. A page without any list gives the same.
    EXPECT_EQ(inputs(), "00001110");
    page.list = nullptr;
    EXPECT_EQ(inputs(), "00001110");
}

} // namespace
} // namespace velmora
