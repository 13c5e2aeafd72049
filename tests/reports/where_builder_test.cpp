// The conditions of a classic report: WHERE text, conditions line, order, group mark, the
// statement made ready to run, value stepping.

#include "platform/Errors.h"
#include "platform/FormatSettings.h"
#include "reports/classic/WhereBuilder.h"

#include <gtest/gtest.h>

namespace velmora::test {
namespace VELMORA_TEST_FILE {

using Kind = ClassicReportField::Kind;

// Has both a WHERE and an ORDER BY, so conditions must be merged into the first and stay ahead of
// the second.
const QString kStok = QStringLiteral("SELECT KODU, ADI FROM STOK WHERE 1=1 ORDER BY ADI");
// Already a quoted SQL literal; it is put in place of the word BUGUN as it stands, without further
// quoting.
const QString kToday = QStringLiteral("'20240305'");

// A valid input without conditions, sort or group, from which the tests change just what they
// examine. The kind of a field decides how its typed value is written: text quoted, dates turned
// into yyyymmdd literals, numbers unquoted.
ReportWhereInput stokInput()
{
    ReportWhereInput input;
    input.statement = kStok;
    input.fields = {{QStringLiteral("KODU"), Kind::Text},
                    {QStringLiteral("ADI"), Kind::Text},
                    {QStringLiteral("TARIH"), Kind::Date},
                    {QStringLiteral("TUTAR"), Kind::Numeric}};
    input.programDateLiteral = kToday;
    return input;
}

TEST(WhereBuilderTest, RangeAndDateGiveConditionsWorkingSqlAndLine)
{
    ReportWhereInput input = stokInput();
    // The middle row has a value but no field name and must leave no trace in the SQL or in the
    // conditions line.
    input.rows = {{QStringLiteral("KODU"), QStringLiteral("A"), QStringLiteral("B")},
                  {QString(), QStringLiteral("X"), QString()},
                  {QStringLiteral("TARIH"), QStringLiteral("01.03.2024"), QString()}};
    const ReportWhere where = BuildReportWhere(input);
    // A condition ends in two blanks and the joint is "  AND  ", which is why four blanks stand
    // before AND.
    const QString ek = QStringLiteral("KODU   BETWEEN 'A' AND 'B'    AND  TARIH   >= '20240301'  ");
    EXPECT_EQ(where.ekSql, ek);
    // The statement's old condition moves behind the new ones, each side in its own brackets, and
    // the ORDER BY stays last.
    EXPECT_EQ(where.workingSql, QStringLiteral("SELECT KODU, ADI FROM STOK WHERE (") + ek.trimmed()
                                    + QStringLiteral(") AND (1=1) ORDER BY ADI"));
    // The line shows the values as typed, not as SQL. An open end leaves its side of the two dots
    // empty, and the comma follows even the last entry.
    EXPECT_EQ(where.reportConditions, QStringLiteral(" Koşullar : KODU: A .. B, TARIH: 01.03.2024 .. , "));
    EXPECT_FALSE(where.groupedLayout.has_value());
}

TEST(WhereBuilderTest, SingleValuesAreQuotedOrChecked)
{
    struct Case {
        QString field, first, last, ekSql;
    };
    // Both ends give BETWEEN, a first value alone >= and a last value alone <=. In 1.234,5 the
    // comma is the decimal mark and the dot is dropped, giving 1234.5, while the dot in -3.25
    // stays a decimal point. BUGUN is recognised in either letter case. A text value is quoted
    // whole, with its apostrophes doubled.
    const std::vector<Case> cases = {
        {"KODU", "A", "", "KODU   >= 'A'  "},
        {"KODU", "", "B", "KODU   <= 'B'  "},
        {"ADI", "O'Neil", "", "ADI   >= 'O''Neil'  "},
        {"KODU", "5; DROP TABLE T", "", "KODU   >= '5; DROP TABLE T'  "},
        {"TARIH", "bugun", "", "TARIH   >= '20240305'  "},
        {"TARIH", "", "BUGUN", "TARIH   <= '20240305'  "},
        {"TUTAR", "12", "1.234,5", "TUTAR   BETWEEN 12 AND 1234.5  "},
        {"TUTAR", "-3.25", "", "TUTAR   >= -3.25  "},
    };
    for (const Case& c : cases) {
        ReportWhereInput input = stokInput();
        input.rows = {{c.field, c.first, c.last}};
        EXPECT_EQ(BuildReportWhere(input).ekSql, c.ekSql) << c.field.toStdString() << " " << c.first.toStdString();
    }
}

TEST(WhereBuilderTest, BadValuesAndNamesAreRefusedWithTheirText)
{
    struct Case {
        QString field, first, message;
    };
    // A number may not carry an exponent, a date must exist in the calendar, and a field must be a
    // plain name. Values for these kinds are checked and not merely quoted, as they would
    // otherwise enter the SQL as typed.
    const std::vector<Case> cases = {
        {"TUTAR", "5; DROP TABLE T", "Sayısal değer hatalı: 5; DROP TABLE T"},
        {"TUTAR", "1e3", "Sayısal değer hatalı: 1e3"},
        {"TARIH", "31.02.2024", "Tarih değeri hatalı: 31.02.2024"},
        {"TARIH", "'20240101' OR 1=1", "Tarih değeri hatalı: '20240101' OR 1=1"},
        {"KODU=1 OR KODU", "A", "Alan adı hatalı: KODU=1 OR KODU"},
    };
    for (const Case& c : cases) {
        ReportWhereInput input = stokInput();
        input.rows = {{c.field, c.first, QString()}};
        // Written as try and catch because the message is compared as well. An exception of
        // another type passes the catch and fails the test.
        try {
            BuildReportWhere(input);
            ADD_FAILURE() << "accepted " << c.first.toStdString();
        } catch (const AppError& e) {
            EXPECT_EQ(e.message(), c.message);
        }
    }
}

TEST(WhereBuilderTest, ConditionsGoToTheStatementsOwnWhereOrANewOne)
{
    const struct {
        const char* statement;
        const char* working;
    } cases[] = {
        {"SELECT KODU FROM STOK WHERE KODU IN (SELECT KODU FROM HAREKET WHERE ADET>0)",
         "SELECT KODU FROM STOK WHERE (KODU   >= 'A') AND (KODU IN (SELECT KODU FROM HAREKET WHERE ADET>0))"},
        {"SELECT KODU FROM STOK", "SELECT KODU FROM STOK WHERE KODU   >= 'A'"},
        {"select KODU from STOK where A = 1 or B = 2", "select KODU from STOK where (KODU   >= 'A') AND (A = 1 or B = 2)"},
        {"SELECT KODU, 'WHERE' FROM STOK ORDER BY KODU", "SELECT KODU, 'WHERE' FROM STOK WHERE KODU   >= 'A' ORDER BY KODU"},
    };
    for (const auto& c : cases) {
        ReportWhereInput input = stokInput();
        input.statement = QString::fromUtf8(c.statement);
        input.rows = {{QStringLiteral("KODU"), QStringLiteral("A"), QString()}};
        EXPECT_EQ(BuildReportWhere(input).workingSql, QString::fromUtf8(c.working)) << c.statement;
    }
    // With UNION a single WHERE would restrict one half only, so the report is refused by name
    // instead of running with its conditions partly applied.
    ReportWhereInput input = stokInput();
    input.reportName = QStringLiteral("BIRLESIK.RPR");
    input.statement = QStringLiteral("SELECT KODU FROM STOK UNION SELECT KODU FROM HAREKET");
    input.rows = {{QStringLiteral("KODU"), QStringLiteral("A"), QString()}};
    try {
        BuildReportWhere(input);
        ADD_FAILURE() << "conditions left out";
    } catch (const AppError& e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("\"BIRLESIK.RPR\" raporunun sorgusu"))) << e.what();
    }
}

