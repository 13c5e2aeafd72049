/*
 * Checks the rules that turn a form's rights, the state of its list and the page shown into the on
 * or off state of each action. The inputs are plain values, so no form or database is needed. The
 * first test runs a table of situations through RecordActionRules::compute, and the second changes
 * one set of inputs step by step for the navigation and detail actions.
 */
#include "forms/stddev/RecordActionRules.h"

#include <gtest/gtest.h>

namespace velmora {
namespace VELMORA_TEST_FILE {

// The callback grants each digit it is asked about except the given one, so a case can take away a
// single right and leave the others.
FormRights refusing(QChar digit)
{
    return FormRights::compute(true, QStringLiteral("F"), 0,
                               [digit](const QString&, QChar asked) { return asked != digit; });
}

TEST(RecordActionRules, RightsStateAndPageDecide)
{
    // The other cases with a row copy these inputs and change only what they are about; members
    // not set here keep their defaults.
    RecordActionInputs browsingRow;
    browsingRow.hasRow = true;
    browsingRow.atBeginning = false;

    struct Case {
        const char* what;
        RecordActionInputs in;
        // The rows of the table give the expected states in this order.
        bool ekle, yenile, sil, cogalt, sec, kaydet;
    };
    std::vector<Case> cases;
    cases.push_back({"list, a row, every right", browsingRow, true, true, true, true, true, false});
    {
        RecordActionInputs in = browsingRow;
        in.rights = refusing(u'4');
        cases.push_back({"delete refused", in, true, true, false, true, true, false});
    }
    {
        RecordActionInputs in = browsingRow;
        in.rights = refusing(u'5');
        cases.push_back({"choose refused", in, true, true, true, true, false, false});
    }
    {
        RecordActionInputs in;
        // Without a row only ekle stays on, as the others need a row to work with.
        cases.push_back({"empty list", in, true, false, false, false, false, false});
    }
    {
        RecordActionInputs in = browsingRow;
        in.browsing = false;
        in.page = StdDevPage::Record;
        cases.push_back({"record page, editing", in, false, false, false, false, false, true});
    }
    {
        RecordActionInputs in = browsingRow;
        in.browsing = false;
        in.page = StdDevPage::Record;
        in.recordGridVisible = true;
        // Digit 4 is the one that turns sil off on the list. It is refused here too, yet sil stays
        // on, because with the record grid visible it is meant for the grid's rows.
        in.rights = refusing(u'4');
        cases.push_back({"record grid: insert, delete and clone work on its rows", in, true, false, true, true, false,
                         true});
    }
    {
        RecordActionInputs in = browsingRow;
        in.allowsInsert = in.allowsModify = in.allowsDelete = false;
        cases.push_back({"read-only list", in, false, false, false, false, true, false});
    }
    {
        RecordActionInputs in = browsingRow;
        // The list is only browsing, yet kaydet is on: with batch updates the record page can save
        // without an open edit. In exchange ekle is off.
        in.batchUpdates = true;
        in.page = StdDevPage::Record;
        cases.push_back({"batch updates on the record page", in, false, true, true, true, true, true});
    }
    for (const Case& c : cases) {
        const RecordActionStates s = RecordActionRules::compute(c.in);
        EXPECT_EQ(s.ekle, c.ekle) << c.what;
        EXPECT_EQ(s.yenile, c.yenile) << c.what;
        EXPECT_EQ(s.sil, c.sil) << c.what;
        EXPECT_EQ(s.cogalt, c.cogalt) << c.what;
        EXPECT_EQ(s.sec, c.sec) << c.what;
        EXPECT_EQ(s.kaydet, c.kaydet) << c.what;
    }
}

TEST(RecordActionRules, NavigationFollowsTheEndsAndDetailItsPage)
{
    RecordActionInputs in;
    in.hasRow = true;
    in.atBeginning = true;
    in.atEnd = false;
    RecordActionStates s = RecordActionRules::compute(in);
    EXPECT_FALSE(s.ilkKayit);
    EXPECT_FALSE(s.onceki);
    EXPECT_TRUE(s.sonraki);
    EXPECT_TRUE(s.sonKayit);
    EXPECT_TRUE(s.detay);

    in.atBeginning = false;
    in.atEnd = true;
    in.page = StdDevPage::Detail;
    // The right is refused together with the change to the detail page, so the result below does
    // not yet tell which of the two turns detay off.
    in.rights = refusing(u'9');
    s = RecordActionRules::compute(in);
    EXPECT_TRUE(s.onceki);
    EXPECT_FALSE(s.sonraki);
    EXPECT_FALSE(s.detay);
    // Only the page changes back while the right stays refused. That detay returns shows that the
    // page decides it.
    in.page = StdDevPage::List;
    EXPECT_TRUE(RecordActionRules::compute(in).detay) << "the detail action follows only its page";
}

} // namespace
} // namespace velmora
