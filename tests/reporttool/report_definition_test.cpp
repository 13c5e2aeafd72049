// Report definitions: saving, loading, copying, the SQL's date token and the setters' rule.

#include "ReportToolFixture.h"

#include "platform/Errors.h"
#include "platform/dataset/DataSet.h"
#include "reporttool/ReportGuid.h"
#include "support/RowsAsText.h"

#include <functional>

namespace velmora::test {
namespace VELMORA_TEST_FILE {

// Checks the life of a report definition against the local report table: saving, loading, copying,
// finding by name, and rewriting its SQL. Several tests build a definition with newReport, save
// it, and read the row by its GUID, either directly through stored or into a second definition.
// Two flags run through them: isNew decides between insert and update, and isDesigned tells of
// unsaved changes. The constant is the text a row holds when a definition has no master.
const QString kNullGuid = QStringLiteral("{00000000-0000-0000-0000-000000000000}");

TEST_F(ReportToolTest, ANewDefinitionIsSavedAsAReportRowAndLoadsBack)
{
    auto report = newReport();
    ASSERT_TRUE(report->isNew());
    const QString guid = reportGuidText(report->ReportId());
    ASSERT_TRUE(isReportGuidText(guid));
    report->SaveReport();
    EXPECT_FALSE(report->isNew());
    EXPECT_FALSE(report->isDesigned());

    EXPECT_EQ(stored("REPORTTYPE", guid).toInt(), 1);
    EXPECT_EQ(stored("SQL", guid).toString(), "SELECT * FROM CARI\r\n");
    // No master is stored as the zero GUID text and not as NULL; the load turns it back into a
    // null id.
    EXPECT_EQ(stored("MASTERGUID", guid).toString(), kNullGuid);
    EXPECT_EQ(stored("TITLE", guid).toString(), "Yeni Rapor");
    EXPECT_EQ(stored("MODULEID", guid).toInt(), 1);

    TVlmReportDesigner loaded;
    loaded.SetCnn(&db);
    // Set before the load so that the check below proves the load clears it.
    loaded.SetDesigned(true);
    ASSERT_TRUE(loaded.LoadReport(guid, false));
    EXPECT_EQ(loaded.ReportId(), report->ReportId());
    EXPECT_TRUE(loaded.MasterGuid().isNull());
    EXPECT_EQ(loaded.ReportCaption(), "Yeni Rapor");
    EXPECT_EQ(loaded.ReportSqlText(), "SELECT * FROM CARI\r\n");
    EXPECT_EQ(loaded.Aktif_Modul, 1);
    EXPECT_FALSE(loaded.isDesigned());
    EXPECT_FALSE(loaded.isNew());

    // A second save of the loaded definition updates its row.
    loaded.SetReportCaption(QStringLiteral("Müşteri Listesi"));
    loaded.SaveReport();
    EXPECT_EQ(env.count("SELECT COUNT(*) FROM RT_REPORTS"), 1);
    EXPECT_EQ(stored("TITLE", guid).toString(), "Müşteri Listesi");
}

TEST_F(ReportToolTest, StreamsBelowTenBytesSaveAsNullAndOnlyLongerOnesAreCopied)
{
    struct Case {
        int size;
        bool savedNull;
        bool copied;
    };
    // Two limits meet here: a save keeps a stream from 10 bytes on, while CopyFrom takes it from
    // 11. At exactly 10 bytes the design is saved and loaded back, yet the copy keeps what it had.
    const Case cases[] = {{9, true, false}, {10, false, false}, {11, false, true}};
    for (const Case& c : cases) {
        // Bytes past ASCII, as a UTF-8 design with its mark and a code-page text carry them.
        QByteArray bytes("\xEF\xBB\xBF\xFE\x80\x00zzzzzzzzzz", c.size);
        auto report = newReport();
        report->GridDesign() = bytes;
        report->FastReportDesign() = bytes;
        report->SaveReport();
        const QString guid = reportGuidText(report->ReportId());
        for (const char* column : {"GRIDDESIGN", "FRDESIGN"}) {
            const QVariant value = stored(QString::fromLatin1(column), guid);
            EXPECT_EQ(value.isNull(), c.savedNull) << c.size << column;
        }
        TVlmReportDesigner loaded;
        loaded.SetCnn(&db);
        ASSERT_TRUE(loaded.LoadReport(guid, false));
        EXPECT_EQ(loaded.GridDesign(), c.savedNull ? QByteArray() : bytes) << c.size;
        EXPECT_EQ(loaded.FastReportDesign(), c.savedNull ? QByteArray() : bytes) << c.size;

        TVlmReportDesigner copy;
        // A mark of its own in the target: where CopyFrom skips a short or empty stream this text
        // stays, so a skipped stream does not clear the target.
        copy.GridDesign() = "before";
        copy.CopyFrom(loaded);
        EXPECT_EQ(copy.GridDesign(), c.copied ? bytes : QByteArray("before")) << c.size;
        // The id goes over whatever the stream sizes are, so the copy stands for the same row.
        EXPECT_EQ(copy.ReportId(), loaded.ReportId());
    }
}

TEST_F(ReportToolTest, ViewsAndTheirCaptionsAreSavedWithAPreviewLoad)
{
    auto report = newReport();
    // Set before the save, as the views are covered here for a definition held for preview; the
    // load asks for the same with its second argument.
    report->FForPreview = true;
    report->Preview(2) = QByteArray(20, 'v');
    report->SetPreviewCaption(5, QStringLiteral("Beşinci görünüm"));
    report->SaveReport();
    const QString guid = reportGuidText(report->ReportId());

    TVlmReportDesigner loaded;
    loaded.SetCnn(&db);
    ASSERT_TRUE(loaded.LoadReport(guid, true));
    EXPECT_EQ(loaded.Preview(2), QByteArray(20, 'v'));
    EXPECT_EQ(loaded.PreviewCaption(5), "Beşinci görünüm");
    EXPECT_TRUE(loaded.Preview(1).isEmpty());
}

TEST_F(ReportToolTest, AFailedLoadShowsWhyAndLeavesTheDefinitionAsItWas)
{
    auto saved = newReport();
    saved->SaveReport();
    const QString guid = reportGuidText(saved->ReportId());
    const QString unknown = reportGuidText(QUuid::createUuid());
    struct Case {
        const char* name;
        QString id;
    };
    // A GUID text has 38 characters with its braces. mid(1, 36) drops both braces, left(37) drops
    // the closing one to make room for the quote, and left(36) with a brace gives 37.
    const Case cases[] = {
        {"no row", unknown},
        {"no braces", guid.mid(1, 36)},
        {"a quote", guid.left(37) + "' OR '1'='1}"},
        {"one character short", guid.left(36) + "}"},
        {"empty", QString()},
    };
    for (const Case& c : cases) {
        // The shown texts add up over the cases, and each case expects exactly one.
        env.prompter().dialogs.clear();
        auto report = newReport(QStringLiteral("SELECT 1"));
        report->SetReportCaption(QStringLiteral("Değişti"));
        const QUuid id = report->ReportId();
        EXPECT_FALSE(report->LoadReport(c.id, false)) << c.name;
        EXPECT_EQ(env.prompter().shownTexts(), QStringList{"Rapor yüklemedi. (Rapor Yok)"}) << c.name;
        EXPECT_EQ(report->ReportCaption(), "Değişti") << c.name;
        EXPECT_EQ(report->ReportId(), id) << c.name;
        EXPECT_TRUE(report->isDesigned()) << c.name;
        // Both flags stay as they were, so the edited definition still counts as new and unsaved.
        EXPECT_TRUE(report->isNew()) << c.name;
        EXPECT_EQ(report->ReportSqlText(), "SELECT 1\r\n") << c.name;
    }
}

TEST_F(ReportToolTest, SaveRefusesWithoutAModuleOrWhenTheRowHasGone)
{
    auto report = newReport();
    // Here -1 counts as no module; the save raises instead of writing a row without one.
    report->Aktif_Modul = -1;
    try {
        report->SaveReport();
        ADD_FAILURE() << "saved without a module";
    } catch (const AppError& e) {
        EXPECT_EQ(e.message(), "Aktif modül atanmamış.");
    }
    report->Aktif_Modul = 1;
    report->SaveReport();
    // The first save cleared isNew, so the next one updates. With its row gone it raises the text
    // of a failed load, and the count below shows that it does not insert instead.
    env.run({"DELETE FROM RT_REPORTS"});
    try {
        report->SaveReport();
        ADD_FAILURE() << "saved a vanished row";
    } catch (const AppError& e) {
        EXPECT_EQ(e.message(), "Rapor yüklemedi. (Rapor Yok)");
    }
    EXPECT_EQ(env.count("SELECT COUNT(*) FROM RT_REPORTS"), 0);
}

TEST_F(ReportToolTest, GetByRprNameFindsANameWithAQuoteInAnyModule)
{
    auto report = newReport();
    report->Aktif_Modul = 7;
    report->SetRprName(QStringLiteral("O'NEIL.RPR"));
    report->SaveReport();
    auto other = newReport(QStringLiteral("SELECT 2"));
    other->SetRprName(QStringLiteral("BASKA.RPR"));
    other->SaveReport();

    // Searched from module 1 although the row belongs to module 7: the module does not narrow the
    // search, and the found definition keeps its own. The last argument ends up in FForPreview,
    // and the connection passed in also becomes the list connection.
    auto found = TVlmReportDesigner::GetByRprName(1, &db, QStringLiteral("O'NEIL.RPR"), QStringLiteral("RAVUVIRIVA"), true);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->ReportId(), report->ReportId());
    EXPECT_EQ(found->Aktif_Modul, 7);
    EXPECT_TRUE(found->FForPreview);
    EXPECT_EQ(found->FDBName, "RAVUVIRIVA");
    EXPECT_EQ(found->CnnList(), &db);
    EXPECT_FALSE(TVlmReportDesigner::GetByRprName(1, &db, QStringLiteral("' OR ''='"), QStringLiteral("RAVUVIRIVA"), false));
}

TEST_F(ReportToolTest, GetSqlTurnsTheComparisonFormsOfBugunIntoTheLatestProgramDate)
{
    const QString P = QStringLiteral("(SELECT MAX(P.TARIH) FROM PTARIH AS P)");
    struct Case {
        QString sql;
        QString expected;
    };
    // The token counts directly after a comparison sign, before a comma or closing parenthesis, or
    // in double quotes, which go away with it. A space before it, small letters, a string literal,
    // brackets or a longer name leave the text as it is: T<BUGUN changes, TARIH = BUGUN does not.
    const Case cases[] = {
        {"WHERE TARIH=BUGUN", "WHERE TARIH=" + P},
        {"WHERE TARIH = BUGUN", "WHERE TARIH = BUGUN"},
        {"WHERE TARIH>=BUGUN", "WHERE TARIH>=" + P},
        {"WHERE TARIH<=BUGUN AND T<BUGUN", "WHERE TARIH<=" + P + " AND T<" + P},
        {"DATEDIFF(d,TARIH,BUGUN)", "DATEDIFF(d,TARIH," + P + ")"},
        {"ISNULL(BUGUN,0)", "ISNULL(" + P + ",0)"},
        {"X = \"BUGUN\"", "X = " + P},
        {"WHERE TARIH=bugun", "WHERE TARIH=bugun"},
        // Inside a literal, a longer name or a bracketed name it is no token.
        {"WHERE A='=BUGUN' AND B=BUGUNKU AND C=[BUGUN] AND D=X_BUGUN)", "WHERE A='=BUGUN' AND B=BUGUNKU AND C=[BUGUN] AND D=X_BUGUN)"},
    };
    for (const Case& c : cases) {
        TVlmReportDesigner report;
        report.SetReportSql(c.sql);
        EXPECT_EQ(report.GetSql(), c.expected + "\r\n") << c.sql.toStdString();
    }
}

TEST_F(ReportToolTest, TheLatestProgramDateSelectsTheRowsOfThatDay)
{
    // One program date remains, the 15th. The rows of the 15th and 16th pass the comparison, and
    // the row of the 14th comes in by its text, provided the literal in the SQL was not rewritten
    // too; so the result equals the whole table.
    env.run({"DELETE FROM PTARIH", "INSERT INTO PTARIH (TARIH) VALUES ('2024-03-15 00:00:00')",
             "CREATE TABLE T_SATIS (TARIH DATETIME, NOTU NVARCHAR(20))",
             "INSERT INTO T_SATIS VALUES ('2024-03-14 00:00:00', '>=BUGUN'), ('2024-03-15 00:00:00', 'a'),"
             " ('2024-03-16 00:00:00', 'b')"});
    TVlmReportDesigner report;
    report.SetReportSql(QStringLiteral("SELECT NOTU FROM T_SATIS WHERE TARIH>=BUGUN OR NOTU = '>=BUGUN' ORDER BY TARIH"));
    EXPECT_EQ(test::rowsAsText(db, report.GetSql()),
              test::rowsAsText(db, QStringLiteral("SELECT NOTU FROM T_SATIS ORDER BY TARIH")));
}

TEST_F(ReportToolTest, SettersMarkTheDefinitionDesignedOnlyWhenTheValueChanges)
{
    struct Case {
        const char* name;
        // A value equal to the one a fresh definition has: empty texts, the grid type, a null
        // GUID.
        std::function<void(TVlmReportDesigner&)> same;
        std::function<void(TVlmReportDesigner&)> changed;
    };
    const QUuid master = QUuid::createUuid();
    const Case cases[] = {
        {"caption", [](auto& r) { r.SetReportCaption(QString()); }, [](auto& r) { r.SetReportCaption("A"); }},
        {"description", [](auto& r) { r.SetReportDescription(QString()); }, [](auto& r) { r.SetReportDescription("A"); }},
        {"type", [](auto& r) { r.SetDefaultReportType(TVlmReportTypes::tvlmRTGrid); },
         [](auto& r) { r.SetDefaultReportType(TVlmReportTypes::tvlmRTExcel); }},
        {"key fields", [](auto& r) { r.SetKeyFields(QString()); }, [](auto& r) { r.SetKeyFields("ID"); }},
        {"style", [](auto& r) { r.SetGridStyleName(QString()); }, [](auto& r) { r.SetGridStyleName("S"); }},
        {"master", [](auto& r) { r.SetMasterGuid(QUuid()); }, [&](auto& r) { r.SetMasterGuid(master); }},
        {"sql", [](auto& r) { r.SetReportSql(QString()); }, [](auto& r) { r.SetReportSql("SELECT 1"); }},
    };
    for (const Case& c : cases) {
        TVlmReportDesigner report;
        c.same(report);
        EXPECT_FALSE(report.isDesigned()) << c.name;
        c.changed(report);
        EXPECT_TRUE(report.isDesigned()) << c.name;
    }
    TVlmReportDesigner report;
    report.SetReportSql(QStringLiteral("SELECT 1\r\nFROM T"));
    report.SetDesigned(false);
    // Compared as lines, the closing line break makes no difference, so the flag stays off.
    report.SetReportSql(QStringLiteral("SELECT 1\r\nFROM T\r\n"));
    EXPECT_FALSE(report.isDesigned());
    // The RPR name is outside this rule: a new value does not set the flag.
    report.SetRprName(QStringLiteral("X.RPR"));
    EXPECT_FALSE(report.isDesigned());
}

TEST_F(ReportToolTest, CreateNewReportTakesAMasterGuidAndRefusesOtherText)
{
    const QString master = reportGuidText(QUuid::createUuid());
    auto report = TVlmReportDesigner::CreateNewReport(3, QStringLiteral("Yeni Rapor"), master);
    EXPECT_EQ(reportGuidText(report->MasterGuid()), master);
    EXPECT_EQ(report->Aktif_Modul, 3);
    EXPECT_TRUE(report->isNew());
    EXPECT_FALSE(report->isDesigned());
    // A master text that is no GUID raises, unlike the empty one, which newReport passes for none.
    EXPECT_THROW(TVlmReportDesigner::CreateNewReport(3, QString(), QStringLiteral("ana grup")), AppError);
}

TEST_F(ReportToolTest, LookupDataSetsAreMadeOnceByNameAndFreedTogether)
{
    TVlmReportDesigner report;
    report.SetCnn(&db);
    DataSet* q = nullptr;
    ReportDataSource* ds = nullptr;
    report.CreateDataset(q, ds, QStringLiteral("ODA_3"));
    ASSERT_TRUE(q && ds);
    EXPECT_EQ(q->name(), "Q_ODA_3");
    EXPECT_EQ(ds->name, "DS_ODA_3");
    EXPECT_EQ(ds->dataSet, q);
    DataSet* again = nullptr;
    ReportDataSource* dsAgain = nullptr;
    report.CreateDataset(again, dsAgain, QStringLiteral("ODA_3"));
    EXPECT_EQ(again, q);
    EXPECT_EQ(dsAgain, ds);
    EXPECT_EQ(report.FindDataSetByName(QStringLiteral("Q_ODA_3")), q);
    EXPECT_EQ(report.FindDataSetByName(QStringLiteral("q_oda_3")), nullptr);
    // This drops the pairs as a group; after it the name has to be created again, and the pointers
    // taken above must not be used.
    report.FreeAllDatasets();
    EXPECT_EQ(report.FindDataSetByName(QStringLiteral("Q_ODA_3")), nullptr);
}

} // namespace
} // namespace velmora::test