TEST(WhereBuilderTest, TheFreeConditionIsOneConditionInItsOwnBrackets)
{
    const struct {
        const char* free;
        const char* ekSql; // empty: refused
    } cases[] = {
        {"ADI LIKE 'A%'", "KODU   >= 'A'    AND  (ADI LIKE 'A%')"},
        {"and ADI = 'x' OR ADI = 'y'", "KODU   >= 'A'    AND  (ADI = 'x' OR ADI = 'y')"},
        {"1=1)) OR ((1=1", ""},
        {"OR 1=1", ""},
        {"ADI = 'x' -- ", ""},
        {"ADI = 'x'; DELETE FROM STOK", ""},
        {"KODU IN (SELECT KODU FROM STOK)", ""},
    };
    for (const auto& c : cases) {
        ReportWhereInput input = stokInput();
        input.rows = {{QStringLiteral("KODU"), QStringLiteral("A"), QString()}};
        input.freeCondition = QString::fromUtf8(c.free);
        // Looks at the first character only; an empty string has its terminating zero there, which
        // selects the refusal check below.
        if (*c.ekSql) {
            EXPECT_EQ(BuildReportWhere(input).ekSql, QString::fromUtf8(c.ekSql)) << c.free;
            continue;
        }
        try {
            BuildReportWhere(input);
            ADD_FAILURE() << "accepted " << c.free;
        } catch (const AppError& e) {
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("Koşul kabul edilmedi: "))) << e.what();
        }
    }
}

