// Layouts of tests/data/reports filled and written as a text file; the output must equal the
// stored ".expected" file byte for byte (code page 1254, CR LF). With VELMORA_UPDATE_GOLDEN=1
// the expected files are rewritten from the output, so a change shows as a diff.

#include "support/ReportTestSupport.h"

#include "platform/CodePage.h"
#include "reports/text/TextFileOutput.h"
#include "reports/text/TextReportEngine.h"
#include "core/data/TVelmoraDB.h"
#include "reports/CoreReportServices.h"
#include "BuildPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace velmora::test {
namespace VELMORA_TEST_FILE {

using Kind = ReportFieldKind;

// Cases build their rows, pass them through produce and hand the bytes to expectGolden under the
// same layout name, so groups.lst is compared with groups.lst.expected.
class TextReportGolden : public ReportTest {
protected:
    // Runs the layout from tests/data/reports and returns the bytes of the produced output.
    QByteArray produce(const QString& layout, ReportRowSource* master, ReportRowSource* detail, ReportQuery* query = nullptr)
    {
        // The engine is given the bare layout name, so the layout has to lie under Tsr in the
        // test's folder before the run starts.
        folder.writeFile(QStringLiteral("Tsr/") + layout, dataFile(layout));
        const QString target = folder.filePath(QStringLiteral("out.txt"));
        // Answers the file prompt with a fixed path whatever the engine suggests, so the run needs
        // no dialog.
        TextFileOutput file([&](const QString&, const QString&, const QString&) { return target; });
        TextReportEngine engine(context, services, query, sinks.sinks(&file));
        context.ListOutputType = 3;
        engine.RunTextReport(layout, master, detail);
        // When the window sink has recorded a call, the bytes are built from its lines and out.txt
        // is not opened. Both routes thus end in the same byte comparison.
        if (!sinks.calls.empty()) // record layouts always go to the window
            return fileBytes(sinks.calls.front().lines);
        QFile out(target);
        // EXPECT is needed here because ASSERT returns without a value, which does not compile in
        // a function that returns QByteArray.
        EXPECT_TRUE(out.open(QIODevice::ReadOnly));
        return out.readAll();
    }

    void expectGolden(const QString& layout, const QByteArray& actual)
    {
        const QString expected = layout + QStringLiteral(".expected");
        // Unset or non-numeric text reads as 0 and leads to the comparison. With 1 the file in the
        // test data folder is overwritten and the case ends without comparing anything.
        if (qEnvironmentVariableIntValue("VELMORA_UPDATE_GOLDEN") == 1) {
            QFile file(velmora::buildpaths::testDataDir() + QStringLiteral("/reports/") + expected);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(actual);
            return;
        }
        const QByteArray wanted = dataFile(expected);
        // Decoded text makes a failure readable, Turkish letters included; the byte comparison
        // after it is the one that settles equality.
        EXPECT_EQ(CodePage::toUnicode(actual).toStdString(), CodePage::toUnicode(wanted).toStdString());
        EXPECT_EQ(actual, wanted);
    }

