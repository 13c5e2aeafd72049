// Stored statements run on a real local database file by every caller that edits them (a
// classic report with the query form's conditions, a text layout, the workbench, a chart, a
// report tool definition with its filter frame): the rows shown are those of a statement
// written by hand for the same question, whatever form the statement's WHERE takes; what
// cannot take the conditions safely, and a stacked batch, stop the run naming the report.

#include "core/data/TDDSet.h"
#include "core/data/TVelmoraDB.h"
#include "platform/Errors.h"
#include "reports/ReportContext.h"
#include "reports/classic/ChartData.h"
#include "reports/classic/ClassicReportQuery.h"
#include "reports/classic/WorkbenchStatement.h"
#include "reports/text/LayoutStatement.h"
#include "reports/text/TextLinesFile.h"
#include "reporttool/FilterWhere.h"
#include "reporttool/ReportFilter.h"
#include "reporttool/ReportRun.h"
#include "reporttool/TVlmReportDesigner.h"
#include "support/ReportTestSupport.h"
#include "support/RowsAsText.h"
#include "support/SqliteTestDatabase.h"

#include <QDir>
#include <algorithm>
#include <gtest/gtest.h>

namespace velmora::test {
namespace VELMORA_TEST_FILE {

// Runs stored statements through the callers that edit them and compares the rows with those of a
// statement written by hand on the same SQLite file. The run helper takes the classic path: it
// saves a report file, reads it, adds the conditions and collects the rows from the text output.
// byHand gives the expected rows, and refusal turns an AppError into its message. The row count of
// HAREKET serves as the sign that no DROP was carried out, so its three rows must stay as they
// are.
class StoredReportStatementsTest : public ::testing::Test {
protected:
    StoredReportStatementsTest()
    {
        ReportContext::reset();
        // The rows are chosen to tell the cases apart. A's ADI is the word WHERE, so a search for
        // the keyword can be misled by data in a condition. B and C carry the program date, A the
        // day before and D the day after. C alone belongs to branch 2. HAREKET has no row for B
        // and 0 for C, so ADET > 0 leaves A and D.
        file.run({"CREATE TABLE URUN (KODU NVARCHAR(10), ADI NVARCHAR(30), TIP INT, TARIH DATETIME, SUBEID INT)",
                  "CREATE TABLE HAREKET (KODU NVARCHAR(10), ADET INT)",
                  "INSERT INTO URUN VALUES ('A', 'WHERE', 1, '2024-02-27 00:00:00', 1)",
                  "INSERT INTO URUN VALUES ('B', 'Biber', 2, '2024-02-28 00:00:00', 1)",
                  "INSERT INTO URUN VALUES ('C', 'Ceviz', 1, '2024-02-28 00:00:00', 2)",
                  "INSERT INTO URUN VALUES ('D', 'Dut', 3, '2024-02-29 00:00:00', 1)",
                  "INSERT INTO HAREKET VALUES ('A', 1), ('C', 0), ('D', 4)",
                  // The report tool's program date is the latest of the program's days.
                  "CREATE TABLE PTARIH (TARIH DATETIME)", "INSERT INTO PTARIH VALUES ('2024-02-28 00:00:00')"});
    }
    ~StoredReportStatementsTest() override { ReportContext::reset(); }

    // Runs the report of one statement with the conditions given; the fields of each row shown,
    // joined by "|".
    QStringList run(const QString& statement, const QList<ReportConditionRow>& rows, const QString& free = QString(),
                    const QStringList& fields = {QStringLiteral("KODU")})
    {
        // Every call writes the same file again, which is why the refusals name URUN.RPR.
        const QString path = file.folder().filePath(QStringLiteral("RPR/URUN.RPR"));
        QDir().mkpath(file.folder().filePath(QStringLiteral("RPR")));
        EXPECT_TRUE(TextLinesFile::save(path, {statement, QStringLiteral("{[KODU] [ADI   ] [TIP:N] [TARIH:D  ] [SUBEID:N]}")}));
        // A new query for each run, so no condition is left from the one before; the data set is
        // shared.
        ClassicReportQuery query(services, ReportContext::current(), dataSet);
        query.read(QStringLiteral("URUN.RPR"));
        // The order matters: the conditions are built for the statement just read, and run then
        // executes the two together.
        query.buildWhere(rows, free, QString(), QString(), {});
        QStringList shown;
        ClassicReportOutputs outputs;
        // The rows are copied while the output holds the open result. If the run throws before it
        // gets here, shown is lost and resultStatement keeps its old value.
        outputs.textReport = [this, &shown, &fields](const QString&, DataSet& result, const QString&) {
            shown = rowsOf(result, fields);
            // The statement with its conditions in place, which the chart check later sums.
            resultStatement = result.commandText();
        };
        query.run(0, QString(), QStringLiteral("75"), outputs);
        return shown;
    }