TEST(WhereBuilderTest, SortAndGroupReplaceTheOrderAndMarkTheLayout)
{
    struct Case {
        QString sort, group, tail;
    };
    // The group column is sorted first so that its rows come together: sort ADI with group ODA
    // gives ODA,ADI. A sort that already starts with the group column is kept, and ODA is not
    // repeated.
    const std::vector<Case> cases = {
        {"ADI", "", " ORDER BY ADI"},
        {"", "ODA", " ORDER BY ODA"},
        {"ADI", "ODA", " ORDER BY ODA,ADI"},
        {"ODA,ADI DESC", "ODA", " ORDER BY ODA,ADI DESC"},
    };
    for (const Case& c : cases) {
        ReportWhereInput input = stokInput();
        input.statement = QStringLiteral("SELECT ODA, ADI FROM RES WHERE 1=1 ORDER BY KODU");
        input.sort = c.sort;
        input.group = c.group;
        // The mark ^ stands on ADI at first. Grouping by ODA must take it away there and set it on
        // ODA, keeping the padding inside the brackets and the plain heading line.
        input.layout = {QStringLiteral("  Oda Listesi"), QStringLiteral("{[^ADI  ] [ODA]}")};
        const ReportWhere where = BuildReportWhere(input);
        // Two blanks meet before ORDER BY: one left from the statement and one that the new order
        // brings.
        EXPECT_EQ(where.workingSql, QStringLiteral("SELECT ODA, ADI FROM RES WHERE 1=1 ") + c.tail) << c.tail.toStdString();
        if (!c.group.isEmpty()) {
            ASSERT_TRUE(where.groupedLayout.has_value());
            EXPECT_EQ(*where.groupedLayout, QStringList({QStringLiteral("  Oda Listesi"), QStringLiteral("{[ADI  ] [^ODA]}")}));
        }
    }
}

TEST(WhereBuilderTest, SortOrGroupThatIsNoColumnIsRefused)
{
    ReportWhereInput input = stokInput();
    input.sort = QStringLiteral("ADI; DELETE FROM STOK");
    EXPECT_THROW(BuildReportWhere(input), AppError);
    // Cleared so that the second refusal can come only from the group.
    input.sort.clear();
    input.group = QStringLiteral("(SELECT 1)");
    EXPECT_THROW(BuildReportWhere(input), AppError);
}