    RecordingSinks sinks;
};

TEST_F(TextReportGolden, GroupChangeWritesFooterCountAndNewHeading)
{
    // The rows come already ordered by GRUP. A has two rows adding up to 30.5 and B has one, so
    // the group changes once between rows.
    MemoryRowSource rows({{"GRUP", Kind::Text}, {"ADI", Kind::Text}, {"TUTAR", Kind::Float}});
    rows.addRow({"A", "Ali", 10.5});
    rows.addRow({"A", "Veli", 20.0});
    rows.addRow({"B", "Can", 1234.25});
    expectGolden(QStringLiteral("groups.lst"), produce(QStringLiteral("groups.lst"), &rows, &rows));
}

TEST_F(TextReportGolden, SubgroupsNestInsideGroups)
{
    // ALT keeps the value y from a3 to b1 while GRUP goes from A to B, so a subgroup that watched
    // only its own field would miss that change.
    MemoryRowSource rows({{"GRUP", Kind::Text}, {"ALT", Kind::Text}, {"ADI", Kind::Text}, {"ADET", Kind::Integer},
                          {"TUTAR", Kind::Float}});
    rows.addRow({"A", "x", "a1", 1, 10.0});
    rows.addRow({"A", "x", "a2", 2, 20.0});
    rows.addRow({"A", "y", "a3", 3, 30.5});
    rows.addRow({"B", "y", "b1", 4, 1000.0});
    expectGolden(QStringLiteral("subgroups.lst"), produce(QStringLiteral("subgroups.lst"), &rows, &rows));
}

TEST_F(TextReportGolden, EmptyDetailGivesRuleZeroTotalsFillerAndCount)
{
    // The source has fields but no rows, so the layout's names still resolve while the detail part
    // has nothing to print.
    MemoryRowSource rows({{"NAME", Kind::Text}, {"TUTAR", Kind::Float}});
    expectGolden(QStringLiteral("empty.lst"), produce(QStringLiteral("empty.lst"), &rows, &rows));
}

TEST_F(TextReportGolden, MinimumLineCountAddsEmptyLinesAfterTotals)
{
    MemoryRowSource rows({{"NAME", Kind::Text}});
    rows.addRow({"Bir"});
    rows.addRow({"İki"});
    rows.addRow({"Üç"});
    expectGolden(QStringLiteral("minimum.lst"), produce(QStringLiteral("minimum.lst"), &rows, &rows));
}

TEST_F(TextReportGolden, ComputedDebitCreditColumnAndConditionsLine)
{
    // The two rows mirror each other: A less B is 60 in the first and -60 in the second, so both
    // signs are covered.
    MemoryRowSource rows({{"A", Kind::Float}, {"B", Kind::Float}});
    rows.addRow({100.0, 40.0});
    rows.addRow({40.0, 100.0});
    context.ReportConditions = QStringLiteral("  Tarih >= 01.01.2024 ve Oda = 101  ");
    expectGolden(QStringLiteral("computed.rpr"), produce(QStringLiteral("computed.rpr"), &rows, &rows));
    // The run changes the context's own text: the two leading blanks become one, and 28 characters
    // remain.
    EXPECT_EQ(context.ReportConditions, QStringLiteral(" Tarih >= 01.01.2024 ve Oda ")); // cut to the line length less one
}

TEST_F(TextReportGolden, LineBreakMarkSplitsRecordAndTotals)
{
    MemoryRowSource rows({{"ADI", Kind::Text}, {"TUTAR", Kind::Integer}, {"ACIKLAMA", Kind::Text}});
    rows.addRow({"Şule", 1500, "Oda servisi"});
    rows.addRow({"Ömer", 250, "Minibar"});
    expectGolden(QStringLiteral("linebreak.lst"), produce(QStringLiteral("linebreak.lst"), &rows, &rows));
}

TEST_F(TextReportGolden, HeadingKeywordsOptionsAndPrinterCodes)
{
    MemoryRowSource master({{"ADI", Kind::Text}, {"ACIKLAMA", Kind::Text}, {"KOD", Kind::Text}, {"TUTAR", Kind::Float},
                            {"NOT", Kind::Text}, {"ADET", Kind::Float}});
    // The values are chosen as edge cases: a long text, a number with thousands and three
    // decimals, and a text holding the square brackets that layouts put around field names.
    master.addRow({"Ayşe Yılmaz", "Çok uzun bir açıklama", "ABC", 1234567.891, "a[b]c", 125.0});
    context.SecondTitle = QStringLiteral("İkinci");
    services.config.insert(QStringLiteral("Rapor Baslik|OTEL"), QStringLiteral("Velmora Otel"));
    expectGolden(QStringLiteral("headings.rpf"), produce(QStringLiteral("headings.rpf"), &master, nullptr));
    EXPECT_TRUE(services.messages.isEmpty());
}

TEST_F(TextReportGolden, LayoutStatementRunsOnTheConnectionWithProgramDate)
{
    // The program's own connection: the statement's T-SQL date meets the file's stored dates.
    TVelmoraDB db(QStringLiteral("golden-sql"));
    // Set before open, so that the local database file may be created when it does not exist yet.
    db.createLocalFile = true;
    db.setConnectionString(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=report.db"));
    db.open();
    db.executeStatement(
        QStringLiteral("CREATE TABLE SATIS (ODA INT, ADI NVARCHAR(50), TARIH DATETIME, SAAT NVARCHAR(8), TUTAR FLOAT)"));
    // Room 103 is dated one day before the others and room 104 has amount 0, so a lost date
    // condition or a lost extra condition can be told apart by room.
    db.executeStatement(QStringLiteral("INSERT INTO SATIS VALUES (102, 'Gül', '2024-02-28 00:00:00', '09:15:00', 35.5),"
                                       " (101, 'Işık', '2024-02-28 00:00:00', '14:05:00', 1200),"
                                       " (103, 'Dün', '2024-02-27 00:00:00', '10:00:00', 99),"
                                       " (104, 'Sıfır', '2024-02-28 00:00:00', '11:00:00', 0)"));
    services.extraCondition = QStringLiteral("TUTAR > 0");
    DbReportQuery query(&db);
    // Master and detail are empty, so the printed sales can come only from the query over db.
    MemoryRowSource none;
    expectGolden(QStringLiteral("sql.rpr"), produce(QStringLiteral("sql.rpr"), &none, &none, &query));
}

} // namespace
} // namespace velmora::test
