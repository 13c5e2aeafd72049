/*
 * Checks the list's search box in two parts. The first turns typed text into a value of the
 * field's kind, with the locate options that suit it, or into nothing while the text is still
 * unfinished. The second finds the first value that starts with the text by asking the database,
 * under the list's condition and order.
 */
#include "forms/stdado/StdAdoSearchBox.h"

#include "core/data/TDDSet.h"
#include "platform/Errors.h"
#include "support/StdAdoFixture.h"

#include <gtest/gtest.h>

namespace velmora {
namespace VELMORA_TEST_FILE {

TEST(StdAdoSearchBoxValue, TextBecomesTheValueOfTheFieldsKind)
{
    // Fixed, because a day and month without a year, such as 13.03, take the year from it.
    const QDate today(2024, 3, 12);
    // Text is sought by its beginning and without regard to case; numbers and dates carry no
    // options and must match whole.
    const int partial = LocateCaseInsensitive | LocatePartialKey;
    const struct {
        FieldKind kind;
        QString text;
        std::optional<QVariant> value; // nothing: not a value yet
        int options;
    } cases[] = {
        {FieldKind::WideString, "o'b", QVariant("o'b"), partial},
        {FieldKind::WideString, "", QVariant(""), partial},
        {FieldKind::Float, "12,5", QVariant(12.5), 0},
        {FieldKind::Integer, "12a", std::nullopt, 0},
        {FieldKind::DateTime, "13.03", QVariant(QDateTime(QDate(2024, 3, 13), QTime(0, 0))), 0},
        {FieldKind::DateTime, "01.02.2023", QVariant(QDateTime(QDate(2023, 2, 1), QTime(0, 0))), 0},
        {FieldKind::DateTime, "13.0", std::nullopt, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const auto sought = StdAdoSearchBox::sought(c.kind, c.text, today);
        ASSERT_EQ(sought.has_value(), c.value.has_value());
        // Nothing to compare when the text is not a value yet, as with 12a or 13.0.
        if (!sought)
            continue;
        EXPECT_EQ(sought->value, *c.value);
        EXPECT_EQ(sought->options, c.options);
    }
    // A complete date that cannot exist is an error, unlike one still being typed.
    EXPECT_THROW(StdAdoSearchBox::sought(FieldKind::DateTime, "32.13", today), AppError);
}

using StdAdoSearchBoxSql = test::StdAdoFixture;

TEST_F(StdAdoSearchBoxSql, FirstValueIsReadByTheDatabaseInTheListsOrder)
{
    // Added to the fixture's own rows, among them the 101 found below. The last two share a date,
    // to force a tie.
    env.run({"INSERT INTO SANTRAL (TARIH, ICHAT, FIYAT) VALUES ('2024-03-10 00:00:00', 'ab_c', 1)",
             "INSERT INTO SANTRAL (TARIH, ICHAT, FIYAT) VALUES ('2024-03-11 00:00:00', 'abXc', 2)",
             "INSERT INTO SANTRAL (TARIH, ICHAT, FIYAT) VALUES ('2024-03-11 00:00:00', 'AB%', 3)"});
    // Never opened: the search must not depend on rows the list has loaded.
    TDDSet list(&env.db());
    list.eTableName = "SANTRAL";
    // By falling date abXc and AB% tie, and abXc wins as the row added first. Wildcards are taken
    // literally: "%" finds nothing because no value begins with it, although AB% contains one. The
    // condition narrows the search too: with FIYAT>1 the row ab_c is out.
    const struct {
        QString text;
        QString where;
        QString order;
        std::optional<QVariant> first;
    } cases[] = {
        {"ab", "", "TARIH", QVariant("ab_c")},
        {"ab", "", "TARIH DESC", QVariant("abXc")}, // a tie on TARIH: the key decides
        {"ab_", "", "TARIH", QVariant("ab_c")},     // "_" is itself
        {"ab%", "", "TARIH", QVariant("AB%")},      // "%" too, case aside
        {"ab", "FIYAT>1", "", QVariant("abXc")},
        {"%", "", "", std::nullopt},
        {"1", "FIYAT<20", "[ICHAT]", QVariant("101")},
        {"2", "FIYAT<3", "", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.text + " / " + c.where + " / " + c.order).toStdString());
        EXPECT_EQ(StdAdoSearchBox::firstValueStartingWith(list, "ICHAT", c.text, c.where, c.order), c.first);
    }
}

} // namespace
} // namespace velmora
