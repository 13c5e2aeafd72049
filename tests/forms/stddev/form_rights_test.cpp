/*
 * Checks how the digits of a rights table decide about a form's actions and menu items. compute
 * gets a question function and asks it for the form's code and for the same code with " MENU"
 * behind it; the result then answers by action name, by digit or by item number. The helper below
 * plays the rights table from two strings of digits. Where rights are inactive, the question must
 * not be asked.
 */
#include "support/QtPrint.h"
#include "forms/stddev/FormRights.h"

#include <gtest/gtest.h>

namespace velmora {
namespace VELMORA_TEST_FILE {

// Digits held per form code, as a rights table would answer them.
FormRights::RightQuestion table(const QString& formDigits, const QString& menuDigits)
{
    // The lambda copies both strings, because it is called after the arguments of this function
    // are gone.
    return [=](const QString& form, QChar digit) {
        if (form == QLatin1String("Rehber"))
            return formDigits.contains(digit);
        if (form == QLatin1String("Rehber MENU"))
            return menuDigits.contains(digit);
        // Any other code fails the test, which pins the two codes that may be asked for.
        ADD_FAILURE() << "asked for " << form.toStdString();
        return false;
    };
}

TEST(FormRights, EachDigitRulesItsActionAndFlag)
{
    const struct {
        char digit;
        const char* action;
    } cases[] = {{'2', "AEkle"},   {'3', "AYenile"},  {'4', "ASil"},     {'5', "ASec"},
                 {'6', "ACogalt"}, {'7', "AYazdir"}, {'8', "AListele"}, {'9', "ADetay"}};
    for (const auto& c : cases) {
        // Each round holds all digits but one, so exactly one action may be refused. With digit 4
        // missing, ASil is refused and the other seven stay granted.
        QString digits = QStringLiteral("123456789");
        digits.remove(QChar::fromLatin1(c.digit));
        const FormRights rights = FormRights::compute(true, QStringLiteral("Rehber"), 0, table(digits, QString()));
        EXPECT_EQ(FormRights::actionDigit(QString::fromLatin1(c.action)), QChar::fromLatin1(c.digit));
        for (const char* action : FormRights::actionNames())
            EXPECT_EQ(rights.granted(QString::fromLatin1(action)), qstrcmp(action, c.action) != 0)
                << "digit " << c.digit << " refused, action " << action;
        EXPECT_FALSE(rights.granted(QChar::fromLatin1(c.digit)));
    }
    // An action without a digit gives a null character.
    EXPECT_TRUE(FormRights::actionDigit(QStringLiteral("AKaydet")).isNull());
}

TEST(FormRights, InactiveRightsGrantEverythingWithoutAsking)
{
    // Twelve menu items are passed, so the test would also notice a question asked for the menu.
    const FormRights rights = FormRights::compute(false, QStringLiteral("Rehber"), 12,
                                                  [](const QString&, QChar) -> bool {
                                                      ADD_FAILURE() << "rights asked while inactive";
                                                      return false;
                                                  });
    EXPECT_FALSE(rights.applied());
    for (const char* action : FormRights::actionNames())
        EXPECT_TRUE(rights.granted(QString::fromLatin1(action))) << action;
    for (int item = 1; item <= 12; ++item)
        EXPECT_TRUE(rights.menuItemEnabled(item));
}

TEST(FormRights, MenuItemsFollowTheMenuCodeAndItemsFromTheTenthOnDigitNine)
{
    // A digit is one character, so the items from the tenth on share the 9: item 25 is ruled by
    // the same digit as item 9.
    EXPECT_EQ(FormRights::menuItemDigit(1), u'1');
    EXPECT_EQ(FormRights::menuItemDigit(9), u'9');
    EXPECT_EQ(FormRights::menuItemDigit(10), u'9');
    EXPECT_EQ(FormRights::menuItemDigit(25), u'9');

    // The menu holds "1" to "8": items 9 and later are off; the form's own digits do not count.
    const FormRights without9 = FormRights::compute(true, QStringLiteral("Rehber"), 11,
                                                    table(QStringLiteral("23456789"), QStringLiteral("12345678")));
    for (int item = 1; item <= 8; ++item)
        EXPECT_TRUE(without9.menuItemEnabled(item)) << item;
    // Items 9 to 11 go off together, as one missing digit rules them all. The form's own digits
    // include 9, which does not help the menu.
    for (int item = 9; item <= 11; ++item)
        EXPECT_FALSE(without9.menuItemEnabled(item)) << item;

    // Only "9" held: items 1 to 8 off, item 10 on.
    const FormRights only9 = FormRights::compute(true, QStringLiteral("Rehber"), 11,
                                                 table(QString(), QStringLiteral("9")));
    EXPECT_FALSE(only9.menuItemEnabled(1));
    EXPECT_FALSE(only9.menuItemEnabled(8));
    EXPECT_TRUE(only9.menuItemEnabled(10));
    // The form's digits are empty here, so the action is refused whatever the menu holds.
    EXPECT_FALSE(only9.granted(QStringLiteral("AEkle")));
}

} // namespace
} // namespace velmora
