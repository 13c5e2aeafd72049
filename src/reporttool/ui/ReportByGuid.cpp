/*
 * Takes a stored report from its identifier to the preview window in one pass: connections,
 * definition, filter frame, filter dialog, run. One designer object carries the state through
 * these steps and owns the filter frame once the frame is prepared. A report that does not load,
 * has no SQL or is cancelled in the dialog ends the pass early, and the designer is freed with its
 * frame.
 */
#include "reporttool/ui/ReportByGuid.h"

#include "core/data/TVelmoraDB.h"
#include "core/datamodule/TFSDM.h"
#include "core/feedback/Messages.h"
#include "platform/Errors.h"
#include "reporttool/ReportRun.h"
#include "reporttool/TVlmReportDesigner.h"
#include "reporttool/ui/TFReportingToolFilter.h"
#include "reporttool/ui/TFReportingToolPreview.h"
#include "reporttool/ui/TfrmFilter.h"

#include <memory>

namespace velmora {

void ShowReportByGuid(const QString& AGuid, TVelmoraDB* ACnn, TVelmoraDB* ACnnList)
{
    // The data module is needed only to stand in for a missing connection; with both given, a null
    // FSDM is no obstacle.
    if ((!ACnn || !ACnnList) && !FSDM)
        throw AppError(QStringLiteral("Veri modülü yok."));
    auto designer = std::make_unique<TVlmReportDesigner>();
    TVelmoraDB* data = ACnn ? ACnn : &FSDM->DB;
    designer->SetCnn(data);
    if (ACnnList) {
        designer->SetCnnList(ACnnList);
        if (ACnnList->connectionString() != data->connectionString())
            designer->FDBName = QStringLiteral("STD_REPORTS");
    } else {
        designer->SetCnnList(&FSDM->DB);
    }
    if (!designer->LoadReport(AGuid, true))
        return;
    auto frame = std::make_unique<TfrmFilter>();
    TfrmFilter* filter = frame.get();
    filter->PrepareFilter(designer.get());
    designer->SetFrameFilter(std::move(frame));
    if (designer->GetSql().trimmed().isEmpty()) {
        // Frees the filter frame too, as the designer owns it by now; filter must not be used
        // after this.
        designer.reset();
        ShowMsg(QStringLiteral("Raporun Sql i yok!"));
        return;
    }
    if (!TFReportingToolFilter::ShowFilterForm(filter, true))
        return;
    // The run takes the definition over, and with it the filter frame the window copies.
    const TVlmReportTypes type = designer->SelectedReportType;
    TFReportingToolPreview::ShowReport(ReportRun::taking(std::move(designer)), filter, type);
}

} // namespace velmora
