/*
 * Checks the functions under a list's query: composing user, branch and limit restrictions,
 * applying them to a dataset, and turning sort columns and tab captions into SQL text. They work
 * on plain values, so no database is opened, and the one dataset used only has its settings read
 * and written. Applying reports whether anything changed, which tells a caller if a new query is
 * needed.
 */
#include "forms/stddev/ListRestrictions.h"

#include "core/data/TDDSet.h"
#include "platform/Errors.h"

#include <gtest/gtest.h>

namespace velmora {
namespace VELMORA_TEST_FILE {

TEST(ListRestrictions, TopLimitOnlyWithoutUserRestriction)
{
    struct Case {
        const char* grid;
        const char* date;
        const char* tab;
        const char* condition;
        const char* top;
    };
    // The parts are joined in the order grid, date, tab, and empty ones leave no stray AND. With
    // no part set, the limit of 1000 stays; a single filter makes it empty, so a restricted list
    // is shown whole.
    const Case cases[] = {
        {"", "", "", "", "1000"},
        {" (ID = '5')", "", "", " (ID = '5')", ""},
        {"", "(TARIH BETWEEN '20240301' AND '20240331')", "", "(TARIH BETWEEN '20240301' AND '20240331')", ""},
        {"", "", "SEHIR='Ankara'", "SEHIR='Ankara'", ""},
        {" (ID = '5')", "(T)", "S='A'", " (ID = '5') AND (T) AND S='A'", ""},
        {"  ", "", "", "  ", "1000"},
    };
    for (const Case& c : cases) {
        ListRestrictionInputs in;
        in.gridFilter = QString::fromUtf8(c.grid);
        in.dateFilter = QString::fromUtf8(c.date);
        in.tabFilter = QString::fromUtf8(c.tab);
        in.maxRecords = QStringLiteral("1000");
        const ListRestrictions out = ComposeListRestrictions(in);
        EXPECT_EQ(out.userCondition, QString::fromUtf8(c.condition));
        EXPECT_EQ(out.top, QString::fromUtf8(c.top)) << c.condition;
        // The inputs name no branch field, so no branch condition may appear.
        EXPECT_TRUE(out.branchCondition.isEmpty());
    }
}

TEST(ListRestrictions, BranchConditions)
{
    ListRestrictionInputs in;
    in.allowedBranches = QStringLiteral(",A,");
    in.hasSubeid = true;
    in.subeZorunlu = true;
    // The expected text includes the outer spaces and parentheses. The allowed code is looked up
    // in SUBELER, because the list's rows carry the branch's id and not its code.
    EXPECT_EQ(ComposeListRestrictions(in).branchCondition,
              QStringLiteral(" (SUBEID IN (SELECT SUBEID FROM SUBELER WHERE SUBEKODU IN ('A') )) "));

    // Without eSubeZorunlu the branch id restricts nothing.
    in.subeZorunlu = false;
    EXPECT_EQ(ComposeListRestrictions(in).branchCondition, QString());

    // A chosen value of the shown box wins over the allowed branches.
    in.subeZorunlu = true;
    // Both are needed: the box has to be visible and hold a value.
    in.branchBoxVisible = true;
    in.branchBoxValue = QStringLiteral(",B,");
    EXPECT_EQ(ComposeListRestrictions(in).branchCondition,
              QStringLiteral(" (SUBEID IN (SELECT SUBEID FROM SUBELER WHERE SUBEKODU IN ('B') )) "));

    // Branch-list fields from the allowed branches: each field's condition must hold.
    ListRestrictionInputs fields;
    fields.allowedBranches = QStringLiteral(",A,");
    fields.hasKskodu = true;
    fields.hasSkodu = true;
    const QString both = ComposeListRestrictions(fields).branchCondition;
    // The fence of commas makes the code match whole: A is found in ",A,B," but not in ",AB,".
    EXPECT_TRUE(both.contains(QLatin1String("KSKODU LIKE '%,A,%'"))) << both.toStdString();
    EXPECT_TRUE(both.contains(QLatin1String(" AND "))) << both.toStdString();
    EXPECT_TRUE(both.contains(QLatin1String("SKODU LIKE '%,A,%'"))) << both.toStdString();
}

TEST(ListRestrictions, AppliedOnlyWhenChanged)
{
    TDDSet list;
    list.eOrder = QStringLiteral("TARIH DESC,ADI");
    // The first value goes to eFilterUser and the second to eTop.
    const ListRestrictions first{QStringLiteral(" (ID = '5')"), QString(), QString()};
    EXPECT_TRUE(ApplyListRestrictions(list, first));
    EXPECT_EQ(list.eFilterUser, QStringLiteral(" (ID = '5')"));
    EXPECT_EQ(list.eTop, QString());
    // The same restrictions a second time change nothing, so the answer is false.
    EXPECT_FALSE(ApplyListRestrictions(list, first));
    // Clearing the condition and setting the limit count as a change, although the new condition
    // is empty.
    EXPECT_TRUE(ApplyListRestrictions(list, ListRestrictions{QString(), QStringLiteral("1000"), QString()}));
    EXPECT_EQ(list.eTop, QStringLiteral("1000"));
    // Restrictions leave the sort order as it was.
    EXPECT_EQ(list.eOrder, QStringLiteral("TARIH DESC,ADI"));
}

TEST(ListRestrictions, SortOrder)
{
    // The first flag asks for descending order and the second decides whether the column sorts at
    // all. HESAP has the second one off and is left out, even when it is marked descending as
    // below.
    EXPECT_EQ(SortOrderText({{QStringLiteral("TARIH"), true, true}, {QStringLiteral("HESAP"), false, false},
                             {QStringLiteral("ADI"), false, true}}),
              QStringLiteral("TARIH DESC,ADI"));
    EXPECT_EQ(SortOrderText({}), QString());
    EXPECT_EQ(SortOrderText({{QStringLiteral("HESAP"), true, false}}), QString());
}

TEST(ListRestrictions, TabConditions)
{
    struct Case {
        const char* caption;
        const char* field;
        const char* expected;
    };
    // The shortcut and number are dropped first. A code before "::" is compared as a number if it
    // is one, with the decimal comma turned into a point: 2,5 gives 2.5. Other codes are quoted,
    // as are inf and nan, which QString's number conversion would accept. Text after the colons is
    // only for display and never reaches the condition. A single colon also ends the code, and a
    // date such as 12.03.2024 becomes 20240312.
    const Case cases[] = {
        {"&0 HEPSI", "SEHIR", ""},
        {"&3 All rows", "SEHIR", ""},
        {"&1 Ankara", "SEHIR", "SEHIR='Ankara'"},
        {"&2 O'Neil", "SEHIR", "SEHIR='O''Neil'"},
        {"&1 5:: Beş yıldız", "YILDIZ", "YILDIZ=5"},
        {"&1 2,5:: İki buçuk", "YILDIZ", "YILDIZ=2.5"},
        {"&1 X:: 1=1", "YILDIZ", "YILDIZ='X'"},
        {"&1 inf:: Sonsuz", "YILDIZ", "YILDIZ='inf'"},
        {"&1 nan:: Yok", "YILDIZ", "YILDIZ='nan'"},
        {"&2 A: Merkez", "SUBE", "SUBE='A'"},
        {"&1 12.03.2024", "TARIH", "TARIH='20240312'"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TabCondition(QString::fromUtf8(c.caption), QString::fromUtf8(c.field)),
                  QString::fromUtf8(c.expected))
            << c.caption;
}

TEST(ListRestrictions, NonDateTabOnDateFieldIsRefused)
{
    try {
        // The result is ignored, as only the error counts here.
        TabCondition(QStringLiteral("&1 Mart"), QStringLiteral("TARIH"));
        FAIL() << "no error";
    } catch (const AppError& e) {
        // The message quotes the caption without its shortcut and number.
        EXPECT_EQ(e.message(), QStringLiteral("'Mart' geçerli bir tarih değil"));
    }
}

TEST(ListRestrictions, TabCaptions)
{
    // Values are numbered from 1, because 0 belongs to the HEPSI tab that is put in front.
    EXPECT_EQ(TabCaptionsFromValues({QStringLiteral("Ankara"), QStringLiteral("İzmir")}),
              (QStringList{QStringLiteral("&0 HEPSI"), QStringLiteral("&1 Ankara"), QStringLiteral("&2 İzmir")}));
    // Lines keep their own text and get no number, and the final line break does not produce an
    // empty tab.
    EXPECT_EQ(TabCaptionsFromLines(QStringLiteral("1 Ankara\r\n2 İzmir\r\n")),
              (QStringList{QStringLiteral("&0 HEPSI"), QStringLiteral("1 Ankara"), QStringLiteral("2 İzmir")}));
}

} // namespace
} // namespace velmora
