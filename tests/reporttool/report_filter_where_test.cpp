// The report filter's WHERE text from what its rows hold, as a table of cases.

#include "platform/Errors.h"
#include "reporttool/FilterWhere.h"
#include "support/RowsAsText.h"
#include "support/SqliteTestDatabase.h"

#include <gtest/gtest.h>

namespace velmora {
namespace VELMORA_TEST_FILE {

using K = FieldKind;

// An empty last value means a single value, not a range. The connector joins this row to what
// stands before it, and fixed marks a row that the user's OR must not loosen.
FilterRowValue row(const char* field, K kind, const char* first, const char* last = "", const char* connector = "AND",
                   bool fixed = false)
{
    return {QString::fromUtf8(field), kind, QString::fromUtf8(first), QString::fromUtf8(last),
            QLatin1String(connector), fixed};
}

// Called with no rows, no free condition and no hotels it gives the empty filter. The connector
// here belongs to the free condition alone; each row brings its own.
FilterWhereInput in(std::vector<FilterRowValue> rows, const char* free = "", const char* connector = "AND",
                    const char* hotels = "")
{
    FilterWhereInput input;
    input.rows = std::move(rows);
    input.freeCondition = QString::fromUtf8(free);
    input.freeConnector = QLatin1String(connector);
    input.hotels = QString::fromUtf8(hotels);
    return input;
}

// The expected text is compared to the letter. The uneven spacing, as in 'A%')AND (ODA = 5)
// against 'A%') AND (X=1), is part of the result, so changing a blank in the builder breaks these
// cases.
struct WhereCase {
    const char* name;
    FilterWhereInput input;
    const char* where;
};

// A text opens with 1=1 so that the first condition can follow an AND. If no row, free condition
// or hotel contributes, the result is empty rather than a bare 1=1.
TEST(ReportFilterWhere, BuildsTheTextOfEachEntry)
{
    // Kinds decide the form: one text uses LIKE, one number or day uses =, and two values use
    // BETWEEN. Numbers are read with a dot for thousands and a comma for decimals, so 1.234,5
    // becomes 1234.5, and the day 1.3.24 becomes 20240301. 9007199254740993 is 2^53 + 1, which a
    // double cannot hold, so large integers must not pass through one. An OR on the first filled
    // row is dropped, since 1=1 OR would select everything. Brackets around the user's part appear
    // when an OR meets a fixed row or hotels.
    const WhereCase cases[] = {
        {"nothing", in({}), ""},
        {"a row without a first value", in({row("ADI", K::WideString, "", "Z")}), ""},
        {"the free condition alone", in({}, "ODA > 3"), "  ( 1=1  AND  (ODA > 3) )"},
        {"text", in({row("ADI", K::WideString, "AB%")}), "  ( 1=1  and (ADI like 'AB%') )"},
        {"text range", in({row("ADI", K::String, "AB", "AZ")}), "  ( 1=1  and (ADI between 'AB' and 'AZ') )"},
        {"two rows", in({row("ADI", K::WideString, "A%"), row("ODA", K::Integer, "5")}),
         "  ( 1=1  and (ADI like 'A%')AND (ODA = 5) )"},
        {"an OR row", in({row("ADI", K::WideString, "A%"), row("ODA", K::Integer, "5", "", "OR")}),
         "  ( 1=1  and (ADI like 'A%')OR (ODA = 5) )"},
        {"a row and the free condition", in({row("ADI", K::WideString, "A%")}, "X=1"),
         "  ( 1=1  and (ADI like 'A%') AND (X=1) )"},
        {"a quote doubled", in({row("ADI", K::WideString, "O'B")}), "  ( 1=1  and (ADI like 'O''B') )"},
        {"hotels", in({}, "", "AND", "A,B,"), "  ( 1=1  AND ( OTEL IN('A','B') ) )"},
        {"a hotel typed without the comma", in({}, "", "AND", "Merkez"), "  ( 1=1  AND ( OTEL IN('Merkez') ) )"},
        {"hotels as the pick list gives them", in({}, "", "AND", "Merkez ,Plaj,"),
         "  ( 1=1  AND ( OTEL IN('Merkez','Plaj') ) )"},
        {"no hotel ticked", in({}, "", "AND", ","), ""},
        {"a hotel name with a quote", in({}, "", "AND", "D'Or,"), "  ( 1=1  AND ( OTEL IN('D''Or') ) )"},
        {"a day, whatever the login's language", in({row("TARIH", K::DateTime, "31.12.2015")}),
         "  ( 1=1  and (TARIH = '20151231') )"},
        {"a day typed short", in({row("TARIH", K::Date, "1.3.24")}), "  ( 1=1  and (TARIH = '20240301') )"},
        {"a day range", in({row("TARIH", K::Date, "01.01.2024", "31.01.2024")}),
         "  ( 1=1  and (TARIH between '20240101' and '20240131') )"},
        {"a decimal comma", in({row("TUTAR", K::Float, "1,5")}), "  ( 1=1  and (TUTAR = 1.5) )"},
        {"thousands and decimals", in({row("TUTAR", K::Currency, "1.234,5")}), "  ( 1=1  and (TUTAR = 1234.5) )"},
        {"BCD", in({row("TUTAR", K::Bcd, "2,50", "10")}), "  ( 1=1  and (TUTAR between 2.5 and 10) )"},
        {"large integer kept exact", in({row("NO", K::LargeInt, "9007199254740993")}),
         "  ( 1=1  and (NO = 9007199254740993) )"},
        {"leading zero", in({row("ODA", K::SmallInt, "012")}), "  ( 1=1  and (ODA = 12) )"},
        {"Boolean true", in({row("AKTIF", K::Boolean, "1")}), "  ( 1=1  and (AKTIF = 1) )"},
        {"Boolean false", in({row("AKTIF", K::Boolean, "Hayır")}), "  ( 1=1  and (AKTIF = 0) )"},
        {"binary adds nothing", in({row("RESIM", K::Blob, "x"), row("ODA", K::Integer, "5")}),
         "  ( 1=1  and (ODA = 5) )"},
        {"an OR on the first filled row does not select every row",
         in({row("ADI", K::WideString, ""), row("ODA", K::Integer, "5", "", "OR")}), "  ( 1=1  and (ODA = 5) )"},
        {"fixed row and AND rows: as they stand",
         in({row("SUBEID", K::Integer, "3", "3", "AND", true), row("ADI", K::WideString, "A%")}),
         "  ( 1=1  and (SUBEID between 3 and 3)AND (ADI like 'A%') )"},
        {"fixed row and an OR: the user's part ANDed in parentheses",
         in({row("SUBEID", K::Integer, "3", "3", "AND", true), row("ADI", K::WideString, "A%"),
           row("ODA", K::Integer, "5", "", "OR")}),
         "  ( 1=1  and (SUBEID between 3 and 3)AND ((ADI like 'A%')OR (ODA = 5)) )"},
        {"fixed row and an OR free condition",
         in({row("SUBEID", K::Integer, "3", "3", "AND", true), row("ADI", K::WideString, "A%")}, "1=1", "OR"),
         "  ( 1=1  and (SUBEID between 3 and 3)AND ((ADI like 'A%') OR (1=1)) )"},
        {"hotels and an OR",
         in({row("ADI", K::WideString, "A%"), row("ODA", K::Integer, "5", "", "OR")}, "", "AND", "A,"),
         "  ( 1=1  and ((ADI like 'A%')OR (ODA = 5)) AND ( OTEL IN('A') ) )"},
    };
    for (const WhereCase& c : cases)
        EXPECT_EQ(BuildFilterWhere(c.input), QString::fromUtf8(c.where)) << c.name;
}

TEST(ReportFilterWhere, AValueNotOfItsKindStopsTheWholeText)
{
    // Either end of a range can be the bad one: the second and fourth cases have a good first
    // value and fail on the last. The message quotes the value as it was typed.
    const struct {
        FilterRowValue row;
        const char* message;
    } cases[] = {
        {row("ODA", K::Integer, "1 OR 1=1"), "Geçersiz sayı: 1 OR 1=1"},
        {row("TUTAR", K::Float, "1", "2; DROP TABLE CARI"), "Geçersiz sayı: 2; DROP TABLE CARI"},
        {row("TARIH", K::Date, "32.13.2015"), "Geçersiz tarih: 32.13.2015"},
        {row("TARIH", K::Date, "01.01.2015", "' OR ''='"), "Geçersiz tarih: ' OR ''='"},
        {row("AKTIF", K::Boolean, "1=1"), "Geçersiz değer: 1=1"},
    };
    for (const auto& c : cases) {
        // A good text row stands before the bad one, so the case also shows that the part already
        // valid is not returned on its own.
        FilterWhereInput input = in({row("ADI", K::WideString, "A%"), c.row});
        try {
            // The result is ignored on purpose of the check: reaching the next line means no
            // exception came, and that is the failure.
            BuildFilterWhere(input);
            ADD_FAILURE() << c.message;
        } catch (const AppError& error) {
            EXPECT_EQ(error.message(), QString::fromUtf8(c.message));
        }
    }
}

// A user held to one hotel by a fixed row, or who picked hotels, reads those hotels' rows and
// no others, whatever the free condition or a row's field holds: what could reach past its
// brackets is refused, what is accepted stays inside them.
TEST(ReportFilterWhere, NothingTypedWidensTheFixedRowsOrTheHotelPick)
{
    test::SqliteTestDatabase file;
    // Each hotel has two rows, MERKEZ 1 and 2, PLAJ 3 and 4. The name x occurs in both, and z in
    // PLAJ alone, so a condition that slips past the hotel shows up as a code from the other one.
    file.run({"CREATE TABLE REZ (KODU NVARCHAR(10), OTELKODU NVARCHAR(10), OTEL NVARCHAR(10), ADI NVARCHAR(20))",
              "INSERT INTO REZ VALUES ('1', 'MERKEZ', 'Merkez', 'x'), ('2', 'MERKEZ', 'Merkez', 'y'),"
              " ('3', 'PLAJ', 'Plaj', 'x'), ('4', 'PLAJ', 'Plaj', 'z')"});
    // Runs the WHERE text in a real database, so that the engine's own precedence of AND and OR
    // decides which rows come back, not a comparison of strings.
    const auto rows = [&file](const FilterWhereInput& input) {
        return test::rowsAsText(file.db(), QStringLiteral("SELECT KODU FROM REZ T WHERE ") + BuildFilterWhere(input));
    };
    const FilterRowValue hotel = row("OTELKODU", K::WideString, "MERKEZ", "", "AND", true);
    // In the first case the hotel is ANDed to (x OR z): codes 1, 3 and 4 match the names, and
    // MERKEZ leaves 1. Beside the pick of Plaj the same names give 3 and 4. The other cases must
    // be refused before any SQL runs, so their code lists stay empty.
    const struct {
        const char* name;
        FilterWhereInput input;
        const char* refusal; // the start of the message; empty: runs
        QStringList codes;
    } cases[] = {
        {"an OR free condition", in({hotel, row("ADI", K::WideString, "x")}, "ADI = 'z'", "OR"), "", {"1"}},
        {"an OR free condition beside the pick", in({row("ADI", K::WideString, "x")}, "ADI = 'z'", "OR", "Plaj,"), "", {"3", "4"}},
        {"a free condition that closes the brackets", in({hotel, row("ADI", K::WideString, "x")}, "1=1)) OR ((1=1"),
         "Koşul kabul edilmedi: \"1=1)) OR ((1=1\"", {}},
        {"the same beside the pick", in({}, "1=1)) OR ((1=1", "AND", "Merkez,"), "Koşul kabul edilmedi", {}},
        {"one bracket", in({hotel}, "1=1) OR (1=1"), "Koşul kabul edilmedi", {}},
        {"a comment that hides the rest", in({}, "1=1 --", "AND", "Merkez,"), "Koşul kabul edilmedi", {}},
        {"a second statement", in({hotel}, "1=1; DELETE FROM REZ"), "Koşul kabul edilmedi", {}},
        {"a sub-query", in({hotel}, "EXISTS (SELECT 1 FROM REZ)"), "Koşul kabul edilmedi", {}},
        {"a row's field that is no column", in({hotel, row("ADI) OR (1=1", K::WideString, "x")}),
         "Alan adı kabul edilmedi", {}},
    };
    for (const auto& c : cases) {
        // An empty refusal marks a case that is accepted; it is run and its codes are compared.
        if (!*c.refusal) {
            EXPECT_EQ(rows(c.input), c.codes) << c.name;
            continue;
        }
        try {
            BuildFilterWhere(c.input);
            // Should a text be accepted after all, it is run here so that the failure names the
            // rows it reached.
            ADD_FAILURE() << c.name << ": " << rows(c.input).join(QLatin1Char(',')).toStdString();
        } catch (const AppError& error) {
            // Compares the start of the message, because most cases give just its opening and
            // leave out the quoted condition.
            EXPECT_TRUE(error.message().startsWith(QString::fromUtf8(c.refusal))) << c.name << ": " << error.what();
        }
    }
    // The table still has its four rows after the case that carries a DELETE.
    EXPECT_EQ(file.text(QStringLiteral("SELECT COUNT(*) FROM REZ")), QStringLiteral("4"));
}

} // namespace
} // namespace velmora
