// Stored statements edited on their tokens: the program-date placeholder by each rule, the
// conditions after the statement's own WHERE (rows checked on a real local file against a
// query written by hand), the ORDER BY cut, one statement only, the select list's aliases.

#include "core/data/StoredStatement.h"
#include "platform/Errors.h"
#include "support/RowsAsText.h"
#include "support/SqliteTestDatabase.h"

#include <functional>
#include <gtest/gtest.h>

namespace VELMORA_TEST_FILE {

using namespace velmora;

// The day already carries its quotes, so the rules put it in as a finished SQL literal: T = BUGUN
// becomes T = '20240305' with no further quoting.
const QString kDay = QStringLiteral("'20240305'");

// Takes the text through fromUtf8, so non-ASCII letters in a case reach the tokens unharmed.
QString replaced(ProgramDateRule rule, const char* sql)
{
    return StoredStatement(QString::fromUtf8(sql)).replaceProgramDate(rule, kDay).text();
}

// Turns a refusal into text: the AppError's message, or an empty string when run comes to its end.
// Tables of cases can then write acceptance as "". Another type of exception is not caught and
// fails the test.
QString refusal(const std::function<void()>& run)
{
    try {
        run();
    } catch (const AppError& e) {
        return e.message();
    }
    return QString();
}

// The four rules differ in what they accept as a placeholder. Layout takes the bare capital word
// anywhere. ReportFile also rewrites double-quoted texts as single-quoted ones. Workbench takes it
// after = or > but not after < or inside parentheses. Definition takes it straight after an
// operator or an opening parenthesis, or in double quotes. Longer words such as BUGUNKU, lower
// case, bracketed names and single-quoted texts stay under each rule that is tried on them.
TEST(StoredStatement, EachRuleReplacesItsFormsOfThePlaceholderOnly)
{
    using R = ProgramDateRule;
    // The expected spacing is part of the check. Workbench puts one space after a replaced value
    // and one at the end of the statement, so T>BUGUN ends in two spaces and a statement with
    // nothing replaced ends in one. Under Definition, T=BUGUN is replaced but Y = BUGUN, with a
    // space before the word, is not. Under ReportFile a star becomes % in a LIKE pattern, while
    // 'a*b' in the select list keeps its star.
    const struct {
        R rule;
        const char* sql;
        const char* expected;
    } cases[] = {
        {R::Layout, "SELECT * FROM A WHERE T = BUGUN OR U > BUGUN", "SELECT * FROM A WHERE T = '20240305' OR U > '20240305'"},
        {R::Layout, "SELECT 'BUGUN', [XBUGUN], BUGUNKU, bugun, [BUGUN] FROM A -- BUGUN",
         "SELECT 'BUGUN', [XBUGUN], BUGUNKU, bugun, [BUGUN] FROM A -- BUGUN"},
        {R::ReportFile, "SELECT * FROM A WHERE T=BUGUN AND ADI LIKE \"AB*\" AND K LIKE 'X*' AND Y = 'BUGUN'",
         "SELECT * FROM A WHERE T='20240305' AND ADI LIKE 'AB%' AND K LIKE 'X%' AND Y = 'BUGUN'"},
        {R::ReportFile, "SELECT \"O'B\", 'a*b', BUGUNKU FROM A", "SELECT 'O''B', 'a*b', BUGUNKU FROM A"},
        {R::Workbench, "SELECT * FROM A WHERE T = BUGUN AND U=BUGUN AND (V=BUGUN) AND W>BUGUN AND X<BUGUN AND Y>=(BUGUN)",
         "SELECT * FROM A WHERE T = '20240305'  AND U='20240305'  AND (V='20240305' ) AND W>'20240305'  AND X<BUGUN "
         "AND Y>=(BUGUN) "},
        {R::Workbench, "SELECT * FROM A WHERE T>BUGUN", "SELECT * FROM A WHERE T>'20240305'  "},
        {R::Workbench, "SELECT ' BUGUN ' FROM A WHERE B = BUGUNKU", "SELECT ' BUGUN ' FROM A WHERE B = BUGUNKU "},
        {R::Definition, "WHERE T=BUGUN AND U>=BUGUN AND V<BUGUN AND W IN (BUGUN) AND X = \"BUGUN\" AND Y = BUGUN",
         "WHERE T='20240305' AND U>='20240305' AND V<'20240305' AND W IN ('20240305') AND X = '20240305' AND Y = BUGUN"},
        {R::Definition, "WHERE T=BUGUNKU AND U='=BUGUN' AND V=[BUGUN] AND W=bugun",
         "WHERE T=BUGUNKU AND U='=BUGUN' AND V=[BUGUN] AND W=bugun"},
        // A text that cannot be read is the database's to refuse.
        {R::Layout, "SELECT 'BUGUN FROM A WHERE T = BUGUN", "SELECT 'BUGUN FROM A WHERE T = BUGUN"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(replaced(c.rule, c.sql), QString::fromUtf8(c.expected)) << c.sql;
}

// Without a WHERE of its own the statement gets one before ORDER BY or a closing comment; put
// after "--", the condition would be part of the comment and filter nothing. With a WHERE, both
// sides go into parentheses, because AND binds tighter than OR: KODU >= 'B' AND TIP = 1 or TIP = 2
// would let in every row of TIP 2 whatever its KODU.
TEST(StoredStatement, ConditionsGoToTheStatementsOwnWhereAsText)
{
    const QString k = QStringLiteral("KODU >= 'B'");
    const struct {
        const char* sql;
        const char* expected;
    } cases[] = {
        {"SELECT * FROM STOK", "SELECT * FROM STOK WHERE KODU >= 'B'"},
        {"SELECT * FROM STOK ORDER BY KODU", "SELECT * FROM STOK WHERE KODU >= 'B' ORDER BY KODU"},
        {"select * from STOK where TIP = 1 or TIP = 2 order by KODU",
         "select * from STOK where (KODU >= 'B') AND (TIP = 1 or TIP = 2) order by KODU"},
        {"SELECT TIP, COUNT(*) AS N FROM STOK WHERE TIP > 0 GROUP BY TIP",
         "SELECT TIP, COUNT(*) AS N FROM STOK WHERE (KODU >= 'B') AND (TIP > 0) GROUP BY TIP"},
        {"SELECT * FROM STOK -- WHERE TIP = 9", "SELECT * FROM STOK WHERE KODU >= 'B' -- WHERE TIP = 9"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StoredStatement(QString::fromUtf8(c.sql)).addConditions(k).text(), QString::fromUtf8(c.expected))
            << c.sql;
}

// Each stored statement with the conditions added reads the rows of a statement written by
// hand for the same question.
TEST(StoredStatement, ConditionsGiveTheRowsAUserExpects)
{
    test::SqliteTestDatabase file;
    // The condition used below, KODU >= 'B', drops just row A, so a condition that is lost or
    // misplaced shows in the rows. A's ADI is the word WHERE, which must be read as data and not
    // as a keyword.
    file.run({"CREATE TABLE STOK (KODU NVARCHAR(10), ADI NVARCHAR(30), TIP INT)",
              "CREATE TABLE HAREKET (KODU NVARCHAR(10), ADET INT)",
              "INSERT INTO STOK VALUES ('A', 'WHERE', 1), ('B', 'Bir', 2), ('C', 'Ceviz', 1), ('D', 'Dut', 3)",
              "INSERT INTO HAREKET VALUES ('A', 1), ('C', 0), ('D', 4)"});
    const QString k = QStringLiteral("KODU >= 'B'");
    // Worked results: ADET > 0 holds for A and D, and the condition leaves D. The inner TIP = 1
    // gives A and C, leaving C. TOP 1 gives B, not A, because the condition acts before the cut.
    // Grouping counts 1 for TIP 1, where A and C together would give 2.
    const struct {
        const char* sql;
        const char* byHand;
    } cases[] = {
        {"SELECT KODU FROM STOK", "SELECT KODU FROM STOK WHERE KODU >= 'B'"},
        {"select KODU from STOK where TIP = 1 or TIP = 3", "SELECT KODU FROM STOK WHERE KODU >= 'B' AND TIP IN (1, 3)"},
        {"SELECT KODU, 'x WHERE y' AS W FROM STOK", "SELECT KODU, 'x WHERE y' FROM STOK WHERE KODU >= 'B'"},
        {"SELECT KODU AS WHEREKODU, [WHERE] FROM (SELECT KODU, 1 AS [WHERE] FROM STOK) S",
         "SELECT KODU, 1 FROM STOK WHERE KODU >= 'B'"},
        {"SELECT KODU FROM STOK WHERE KODU IN (SELECT KODU FROM HAREKET WHERE ADET > 0)",
         "SELECT KODU FROM STOK WHERE KODU IN ('D')"},
        {"SELECT KODU FROM (SELECT * FROM STOK WHERE TIP = 1) S", "SELECT 'C'"},
        {"SELECT TOP 1 KODU FROM STOK ORDER BY KODU", "SELECT 'B'"},
        {"SELECT TIP, COUNT(*) AS N FROM STOK GROUP BY TIP ORDER BY TIP", "SELECT 1, 1 UNION ALL SELECT 2, 1 UNION ALL SELECT 3, 1"},
        {"SELECT KODU FROM STOK /* WHERE TIP = 9 */ ORDER BY KODU DESC", "SELECT KODU FROM STOK WHERE KODU > 'A' ORDER BY KODU DESC"},
    };
    for (const auto& c : cases) {
        const QString sql = StoredStatement(QString::fromUtf8(c.sql)).addConditions(k).text();
        // Both queries run on the same file. Their column names may differ, as in SELECT 'C', so
        // the comparison rests on the values. A failure prints the edited SQL beside the stored
        // one.
        EXPECT_EQ(test::rowsAsText(file.db(), sql), test::rowsAsText(file.db(), QString::fromUtf8(c.byHand)))
            << c.sql << "\n -> " << sql.toStdString();
    }
}

// Refused are shapes where one added WHERE would not cover the whole result or has no place to go:
// a UNION, a text left open, a statement that does not begin with SELECT, even one in parentheses.
// Conditions must be one expression in themselves. KODU > 'A')) OR ((1=1 has as many opening as
// closing parentheses, but closes two before it opens any, so comparing the totals would not find
// it.
TEST(StoredStatement, ConditionsThatCannotBeAddedSafelyStopTheRunNamingTheReport)
{
    const struct {
        const char* sql;
        const char* conditions;
        const char* message; // the start of the message
    } cases[] = {
        {"SELECT KODU FROM STOK UNION SELECT KODU FROM HAREKET", "KODU > 'A'",
         "\"STOK.RPR\" raporunun sorgusu birden çok SELECT'i birleştiriyor (UNION)"},
        {"SELECT KODU FROM STOK WHERE ADI = 'x", "KODU > 'A'", "\"STOK.RPR\" raporunun sorgusu okunamadı (kapanmayan metin)"},
        {"UPDATE STOK SET TIP = 1", "KODU > 'A'", "\"STOK.RPR\" raporunun sorgusu bir SELECT değil"},
        {"(SELECT KODU FROM STOK)", "KODU > 'A'", "\"STOK.RPR\" raporunun sorgusu bir SELECT değil"},
        {"SELECT KODU FROM STOK", "KODU > 'A')) OR ((1=1", "Koşullar tek bir ifade olarak okunamadı"},
    };
    for (const auto& c : cases) {
        // The second constructor argument is the report's name, which the messages about the
        // statement quote at their start.
        const QString message = refusal([&] {
            StoredStatement(QString::fromUtf8(c.sql), QStringLiteral("STOK.RPR")).addConditions(QString::fromUtf8(c.conditions));
        });
        // If the edit were accepted, refusal would return an empty string, which starts with none
        // of these messages, so acceptance fails here too.
        EXPECT_TRUE(message.startsWith(QString::fromUtf8(c.message))) << c.sql << "\n" << message.toStdString();
    }
    // Blank conditions ask for nothing, so even a UNION, refused above with real conditions, comes
    // back unchanged.
    EXPECT_EQ(StoredStatement(QStringLiteral("SELECT 1 UNION SELECT 2")).addConditions(QStringLiteral("  ")).text(),
              QStringLiteral("SELECT 1 UNION SELECT 2"));
}

// A second command is found by its tokens, not by the semicolon. One closing semicolon is
// accepted, and so are semicolons in a text or comment. SELECT 0x1F DROP TABLE X has no separator
// at all: 0x1F is read as one number and DROP begins the second command, which the message quotes.
// A text left open is refused too, since its end cannot be told.
TEST(StoredStatement, OnlyOneStatementRuns)
{
    const struct {
        const char* sql;
        const char* message; // empty: accepted
    } cases[] = {
        {"SELECT * FROM STOK", ""},
        {"SELECT * FROM STOK;", ""},
        {"SELECT ';' FROM STOK -- ; DROP TABLE STOK", ""},
        {"/**/SELECT 1; DROP TABLE X", "\"X.RPR\" raporunun sorgusu birden çok komut içeriyor; hiçbiri çalıştırılmadı "
                                       "(ikinci komut: \"DROP TABLE X\")."},
        {"SELECT 0x1F DROP TABLE X", "\"X.RPR\" raporunun sorgusu birden çok komut içeriyor; hiçbiri çalıştırılmadı "
                                     "(ikinci komut: \"DROP TABLE X\")."},
        {"UPDATE STOK SET TIP = 1; DELETE FROM STOK", "\"X.RPR\" raporunun sorgusu birden çok komut içeriyor; hiçbiri "
                                                      "çalıştırılmadı (ikinci komut: \"DELETE FROM STOK\")."},
        {"SELECT 'x", "\"X.RPR\" raporunun sorgusu okunamadı (kapanmayan metin); çalıştırılmadı."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(refusal([&] { StoredStatement(QString::fromUtf8(c.sql), QStringLiteral("X.RPR")).requireSingle(); }),
                  QString::fromUtf8(c.message))
            << c.sql;
}

TEST(StoredStatement, KindOrderPagesAndAliasesAreReadFromTokens)
{
    // The first word that counts decides, after comments and opening parentheses are passed over.
    // WITH and TRANSFORM also begin queries; a SELECT inside a comment or a procedure's name does
    // not make one.
    const auto query = [](const char* sql) { return StoredStatement(QString::fromUtf8(sql)).isQuery(); };
    EXPECT_TRUE(query("/**/SELECT 1"));
    EXPECT_TRUE(query("  (SELECT 1) UNION (SELECT 2)"));
    EXPECT_TRUE(query("with A AS (SELECT 1 X) SELECT * FROM A"));
    EXPECT_TRUE(query("TRANSFORM SUM(A) SELECT B FROM T GROUP BY B PIVOT C"));
    EXPECT_FALSE(query("-- SELECT\nDELETE FROM T"));
    EXPECT_FALSE(query("EXEC SP_SELECT"));

    // Only a WHERE at the statement's own level counts, in either case of letters. One in a text,
    // a bracketed name, a comment or a derived table would send added conditions to the wrong
    // place.
    EXPECT_TRUE(StoredStatement(QStringLiteral("select * from DOVIZ where KODU = 'TL'")).hasWhere());
    EXPECT_FALSE(StoredStatement(QStringLiteral("SELECT 'WHERE' AS [WHERE] FROM DOVIZ -- WHERE")).hasWhere());
    EXPECT_FALSE(StoredStatement(QStringLiteral("SELECT * FROM (SELECT * FROM DOVIZ WHERE 1=1) D")).hasWhere());

    // The cut starts at the word ORDER, so the space before it stays in the result.
    const auto cut = [](const char* sql) { return StoredStatement(QString::fromUtf8(sql)).removeOrder().text(); };
    EXPECT_EQ(cut("SELECT A FROM T ORDER BY A"), QStringLiteral("SELECT A FROM T "));
    // The ORDER BY inside OVER belongs to the window function; without it ROW_NUMBER would not run
    // on the server.
    EXPECT_EQ(cut("SELECT 'ORDER BY' AS [ORDER BY], ROW_NUMBER() OVER (ORDER BY A) FROM T"),
              QStringLiteral("SELECT 'ORDER BY' AS [ORDER BY], ROW_NUMBER() OVER (ORDER BY A) FROM T"));
    EXPECT_EQ(cut("select A from (SELECT TOP 3 A FROM T ORDER BY A) Q order by A desc"),
              QStringLiteral("select A from (SELECT TOP 3 A FROM T ORDER BY A) Q "));
    // With TOP the order chooses the rows: it stays, unless another order replaces it.
    EXPECT_EQ(cut("SELECT DISTINCT TOP 3 A FROM T ORDER BY A DESC"), QStringLiteral("SELECT DISTINCT TOP 3 A FROM T ORDER BY A DESC"));
    // Two spaces before ORDER: one is left by the cut, the other comes with the new clause.
    EXPECT_EQ(StoredStatement(QStringLiteral("SELECT TOP 3 A FROM T ORDER BY B")).replaceOrder(QStringLiteral("A")).text(),
              QStringLiteral("SELECT TOP 3 A FROM T  ORDER BY A"));
    EXPECT_EQ(StoredStatement(QStringLiteral("SELECT A FROM T order by B")).replaceOrder(QStringLiteral("A DESC")).text(),
              QStringLiteral("SELECT A FROM T  ORDER BY A DESC"));

    // Paging is accepted for a plain SELECT from one table. A subquery in the WHERE does no harm,
    // as the rows still come from that table, and keywords in texts or brackets do not count.
    const auto paged = [](const char* sql) { return StoredStatement(QString::fromUtf8(sql)).readsInPages(); };
    EXPECT_TRUE(paged("SELECT * FROM SANTRAL WHERE ODA IN (SELECT ODA FROM ODALAR) ORDER BY TARIH"));
    EXPECT_TRUE(paged("SELECT 'JOIN', [GROUP BY] FROM SANTRAL"));
    // Each of these makes rows that do not match one table's rows one to one, limits them itself,
    // is no SELECT, or cannot be read.
    for (const char* sql : {"SELECT * FROM A JOIN B ON A.X = B.X", "SELECT * FROM A, B", "SELECT DISTINCT X FROM A",
                            "SELECT TOP 5 * FROM A", "SELECT X FROM A GROUP BY X", "SELECT X FROM A UNION SELECT X FROM B",
                            "SELECT * FROM (SELECT * FROM A) Q", "UPDATE A SET X = 1", "SELECT 'x"})
        EXPECT_FALSE(paged(sql)) << sql;

    // Aliases in four settings: none, after a call with a comma in it, inside and after a
    // subquery, and in brackets. The WHERE holds the words AS KODU in a text, which must not be
    // taken for an alias.
    const QString sql = QStringLiteral("SELECT TOP 10 A.KODU, ISNULL(B,0) AS TOPLAM, (SELECT MAX(X) AS M FROM Y) AS EN, "
                                       "A.ADI AS [ISIM] FROM T A WHERE 'q AS KODU' <> ''");
    const StoredStatement statement(sql);
    // The comma inside ISNULL(B,0) does not end the column; only commas outside parentheses do.
    EXPECT_EQ(statement.columnExpression(QStringLiteral("TOPLAM")), QStringLiteral("ISNULL(B,0)"));
    EXPECT_EQ(statement.columnExpression(QStringLiteral("isim")), QStringLiteral("A.ADI"));
    EXPECT_EQ(statement.columnExpression(QStringLiteral("EN")), QStringLiteral("(SELECT MAX(X) AS M FROM Y)"));
    // M is an alias inside the subquery alone, so the outer list does not know it and the name
    // comes back as it was given. KODU below does the same, since A.KODU has no alias.
    EXPECT_EQ(statement.columnExpression(QStringLiteral("M")), QStringLiteral("M"));
    EXPECT_EQ(statement.columnExpression(QStringLiteral("KODU")), QStringLiteral("KODU"));
}

} // namespace
