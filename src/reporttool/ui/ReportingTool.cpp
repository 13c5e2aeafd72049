/*
 * Entry points that run a report by its GUID, open the report list, or bring a classic report file
 * into the tool. A run loads the definition, attaches a filter frame, asks the user for filter
 * values and then hands everything to the preview. InstallReportingTool connects these entry
 * points to the form registry and the report tool's call table, so it must run before either is
 * used.
 */
#include "reporttool/ui/ReportingTool.h"

#include "core/data/TVelmoraDB.h"
#include "core/datamodule/TFSDM.h"
#include "core/feedback/Messages.h"
#include "core/rights/FormGlobals.h"
#include "core/ui/FormRegistry.h"
#include "platform/Errors.h"
#include "reporttool/ReportEntry.h"
#include "reporttool/ReportGuid.h"
#include "reporttool/ReportRun.h"
#include "reporttool/ReportToolCalls.h"
#include "reporttool/TVlmReportDesigner.h"
#include "reporttool/ui/TFReportingToolFilter.h"
#include "reporttool/ui/TFReportingToolMain.h"
#include "reporttool/ui/TFReportingToolPreview.h"
#include "reporttool/ui/TfrmFilter.h"

namespace velmora {

void ShowReportByGuid(const QString& AGuid, TVelmoraDB* ACnn, TVelmoraDB* ACnnList)
{
    // The data module is needed only when one of the connections is left out, since it supplies
    // the default for both.
    if ((!ACnn || !ACnnList) && !FSDM)
        throw AppError(QStringLiteral("Veri modülü yok."));
    auto designer = std::make_unique<TVlmReportDesigner>();
    TVelmoraDB* data = ACnn ? ACnn : &FSDM->DB;
    designer->SetCnn(data);
    if (ACnnList) {
        designer->SetCnnList(ACnnList);
        // The database name is set only when the list lives on a connection other than the data's.
        if (ACnnList->connectionString() != data->connectionString())
            designer->FDBName = QStringLiteral("STD_REPORTS");
    } else {
        designer->SetCnnList(&FSDM->DB);
    }
    if (!designer->LoadReport(AGuid, true))
        return;
    auto frame = std::make_unique<TfrmFilter>();
    // The plain pointer outlives the move of the frame into the designer below, but is valid only
    // as long as the designer's frame is.
    TfrmFilter* filter = frame.get();
    filter->PrepareFilter(designer.get());
    designer->SetFrameFilter(std::move(frame));
    if (designer->GetSql().trimmed().isEmpty()) {
        // This frees the filter frame too, so filter must not be used after this line.
        designer.reset();
        ShowMsg(QStringLiteral("Raporun Sql i yok!"));
        return;
    }
    if (!TFReportingToolFilter::ShowFilterForm(filter, true))
        return;
    // The run takes the definition over, and with it the filter frame the window copies.
    const TVlmReportTypes type = designer->SelectedReportType;
    // The report type was read beforehand because designer is given away in this call.
    TFReportingToolPreview::ShowReport(ReportRun::taking(std::move(designer)), filter, type);
}

void ShowReportingToolOnMaster()
{
    if (!FSDM)
        throw AppError(QStringLiteral("Veri modülü yok."));
    // The connection is opened first because the window gets it as one of its databases.
    FSDM->dbVELMORA.ensureConnected();
    TFReportingToolMain::ShowReports(&FSDM->DB, ProgramType, QStringLiteral("STD_REPORTS"), &FSDM->dbVELMORA, UserG);
}

namespace {

// What the classic query form opens by the tool's class name for "Yeni Rapor Formatı": the
// report tool on the definition of its report file (property "ReportFilePath").
class ReportFormatEntry : public QDialog {
public:
    // No dialog is shown here: the property must be set before exec is called, and the result is 2
    // whatever the report tool did.
    int exec() override
    {
        OpenReportFileInTool(property("ReportFilePath").toString());
        return 2;
    }
};

} // namespace

void OpenReportFileInTool(const QString& AReportFilePath)
{
    // Both slash styles are accepted: "C:\Raporlar\Satis.rpr" gives "Satis.rpr", and a bare file
    // name stays as it is.
    const QString name = QString(AReportFilePath).replace(QLatin1Char('\\'), QLatin1Char('/')).section(QLatin1Char('/'), -1);
    if (auto found = GetReportByRprName(name, true)) {
        // Null connections make the run use the data module for both data and list.
        ShowReportByGuid(reportGuidText(found->ReportId()), nullptr, nullptr);
        return;
    }
    if (!FSDM)
        throw AppError(QStringLiteral("Veri modülü yok."));
    auto made = TVlmReportDesigner::CreateNewReportFromRprFile(ProgramType, AReportFilePath, QString());
    // No definition was made from the file, so the call ends without a message.
    if (!made)
        return;
    made->SetCnn(&FSDM->DB);
    made->SetCnnList(&FSDM->DB);
    // The definition stays owned by this function and is freed when it returns.
    TFReportingToolMain::DesignReport(made.get(), QStringLiteral("RAVUVIRIVA"));
}

void InstallReportingTool()
{
    // The name registered is that of the main window, but the class behind it is the small entry
    // above, which forwards to OpenReportFileInTool.
    FormRegistry::registerClass<ReportFormatEntry>(QStringLiteral("TFReportingToolMain"));
    reportToolCalls().DesignReport = [](TVlmReportDesigner* designer, const QString& dbName) {
        TFReportingToolMain::DesignReport(designer, dbName);
    };
    reportToolCalls().ShowReportByGuid = [](const QString& guid, TVelmoraDB* cnn, TVelmoraDB* cnnList) {
        ShowReportByGuid(guid, cnn, cnnList);
    };
}

} // namespace velmora
