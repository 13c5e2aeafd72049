/*
 * Follows a minibar record from its text to the amounts and texts booked for it. The record is cut
 * into extension and consumption, and the consumption is split into product codes with quantities.
 * MinibarBooking prices these through a product lookup, takes off a percentage and groups the
 * result by revenue group for the folio. The last test pins the wording of day lines, notes and
 * names.
 */
#include "exchange/records/MinibarBooking.h"
#include "exchange/records/MinibarRecord.h"

#include "platform/FormatSettings.h"

#include <QHash>

#include <gtest/gtest.h>

namespace velmora {
namespace VELMORA_TEST_FILE {

using Items = QList<MinibarConsumption>;

// Groups of three characters, two for the code and one for the quantity: 012035 is 01 twice and 03
// five times. An incomplete group at the end is dropped, so the last 0 of 0120350 is lost. A
// quantity that is no digit gives 0 but keeps the item.
TEST(MinibarRecord, ParsesTheConsumptionGroups)
{
    const struct {
        const char* consumption;
        Items items;
    } cases[] = {
        {"012035", {{"01", 2}, {"03", 5}}},
        {"0120", {{"01", 2}}},
        {"01", {}},
        {"01x", {{"01", 0}}},
        {"", {}},
        {"  0120  ", {{"01", 2}}},
        {"0120350", {{"01", 2}, {"03", 5}}},
        {"AB9C1Ş", {{"AB", 9}, {"C1", 0}}},
    };
    for (const auto& c : cases) {
        // Decoded from UTF-8 so that Ş, two bytes in the source, counts as the single character a
        // quantity takes.
        SCOPED_TRACE(c.consumption);
        EXPECT_EQ(MinibarRecord::parseConsumption(QString::fromUtf8(c.consumption)), c.items);
    }
}

TEST(MinibarRecord, CutsExtensionAndTrimmedConsumption)
{
    //                          1234567890123456789012345678901234
    const QString text = QStringLiteral("B 1111 28/12/07 10:06:02   012035 ");
    const MinibarRecord record = MinibarRecord::cut(text);
    EXPECT_EQ(record.extension, QStringLiteral("1111"));
    EXPECT_EQ(record.consumption, QStringLiteral("012035"));
    EXPECT_EQ(record.items(), (Items{{"01", 2}, {"03", 5}}));

    // 29 characters end two into the consumption, which starts at position 28. The code 01 is left
    // without a quantity and gives no item.
    const MinibarRecord shortRecord = MinibarRecord::cut(text.left(29));
    EXPECT_EQ(shortRecord.consumption, QStringLiteral("01"));
    EXPECT_TRUE(shortRecord.items().isEmpty());
    EXPECT_TRUE(MinibarRecord::cut(QStringLiteral("B 11")).extension == QStringLiteral("11"));
    EXPECT_TRUE(MinibarRecord::cut(QStringLiteral("B")).items().isEmpty());
}

// MINIBAR joined with STOK: two products of revenue group 10, one of group 20.
MinibarBooking::ProductLookup products()
{
    // Static, so the returned function can use the table after products() has ended.
    static const QHash<QString, MinibarProduct> table{
        {"01", {"Su", 501, "10", 5.0}},
        {"02", {"Kola", 502, "10", 10.0}},
        {"03", {"Fıstık", 503, "20", 8.0}},
    };
    return [](const QString& code) -> std::optional<MinibarProduct> {
        if (!table.contains(code))
            return std::nullopt;
        return table.value(code);
    };
}

// The discount is a percentage of the subtotal. A folio row holds the charge after the discount,
// then the discount itself.
struct BookingCase {
    const char* name;
    Items items;
    double discount;
    double subtotal, discountTotal, total;
    QList<double> lineAmounts;
    QList<MinibarFolioRow> folio;
};

// 2 times 5 and 5 times 8 make 50; at 10 percent group 10 is charged 9 with 1 off, and group 20 is
// charged 36 with 4 off. Products of one group share a row: 5 + 20 less 20 percent is 20. An
// unknown product keeps a check line with amount 0 but gets no folio row, whereas a known product
// with quantity 0 gets both.
TEST(MinibarBooking, AmountsOfCheckLinesAndFolio)
{
    const BookingCase cases[] = {
        {"no discount", {{"01", 2}, {"03", 5}}, 0, 50, 0, 50, {10, 40}, {{"20", 40, 0}, {"10", 10, 0}}},
        {"discount 10 on 50", {{"01", 2}, {"03", 5}}, 10, 50, 5, 45, {10, 40}, {{"10", 9, 1}, {"20", 36, 4}}},
        {"one group, two products", {{"01", 1}, {"02", 2}}, 20, 25, 5, 20, {5, 20}, {{"10", 20, 5}}},
        {"unknown product adds nothing", {{"01", 2}, {"99", 3}}, 0, 10, 0, 10, {10, 0}, {{"10", 10, 0}}},
        {"quantity 0", {{"01", 0}}, 0, 0, 0, 0, {0}, {{"10", 0, 0}}},
        {"nothing known", {{"99", 3}}, 10, 0, 0, 0, {0}, {}},
    };
    for (const BookingCase& c : cases) {
        SCOPED_TRACE(c.name);
        const MinibarBooking booking(c.items, c.discount, products());
        EXPECT_DOUBLE_EQ(booking.subtotal(), c.subtotal);
        EXPECT_DOUBLE_EQ(booking.discountTotal(), c.discountTotal);
        EXPECT_DOUBLE_EQ(booking.total(), c.total);
        // Has to stop the test on a mismatch, since the loop below indexes the lines by the
        // expected count.
        ASSERT_EQ(booking.lines().size(), c.lineAmounts.size());
        for (qsizetype i = 0; i < c.lineAmounts.size(); ++i)
            EXPECT_DOUBLE_EQ(booking.lines().at(i).amount(), c.lineAmounts.at(i));
        const QList<MinibarFolioRow> folio = booking.folioRows();
        ASSERT_EQ(folio.size(), c.folio.size());
        // Groups come in the order they first appear among the lines.
        for (const MinibarFolioRow& expected : c.folio) {
            // Searched by group because the first case lists its expected rows in another order
            // than the booking gives them.
            const auto row = std::find_if(folio.begin(), folio.end(), [&](const MinibarFolioRow& r) {
                return r.revenueGroup == expected.revenueGroup;
            });
            ASSERT_NE(row, folio.end()) << expected.revenueGroup.toStdString();
            EXPECT_DOUBLE_EQ(row->charge, expected.charge);
            EXPECT_DOUBLE_EQ(row->discount, expected.discount);
        }
    }
    // Product 03 comes first here, so its group 20 leads although 10 is the smaller number.
    const MinibarBooking ordered({{"03", 1}, {"01", 1}}, 0, products());
    EXPECT_EQ(ordered.folioRows().at(0).revenueGroup, QStringLiteral("20"));
}

TEST(MinibarBooking, DayLinesAndTexts)
{
    // The expected 12,5 has a decimal comma, so the format settings must be at their defaults.
    FormatSettings::reset();
    const MinibarBooking booking({{"03", 2}, {"77", 1}}, 12.5, products());
    // Seconds are cut off, not rounded: 09:05:59 is written as 09:05.
    EXPECT_EQ(booking.dayLine(QTime(9, 5, 59), "101", "ALI VELI", booking.lines().at(0)),
              QStringLiteral("09:05  101 ALI VELI   %12,5 IND. 2 Adet   Fıstık"));
    // An empty extension leaves its separating blank in place, hence three blanks after the time.
    // A product the lookup does not know still gets a line, with a fixed text for its name.
    EXPECT_EQ(booking.dayLine(QTime(21, 40), "", "Kacan Oda", booking.lines().at(1)),
              QStringLiteral("21:40   Kacan Oda   %12,5 IND. 1 Adet   Tanımsız ürün"));
    const MinibarBooking plain({{"01", 1}}, 0, products());
    EXPECT_EQ(plain.dayLine(QTime(7, 0), "101", "A", plain.lines().at(0)),
              QStringLiteral("07:00  101 A   %0 IND. 1 Adet   Su"));

    EXPECT_EQ(MinibarBooking::tableText("44"), QStringLiteral("Z44"));
    EXPECT_EQ(MinibarBooking::discountId("17"), QStringLiteral("17#"));
    EXPECT_EQ(MinibarBooking::folioNote("101"), QStringLiteral("101 Otm. Aktarim"));
    // The name carries the day after the given date, here across the end of the year: 31.12.2007
    // gives 01.01.2008.
    EXPECT_EQ(MinibarBooking::followUpReservationName(QDate(2007, 12, 31)),
              QStringLiteral("Kacak Oda 01.01.2008"));
}

} // namespace
} // namespace velmora
