// Classic report statements with the query form's conditions, run on a real local database
// file: the rows a report shows are those of a statement written by hand for the same
// question, whatever form the report's WHERE takes; what cannot take the conditions safely,
// and a stacked batch, stop the run naming the report.

#include "core/data/TDDSet.h"
#include "core/data/TVelmoraDB.h"
#include "platform/Errors.h"
#include "reports/ReportContext.h"
#include "reports/classic/ChartData.h"
#include "reports/classic/ClassicReportQuery.h"
#include "reports/classic/WorkbenchStatement.h"
#include "reports/text/LayoutStatement.h"
#include "reports/text/TextLinesFile.h"
#include "support/ReportTestSupport.h"
#include "support/RowsAsText.h"
#include "support/SqliteTestDatabase.h"

#include <QDir>
#include <gtest/gtest.h>

namespace velmora::test {
namespace {

class StoredReportStatementsTest : public ::testing::Test {
protected:
    StoredReportStatementsTest()
    {
        ReportContext::reset();
        file.run({"CREATE TABLE URUN (KODU NVARCHAR(10), ADI NVARCHAR(30), TIP INT, TARIH DATETIME, SUBEID INT)",
                  "CREATE TABLE HAREKET (KODU NVARCHAR(10), ADET INT)",
                  "INSERT INTO URUN VALUES ('A', 'WHERE', 1, '2024-02-27 00:00:00', 1)",
                  "INSERT INTO URUN VALUES ('B', 'Biber', 2, '2024-02-28 00:00:00', 1)",
                  "INSERT INTO URUN VALUES ('C', 'Ceviz', 1, '2024-02-28 00:00:00', 2)",
                  "INSERT INTO URUN VALUES ('D', 'Dut', 3, '2024-02-29 00:00:00', 1)",
                  "INSERT INTO HAREKET VALUES ('A', 1), ('C', 0), ('D', 4)"});
    }
    ~StoredReportStatementsTest() override { ReportContext::reset(); }

    // Runs the report of one statement with the conditions given; the KODU of each row shown.
    QStringList run(const QString& statement, const QList<ReportConditionRow>& rows, const QString& free = QString())
    {
        const QString path = file.folder().filePath(QStringLiteral("RPR/URUN.RPR"));
        QDir().mkpath(file.folder().filePath(QStringLiteral("RPR")));
        EXPECT_TRUE(TextLinesFile::save(path, {statement, QStringLiteral("{[KODU] [ADI   ] [TIP:N] [TARIH:D  ] [SUBEID:N]}")}));
        ClassicReportQuery query(services, ReportContext::current(), dataSet);
        query.read(QStringLiteral("URUN.RPR"));
        query.buildWhere(rows, free, QString(), QString(), {});
        QStringList shown;
        ClassicReportOutputs outputs;
        outputs.textReport = [&shown](const QString&, DataSet& result, const QString&) {
            for (int record = 1; record <= result.recordCount(); ++record) {
                result.setRecNo(record);
                shown << result.fieldByName(QStringLiteral("KODU")).asString();
            }
        };
        query.run(0, QString(), QStringLiteral("75"), outputs);
        return shown;
    }

    QStringList byHand(const QString& sql) { return rowsAsText(file.db(), sql); }

    QString refusal(const QString& statement, const QList<ReportConditionRow>& rows, const QString& free = QString())
    {
        try {
            run(statement, rows, free);
        } catch (const AppError& e) {
            return e.message();
        }
        return QString();
    }

