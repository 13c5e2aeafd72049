/*
 * Checks how a balance is written with its side, and how debit and credit are summed over a data
 * set of three SQLite rows. The texts follow the global FormatSettings, which the first fixture
 * resets after its tests. The summing functions must hand the data set back as they found it, on
 * the same record, open or closed as before and with its controls enabled.
 */
#include "core/data/TDDSet.h"
#include "core/util/BalanceTexts.h"
#include "platform/FormatSettings.h"
#include "support/SqliteTestDatabase.h"

#include <gtest/gtest.h>

namespace velmora {
namespace VELMORA_TEST_FILE {

class FormatBalanceBATest : public ::testing::Test {
protected:
    void TearDown() override { FormatSettings::reset(); }
};

TEST_F(FormatBalanceBATest, WritesTheAbsoluteValueWithItsSide)
{
    // -0.0 compares equal to 0 and so gets (-) as well. Halves grow in size: 1234567.5 without
    // decimals gives 1.234.568, and -0.0005 with three gives 0,001.
    const struct {
        int digits;
        double value;
        const char* text;
    } cases[] = {
        {2, 1234.5, "1.234,50 (B)"},
        {2, -10, "10,00 (A)"},
        {2, 0, "0,00 (-)"},
        {2, -0.0, "0,00 (-)"},
        {0, 1234567.5, "1.234.568 (B)"},
        {3, -0.0005, "0,001 (A)"},
        {2, 0.004, "0,00 (B)"}, // the side follows the value, not its rounded text
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatBalanceBA(c.digits, c.value), QString::fromLatin1(c.text)) << c.value;
}

TEST_F(FormatBalanceBATest, FollowsTheNumberFormatInForce)
{
    FormatSettings::current().decimalSeparator = QLatin1Char('.');
    FormatSettings::current().thousandSeparator = QLatin1Char(',');
    EXPECT_EQ(FormatBalanceBA(2, 1234.5), QStringLiteral("1,234.50 (B)"));
}

class BalanceOverRowsTest : public ::testing::Test {
protected:
    BalanceOverRowsTest()
    {
        data.run({QStringLiteral("CREATE TABLE HAREKET (ID INTEGER PRIMARY KEY, BORC FLOAT, ALACAK FLOAT)"),
                  QStringLiteral("INSERT INTO HAREKET VALUES (1, 100, 40)"),
                  QStringLiteral("INSERT INTO HAREKET VALUES (2, 0, 100)"),
                  QStringLiteral("INSERT INTO HAREKET VALUES (3, 2500.25, 0)")});
        rows.setCommandText(QStringLiteral("SELECT ID, BORC, ALACAK FROM HAREKET ORDER BY ID"));
    }

    // The database is declared before the data set, which takes its connection from it and is
    // destroyed first.
    test::SqliteTestDatabase data;
    TDDSet rows{&data.db()};
};

TEST_F(BalanceOverRowsTest, DebitCreditAndBalanceLine)
{
    // Rows 1 and 2 remain: debit 100 + 0, credit 40 + 100, balance 100 - 140 = -40.
    data.run({QStringLiteral("DELETE FROM HAREKET WHERE ID = 3")});
    rows.open();
    EXPECT_EQ(BABHesapla(rows, QStringLiteral("BORC"), QStringLiteral("ALACAK")),
              QStringLiteral("Borç :100,00 TL  Alacak :140,00 TL  Bakiye :-40,00 TL"));
}

TEST_F(BalanceOverRowsTest, KeepsThePositionOfAnOpenDataSet)
{
    rows.open();
    rows.setRecNo(2);
    // The sum covers all three rows although record 2 is current: 60 - 100 + 2500.25 = 2460.25.
    EXPECT_DOUBLE_EQ(BakiyeHesapla(rows, QStringLiteral("BORC"), QStringLiteral("ALACAK")), 2460.25);
    EXPECT_EQ(rows.recNo(), 2);
    EXPECT_FALSE(rows.controlsDisabled());
}

TEST_F(BalanceOverRowsTest, OpensAClosedDataSetAndClosesItAgain)
{
    // Without a credit field just the debits are added: 100 + 0 + 2500.25.
    EXPECT_DOUBLE_EQ(BakiyeHesapla(rows, QStringLiteral("BORC"), QString()), 2600.25);
    EXPECT_FALSE(rows.isActive());
}

TEST_F(BalanceOverRowsTest, AMissingFieldRaisesAndLeavesTheDataSetAsItWas)
{
    rows.open();
    rows.setRecNo(3);
    // The record and the controls have to be restored on the way out of an exception too, not just
    // after a full pass.
    EXPECT_ANY_THROW(BakiyeHesapla(rows, QStringLiteral("BORC"), QStringLiteral("YOK")));
    EXPECT_EQ(rows.recNo(), 3);
    EXPECT_FALSE(rows.controlsDisabled());
}

} // namespace
} // namespace velmora
