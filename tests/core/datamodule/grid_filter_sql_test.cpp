/*
 * Compares the condition text built from filter criteria with exact strings, without a database.
 * Each FilterCase goes through one parameterized test, which supplies fieldOf as the field
 * callback and passes the guest name switch on. Criteria are built as a root list that may hold
 * nested lists, so the cases cover single conditions as well as joining, negation and dropped
 * parts. Two plain tests add the filters that give no text and the helpers that choose a
 * criterion's value and operator.
 */
#include "core/datamodule/GridFilterSql.h"
#include "support/FilterCriteriaBuild.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QTime>

namespace velmora {
namespace VELMORA_TEST_FILE {

using L = FilterListOperator;
using test::crit;
using test::list;
using test::root;

// The list dataset's fields of the cases.
FilterFieldInfo fieldOf(const QString& name)
{
    // A name without a branch below, such as ADI, MADI1 or VNO, keeps the default kind, and the
    // cases expect it to be handled as text.
    FilterFieldInfo info;
    info.name = name;
    if (name == QLatin1String("ID"))
        info.kind = FieldKind::Integer;
    else if (name == QLatin1String("AKTIF"))
        info.kind = FieldKind::Boolean;
    else if (name == QLatin1String("TUTAR"))
        info.kind = FieldKind::Float;
    else if (name == QLatin1String("FIYAT"))
        info.kind = FieldKind::Currency;
    else if (name == QLatin1String("TARIH"))
        info.kind = FieldKind::DateTime;
    else if (name == QLatin1String("SAAT")) {
        // Same kind as TARIH, but the hour and minute format turns the comparison into one on the
        // first five characters of the time, such as '12:30'.
        info.kind = FieldKind::DateTime;
        info.displayFormat = QStringLiteral("hh:mm");
    } else if (name == QLatin1String("DEPARTMAN")) {
        // The shown field is not compared itself. A condition on DEPARTMAN becomes DEPKODU IN
        // (SELECT KODU FROM DEPART ...), with the typed text tested against ADI inside the
        // subquery.
        info.lookup = true;
        info.keyFields = QStringLiteral("DEPKODU");
        info.lookupKeyFields = QStringLiteral("KODU");
        info.lookupTable = QStringLiteral("DEPART");
        info.lookupResultField = QStringLiteral("ADI");
    }
    return info;
}

// One row of the table below. The name becomes part of the GoogleTest name, so it must be unique
// and made of letters and digits; expected is read as UTF-8.
struct FilterCase {
    const char* name;
    FilterCriteria criteria;
    const char* expected;
    // Stays true unless a case sets it: MADI1 then searches '%abc%', while the VNO case passes
    // false and expects the prefix form 'abc%'.
    bool guestNameContains = true;
};

class GridFilterSqlTest : public ::testing::TestWithParam<FilterCase> {};

// The comparison includes blanks. The operator " LIKE " brings its own blanks and is set between
// two more, hence the double spaces in " (ADI  LIKE  'abc%')"; NOT LIKE has single ones. A change
// in spacing fails here even though the SQL would mean the same.
TEST_P(GridFilterSqlTest, TranslatesToTheExactWhereText)
{
    const FilterCase& c = GetParam();
    GridFilterContext context;
    context.field = fieldOf;
    context.guestNameContains = c.guestNameContains;
    EXPECT_EQ(GridFilterText(c.criteria, context), QString::fromUtf8(c.expected));
}

// Combined with the day 1899-12-30 in the TimeOfDay case, where the date part must not reach the
// text.
const QTime noon(12, 30);

// Integers are quoted while float and currency values are not, so "12,5" must become 12.5 with a
// point. A nested list gets its own parentheses: ADI = abc joined with (ID = 1 or ID = 2) gives "
// (ADI  LIKE  'abc%') AND  ( (ID = '1') OR  (ID = '2'))". The negating list operators put NOT
// before the parentheses and keep AND or OR between the members. A criterion that yields nothing,
// such as a time of 00:00, also takes its joining word along, so no stray AND is left beside ID =
// 5.
INSTANTIATE_TEST_SUITE_P(
    Cases, GridFilterSqlTest,
    ::testing::Values(
        // The five plain examples.
        FilterCase{"TextIsPrefixSearch", root(L::And, {crit("ADI", "=", QString("abc"))}), " (ADI  LIKE  'abc%')"},
        FilterCase{"IntegerQuoted", root(L::And, {crit("ID", "=", 5)}), " (ID = '5')"},
        FilterCase{"BooleanTrue", root(L::And, {crit("AKTIF", "=", true)}), " (AKTIF <> 0 )"},
        FilterCase{"FloatWithComma", root(L::And, {crit("TUTAR", ">", QString("12,5"))}), " (TUTAR > 12.5)"},
        FilterCase{"TwoJoinedByAnd", root(L::And, {crit("ADI", "=", QString("abc")), crit("ID", "=", 5)}),
                   " (ADI  LIKE  'abc%') AND  (ID = '5')"},
        FilterCase{"QuoteDoubled", root(L::And, {crit("ADI", "=", QString("O'B"))}), " (ADI  LIKE  'O''B%')"},
        FilterCase{"NestedOrList",
                   root(L::And, {crit("ADI", "=", QString("abc")), list(L::Or, {crit("ID", "=", 1), crit("ID", "=", 2)})}),
                   " (ADI  LIKE  'abc%') AND  ( (ID = '1') OR  (ID = '2'))"},
        FilterCase{"GuestNameContains", root(L::And, {crit("MADI1", "=", QString("abc"))}), " (MADI1  LIKE  '%abc%')"},
        FilterCase{"GuestNamePrefixWithoutSetting", root(L::And, {crit("VNO", "=", QString("abc"))}),
                   " (VNO  LIKE  'abc%')", false},
        FilterCase{"LookupSubQuery", root(L::And, {crit("DEPARTMAN", "=", QString("Tel")), crit("ID", "=", 5)}),
                   "(DEPKODU IN (SELECT KODU FROM DEPART WHERE  (ADI  LIKE  'Tel%') ))  AND  (ID = '5')"},
        FilterCase{"TimeOfDay", root(L::And, {crit("SAAT", "=", QDateTime(QDate(1899, 12, 30), noon))}),
                   " ( SUBSTRING(CONVERT(NVARCHAR(10),SAAT,8),1,5)= '12:30')"},
        FilterCase{"MidnightTimeGivesNothing", root(L::And, {crit("SAAT", "=", QTime(0, 0))}), ""},
        FilterCase{"RootAndNot", root(L::AndNot, {crit("ADI", "=", QString("abc")), crit("ID", "=", 5)}),
                   "NOT ( (ADI  LIKE  'abc%') AND  (ID = '5'))"},
        FilterCase{"DateDay", root(L::And, {crit("TARIH", "=", QDate(2024, 3, 12))}), " (TARIH= '20240312')"},
        FilterCase{"DateRange",
                   root(L::And, {crit("TARIH", "BETWEEN", QVariantList{QDate(2024, 3, 1), QDate(2024, 3, 31)})}),
                   " (TARIH BETWEEN '20240301' AND '20240331')"},
        FilterCase{"IsNull", root(L::And, {crit("ADI", "=", QVariant(), true)}), " (ADI IS NULL)"},
        FilterCase{"IsNotNull", root(L::And, {crit("ADI", "<>", QVariant(), true)}), " (ADI IS NOT NULL)"},
        FilterCase{"NotLikeKeepsWildcard", root(L::And, {crit("ADI", "NOT LIKE", QString("abc"))}),
                   " (ADI NOT LIKE 'abc%')"},
        // Booleans are written at their criterion; "False" in another value stays.
        FilterCase{"BooleanFalse", root(L::And, {crit("AKTIF", "=", false)}), " (AKTIF = '0')"},
        FilterCase{"BooleanTrueNegated", root(L::And, {crit("AKTIF", "<>", true)}), " (AKTIF = '0')"},
        FilterCase{"FalseInsideTextStays", root(L::And, {crit("ADI", "=", QString("False"))}),
                   " (ADI  LIKE  'False%')"},
        // Prefix search only under "=" and LIKE.
        FilterCase{"NotEqualKeepsOperator", root(L::And, {crit("ADI", "<>", QString("abc"))}), " (ADI <> 'abc')"},
        FilterCase{"LessKeepsOperator", root(L::And, {crit("ADI", "<", QString("m"))}), " (ADI < 'm')"},
        FilterCase{"GreaterEqualKeepsOperator", root(L::And, {crit("ADI", ">=", QString("m"))}), " (ADI >= 'm')"},
        FilterCase{"TextRange",
                   root(L::And, {crit("ADI", "BETWEEN", QVariantList{QString("a"), QString("c")})}),
                   " (ADI BETWEEN 'a' AND 'c')"},
        FilterCase{"FloatRange", root(L::And, {crit("FIYAT", "BETWEEN", QVariantList{QString("1,5"), 3})}),
                   " (FIYAT BETWEEN 1.5 AND 3)"},
        // Lists join as their operator says.
        FilterCase{"OrStaysOrAfterNestedList",
                   root(L::Or, {list(L::And, {crit("ID", "=", 1), crit("ADI", "=", QString("a"))}), crit("ID", "=", 3)}),
                   " ( (ID = '1') AND  (ADI  LIKE  'a%')) OR  (ID = '3')"},
        FilterCase{"NestedListAfterOr",
                   root(L::Or, {crit("ID", "=", 3), list(L::And, {crit("ID", "=", 1), crit("ID", "=", 2)})}),
                   " (ID = '3') OR  ( (ID = '1') AND  (ID = '2'))"},
        FilterCase{"NestedNotListGetsNot",
                   root(L::And, {crit("ID", "=", 1), list(L::OrNot, {crit("ID", "=", 2), crit("ID", "=", 3)})}),
                   " (ID = '1') AND  NOT ( (ID = '2') OR  (ID = '3'))"},
        FilterCase{"NoTextDropsItsWord", root(L::And, {crit("SAAT", "=", QTime(0, 0)), crit("ID", "=", 5)}),
                   " (ID = '5')"},
        FilterCase{"EmptyNestedListDropsItsWord",
                   root(L::And, {crit("ID", "=", 5), list(L::Or, {crit("SAAT", "=", QTime(0, 0))})}), " (ID = '5')"},
        // Float and currency values must read as numbers.
        FilterCase{"FloatThatIsNoNumber", root(L::And, {crit("TUTAR", "=", QString("abc")), crit("ID", "=", 5)}),
                   " (ID = '5')"},
        FilterCase{"FloatThatIsInfinite", root(L::And, {crit("TUTAR", "=", QString("inf")), crit("ID", "=", 5)}),
                   " (ID = '5')"},
        FilterCase{"FloatRangeToNan", root(L::And, {crit("TUTAR", "BETWEEN", QVariantList{1, QString("nan")})}), ""},
        FilterCase{"CurrencyInjectionRefused", root(L::And, {crit("FIYAT", "=", QString("1) OR (1=1"))}), ""}),
    [](const ::testing::TestParamInfo<FilterCase>& info) { return std::string(info.param.name); });

// Two ways to have no filter: a criterion that is switched off, and criteria without content.
// QString compares null and empty as equal, so either result passes.
TEST(GridFilterSql, InactiveOrEmptyFilterGivesNoText)
{
    GridFilterContext context;
    context.field = fieldOf;
    FilterCriteria criteria = root(L::And, {crit("ID", "=", 5)});
    // While active, the same criteria give " (ID = '5')", so the empty result below comes from
    // this flag.
    criteria.active = false;
    EXPECT_EQ(GridFilterText(criteria, context), QString());
    EXPECT_EQ(GridFilterText(FilterCriteria{}, context), QString());
}

// The two helpers have to agree: text that gets a trailing % needs LIKE, because under "=" the %
// would be compared as an ordinary character.
TEST(GridFilterSql, ValueAndOperatorHelpers)
{
    // Only the end counts: "ab%" qualifies, "%ab" and the empty text do not.
    EXPECT_TRUE(WildcardIleBitiyor(QStringLiteral("ab%")));
    EXPECT_FALSE(WildcardIleBitiyor(QString()));
    EXPECT_FALSE(WildcardIleBitiyor(QStringLiteral("%ab")));
    EXPECT_EQ(KriterDegeri(QStringLiteral("ab")), QVariant(QStringLiteral("ab%")));
    // A wildcard the user typed is kept as it is, so "ab%" does not become "ab%%".
    EXPECT_EQ(KriterDegeri(QStringLiteral("ab%")), QVariant(QStringLiteral("ab%")));
    // Empty text gets no %, since a lone % under LIKE would match any text that is not null.
    EXPECT_EQ(KriterDegeri(QString()), QVariant(QString()));
    EXPECT_EQ(KriterDegeri(5), QVariant(5));
    // "=" turns into LIKE for text that is not empty. Another operator, an empty text or a number
    // leaves it unchanged, as the three checks after this one show.
    EXPECT_EQ(KriterOperatoru(FilterCriterion{"ADI", "=", false, QString("x")}), QStringLiteral(" LIKE "));
    EXPECT_EQ(KriterOperatoru(FilterCriterion{"ADI", "<>", false, QString("x")}), QStringLiteral("<>"));
    EXPECT_EQ(KriterOperatoru(FilterCriterion{"ADI", "=", false, QString()}), QStringLiteral("="));
    EXPECT_EQ(KriterOperatoru(FilterCriterion{"ID", "=", false, 7}), QStringLiteral("="));
}

} // namespace
} // namespace velmora
