// T-SQL on the local file with the embedded schema: each case holds the answer SQL Server
// gives to the same statement on the same rows.
#include "support/RowsAsText.h"
#include "core/schema/SchemaInstaller.h"
#include "platform/Clock.h"
#include "platform/Errors.h"
#include "support/SqliteTestDatabase.h"

#include <gtest/gtest.h>

namespace VELMORA_TEST_FILE {

using namespace velmora;

class TsqlLocalFileTest : public ::testing::Test {
protected:
    TsqlLocalFileTest()
        : clock(QDateTime(QDate(2026, 12, 12), QTime(10, 0)))
        , scopedClock(clock)
    {
        data.run(EmbeddedSchemaStatements());
        data.run({"INSERT INTO SANTRAL (TARIH, ICHAT, ARANANNO, NOTE, KONTUR, FIYAT) "
                  "VALUES ('20261212', 'a', 'b', 'tel', 3, 2.5)",
                  "INSERT INTO SANTRAL (TARIH, ICHAT, ARANANNO, NOTE, KONTUR, FIYAT) "
                  "VALUES ('2026-12-11', 'c', NULL, 'x', 1, 0)",
                  "INSERT INTO SANTRAL (TARIH, ICHAT, ARANANNO, NOTE, KONTUR, FIYAT) "
                  "VALUES ('2026-12-10T08:30:00', 'd', 'e', 'TEL', 0, 1.25)",
                  "INSERT INTO ICHAT (KODU, YERI) VALUES ('A', '101')"});
    }

    // Rows joined by newlines, cells by "|"; NULL as NULL; an error as "error".
    QString answer(const QString& sql)
    {
        try {
            return test::rowsAsText(data.db(), sql).join(QLatin1Char('\n'));
        } catch (const AppError&) {
            return QStringLiteral("error");
        }
    }

