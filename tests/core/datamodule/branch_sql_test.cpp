/*
 * Pins down the SQL fragments made from comma-separated branch code lists. One filter turns a list
 * into a condition on SUBEID, another extends a LIKE condition for a column that itself holds a
 * list, and the last builds the statement that offers branches to choose from. Most cases compare
 * exact text, blanks included; one runs the condition in SQLite to show that an escaped code still
 * finds its row.
 */
#include "core/datamodule/BranchSql.h"
#include "support/SqliteTestDatabase.h"

#include <gtest/gtest.h>

namespace velmora {
namespace VELMORA_TEST_FILE {

TEST(BranchCodeFilter, QuotesEachCodeOfTheList)
{
    const QString two = QStringLiteral(" (SUBEID IN (SELECT SUBEID FROM SUBELER WHERE SUBEKODU IN ('01','02') )) ");
    const struct {
        const char* codes;
        QString condition;
    } cases[] = {
        {",01,02,", two},
        {"01,02", two},
        {",01,02", two},
        {"01,02,", two},
        {",07,", QStringLiteral(" (SUBEID IN (SELECT SUBEID FROM SUBELER WHERE SUBEKODU IN ('07') )) ")},
        {",0'1,02,", QStringLiteral(" (SUBEID IN (SELECT SUBEID FROM SUBELER WHERE SUBEKODU IN ('0''1','02') )) ")},
        {"') OR 1=1 --", QStringLiteral(" (SUBEID IN (SELECT SUBEID FROM SUBELER WHERE SUBEKODU IN (''') OR 1=1 --') )) ")},
        {"", QStringLiteral(" 1=1 ")},
        {"   ", QStringLiteral(" 1=1 ")},
        {",", QStringLiteral(" 1=1 ")},
        {",,", QStringLiteral(" 1=1 ")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BranchCodeFilter(QString::fromLatin1(c.codes)), c.condition) << c.codes;
}

TEST(BranchCodeFilter, AQuotedCodeStaysOneLiteralInSql)
{
    test::SqliteTestDatabase data;
    data.run({QStringLiteral("CREATE TABLE SUBELER (SUBEID INT, SUBEKODU NVARCHAR(10), SUBEADI NVARCHAR(50))"),
              QStringLiteral("INSERT INTO SUBELER VALUES (1, '0''1', 'Tırnaklı')"),
              QStringLiteral("INSERT INTO SUBELER VALUES (2, '02', 'Plaj')"),
              QStringLiteral("INSERT INTO SUBELER VALUES (3, '03', 'Merkez')")});
    // The quote in 0'1 is doubled to '0''1'. The condition brings its own outer blanks, so it can
    // stand directly between WHERE and ORDER BY below.
    const QString where = BranchCodeFilter(QStringLiteral(",0'1,02,"));
    EXPECT_EQ(data.text(QStringLiteral("SELECT GROUP_CONCAT(SUBEID) FROM (SELECT SUBEID FROM SUBELER WHERE") + where
                        + QStringLiteral("ORDER BY SUBEID)")),
              QStringLiteral("1,2"));
}

TEST(BranchListFieldFilter, JoinsOneLikeTermPerCodeAndTheEmptyColumn)
{
    // The last term also lets through rows whose column is null or empty, whatever codes are asked
    // for.
    const QString expected = QStringLiteral("(SKODU LIKE '%,01,%') OR (SKODU LIKE '%,02,%') OR  ISNULL(SKODU,'')=''");
    for (const char* codes : {",01,02,", "01,02", ",01,02", "01,02,"}) {
        QString condition;
        BranchListFieldFilter(QString::fromLatin1(codes), QStringLiteral("SKODU"), condition);
        EXPECT_EQ(condition, expected) << codes;
    }
}

TEST(BranchListFieldFilter, ExtendsTheConditionItIsGiven)
{
    QString condition = QStringLiteral("(A LIKE '%,01,%')");
    BranchListFieldFilter(QStringLiteral(",0'3,"), QStringLiteral("B"), condition);
    EXPECT_EQ(condition, QStringLiteral("(A LIKE '%,01,%') OR (B LIKE '%,0''3,%') OR  ISNULL(B,'')=''"));
}

TEST(BranchListFieldFilter, NoCodesEmptyTheCondition)
{
    // An empty list discards the condition passed in instead of leaving it as it was.
    QString condition = QStringLiteral("(A LIKE '%,01,%')");
    BranchListFieldFilter(QString(), QStringLiteral("B"), condition);
    EXPECT_EQ(condition, QString());
}

TEST(ChooseBranchesSql, TheServerTextLimitsToTheAllowedBranches)
{
    EXPECT_EQ(ChooseBranchesSql(QString()), QStringLiteral("SELECT SUBEKODU+' '+SUBEADI FROM SUBELER "));
    // The list goes in as one literal, and each code is searched with commas around it, so 01
    // cannot match inside 101.
    EXPECT_EQ(ChooseBranchesSql(QStringLiteral(",01,0'2,")),
              QStringLiteral("SELECT SUBEKODU+' '+SUBEADI FROM SUBELER WHERE CHARINDEX(','+SUBEKODU+',',',01,0''2,')>0"));
}

} // namespace
} // namespace velmora
