/*
 * Follows a post that the database refuses. The dataset's onPostError handler passes the error to
 * ListPostError::report, which explains it or offers to repair the counter, with the tests'
 * prepared answers standing for the user's. Each refused post still throws and leaves the row
 * inserting, so it can be saved again.
 */
#include "forms/stddev/ListPostError.h"

#include "core/data/TDDSet.h"
#include "core/feedback/ModalResult.h"
#include "platform/Errors.h"
#include "support/FsdmTestEnvironment.h"

#include <gtest/gtest.h>

namespace velmora {
namespace VELMORA_TEST_FILE {

// A customer list whose counter lags behind its rows.
class ListPostErrorTest : public ::testing::Test {
protected:
    ListPostErrorTest()
    {
        // The counter stands at 1 while id 2 is already taken, so the next number it would give
        // clashes.
        env.run({"CREATE TABLE MUSTERI (MUSTERIID INT PRIMARY KEY, ADI NVARCHAR(40) NOT NULL)",
                 "INSERT INTO MUSTERI VALUES (1, 'Ali')", "INSERT INTO MUSTERI VALUES (2, 'Veli')",
                 "INSERT INTO SAYACLAR (TABLENAME, SIRANO) VALUES ('MUSTERI', 1)"});
        env.db().open();
        list.eTableName = QStringLiteral("MUSTERI");
        // Connected before the list is used. The handler's result goes back to the dataset, which
        // decides from it how the failed post ends.
        list.events.onPostError = [this](DataSet& data, const AppError& error) {
            return ListPostError::report(data, error, &env.db());
        };
        list.open();
    }
    void addRow(int id, const char* name)
    {
        list.append();
        list.fieldByName(QStringLiteral("MUSTERIID")).setValue(id);
        // A null name leaves ADI unset, which breaks its NOT NULL rule on post.
        if (name)
            list.fieldByName(QStringLiteral("ADI")).setValue(QString::fromUtf8(name));
    }

    test::FsdmTestEnvironment env;
    TDDSet list{&env.db()};
};

TEST_F(ListPostErrorTest, AClashingCounterIsRepairedOnlyWhenAsked)
{
    addRow(2, "Fatma");
    // Answers are set before the post, because the question is asked while post() runs.
    env.prompter().results = {ModalResult::No};
    EXPECT_ANY_THROW(list.post());
    EXPECT_EQ(env.prompter().shownTexts(MessageKind::Confirm).value(0), "Sayaç Otomatik Düzeltilsin mi ?");
    EXPECT_EQ(env.prompter().shownTexts(MessageKind::Error).size(), 1) << "the database's message";
    EXPECT_EQ(env.count("SELECT COUNT(*) FROM SAYACLAR WHERE TABLENAME='MUSTERI'"), 1);
    EXPECT_TRUE(list.isInserting());

    env.prompter().results = {ModalResult::Ok};
    // Agreeing repairs the number but does not save: this post still throws. The row now holds 3,
    // one above the highest stored id of 2, and the next post succeeds.
    EXPECT_ANY_THROW(list.post());
    EXPECT_TRUE(env.prompter().shownTexts().last().endsWith(QStringLiteral(" Hatası Düzeltildi")));
    EXPECT_TRUE(list.isInserting()) << "the row stays for the next save";
    EXPECT_EQ(list.fieldByName(QStringLiteral("MUSTERIID")).asInteger(), 3);
    list.post();
    EXPECT_EQ(env.text("SELECT ADI FROM MUSTERI WHERE MUSTERIID=3"), "Fatma");
}

TEST_F(ListPostErrorTest, AMissingValueNamesItsFieldWithoutAQuestion)
{
    // Id 5 is free, so the missing name is the only reason for the refusal and no counter question
    // may appear.
    addRow(5, nullptr);
    EXPECT_ANY_THROW(list.post());
    EXPECT_TRUE(env.prompter().shownTexts(MessageKind::Confirm).isEmpty());
    ASSERT_EQ(env.prompter().shownTexts().size(), 1);
    EXPECT_TRUE(env.prompter().shownTexts().at(0).endsWith(QStringLiteral(" alanını doldurmak zorundasınız!")))
        << env.prompter().shownTexts().at(0).toStdString();
    EXPECT_TRUE(list.isInserting());
}

} // namespace
} // namespace velmora