    QStringList byHand(const QString& sql) { return rowsAsText(file.db(), sql); }

    // Record numbers start at 1, so an empty result skips the loop and gives an empty list. The
    // walk moves the data set's own position and leaves it on the last record.
    static QStringList rowsOf(DataSet& result, const QStringList& fields)
    {
        QStringList rows;
        for (int record = 1; record <= result.recordCount(); ++record) {
            result.setRecNo(record);
            QStringList values;
            for (const QString& field : fields)
                values << result.fieldByName(field).asString();
            rows << values.join(QLatin1Char('|'));
        }
        return rows;
    }

    // An empty text means the run was not refused, so a check for the start of a message fails.
    // Errors of other types pass through to the test.
    QString refusal(const QString& statement, const QList<ReportConditionRow>& rows, const QString& free = QString())
    {
        try {
            run(statement, rows, free);
        } catch (const AppError& e) {
            return e.message();
        }
        return QString();
    }

    // Declared before dataSet, which holds a pointer to its database and so has to be destroyed
    // first.
    SqliteTestDatabase file;
    FakeReportServices services; // program date 28 February 2024
    QString resultStatement;     // of the last report run
    TDDSet dataSet{&file.db()};
};

// The empty last value leaves the range open at the top, so this row means KODU >= 'B'.
const QList<ReportConditionRow> kFromB = {{QStringLiteral("KODU"), QStringLiteral("B"), QString()}};

// The condition has to reach the outer WHERE, or make one, wherever else the word WHERE occurs: in
// a literal, an alias, a comment or a nested select.
TEST_F(StoredReportStatementsTest, ConditionsReachEveryFormOfTheReportsWhere)
{
    // The OR case needs brackets around the report's own condition. Without them, TIP = 1 alone
    // would be enough to let A in again, although KODU starts from B. In the TOP case the
    // condition acts first, so the two rows are B and C; acting afterwards, it would leave B
    // alone.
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
    // Rows are compared in order, so a lost ORDER BY shows up as well.
    for (const auto& c : cases)
        EXPECT_EQ(run(QString::fromUtf8(c.statement), kFromB), byHand(QString::fromUtf8(c.byHand))) << c.statement;
}

TEST_F(StoredReportStatementsTest, AStatementThatCannotTakeTheConditionsStopsNamingTheReport)
{
    // A condition added to one SELECT of the UNION would leave the other unfiltered, so the run
    // stops with a message.
    EXPECT_EQ(refusal(QStringLiteral("SELECT KODU FROM URUN UNION SELECT KODU FROM HAREKET"), kFromB),
              QStringLiteral("\"URUN.RPR\" raporunun sorgusu birden çok SELECT'i birleştiriyor (UNION); koşullar ona "
                             "güvenle eklenemediği için rapor çalıştırılmadı."));
    // Without conditions nothing has to be added, and the same statement runs as it stands.
    EXPECT_EQ(run(QStringLiteral("SELECT KODU FROM URUN UNION SELECT KODU FROM HAREKET"), {}),
              byHand(QStringLiteral("SELECT KODU FROM URUN UNION SELECT KODU FROM HAREKET")));
}

// The second statement has no semicolon between its commands, so looking for one is not enough.
// The third begins with a DELETE that matches no row, so the DROP is what would leave a trace.
TEST_F(StoredReportStatementsTest, AStackedBatchIsRefusedAndNothingOfItRuns)
{
    for (const char* statement : {"/**/SELECT KODU FROM URUN; DROP TABLE HAREKET", "SELECT KODU FROM URUN DROP TABLE HAREKET",
                                  "DELETE FROM URUN WHERE 1=0; DROP TABLE HAREKET"}) {
        EXPECT_TRUE(refusal(QString::fromUtf8(statement), {}).startsWith(
            QStringLiteral("\"URUN.RPR\" raporunun sorgusu birden çok komut içeriyor; hiçbiri çalıştırılmadı")))
            << statement;
        // The count works only while the table exists, and 3 is the number of rows the fixture put
        // in.
        EXPECT_EQ(file.text(QStringLiteral("SELECT COUNT(*) FROM HAREKET")), QStringLiteral("3")) << statement;
    }
    // A statement that begins with a comment is still a query.
    EXPECT_EQ(run(QStringLiteral("/**/SELECT KODU FROM URUN"), kFromB), QStringList({"B", "C", "D"}));
}

// The filter frame's conditions as a definition's preview takes them.
class FrameConditions : public ReportFilter {
public:
    // Asks for KODU from "B" to "Z". With the codes A to D this picks the same rows as the open
    // range of kFromB, so the same expected rows serve both.
    QString GetWhere() const override
    {
        FilterWhereInput input;
        FilterRowValue row;
        row.fieldName = QStringLiteral("KODU");
        row.first = QStringLiteral("B");
        row.last = QStringLiteral("Z");
        input.rows.push_back(row);
        return BuildFilterWhere(input);
    }
    QString description() const override { return QString(); }
};

// One table of stored statements through every caller. The conditions (KODU from "B") go into
// the statement's own WHERE for a classic report and a layout, and a chart sums the report's
// result by KODU; a report tool definition puts its filter frame's around the statement's
// result; the workbench takes the statement as it stands. An expected text starting with "!"
// is the start of the refusal.
TEST_F(StoredReportStatementsTest, EveryCallerRunsEveryFormOfStoredStatement)
{
    // The TOP case traced: by ADI descending the rows are A, D, C, B. With the condition inside
    // the statement A goes first, and TOP 2 gives D and C. With the condition around it, TOP 2
    // gives A and D, and only D remains. The workbench adds no condition and shows A and D. The
    // UNION differs in the same way: it is refused where the condition goes inside, but can be
    // filtered from outside.
    const struct {
        const char* statement;
        const char* filtered; // the rows of a classic report and a layout, written by hand
        const char* around;   // the rows of a report tool definition; null: as filtered
        const char* whole;    // the rows of the workbench
    } cases[] = {
        {"SELECT KODU, TIP FROM URUN", "SELECT KODU, TIP FROM URUN WHERE KODU >= 'B'", nullptr,
         "SELECT KODU, TIP FROM URUN"},
        {"select KODU, TIP from URUN where TIP = 1 or TIP = 3 order by KODU desc",
         "SELECT KODU, TIP FROM URUN WHERE KODU >= 'B' AND TIP IN (1, 3) ORDER BY KODU DESC", nullptr,
         "SELECT KODU, TIP FROM URUN WHERE TIP IN (1, 3) ORDER BY KODU DESC"},
        {"SELECT KODU, TIP, 'x WHERE y' AS NOTU FROM URUN ORDER BY KODU",
         "SELECT KODU, TIP FROM URUN WHERE KODU >= 'B' ORDER BY KODU", nullptr, "SELECT KODU, TIP FROM URUN"},
        {"SELECT KODU, TIP, ADI AS WHEREADI FROM URUN /* WHERE TIP = 9 */",
         "SELECT KODU, TIP FROM URUN WHERE KODU >= 'B'", nullptr, "SELECT KODU, TIP FROM URUN"},
        {"SELECT KODU, TIP FROM URUN u where u.TIP <> 2 ORDER BY KODU",
         "SELECT KODU, TIP FROM URUN WHERE KODU IN ('C', 'D') ORDER BY KODU", nullptr,
         "SELECT KODU, TIP FROM URUN WHERE TIP <> 2"},
        {"SELECT KODU, TIP FROM URUN WHERE KODU IN (SELECT KODU FROM HAREKET WHERE ADET > 0)",
         "SELECT KODU, TIP FROM URUN WHERE KODU = 'D'", nullptr, "SELECT KODU, TIP FROM URUN WHERE KODU IN ('A', 'D')"},
        {"SELECT KODU, TIP FROM (SELECT * FROM URUN WHERE TIP = 1) U ORDER BY KODU",
         "SELECT KODU, TIP FROM URUN WHERE KODU = 'C'", nullptr, "SELECT KODU, TIP FROM URUN WHERE TIP = 1"},
        // TOP takes its rows after the conditions inside the statement, before those around it.
        {"SELECT TOP 2 KODU, TIP FROM URUN ORDER BY ADI DESC",
         "SELECT KODU, TIP FROM URUN WHERE KODU IN ('D', 'C') ORDER BY KODU DESC",
         "SELECT KODU, TIP FROM URUN WHERE KODU = 'D'", "SELECT KODU, TIP FROM URUN WHERE KODU IN ('A', 'D')"},
        {"SELECT KODU, TIP FROM URUN WHERE TARIH=BUGUN OR TIP=1",
         "SELECT KODU, TIP FROM URUN WHERE KODU IN ('B', 'C')", nullptr,
         "SELECT KODU, TIP FROM URUN WHERE KODU IN ('A', 'B', 'C')"},
        {"SELECT KODU, TIP, ' =BUGUN ' AS BUGUNKU FROM URUN WHERE TARIH>=BUGUN OR ADI = 'WHERE'",
         "SELECT KODU, TIP FROM URUN WHERE KODU >= 'B'", nullptr, "SELECT KODU, TIP FROM URUN"},
        {"SELECT KODU, TIP FROM URUN WHERE TIP = 1 UNION SELECT KODU, TIP FROM URUN WHERE TIP = 3",
         "!birden çok SELECT'i birleştiriyor (UNION)", "SELECT KODU, TIP FROM URUN WHERE KODU IN ('C', 'D')",
         "SELECT KODU, TIP FROM URUN WHERE TIP IN (1, 3)"},
        {"SELECT KODU, TIP FROM URUN; DROP TABLE HAREKET", "!birden çok komut içeriyor", nullptr,
         "!birden çok komut içeriyor"},
    };
    // Only these two columns are compared, since some statements return others as well.
    const QStringList fields = {QStringLiteral("KODU"), QStringLiteral("TIP")};
    const auto picked = [&fields](const QueryResult& result) {
        QStringList rows;
        for (const QVector<QVariant>& row : result.rows) {
            QStringList values;
            for (const QString& field : fields) {
                // Columns are found by exact name, not by position. If one is missing, the index
                // lies past the end of the row and value gives an empty entry, so the comparison
                // fails without an invalid read.
                const auto column = std::find_if(result.columns.begin(), result.columns.end(),
                                                 [&field](const ColumnInfo& c) { return c.name == field; });
                values << row.value(int(column - result.columns.begin())).toString();
            }
            rows << values.join(QLatin1Char('|'));
        }
        return rows;
    };
    // The rows of a caller, or its refusal after "!"; nothing of a refused statement may run.
    const auto rowsOrRefusal = [this](const std::function<QStringList()>& rows) {
        // A refusal becomes a single row starting with "!", so rows and refusals can go through
        // the same comparison.
        QStringList result;
        try {
            result = rows();
        } catch (const AppError& e) {
            result = QStringList{QStringLiteral("!") + e.message()};
        }
        // Checked after every call, whether it gave rows or was refused.
        EXPECT_EQ(file.text(QStringLiteral("SELECT COUNT(*) FROM HAREKET")), QStringLiteral("3"));
        return result;
    };
    // A text after "!" is looked for anywhere in the message, because a refusal can open with the
    // report's name. Any other text is a statement whose rows must match in number, content and
    // order.
    const auto expect = [this](const QStringList& rows, const char* expected, const char* caller, const char* statement) {
        const QString text = QString::fromUtf8(expected);
        if (text.startsWith(u'!')) {
            EXPECT_TRUE(rows.size() == 1 && rows.front().contains(text.mid(1))) << caller << ": " << statement << "\n -> "
                                                                                << rows.join(u'\n').toStdString();
            return;
        }
        EXPECT_EQ(rows, byHand(text)) << caller << ": " << statement;
    };
    // The workbench takes the program date as a finished literal, while a layout gets it through
    // the services.
    const QString literal = services.SQLProgramDate();
    for (const auto& c : cases) {
        const QString statement = QString::fromUtf8(c.statement);
        // A refused run does not set this, so an old value would make the chart check sum the
        // statement of an earlier case.
        resultStatement.clear();
        expect(rowsOrRefusal([&] { return run(statement, kFromB, QString(), fields); }), c.filtered, "classic report",
               c.statement);
        // A refused statement has no result to sum, so the chart is skipped for it.
        if (!resultStatement.isEmpty()) {
            QStringList sums = byHand(ChartData::summarySql(resultStatement, QStringLiteral("KODU"), QStringLiteral("TIP")));
            // The summary promises no order, so its rows are sorted as text; with one-letter codes
            // that equals the expected ORDER BY KODU.
            std::sort(sums.begin(), sums.end());
            EXPECT_EQ(sums, byHand(QStringLiteral("SELECT KODU, SUM(TIP) FROM (%1) W GROUP BY KODU ORDER BY KODU")
                                       .arg(QString::fromUtf8(c.filtered))))
                << "chart: " << c.statement;
        }

        // A layout takes its condition from the services instead of from condition rows. It is the
        // same range, so the classic report's expected rows apply.
        services.extraCondition = QStringLiteral("KODU >= 'B'");
        expect(rowsOrRefusal([&] {
                   return picked(file.db().execute(LayoutStatement::prepare(statement, services, QStringLiteral("URUN.RPR"))));
               }),
               c.filtered, "layout", c.statement);
        // Cleared at once, so the callers below and the next case's classic report run without it.
        services.extraCondition.clear();

        expect(rowsOrRefusal([&] { return picked(file.db().execute(WorkbenchStatement::Prepare(statement, literal))); }),
               c.whole, "workbench", c.statement);

        // The definition keeps the statement whole and filters its result from outside. Where the
        // table gives no rows of its own for this caller, both ways must lead to the same rows as
        // the classic report.
        expect(rowsOrRefusal([&] {
                   auto definition = TVlmReportDesigner::CreateNewReport(1, QStringLiteral("Ürünler"), QString());
                   definition->SetReportSql(statement);
                   definition->SetCnn(&file.db());
                   // Ownership passes to the run here, so definition is empty afterwards and has
                   // to be complete before this line.
                   auto preview = ReportRun::taking(std::move(definition));
                   const FrameConditions conditions;
                   preview->setConditions(&conditions);
                   preview->setReadWhole(true);
                   // rowsOf relies on the record count, so the conditions must be set and the
                   // whole result read before the rows are collected.
                   preview->readEveryRowNow();
                   return rowsOf(preview->data(), fields);
               }),
               c.around ? c.around : c.filtered, "report tool", c.statement);
    }
}

// The branch row is fixed; what the user types beside it can never take it away.
TEST_F(StoredReportStatementsTest, AFreeConditionNeverWidensTheRows)
{
    // Branch 1 holds A, B and D. C has TIP 1 as well but belongs to branch 2, so it shows up as
    // soon as a typed condition widens the range.
    const QList<ReportConditionRow> branch = {{QStringLiteral("SUBEID"), QStringLiteral("1"), QStringLiteral("1")}};
    const QString sql = QStringLiteral("SELECT KODU, SUBEID FROM URUN WHERE TIP > 0");
    // A leading AND is accepted, and taking away B leaves A and D.
    EXPECT_EQ(run(sql, branch, QStringLiteral("AND KODU <> 'B'")), QStringList({"A", "D"}));
    // The typed OR has to be bracketed as one condition. Joined without brackets, TIP = 1 could
    // bring in C from branch 2.
    EXPECT_EQ(run(sql, branch, QStringLiteral("TIP = 1 OR TIP = 2")), QStringList({"A", "B"}));
    // These texts close a bracket early, begin with OR, open a comment or add a second command.
    // Each is refused with a message before any rows are shown.
    for (const char* free : {"1=1)) OR ((1=1", "1=1) OR (1=1", "OR 1=1", "1=1 --", "1=1; DROP TABLE URUN"}) {
        EXPECT_TRUE(refusal(sql, branch, QString::fromUtf8(free)).startsWith(QStringLiteral("Koşul kabul edilmedi: ")))
            << free;
    }
}

// A layout's statement takes the open query form's conditions the same way.
TEST_F(StoredReportStatementsTest, LayoutStatementsTakeTheQueryFormsConditions)
{
    // The extra blanks check that the condition need not have one fixed spacing.
    services.extraCondition = QStringLiteral("KODU   >= 'B'");
    // In the second case the report's own OR finds A, B and C, and the condition leaves B and C.
    // In the third, only A is earlier than the program date and the condition removes it, so the
    // expected statement is one that yields no row.
    const struct {
        const char* statement;
        const char* byHand;
    } cases[] = {
        {"SELECT KODU FROM URUN", "SELECT KODU FROM URUN WHERE KODU >= 'B'"},
        {"select KODU from URUN where TIP = 1 or TARIH = BUGUN", "SELECT 'B' UNION ALL SELECT 'C'"},
        {"SELECT KODU FROM URUN WHERE ADI <> 'BUGUN WHERE' AND TARIH < BUGUN", "SELECT 'A' WHERE 1 = 0"},
    };
    for (const auto& c : cases) {
        // prepare only returns the edited text; byHand then runs it, so the check is on rows and
        // not on wording.
        const QString sql = LayoutStatement::prepare(QString::fromUtf8(c.statement), services, QStringLiteral("URUN.RPR"));
        EXPECT_EQ(byHand(sql), byHand(QString::fromUtf8(c.byHand))) << c.statement << "\n -> " << sql.toStdString();
    }
}

// Both helpers must tell a statement's own clauses from the same words inside texts and names.
TEST_F(StoredReportStatementsTest, WorkbenchAndChartReadTheStatementsOwnClauses)
{
    const QString literal = services.SQLProgramDate();
    // The bare BUGUN becomes the program date, while the one inside quotes stays a text. B and C
    // are the rows of that day.
    const QString prepared = WorkbenchStatement::Prepare(
        QStringLiteral("SELECT KODU FROM URUN WHERE TARIH = BUGUN AND ADI <> ' BUGUN ' ORDER BY KODU"), literal);
    EXPECT_EQ(byHand(prepared), byHand(QStringLiteral("SELECT KODU FROM URUN WHERE TARIH = '2024-02-28'")));
    // Prepare itself throws, so the batch never reaches the database.
    EXPECT_THROW(WorkbenchStatement::Prepare(QStringLiteral("SELECT 1; DROP TABLE URUN"), literal), AppError);

    // ORDER BY appears here as a text, as a column name and as the real clause. N is 1 in each
    // row, so its sum equals the row count: 2 for TIP 1, and 1 each for TIP 2 and 3.
    const QString summary = ChartData::summarySql(
        QStringLiteral("SELECT TIP, 1 AS N, 'ORDER BY' AS [ORDER BY] FROM URUN ORDER BY TIP"), QStringLiteral("TIP"),
        QStringLiteral("N"));
    // The summary has to accept an ORDER BY added at its end, which here fixes the order for the
    // comparison.
    EXPECT_EQ(byHand(summary + QStringLiteral(" ORDER BY TIP")),
              byHand(QStringLiteral("SELECT TIP, COUNT(*) FROM URUN GROUP BY TIP ORDER BY TIP")));
    EXPECT_THROW(ChartData::summarySql(QStringLiteral("SELECT TIP, 1 AS N FROM URUN; DROP TABLE URUN"), QStringLiteral("TIP"),
                                       QStringLiteral("N")),
                 AppError);
}

} // namespace
} // namespace velmora::test