    ManualClock clock;
    ScopedClock scopedClock;
    test::SqliteTestDatabase data;
};

struct Case {
    const char* tsql;
    const char* server; // SQL Server's answer on the same rows
};

const Case cases[] = {
    // "+" joins texts, adds numbers, converts a numeric text next to a number.
    {"SELECT 'X: ' + ICHAT + ARANANNO FROM SANTRAL WHERE NO = 1", "X: ab"},
    {"SELECT ICHAT + ARANANNO FROM SANTRAL WHERE NO = 1", "ab"},
    {"SELECT ARANANNO + 'x' FROM SANTRAL WHERE NO = 2", "NULL"},
    {"SELECT KONTUR + '7' FROM SANTRAL WHERE NO = 1", "10"},
    {"SELECT 5 + '7'", "12"},
    {"SELECT 'abc' + 1", "error"},
    {"SELECT CAST('12' AS INT) + 1", "13"},
    // TOP belongs to its SELECT; a comment holds nothing.
    {"SELECT TOP 1 ICHAT FROM SANTRAL ORDER BY NO -- son", "a"},
    {"SELECT COUNT(*) FROM (SELECT TOP 1 ICHAT FROM SANTRAL UNION ALL SELECT TOP 1 ARANANNO FROM SANTRAL) X", "2"},
    {"SELECT ICHAT FROM SANTRAL WHERE NO = (SELECT TOP 1 NO FROM SANTRAL ORDER BY TARIH DESC)", "a"},
    {"SELECT TOP 50 PERCENT NO FROM SANTRAL ORDER BY NO", "1\n2"},
    {"UPDATE TOP (1) SANTRAL SET KCN = 'X'; SELECT COUNT(*) FROM SANTRAL WHERE KCN = 'x'", "1"},
    {"DELETE TOP (1) FROM SANTRAL WHERE NOTE = 'tel'; SELECT COUNT(*) FROM SANTRAL", "2"},
    {"UPDATE S SET KCN = 'Y' FROM SANTRAL S INNER JOIN ICHAT I ON I.KODU = S.ICHAT; "
     "SELECT NO FROM SANTRAL WHERE KCN = 'Y'",
     "1"},
    {"SELECT COUNT(*) FROM (SELECT NO FROM SANTRAL WHERE KONTUR > 0) AS COUNTED", "2"},
    {"SELECT NO FROM SANTRAL ORDER BY NO OFFSET 1 ROWS FETCH NEXT 1 ROWS ONLY", "2"},
    // Dates.
    {"SELECT GETDATE() - 1", "2026-12-11 10:00:00"},
    {"SELECT COUNT(*) FROM SANTRAL WHERE TARIH = '20261212'", "1"},
    {"SELECT COUNT(*) FROM SANTRAL WHERE TARIH BETWEEN '20261211' AND '2026-12-12T00:00:00'", "2"},
    {"SELECT COUNT(*) FROM SANTRAL WHERE TARIH IN ('2026-12-11', '20261212')", "2"},
    {"SELECT DATEADD(day, -1, TARIH) FROM SANTRAL WHERE NO = 1", "2026-12-11 00:00:00"},
    {"SELECT DATEADD(month, 1, '20260131')", "2026-02-28 00:00:00"},
    {"SELECT DATEDIFF(day, '20261201', TARIH), DATEPART(month, TARIH), YEAR(TARIH) FROM SANTRAL WHERE NO = 1",
     "11|12|2026"},
    {"SELECT DATEDIFF(hour, TARIH, '2026-12-11 00:00') FROM SANTRAL WHERE NO = 3", "16"},
    {"SELECT MAX(TARIH) - MIN(TARIH) FROM SANTRAL", "1900-01-02 15:30:00"},
    {"SELECT CAST(MAX(TARIH) - MIN(TARIH) AS INT) FROM SANTRAL", "2"},
    {"SELECT CONVERT(VARCHAR(10), TARIH, 104), CONVERT(VARCHAR(8), TARIH, 112) FROM SANTRAL WHERE NO = 1",
     "12.12.2026|20261212"},
    {"SELECT CONVERT(VARCHAR(10), TARIH, 103), CONVERT(VARCHAR(8), TARIH, 8) FROM SANTRAL WHERE NO = 3",
     "10/12/2026|08:30:00"},
    {"SELECT CONVERT(VARCHAR(19), TARIH, 120) FROM SANTRAL WHERE NO = 3", "2026-12-10 08:30:00"},
    {"SELECT CONVERT(DATETIME, '12.12.2026', 104)", "2026-12-12 00:00:00"},
    // A date of two-digit parts: month first as under the us_english login, day first only
    // where a CONVERT style says so.
    {"SELECT COUNT(*) FROM SANTRAL WHERE TARIH >= '12.11.2026'", "2"},
    {"SELECT CONVERT(DATETIME, '03.12.2026'), CONVERT(DATETIME, '03/12/2026', 101)",
     "2026-03-12 00:00:00|2026-03-12 00:00:00"},
    {"SELECT CONVERT(DATETIME, '03.12.2026', 104), CONVERT(DATETIME, '03/12/2026', 103)",
     "2026-12-03 00:00:00|2026-12-03 00:00:00"},
    {"SELECT CONVERT(DATETIME, '13.12.2026')", "error"},
    // The week as the program's login (us_english, DATEFIRST 7) has it: Sunday is day 1, and
    // a week starts on Sunday. 2026-12-12 is a Saturday; 2026-01-01 a Thursday.
    {"SELECT DATEPART(weekday, TARIH) FROM SANTRAL WHERE NO = 1", "7"},
    {"SELECT DATEPART(dw, '20261213'), DATEPART(weekday, '20261214')", "1|2"},
    {"SELECT DATEPART(week, '20260103'), DATEPART(week, '20260104'), DATEPART(wk, '20261231')", "1|2|53"},
    // Integers stay whole: the average of an INT column is an INT, cut towards zero.
    {"SELECT AVG(KONTUR), AVG(-KONTUR), AVG(DISTINCT KONTUR + 1) FROM SANTRAL", "1|-1|2"},
    {"SELECT AVG(FIYAT), SUM(KONTUR) / COUNT(*) FROM SANTRAL", "1.25|1"},
    {"SELECT AVG(KONTUR) FROM SANTRAL WHERE NO > 9", "NULL"},
    // Turkish case rules, in comparisons of any text expression.
    {"SELECT UPPER('işık'), LOWER('İSTANBUL IŞIK')", "İŞIK|istanbul ışık"},
    {"SELECT dbo.ENGCAPITAL('Çıkış & Giriş'), DBO.ENGCAPITAL(NULL)", "CIKIS  GIRIS|NULL"},
    {"SELECT COUNT(*) FROM SANTRAL WHERE ISNULL(NOTE, '') = 'TEL'", "2"},
    {"SELECT COUNT(*) FROM SANTRAL WHERE ISNULL(NOTE, '') IN ('TEL')", "2"},
    {"SELECT COUNT(*) FROM SANTRAL WHERE NOTE LIKE 'T%'", "2"},
    // "%" alone: every value that is not NULL, numbers too.
    {"SELECT COUNT(*) FROM SANTRAL WHERE ARANANNO LIKE '%%'", "2"},
    {"SELECT COUNT(*) FROM SANTRAL WHERE KONTUR LIKE '%'", "3"},
    {"SELECT COUNT(*) FROM SANTRAL WHERE ARANANNO NOT LIKE '%'", "0"},
    {"SELECT COUNT(*) FROM SANTRAL WHERE ARANANNO LIKE '%%' AND ARANANNO LIKE '%E%'", "1"},
    {"SELECT COUNT(*) FROM (SELECT DISTINCT ISNULL(NOTE, '') AS N FROM SANTRAL) X", "2"},
    {"SELECT COUNT(*) FROM (SELECT UPPER(NOTE) AS N FROM SANTRAL GROUP BY UPPER(NOTE)) X", "2"},
    {"SELECT CASE NOTE WHEN 'TEL' THEN 1 ELSE 0 END FROM SANTRAL WHERE NO = 1", "1"},
    // Text functions.
    {"SELECT CHARINDEX('B', 'aabb'), CHARINDEX('ş', 'KARŞI'), CHARINDEX('z', 'abc')", "3|4|0"},
    {"SELECT SUBSTRING('abcdef', 0, 3), SUBSTRING('abcdef', 5, 10), LEN('ab  ')", "ab|ef|2"},
    {"SELECT REPLACE('Işık', 'I', 'x'), LTRIM('  a '), RTRIM(' a  ') + '|'", "xşxk|a | a|"},
    {"SELECT ROUND(2.345, 2), ROUND(-2.5, 0), ROUND(1234, -2)", "2.35|-3|1200"},
    {"SELECT STR(3.14159, 6, 2), STR(123456, 3), SPACE(2) + 'x', REPLICATE('ab', 3)", "  3.14|***|  x|ababab"},
    {"SELECT ISNULL(ARANANNO, '-'), COALESCE(NULL, ARANANNO, 'y'), NULLIF(ICHAT, 'c') FROM SANTRAL WHERE NO = 2",
     "-|y|NULL"},
    // Numbers no date or integer can hold are refused, as the server refuses them; nothing wraps.
    {"SELECT DATEADD(day, 1e30, '20260101')", "error"},
    {"SELECT DATEADD(hour, 3007844103129863, '20260101')", "error"},
    {"SELECT DATEADD(day, -2147483649, '20260101')", "error"},
    {"SELECT '20260101' + 1e300, '20260101' - 1e300, CONVERT(DATETIME, 1e300)", "error"},
    {"SELECT DATEPART(year, 1e30)", "error"},
    {"SELECT CAST(1e30 AS INT)", "error"},
    {"SELECT CAST(-9.3e18 AS BIGINT)", "error"},
    {"SELECT CAST(9.2e18 AS BIGINT)", "9200000000000000000"},
    {"SELECT ROUND(9223372036854775807, 0), ROUND(-9223372036854775807, 2)", "9223372036854775807|-9223372036854775807"},
    {"SELECT ROUND(9223372036854775807, -1)", "error"},
    {"SELECT ROUND(2.5, 400), ROUND(1234, -400), ROUND(2.5, 400, 1)", "2.5|0|2.5"},
    {"SELECT SUBSTRING('abcdef', 2, 9223372036854775807), SUBSTRING('abcdef', -9223372036854775807, 9223372036854775807)",
     "bcdef|"},
};

TEST_F(TsqlLocalFileTest, AnswersAsSqlServerDoes)
{
    for (const Case& c : cases) {
        data.db().beginTransaction();
        EXPECT_EQ(answer(QString::fromUtf8(c.tsql)).toStdString(), c.server) << c.tsql;
        data.db().rollbackTransaction();
    }
}

TEST_F(TsqlLocalFileTest, ARefusedStatementChangesNothing)
{
    // The second statement has no translation: the first one does not run either.
    EXPECT_THROW(data.db().execute("DELETE FROM SANTRAL; EXEC SPREADID2 'SANTRAL'"), AppError);
    EXPECT_EQ(answer("SELECT COUNT(*) FROM SANTRAL"), "3");
}

// A list filter joins one condition per ticked value: three hundred of them run on the file.
TEST_F(TsqlLocalFileTest, ALongChainOfConditionsRuns)
{
    QStringList ors;
    QStringList ands;
    for (int i = 0; i < 300; ++i) {
        ors.append(QStringLiteral("ICHAT = '%1'").arg(i == 150 ? QStringLiteral("c") : QString::number(i)));
        ands.append(QStringLiteral("KONTUR < %1").arg(1000 + i));
    }
    EXPECT_EQ(answer("SELECT NO FROM SANTRAL WHERE " + ors.join(" OR ")), "2");
    EXPECT_EQ(answer("SELECT COUNT(*) FROM SANTRAL WHERE " + ands.join(" AND ") + " AND (NOTE = 'x' OR NOTE = 'TEL')"),
              "3");
}

TEST_F(TsqlLocalFileTest, ABoundPatternOfPercentSignsMatchesEveryValueThatIsNotNull)
{
    const QString sql = "SELECT COUNT(*) FROM SANTRAL WHERE ARANANNO LIKE ?";
    for (const char* pattern : {"%", "%%", "e%", "%e", ""}) {
        const int expected = QString::fromLatin1(pattern).contains('e') ? 1 : QString::fromLatin1(pattern).isEmpty() ? 0 : 2;
        EXPECT_EQ(data.db().scalar(sql, {QString::fromLatin1(pattern)}).toInt(), expected) << pattern;
    }
}

} // namespace
