// The design editor opened on a generated design.
#include "reporttool/ui/TfReportToolDMDesigner.h"

#include "reporttool/TfReportToolDM.h"

#include "platform/dataset/DataSet.h"
#include "platform/grid/ui/GridView.h"
#include "platform/report/DataSetBandSource.h"
#include "platform/report/ui/ReportDesigner.h"
#include "reporttool/TVlmReportDesigner.h"

namespace velmora {

void showDesignEditor(TfReportToolDM& module)
{
    // The editor is a dialog of its own, shown as itself: laid into another window it showed
    // nothing.
    report::ReportDesigner editor(module.frx);
    editor.setSaveHandler([&module](const QByteArray& design) {
        report::Report saved;
        saved.loadFromBytes(design);
        module.frxDesigner1SaveReport(saved, false);
    });
    // Its live preview runs over the report's rows: the definition's when they are open, else
    // those of the grid the design was made from.
    std::unique_ptr<report::DataSetBandSource> rows;
    if (TVlmReportDesigner* definition = module.designer()) {
        const ReportDataLink* link = definition->FRDataSet();
        DataSet* data = link->dataSet && link->dataSet->isActive() ? link->dataSet
                        : module.DBG && module.DBG->dataSet() && module.DBG->dataSet()->isActive() ? module.DBG->dataSet()
                                                                                                  : nullptr;
        if (data) {
            rows = std::make_unique<report::DataSetBandSource>(*data);
            editor.setDataSource(link->userName, rows.get());
        }
    }
    editor.exec();
}

void InstallDesignEditor()
{
    TfReportToolDM::SetDesignEditor(showDesignEditor);
}

} // namespace velmora
