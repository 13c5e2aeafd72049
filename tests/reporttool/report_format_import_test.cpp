// "Yeni Rapor Formatı" of the classic query form over a real report file: the first press
// imports the file into the tool's design window and, saved, into the tree; the next press
// finds that report and runs it.

#include "ReportToolFixture.h"

#include "core/ui/FormRegistry.h"
#include "reports/classic/ui/TFFilitre.h"
#include "reporttool/ReportEntry.h"
#include "reporttool/ReportToolCalls.h"
#include "reporttool/ui/ReportingTool.h"
#include "reporttool/ui/TFReportingToolFilter.h"
#include "reporttool/ui/TFReportingToolMain.h"
#include "reporttool/ui/TfrmDesign.h"
#include "reporttool/ui/TfrmFilter.h"
#include "reporttool/ui/TfrmTree.h"
#include "support/UiTestSupport.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace velmora::test {
namespace VELMORA_TEST_FILE {

// Installing the tool changes state outside the fixture, the form registry and the table of report
// tool calls, so TearDown() puts both back for the tests that follow.
class ReportFormatImportTest : public ReportToolTest {
protected:
    // A member initialiser runs before SetUp(), so this copy holds the calls as they were before
    // InstallReportingTool() replaced them.
    ReportToolCalls savedCalls = reportToolCalls();
    void SetUp() override { InstallReportingTool(); }
    void TearDown() override
    {
        FormRegistry::unregisterClass(QStringLiteral("TFReportingToolMain"));
        reportToolCalls() = savedCalls;
    }
    int rows() { return db.execute("SELECT COUNT(*) FROM RT_REPORTS").rows.front().value(0).toInt(); }
};

TEST_F(ReportFormatImportTest, TheFileIsImportedOnceAndThenRunFromTheTree)
{
    // The file has to exist before RaporuOku() reads it. It holds the SQL, the heading lines and
    // the row band, and is written in code page 1254 so that the Turkish letters of the title go
    // through the import's decoding.
    env.folder().writeFile("RPR/MUSTERI.RPR",
                           CodePage::encodeText(QStringList{"SELECT CARIID,UNVANI FROM CARI ORDER BY UNVANI", "0",
                                                            "          MÜŞTERİ LİSTESİ", "  No       Ünvan     ",
                                                            "  -------- ----------", "{ [>CARIID:N] [UNVANI  ]}", ""}
                                                    .join("\r\n"),
                                                CodePage::TextEncoding::Cp1254));
    TFFilitre form;
    form.RaporAdi = QStringLiteral("MUSTERI.RPR");
    form.RaporuOku();
    form.selectTab(1);
    ASSERT_FALSE(form.BtnYeniRapor->isHidden());

    QString designed;
    // The click does not return while the window is open, so the first function works on the
    // window shown during the second. An ASSERT in it leaves that function alone, not the test.
    whileModal(
        [&](QWidget& shown) {
            auto* w = qobject_cast<TFReportingToolMain*>(&shown);
            ASSERT_NE(w, nullptr);
            designed = w->frmDesign1->txtReportTitle->text();
            // Saving comes before reject(), which closes the window and lets the click return. The
            // report is already in the table by then.
            w->frmDesign1->ASaveReport->trigger();
            w->reject();
        },
        [&] { form.BtnYeniRapor->click(); });
    // The title is the file's heading without the ten blanks in front of it.
    EXPECT_EQ(designed, "MÜŞTERİ LİSTESİ");
    ASSERT_EQ(rows(), 1);
    const auto row = db.execute("SELECT TITLE, RPRNAME, MODULEID, REPORTTYPE, SQL FROM RT_REPORTS").rows.front();
    EXPECT_EQ(row.value(0).toString(), "MÜŞTERİ LİSTESİ");
    EXPECT_EQ(row.value(1).toString(), "MUSTERI.RPR");
    EXPECT_EQ(row.value(2).toInt(), ProgramType);
    EXPECT_EQ(row.value(3).toInt(), 1);
    EXPECT_TRUE(row.value(4).toString().startsWith("SELECT CARIID,UNVANI FROM CARI")) << row.value(4).toString().toStdString();

    TfrmTree tree;
    tree.PrepareReports(&db, {}, ProgramType, QStringLiteral("RAVUVIRIVA"), &db, QStringLiteral("G1"));
    ASSERT_EQ(tree.TTree->topLevelItemCount(), 1);
    EXPECT_EQ(tree.TTree->topLevelItem(0)->text(TfrmTree::colTITLE), "MÜŞTERİ LİSTESİ");
    EXPECT_EQ(tree.TTree->topLevelItem(0)->text(TfrmTree::colREPORTTYPE), "1");

    QString run;
    // The same button now opens the filter dialog instead of the design window, which the cast
    // checks. Rejecting it ends the run, and the row count after it is still one.
    whileModal(
        [&](QWidget& shown) {
            auto* dialog = qobject_cast<TFReportingToolFilter*>(&shown);
            ASSERT_NE(dialog, nullptr);
            run = dialog->FFilter->Designer()->ReportCaption();
            dialog->reject();
        },
        [&] { form.BtnYeniRapor->click(); });
    EXPECT_EQ(run, "MÜŞTERİ LİSTESİ");
    EXPECT_EQ(rows(), 1);
    EXPECT_TRUE(env.prompter().shownTexts().isEmpty()) << env.prompter().shownTexts().join('|').toStdString();
}

} // namespace
} // namespace velmora::test