TEST(WhereBuilderTest, AliasesAreWrittenAsTheirExpression)
{
    // The comma inside ISNULL(B,0) must not end the column, and TOPLAM must not be confused with
    // TOPLAM2. The look-up ignores letter case, and a name that is no alias, such as KODU, comes
    // back unchanged.
    const QString sql = QStringLiteral("SELECT A.KODU, ISNULL(B,0) AS TOPLAM, A.ADI AS ISIM, KODU AS TOPLAM2 FROM T A");
    EXPECT_EQ(ResolveReportAlias(sql, QStringLiteral("TOPLAM")), QStringLiteral("ISNULL(B,0)"));
    EXPECT_EQ(ResolveReportAlias(sql, QStringLiteral("isim")), QStringLiteral("A.ADI"));
    EXPECT_EQ(ResolveReportAlias(sql, QStringLiteral("KODU")), QStringLiteral("KODU"));
    EXPECT_EQ(ResolveReportAlias(QStringLiteral("SELECT SUM(X) AS S FROM T"), QStringLiteral("S")), QStringLiteral("SUM(X)"));

    ReportWhereInput input = stokInput();
    input.statement = sql + QStringLiteral(" WHERE 1=1");
    // The alias is declared as a numeric field, so its value 5 is written without quotes.
    input.fields.append({QStringLiteral("TOPLAM"), Kind::Numeric});
    input.rows = {{QStringLiteral("TOPLAM"), QStringLiteral("5"), QString()}};
    input.sort = QStringLiteral("TOPLAM");
    const ReportWhere where = BuildReportWhere(input);
    // SQL does not know a select alias inside WHERE, so the expression has to stand there in its
    // place.
    EXPECT_EQ(where.ekSql, QStringLiteral("ISNULL(B,0)   >= 5  "));
    EXPECT_TRUE(where.workingSql.endsWith(QStringLiteral(" ORDER BY ISNULL(B,0)")));
}

TEST(WhereBuilderTest, RefusedTablesAndRights)
{
    struct Case {
        QString statement, free, message;
    };
    // The third case hides the table in the free condition, in square brackets. Its subquery would
    // be refused anyway, so the message shows that the table check comes first.
    const std::vector<Case> cases = {
        {"SELECT USERCODE FROM T WHERE 1=1", "", "Bu tablolarla rapor alinamaz"},
        {"SELECT * FROM CONFIG", "", "Bu tablolarla rapor alinamaz"},
        {"SELECT * FROM T WHERE 1=1", "AND 1 IN (SELECT 1 FROM [USER])", "Bu tablolarla rapor alinamaz"},
        {"SELECT * FROM FOLYOISL", "", "Folyo Islem Listesini Görme Yetkiniz Yok"},
        {"SELECT * FROM GYR", "", "Gunluk Yonetim Raporunu Görme Yetkiniz Yok"},
        {"SELECT * FROM DEPISL", "", "Folyo Islem Listesini Görme Yetkiniz Yok"},
    };
    for (const Case& c : cases) {
        ReportWhereInput input = stokInput();
        input.statement = c.statement;
        input.freeCondition = c.free;
        // Denies each right that is asked for; the last three cases fail on this, with a text that
        // depends on the table.
        input.hasListRight = [](const QString&) { return false; };
        try {
            BuildReportWhere(input);
            ADD_FAILURE() << "accepted " << c.statement.toStdString();
        } catch (const AppError& e) {
            EXPECT_EQ(e.message(), c.message);
        }
    }
    ReportWhereInput allowed = stokInput();
    allowed.statement = QStringLiteral("SELECT * FROM FOLYOISL");
    // Grants one list by its exact form name, which is the name that a statement over FOLYOISL has
    // to ask for.
    allowed.hasListRight = [](const QString& form) { return form == QLatin1String("Folyo Islem Listesi"); };
    EXPECT_NO_THROW(BuildReportWhere(allowed));
}