    SqliteTestDatabase file;
    FakeReportServices services; // program date 28 February 2024
    TDDSet dataSet{&file.db()};
};

const QList<ReportConditionRow> kFromB = {{QStringLiteral("KODU"), QStringLiteral("B"), QString()}};

TEST_F(StoredReportStatementsTest, ConditionsReachEveryFormOfTheReportsWhere)
{
    const struct {
        const char* statement;
        const char* byHand;
    } cases[] = {
        {"SELECT KODU, ADI FROM URUN", "SELECT KODU FROM URUN WHERE KODU >= 'B'"},
        {"select KODU, ADI from URUN where TIP = 1 or TIP = 3 order by KODU",
         "SELECT KODU FROM URUN WHERE KODU >= 'B' AND TIP IN (1, 3) ORDER BY KODU"},
        {"SELECT KODU, ADI FROM URUN WHERE ADI <> 'WHERE x' ORDER BY KODU DESC",
         "SELECT KODU FROM URUN WHERE KODU >= 'B' ORDER BY KODU DESC"},
        {"SELECT KODU, ADI AS WHEREADI FROM URUN /* WHERE TIP = 9 */", "SELECT KODU FROM URUN WHERE KODU >= 'B'"},
        {"SELECT KODU, ADI FROM URUN WHERE KODU IN (SELECT KODU FROM HAREKET WHERE ADET > 0)",
         "SELECT 'D'"},
        {"SELECT KODU, ADI FROM (SELECT * FROM URUN WHERE TIP = 1) U", "SELECT 'C'"},
        {"SELECT TOP 2 KODU, ADI FROM URUN ORDER BY KODU", "SELECT KODU FROM URUN WHERE KODU IN ('B', 'C')"},
        {"SELECT KODU, ADI FROM URUN WHERE TARIH = BUGUN", "SELECT KODU FROM URUN WHERE KODU IN ('B', 'C')"},
        {"SELECT KODU, ADI, 'BUGUN' AS BUGUNKU FROM URUN WHERE TARIH >= BUGUN",
         "SELECT KODU FROM URUN WHERE KODU >= 'B' AND TARIH >= '2024-02-28'"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(run(QString::fromUtf8(c.statement), kFromB), byHand(QString::fromUtf8(c.byHand))) << c.statement;
}

TEST_F(StoredReportStatementsTest, AStatementThatCannotTakeTheConditionsStopsNamingTheReport)
{
    EXPECT_EQ(refusal(QStringLiteral("SELECT KODU FROM URUN UNION SELECT KODU FROM HAREKET"), kFromB),
              QStringLiteral("\"URUN.RPR\" raporunun sorgusu birden çok SELECT'i birleştiriyor (UNION); koşullar ona "
                             "güvenle eklenemediği için rapor çalıştırılmadı."));
    EXPECT_EQ(run(QStringLiteral("SELECT KODU FROM URUN UNION SELECT KODU FROM HAREKET"), {}),
              byHand(QStringLiteral("SELECT KODU FROM URUN UNION SELECT KODU FROM HAREKET")));
}

TEST_F(StoredReportStatementsTest, AStackedBatchIsRefusedAndNothingOfItRuns)
{
    for (const char* statement : {"/**/SELECT KODU FROM URUN; DROP TABLE HAREKET", "SELECT KODU FROM URUN DROP TABLE HAREKET",
                                  "DELETE FROM URUN WHERE 1=0; DROP TABLE HAREKET"}) {
        EXPECT_TRUE(refusal(QString::fromUtf8(statement), {}).startsWith(
            QStringLiteral("\"URUN.RPR\" raporunun sorgusu birden çok komut içeriyor; hiçbiri çalıştırılmadı")))
            << statement;
        EXPECT_EQ(file.text(QStringLiteral("SELECT COUNT(*) FROM HAREKET")), QStringLiteral("3")) << statement;
    }
    // A statement that begins with a comment is still a query.
    EXPECT_EQ(run(QStringLiteral("/**/SELECT KODU FROM URUN"), kFromB), QStringList({"B", "C", "D"}));
}

// The branch row is fixed; what the user types beside it can never take it away.
TEST_F(StoredReportStatementsTest, AFreeConditionNeverWidensTheRows)
{
    const QList<ReportConditionRow> branch = {{QStringLiteral("SUBEID"), QStringLiteral("1"), QStringLiteral("1")}};
    const QString sql = QStringLiteral("SELECT KODU, SUBEID FROM URUN WHERE TIP > 0");
    EXPECT_EQ(run(sql, branch, QStringLiteral("AND KODU <> 'B'")), QStringList({"A", "D"}));
    EXPECT_EQ(run(sql, branch, QStringLiteral("TIP = 1 OR TIP = 2")), QStringList({"A", "B"}));
    for (const char* free : {"1=1)) OR ((1=1", "1=1) OR (1=1", "OR 1=1", "1=1 --", "1=1; DROP TABLE URUN"}) {
        EXPECT_TRUE(refusal(sql, branch, QString::fromUtf8(free)).startsWith(QStringLiteral("Koşul kabul edilmedi: ")))
            << free;
    }
}

// A layout's statement takes the open query form's conditions the same way.
TEST_F(StoredReportStatementsTest, LayoutStatementsTakeTheQueryFormsConditions)
{
    services.extraCondition = QStringLiteral("KODU   >= 'B'");
    const struct {
        const char* statement;
        const char* byHand;
    } cases[] = {
        {"SELECT KODU FROM URUN", "SELECT KODU FROM URUN WHERE KODU >= 'B'"},
        {"select KODU from URUN where TIP = 1 or TARIH = BUGUN", "SELECT 'B' UNION ALL SELECT 'C'"},
        {"SELECT KODU FROM URUN WHERE ADI <> 'BUGUN WHERE' AND TARIH < BUGUN", "SELECT 'A' WHERE 1 = 0"},
    };
    for (const auto& c : cases) {
        const QString sql = LayoutStatement::prepare(QString::fromUtf8(c.statement), services, QStringLiteral("URUN.RPR"));
        EXPECT_EQ(byHand(sql), byHand(QString::fromUtf8(c.byHand))) << c.statement << "\n -> " << sql.toStdString();
    }
}

TEST_F(StoredReportStatementsTest, WorkbenchAndChartReadTheStatementsOwnClauses)
{
    const QString literal = services.SQLProgramDate();
    const QString prepared = WorkbenchStatement::Prepare(
        QStringLiteral("SELECT KODU FROM URUN WHERE TARIH = BUGUN AND ADI <> ' BUGUN ' ORDER BY KODU"), literal);
    EXPECT_EQ(byHand(prepared), byHand(QStringLiteral("SELECT KODU FROM URUN WHERE TARIH = '2024-02-28'")));
    EXPECT_THROW(WorkbenchStatement::Prepare(QStringLiteral("SELECT 1; DROP TABLE URUN"), literal), AppError);

    const QString summary = ChartData::summarySql(
        QStringLiteral("SELECT TIP, 1 AS N, 'ORDER BY' AS [ORDER BY] FROM URUN ORDER BY TIP"), QStringLiteral("TIP"),
        QStringLiteral("N"));
    EXPECT_EQ(byHand(summary + QStringLiteral(" ORDER BY TIP")),
              byHand(QStringLiteral("SELECT TIP, COUNT(*) FROM URUN GROUP BY TIP ORDER BY TIP")));
}

} // namespace
} // namespace velmora::test
