/*
 * Checks the way of pasted cells into the fields of a list: headings are matched to fields, a row
 * is filled from its cells, and a whole import adds and posts row after row. The fixture opens a
 * real KART table, and the tests read it back as text after the posts, so they see what was stored
 * and not only what the list holds. The import tests replace the callbacks of PastedRowsImport
 * with lambdas that count their calls.
 */
#include "forms/stddev/PastedRows.h"
#include "forms/stddev/PastedRowsImport.h"

#include "core/data/TDDSet.h"
#include "platform/Errors.h"
#include "support/FsdmTestEnvironment.h"
#include "support/RowsAsText.h"

#include <gtest/gtest.h>

namespace velmora {
namespace VELMORA_TEST_FILE {

// A card list whose name is labelled "Adı", whose amount column is captioned "Fiyat" and
// whose STOKID is labelled "Stok Adı" and captioned "Stok Kodu"; two stock rows share a code.
class PastedRowsTest : public ::testing::Test {
protected:
    PastedRowsTest()
    {
        // The tests need the limits of KODU to have a row refused: K12345 is longer than its four
        // characters, and a second K1 clashes with the primary key.
        env.run({"CREATE TABLE KART (KODU NVARCHAR(4) PRIMARY KEY, ADI NVARCHAR(20) NOT NULL, TUTAR FLOAT, STOKID INTEGER)",
                 "INSERT INTO STOK (STOKID, KODU, ADI) VALUES (7, 'S7', 'Kola')",
                 "INSERT INTO STOK (STOKID, KODU, ADI) VALUES (8, 'S7', 'Gazoz')"});
        env.db().open();
        list.eTableName = QStringLiteral("KART");
        list.open();
        list.fieldByName(QStringLiteral("ADI")).setDisplayLabel(QStringLiteral("Adı"));
        list.fieldByName(QStringLiteral("STOKID")).setDisplayLabel(QStringLiteral("Stok Adı"));
        columns = {column("KODU", "Kod"), column("ADI", "Ad"), column("TUTAR", "Fiyat"), column("STOKID", "Stok Kodu")};
    }
    static GridColumn column(const char* field, const char* caption = "")
    {
        GridColumn c;
        c.fieldName = QString::fromUtf8(field);
        c.caption = QString::fromUtf8(caption);
        return c;
    }
    // Columns are joined with a bar and a null reads NULL, as in K1|Bir|0|NULL. The order by KODU
    // keeps the text fixed.
    QStringList kart() { return test::rowsAsText(env.db(), "SELECT * FROM KART ORDER BY KODU"); }

    // The list holds the address of this environment's database, so env is declared first and
    // destroyed last.
    test::FsdmTestEnvironment env;
    TDDSet list{&env.db()};
    std::vector<GridColumn> columns;
};

TEST_F(PastedRowsTest, HeadingsNameFieldsByLabelNameAndCaption)
{
    const struct {
        const char* heading;
        const char* field; // "" for none
    } cases[] = {{"Adı", "ADI"}, {"kodu", "KODU"}, {"Fiyat", "TUTAR"}, {"Stok Kodu", "STOKID"}, {"Renk", ""}};
    for (const auto& c : cases) {
        // A heading without a field gives null, which the next line turns into empty text to
        // compare with the table.
        const DataField* field = PastedRows::fieldOf(&list, columns, QString::fromUtf8(c.heading));
        EXPECT_EQ(field ? field->fieldName() : QString(), QString::fromUtf8(c.field)) << c.heading;
    }
    EXPECT_EQ(PastedRows::fieldOf(nullptr, columns, QStringLiteral("ADI")), nullptr);
    const PastedRows rows(list, columns);
    // With 4 both unknown headings are reported, in their order. With 1, which reaches no further
    // than KODU, Renk and Boy are not.
    EXPECT_EQ(rows.missingHeadings({"KODU", "Renk", "Adı", "Boy"}, 4), " [Renk], [Boy]");
    EXPECT_EQ(rows.missingHeadings({"KODU", "Renk", "Adı", "Boy"}, 1), "");
}

TEST_F(PastedRowsTest, CellsFillTheRowByHeadingOrByVisibleColumn)
{
    const PastedRows rows(list, columns);
    const QStringList headings{"Fiyat", "KODU", "Stok Kodu", "Adı", "Renk"};
    list.append();
    // The decimal comma of 2,5 is read as 2.5. S7 stands under the caption Stok Kodu, so it is
    // looked up as a stock code and gives 7; Renk names no field and its cell is dropped.
    rows.fill(&headings, {"2,5", "K1", "S7", "Bir", "kırmızı"});
    list.post();
    list.append();
    const QStringList byName{"KODU", "ADI", "Stok Adı"};
    // The same field is reached by its label here, so the cell is a stock name: Gazoz gives 8.
    rows.fill(&byName, {"K2", "İki", "Gazoz"});
    list.post();
    // The column is hidden after rows was built, and fill still respects it: 9 goes to STOKID
    // instead of TUTAR, and the fourth cell finds no column.
    columns[2].visible = false;
    list.append();
    rows.fill(nullptr, {"K3", "Üç", "9", "fazla"});
    list.post();
    // A new row's number fields start at 0; a code's first stock row is the one found.
    EXPECT_EQ(kart(), QStringList({"K1|Bir|2.5|7", "K2|İki|0|8", "K3|Üç|0|9"}));

    // Too long for its field: refused, never cut.
    list.append();
    EXPECT_THROW(rows.fill(nullptr, {"K12345"}), AppError);
    list.cancel();
}

TEST_F(PastedRowsTest, ImportStopsAtTheFirstLineThatCannotBeStoredKeepingThoseBefore)
{
    PastedRowsImport import(list, columns);
    int added = 0;
    int failedSeen = 0;
    QList<int> progress;
    import.add = [&] {
        ++added;
        list.append();
    };
    import.afterFailed = [&] {
        ++failedSeen;
        EXPECT_FALSE(list.isInserting()) << "the failed row is dropped first";
    };
    import.progress = [&](int line, int) { progress << line; };
    const QList<QStringList> lines{{"KODU", "ADI"}, {"K1", "Bir"}, {"K1", "Yine"}, {"K3", "Üç"}};
    EXPECT_THROW(import.run(lines, true), SilentAbort);
    EXPECT_EQ(kart(), QStringList({"K1|Bir|0|NULL"}));
    EXPECT_EQ(added, 2);
    EXPECT_EQ(failedSeen, 1);
    EXPECT_EQ(progress, QList<int>({1, 2}));
    ASSERT_EQ(env.prompter().shownTexts().size(), 1);
    EXPECT_TRUE(env.prompter().shownTexts().at(0).startsWith(QStringLiteral("Satır 3")));
    EXPECT_TRUE(env.prompter().shownTexts().at(0).endsWith(
        QStringLiteral("1 satır kaydedildi; bu satır ve sonrakiler aktarılmadı.")));

    // A refused add skips its line; without headings the cells go by column.
    import.mayAdd = [] { return true; };
    import.add = [&] {
        // The counter comes in at 2, so the three lines see 3, 4 and 5. K4 and K6 are appended and
        // K5 is skipped: the import returns 2, and with K1 the table has three rows.
        if (++added % 2)
            list.append();
    };
    EXPECT_EQ(import.run({{"K4", "Dört"}, {"K5", "Beş"}, {"K6", "Altı"}}, false), 2);
    EXPECT_EQ(env.count("SELECT COUNT(*) FROM KART"), 3);
}

} // namespace
} // namespace velmora
