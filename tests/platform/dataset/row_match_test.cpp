// Matching a row's values as locate and lookups do.

#include "platform/dataset/DataSet.h"
#include "platform/dataset/RowMatch.h"

#include <gtest/gtest.h>

namespace velmora {
namespace VELMORA_TEST_FILE {

TEST(RowMatchTest, TextByTheOptionsOtherValuesAfterConversionNullOnlyWithNull)
{
    // The fields are kept by reference, so the second addField must not move the first field.
    DataSet owner;
    DataField& name = owner.addField(QStringLiteral("ADI"), FieldKind::WideString, 20);
    DataField& count = owner.addField(QStringLiteral("ADET"), FieldKind::Integer);
    DataRow row;
    // Values stand in the order the fields were added. The letters Ş and ü lie outside ASCII, so a
    // comparison that folds only A to Z would fail the insensitive cases.
    row.values = {QStringLiteral("Şükrü Bey"), qlonglong(12)};
    DataRow empty;
    empty.values = {QVariant(), QVariant()};
    // Both keys must match for a row to match. Options are flags joined with |, and 0 asks for the
    // whole text in the same case. Taken as text, 1 would be a start of 12, yet it must not match.
    // An empty text is a value, so it does not match NULL.
    const struct {
        const char* name;
        const DataRow& row;
        QVariant text;
        QVariant number;
        int options;
        bool match;
    } cases[] = {
        {"equal", row, QStringLiteral("Şükrü Bey"), 12, 0, true},
        {"a number as text", row, QStringLiteral("Şükrü Bey"), QStringLiteral("12"), 0, true},
        {"another case", row, QStringLiteral("şükrü bey"), 12, 0, false},
        {"another case, insensitive", row, QStringLiteral("şükrü bey"), 12, LocateCaseInsensitive, true},
        {"a start", row, QStringLiteral("Şük"), 12, 0, false},
        {"a start, partial", row, QStringLiteral("Şük"), 12, LocatePartialKey, true},
        {"a start in another case", row, QStringLiteral("şük"), 12, LocatePartialKey | LocateCaseInsensitive, true},
        {"partial is for text only", row, QStringLiteral("Şükrü Bey"), 1, LocatePartialKey, false},
        {"NULL for a value", row, QVariant(), 12, 0, false},
        {"NULL for NULL", empty, QVariant(), QVariant(), 0, true},
        {"a value for NULL", empty, QStringLiteral(""), QVariant(), 0, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rowMatches(c.row, {&name, &count}, {c.text, c.number}, c.options), c.match) << c.name;
    // The row has no value at the field's index; the answer is false, not a read outside the list.
    EXPECT_FALSE(rowMatches(DataRow{}, {&name}, {QStringLiteral("x")}, 0)) << "a row without values";
}

} // namespace
} // namespace velmora
