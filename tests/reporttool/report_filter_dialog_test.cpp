// The filter dialog "Raporu Yenile" run modally over a frame on a real local file.

#include "ReportToolFixture.h"

#include "core/feedback/ModalResult.h"
#include "platform/grid/ui/GridView.h"
#include "reporttool/ui/ReportGridViews.h"
#include "reporttool/ReportToolCalls.h"
#include "reporttool/ui/FilterEditors.h"
#include "reporttool/ui/TFReportingToolFilter.h"
#include "reporttool/ui/TfrmFilter.h"
#include "support/ScriptedSmallDialogs.h"
#include "support/UiTestSupport.h"

#include <QAction>
#include <QButtonGroup>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace velmora::test {
namespace VELMORA_TEST_FILE {

// Each test starts with a report on MUSTERI, a filter frame prepared from it with A% entered for
// ADI, and a copy of the shared call table to restore afterwards.
class ReportFilterDialogTest : public ReportToolTest {
protected:
    void SetUp() override
    {
        env.run({"CREATE TABLE MUSTERI (ID INT, ADI NVARCHAR(30))", "INSERT INTO MUSTERI VALUES (1, 'Ayşe')"});
        report = newReport(QStringLiteral("SELECT ID, ADI FROM MUSTERI"));
        GridView view;
        GridColumn column;
        column.fieldName = QStringLiteral("ADI");
        column.caption = QStringLiteral("Adı");
        column.tag = 1;
        view.columns().push_back(column);
        // The design has to be saved into the report before PrepareFilter, which builds its rows
        // from it. Only then does row 0 exist and can take the text A%.
        SaveGridDesign(&view, *report);
        frame.PrepareFilter(report.get());
        SetFilterEditorText(frame.firstEditor(0), QStringLiteral("A%"));
        saved = reportToolCalls();
    }
    // Tests put lambdas into the shared table that refer to their own local variables, so these
    // must not remain there after the test.
    void TearDown() override { reportToolCalls() = saved; }

    // Runs the dialog; whileShown works on it and ends it.
    bool run(bool withFormats, const std::function<void(TFReportingToolFilter&)>& whileShown)
    {
        // Returns what ShowFilterForm returned. The call blocks until whileShown has closed the
        // dialog, so each whileShown has to end with a button that does so.
        return whileModal(
            [&](QWidget& shown) {
                auto* dialog = qobject_cast<TFReportingToolFilter*>(&shown);
                ASSERT_NE(dialog, nullptr);
                whileShown(*dialog);
            },
            [&] { return TFReportingToolFilter::ShowFilterForm(&frame, withFormats); });
    }