TEST(WhereBuilderTest, PreparedStatementTouchesNothingInsideQuotedValues)
{
    struct Case {
        QString in, out;
    };
    // Double quotes become single ones, with an apostrophe inside doubled. A star turns into %
    // within quotes but stays in SELECT *. BUGUN is replaced only as a whole word outside quotes,
    // so BUGUNKU and 'BUGUN' remain. A double quote inside a single-quoted value opens nothing.
    const std::vector<Case> cases = {
        {"SELECT * FROM T WHERE ADI LIKE \"AH*\"", "SELECT * FROM T WHERE ADI LIKE 'AH%'"},
        {"SELECT * FROM T WHERE TARIH=BUGUN AND X<BUGUN", "SELECT * FROM T WHERE TARIH='20240305' AND X<'20240305'"},
        {"SELECT BUGUNKU FROM T WHERE A='BUGUN'", "SELECT BUGUNKU FROM T WHERE A='BUGUN'"},
        {"SELECT * FROM T WHERE A='x\" OR 1=1 --'", "SELECT * FROM T WHERE A='x\" OR 1=1 --'"},
        {"SELECT * FROM T WHERE A=\"O'Neil\"", "SELECT * FROM T WHERE A='O''Neil'"},
        {"SELECT * FROM T WHERE A='it''s*'", "SELECT * FROM T WHERE A='it''s%'"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PrepareReportSql(c.in, kToday), c.out) << c.in.toStdString();

    ReportWhereInput input = stokInput();
    input.freeCondition = QStringLiteral("AND ADI LIKE \"AH*\"");
    // The free condition passes through the same preparation. With no rows before it, it starts
    // without a joining AND.
    EXPECT_EQ(BuildReportWhere(input).ekSql, QStringLiteral("(ADI LIKE 'AH%')"));
}

TEST(WhereBuilderTest, QueryOrStatement)
{
    // The first word after blanks and comments decides. The DELETE behind a comment that mentions
    // SELECT is therefore no query, nor is an INSERT fed by a SELECT, while the cross-tab word
    // TRANSFORM counts as one.
    EXPECT_TRUE(IsReportQuery(QStringLiteral("select * from T")));
    EXPECT_TRUE(IsReportQuery(QStringLiteral("   SELECT 1")));
    EXPECT_TRUE(IsReportQuery(QStringLiteral("    SELECT 1")));
    EXPECT_TRUE(IsReportQuery(QStringLiteral("/**/SELECT 1")));
    EXPECT_FALSE(IsReportQuery(QStringLiteral("-- SELECT\nDELETE FROM T")));
    EXPECT_TRUE(IsReportQuery(QStringLiteral("TRANSFORM SUM(A) SELECT B FROM T")));
    EXPECT_FALSE(IsReportQuery(QStringLiteral("UPDATE T SET A=1")));
    EXPECT_FALSE(IsReportQuery(QStringLiteral("INSERT INTO T SELECT * FROM U")));
}

TEST(WhereBuilderTest, SteppingStatementsQuoteTheValue)
{
    // Stepping forward takes the smallest value above the current one; with true it takes the
    // largest below, hence the descending order. The statement becomes a derived table and loses
    // its ORDER BY, which SQL Server does not accept there beside a plain SELECT. The quote in B'
    // is doubled, giving 'B'''.
    EXPECT_EQ(SteppingStatement(kStok, QStringLiteral("KODU"), QStringLiteral("B'"), false, kToday),
              QStringLiteral("SELECT TOP 1 KODU AS XYZALANI, * FROM (SELECT KODU, ADI FROM STOK WHERE 1=1) AS TBL1 "
                             "WHERE KODU > 'B''' ORDER BY KODU"));
    EXPECT_EQ(SteppingStatement(QStringLiteral("SELECT KODU FROM T WHERE T=BUGUN"), QStringLiteral("KODU"),
                                QStringLiteral("B"), true, kToday),
              QStringLiteral("SELECT TOP 1 KODU AS XYZALANI, * FROM (SELECT KODU FROM T WHERE T='20240305') AS TBL1 "
                             "WHERE KODU < 'B' ORDER BY KODU DESC"));
}

} // namespace
} // namespace velmora::test
