#include "reporttool/ui/ReportingTool.h"

#include "core/data/TVelmoraDB.h"
#include "core/datamodule/TFSDM.h"
#include "core/rights/FormGlobals.h"
#include "core/ui/FormRegistry.h"
#include "platform/Errors.h"
#include "reporttool/ReportEntry.h"
#include "reporttool/ReportGuid.h"
#include "reporttool/ReportToolCalls.h"
#include "reporttool/TVlmReportDesigner.h"
#include "reporttool/ui/ReportByGuid.h"
#include "reporttool/ui/TFReportingToolMain.h"

namespace velmora {

namespace {

// What the classic query form opens by the tool's class name for "Yeni Rapor Formatı": the
// report tool on the definition of its report file (property "ReportFilePath").
class ReportFormatEntry : public QDialog {
public:
    int exec() override
    {
        OpenReportFileInTool(property("ReportFilePath").toString());
        return 2;
    }
};

} // namespace

void OpenReportFileInTool(const QString& AReportFilePath)
{
    const QString name = QString(AReportFilePath).replace(QLatin1Char('\\'), QLatin1Char('/')).section(QLatin1Char('/'), -1);
    if (auto found = GetReportByRprName(name, true)) {
        ShowReportByGuid(reportGuidText(found->ReportId()), nullptr, nullptr);
        return;
    }
    if (!FSDM)
        throw AppError(QStringLiteral("Veri modülü yok."));
    auto made = TVlmReportDesigner::CreateNewReportFromRprFile(ProgramType, AReportFilePath, QString());
    if (!made)
        return;
    made->SetCnn(&FSDM->DB);
    made->SetCnnList(&FSDM->DB);
    TFReportingToolMain::DesignReport(made.get(), QStringLiteral("RAVUVIRIVA"));
}

void InstallReportingTool()
{
    FormRegistry::registerClass<ReportFormatEntry>(QStringLiteral("TFReportingToolMain"));
    reportToolCalls().DesignReport = [](TVlmReportDesigner* designer, const QString& dbName) {
        TFReportingToolMain::DesignReport(designer, dbName);
    };
    reportToolCalls().ShowReportByGuid = [](const QString& guid, TVelmoraDB* cnn, TVelmoraDB* cnnList) {
        ShowReportByGuid(guid, cnn, cnnList);
    };
}

} // namespace velmora