    // Declared before the frame, so it is destroyed after the frame that was prepared with it.
    std::unique_ptr<TVlmReportDesigner> report;
    TfrmFilter frame;
    ReportToolCalls saved;
};

TEST_F(ReportFilterDialogTest, OkCopiesTheEntriesBackAndCancelDoesNot)
{
    // Without formats the dialog shows the panel with OK and Cancel and hides the one with output
    // types; with formats it is the reverse.
    const bool ok = run(false, [](TFReportingToolFilter& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Raporu Yenile");
        EXPECT_TRUE(dialog.Panel1->isVisible());
        EXPECT_FALSE(dialog.pnlReportFormats->isVisible());
        EXPECT_EQ(dialog.frmFilter1->rowText(0), "Adı");
        // The dialog edits a frame of its own, which starts with the entries of the caller's
        // frame.
        EXPECT_EQ(FilterEditorText(dialog.frmFilter1->firstEditor(0)), "A%");
        SetFilterEditorText(dialog.frmFilter1->firstEditor(0), QStringLiteral("B%"));
        dialog.frmFilter1->txtEkKosul->setText(QStringLiteral("ID > 0"));
        dialog.btnOK->click();
    });
    EXPECT_TRUE(ok);
    // The text starts with 1=1 so that each condition can simply be appended: first the entry B%
    // as a like on ADI, then the free condition in its own brackets.
    EXPECT_EQ(frame.GetWhere(), "  ( 1=1  and (ADI like 'B%') AND (ID > 0) )");

    const bool cancelled = run(false, [](TFReportingToolFilter& dialog) {
        SetFilterEditorText(dialog.frmFilter1->firstEditor(0), QStringLiteral("C%"));
        dialog.btnCancel->click();
    });
    EXPECT_FALSE(cancelled);
    // C% went only into the dialog's own frame, so the caller's frame still has B% from the run
    // confirmed before.
    EXPECT_EQ(FilterEditorText(frame.firstEditor(0)), "B%");
}

TEST_F(ReportFilterDialogTest, TheOutputTypeStartsAtTheDefinitionsAndRunsTheReportAsOftenAsAsked)
{
    report->SetDefaultReportType(TVlmReportTypes::tvlmRTDynLaser);
    struct Run {
        TVlmReportDesigner* designer;
        QString where;
        TVlmReportTypes type;
        bool reload;
    };
    std::vector<Run> runs;
    // Records each run in place of showing a report. The condition is read during the call, while
    // the passed frame still exists.
    reportToolCalls().ShowReport = [&](TVlmReportDesigner* d, TfrmFilter* f, TVlmReportTypes t, bool reload) {
        runs.push_back({d, f->GetWhere(), t, reload});
    };
    const bool ok = run(true, [&](TFReportingToolFilter& dialog) {
        EXPECT_FALSE(dialog.Panel1->isVisible());
        EXPECT_TRUE(dialog.pnlReportFormats->isVisible());
        EXPECT_EQ(dialog.rbOption->title(), "Çıktı Şekli");
        QStringList items;
        for (int i = 0; i < 6; ++i) {
            auto* item = dialog.findChild<QRadioButton*>(QStringLiteral("rbOption") + QString::number(i));
            // The button id is the report type code, which follows neither the number in the
            // caption nor the one in the object name: rbOption1 reads 4 and has id 3.
            items << item->text() + u'=' + QString::number(dialog.rbOptionItems->id(item));
        }
        EXPECT_EQ(items, QStringList({"&1- Liste (Grid)=0", "&4- Dinamik (Lazer)=3", "&2- Liste (Önizle)=1",
                                      "&5- Özel Tasarım=2", "&3- Dinamik (Text)=4", "&6- Excel'e Gönder=5"}));
        // Code 3 is tvlmRTDynLaser, the default type set on the report above.
        EXPECT_EQ(dialog.reportTypeCode(), 3);
        dialog.btnShowReport->click();
        dialog.setReportTypeCode(5);
        dialog.btnShowReport->click();
        EXPECT_TRUE(dialog.isVisible()) << "the dialog stays for further runs";
        dialog.btnClose->click();
    });
    // Closing gives false even though reports were run, because there are no entries for the
    // caller to take over with OK.
    EXPECT_FALSE(ok);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].designer, report.get());
    EXPECT_EQ(runs[0].where, "  ( 1=1  and (ADI like 'A%') )");
    EXPECT_EQ(runs[0].type, TVlmReportTypes::tvlmRTDynLaser);
    EXPECT_TRUE(runs[0].reload);
    EXPECT_EQ(runs[1].type, TVlmReportTypes::tvlmRTExcel);
    // The type of the last run stays on the report as its selected one, after code 5 was chosen
    // for the second run.
    EXPECT_EQ(report->SelectedReportType, TVlmReportTypes::tvlmRTExcel);
}

TEST_F(ReportFilterDialogTest, DesignClosesTheDialogAndOpensTheReportAfresh)
{
    QStringList calls;
    // Both calls are replaced by recorders that share one list, so the order of design and
    // reopening is checked too.
    reportToolCalls().DesignReport = [&](TVlmReportDesigner* d, const QString& db) {
        calls << QStringLiteral("design ") + (d == report.get() ? QStringLiteral("this ") : QString()) + db;
    };
    reportToolCalls().ShowReportByGuid = [&](const QString& guid, TVelmoraDB* cnn, TVelmoraDB* list) {
        calls << QStringLiteral("show ") + guid + (cnn || list ? QStringLiteral(" with connections") : QString());
    };
    // The button ends the dialog by itself, so nothing else has to close it here.
    const bool ok = run(true, [](TFReportingToolFilter& dialog) { dialog.btnDesign->click(); });
    EXPECT_FALSE(ok);
    // The report is designed first and then opened again by its id, without connections, so that
    // it is loaded afresh with the changed design.
    EXPECT_EQ(calls, QStringList({"design this RAVUVIRIVA", "show " + report->ReportId().toString(QUuid::WithBraces).toUpper()}));
}

TEST_F(ReportFilterDialogTest, TheHotelButtonPicksOnceThroughTheDialogAndOkKeepsThePick)
{
    env.run({"INSERT INTO SUBELER (SUBEID,SUBEADI) VALUES (1,'Plaj Otel')",
             "INSERT INTO SUBELER (SUBEID,SUBEADI) VALUES (2,'Merkez Otel')"});
    ScriptedSmallDialogs dialogs;
    // The scripted dialogs are declared first and so outlive the prompter that refers to them.
    ScopedSmallDialogPrompter scoped(dialogs);
    // Ticks the first entry of the list. That is Merkez Otel although Plaj Otel has the lower
    // SUBEID, so the list is not in id order.
    dialogs.ticks = {QList<int>{0}};
    const bool ok = run(false, [](TFReportingToolFilter& dialog) {
        dialog.frmFilter1->txtOtelAdiButton->trigger();
        EXPECT_EQ(dialog.frmFilter1->txtOtelAdi->text(), "Merkez ,");
        dialog.btnOK->click();
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(dialogs.checkLists.size(), 1u) << "one pick list for one press";
    // The pick was made in the dialog's frame and reaches the caller's frame through OK, like the
    // other entries.
    EXPECT_EQ(frame.txtOtelAdi->text(), "Merkez ,");
}

} // namespace
} // namespace velmora::test
