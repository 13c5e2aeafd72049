/*
 * Checks how the text typed into a filter box becomes an SQL condition, how conditions are joined
 * into a list statement, and what the record counter says about the result. The first tests
 * compare generated text character by character, double blanks and closing blanks included. The
 * last one feeds the same functions into statements that run on the local database and counts the
 * rows, which shows that the conditions select what they describe. A box text that does not fit
 * its field gives an empty condition, and composing the filter leaves empty parts out.
 */
#include "forms/stdado/FilterBoxSql.h"
#include "forms/stddev/ListQuery.h"

#include "core/data/TDDSet.h"
#include "forms/stddev/ListRestrictions.h"
#include "platform/Errors.h"
#include "support/FsdmTestEnvironment.h"

#include <gtest/gtest.h>

namespace velmora {
namespace VELMORA_TEST_FILE {

// Fills only what every kind of field needs; a lookup field must also be given its key, table and
// result names, as the test below does for ODA.
BoxField field(const char* name, FieldKind kind, FieldRole role = FieldRole::Data)
{
    BoxField f;
    f.name = QString::fromLatin1(name);
    f.kind = kind;
    f.role = role;
    return f;
}

TEST(FilterBoxCondition, BoxTextsGiveTheirConditions)
{
    BoxContext tsql;
    // Set before the other contexts are copied from this one, so all three share the day that
    // completes a date typed without a year.
    tsql.today = QDate(2024, 3, 12);
    BoxContext bothNames = tsql;
    bothNames.searchBothNames = true;
    BoxContext dated = tsql;
    dated.dateFilterActive = true;
    dated.dateField = QStringLiteral("TARIH");
    dated.dateFieldHasTime = true;

    const BoxField adi = field("ADI", FieldKind::WideString);
    const BoxField no = field("NO", FieldKind::Integer);
    const BoxField tutar = field("TUTAR", FieldKind::Float);
    const BoxField tarih = field("TARIH", FieldKind::DateTime);
    const BoxField madi1 = field("MADI1", FieldKind::WideString);
    BoxField oda = field("ODA", FieldKind::WideString, FieldRole::Lookup);
    oda.keyFields = QStringLiteral("ICHAT");
    oda.lookupKeyFields = QStringLiteral("KODU");
    oda.lookupTable = QStringLiteral("ICHAT");
    oda.lookupResultField = QStringLiteral("YERI");

    // Holds references, so the fields and contexts above must stay alive as long as the table.
    struct Case {
        const char* text;
        const BoxField& field;
        const BoxContext& context;
        const char* condition;
    };
    // Without an operator, text searches by its beginning and numbers by equality. Decimals take a
    // comma, so "12,5" becomes 12.5 while "12.5" gives no condition, as does the impossible 31.02.
    // "15.03" borrows 2024 from today, and a bare time is put on 1899-12-30. With an active date
    // filter on a field that has a time, the column is cut to its first ten characters, the day,
    // before comparing. Searching both names ignores the operator and looks anywhere in the text.
    const Case cases[] = {
        {">=B", adi, tsql, "[ADI]  >= 'B'"},
        {"B", adi, tsql, "[ADI]  LIKE 'B%'"},
        {"=B", adi, tsql, "[ADI]  = 'B'"},
        {"O'B", adi, tsql, "[ADI]  LIKE 'O''B%'"},
        {"%_x", adi, tsql, "[ADI]  LIKE '%_x%'"},
        {"", adi, tsql, ""},
        {"<>5", no, tsql, "[NO]  <> 5"},
        {"5", no, tsql, "[NO]  = 5"},
        {"5a", no, tsql, ""},
        {">12,5", tutar, tsql, "[TUTAR]  > 12.5"},
        {"12.5", tutar, tsql, ""},
        {"12.03.2024", tarih, tsql, "[TARIH]  = '20240312'"},
        {"12.03.2024", tarih, dated, "CAST(CONVERT(NVARCHAR(10),[TARIH],126) AS DATETIME)  = '20240312'"},
        {"31.02.2024", tarih, tsql, ""},
        {">12:30", tarih, tsql, "[TARIH]  > '1899-12-30T12:30:00'"},
        {"15.03", tarih, tsql, "[TARIH]  = '2024-03-15T00:00:00'"},
        {"ab", tarih, tsql, ""},
        {"ali", madi1, bothNames, " ((MADI1 LIKE '%ali%') OR (MADI2 LIKE '%ali%'))"},
        {"=a'li", madi1, bothNames, " ((MADI1 LIKE '%a''li%') OR (MADI2 LIKE '%a''li%'))"},
        {"ali", madi1, tsql, "[MADI1]  LIKE 'ali%'"},
        {"O'D", oda, tsql, "(ICHAT IN (SELECT KODU FROM ICHAT WHERE [YERI]  LIKE 'O''D%'))"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FilterBoxCondition(QString::fromUtf8(c.text), c.field, c.context), QString::fromUtf8(c.condition))
            << c.text << " over " << c.field.name.toStdString();
}

TEST(FilterBoxCondition, CalculatedFieldsGiveNoneButHesapKoduSearchesKodu)
{
    const BoxContext context;
    EXPECT_EQ(FilterBoxCondition("X", field("BAKIYE", FieldKind::WideString, FieldRole::Calculated), context), "");
    // The one calculated field that does give a condition; it is redirected to the KODU column.
    EXPECT_EQ(FilterBoxCondition("12", field("HESAPKODU", FieldKind::WideString, FieldRole::Calculated), context),
              "[KODU]  LIKE '12%'");
}

TEST(ListSelectText, StatementsAsTheFormWritesThem)
{
    ListSelect plain;
    plain.top = QStringLiteral("1000");
    plain.table = QStringLiteral("SANTRAL");
    plain.order = QStringLiteral("TARIH");
    EXPECT_EQ(ListSelectText(plain), "SELECT TOP 1000  * FROM [SANTRAL] ORDER BY TARIH ");
    ListSelect injected = plain;
    // The row limit goes into the statement unquoted, so anything but a count has to throw before
    // any text is returned.
    injected.top = QStringLiteral("1 * FROM SANTRAL; DELETE FROM QA_X; SELECT TOP 5");
    EXPECT_THROW(ListSelectText(injected), AppError);

    ListSelect full = plain;
    full.distinct = true;
    // An empty limit leaves TOP out altogether.
    full.top.clear();
    full.columns = QStringLiteral("ICHAT,FIYAT");
    full.where = ComposeAllFilter("AKTARILDI=1", "[ICHAT]  LIKE '1%' AND ODA='Blue'", "FIYAT>1");
    // A sort field takes the place of the default order TARIH; it is not added to it.
    full.sortField = QStringLiteral("FIYAT");
    EXPECT_EQ(ListSelectText(full), "SELECT DISTINCT ICHAT,FIYAT FROM [SANTRAL] WHERE AKTARILDI=1 AND [ICHAT]  "
                                    "LIKE '1%' AND ODA='Blue' AND FIYAT>1 ORDER BY FIYAT ");
    EXPECT_EQ(ComposeAllFilter("", "", "X=1"), "X=1");
    EXPECT_EQ(ComposeAllFilter("", "", ""), "");
}

TEST(RecordCounterText, CountAndRowLimitHint)
{
    // 1234 rows against a limit of 1000 still gives the plain total: the hint appears when the
    // count equals the limit, as in the 1000 case below, and not at 999.
    EXPECT_EQ(RecordCounterText(1234, "1000", false), "Toplam : 1.234 Kayıt");
    EXPECT_EQ(RecordCounterText(1234, "1000", true), "Total : 1.234 Records");
    EXPECT_EQ(RecordCounterText(0, "", false), "Toplam : 0 Kayıt");
    EXPECT_EQ(RecordCounterText(1000, "1000", false), "İlk 1000 Kayıt ... Hepsi İçin % İle Filitreleyiniz... ");
    EXPECT_EQ(RecordCounterText(999, "1000", false), "Toplam : 999 Kayıt");
}

// The statements run on the local file through the translator and pick the rows they name.
TEST(ListSelectOnLocalFile, StatementsSelectTheirRows)
{
    test::FsdmTestEnvironment env;
    // Two calls on 12 March, one of them a minute before midnight, and one exactly at the start of
    // the 13th mark the edges of a whole-day search.
    env.run({"INSERT INTO SANTRAL (TARIH, SAAT, ICHAT, FIYAT, AKTARILDI) VALUES "
             "('2024-03-12 08:15:00', '1899-12-30 08:15:00', '101', 12.5, 1)",
             "INSERT INTO SANTRAL (TARIH, SAAT, ICHAT, FIYAT, AKTARILDI) VALUES "
             "('2024-03-12 23:59:00', '1899-12-30 23:59:00', 'O''B', 20, 0)",
             "INSERT INTO SANTRAL (TARIH, SAAT, ICHAT, FIYAT, AKTARILDI) VALUES "
             "('2024-03-13 00:00:00', '1899-12-30 00:00:00', '201', 3.75, 0)"});
    env.db().open();
    BoxContext dated;
    dated.dateFilterActive = true;
    dated.dateField = QStringLiteral("TARIH");
    dated.dateFieldHasTime = true;
    BoxContext plain;
    const BoxField tarih = field("TARIH", FieldKind::DateTime);

    ListSelect base;
    base.table = QStringLiteral("SANTRAL");
    base.order = QStringLiteral("TARIH");
    struct Case {
        const char* what;
        QString where;
        QString top;
        int rows;
    };
    // The day search finds 2 rows when the time is cut off, but 0 when the bare date is compared,
    // since no call was made at midnight on the 12th. AKTARILDI=0 leaves the calls priced 20 and
    // 3.75, both above 3 and below 100; the tab caption "&1 201:: x" then narrows them to
    // extension 201, which gives 1.
    const Case cases[] = {
        {"unfiltered", QString(), QStringLiteral("1000"), 3},
        {"row limit", QString(), QStringLiteral("2"), 2},
        {"quoted box", FilterBoxCondition("O'B", field("ICHAT", FieldKind::WideString), plain), QString(), 1},
        {"whole day", FilterBoxCondition("12.03.2024", tarih, dated), QString(), 2},
        {"day at midnight", FilterBoxCondition("12.03.2024", tarih, plain), QString(), 0},
        {"filter, box, tab and extra",
         ComposeAllFilter("AKTARILDI=0", FilterBoxCondition(">3", field("FIYAT", FieldKind::Float), plain)
                                             + " AND " + TabCondition("&1 201:: x", "ICHAT"),
                          "FIYAT<100"),
         QString(), 1},
        {"filter, box and extra", ComposeAllFilter("AKTARILDI=0", "[FIYAT]  > 3", "FIYAT<100"), QString(), 2},
    };
    for (const Case& c : cases) {
        ListSelect select = base;
        select.where = c.where;
        select.top = c.top;
        // A new dataset for each case, so no state of the previous statement carries over.
        TDDSet list(&env.db());
        list.setCommandText(ListSelectText(select));
        list.open();
        EXPECT_EQ(list.recordCount(), c.rows) << c.what << ": " << list.commandText().toStdString();
    }
}

} // namespace
} // namespace velmora
