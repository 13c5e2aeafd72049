/*
 * Turns a report definition and its grid into designs, previews and a page setup. The work runs
 * through the shared report data module, whose grid pointer, report and page settings are set by
 * one call and read by later ones. A design is generated from whatever grid the module points to,
 * so the view is handed over before each generation. Windows are opened through replaceable
 * functions.
 */
#include "reporttool/ui/ReportDesignOutputs.h"

#include "core/feedback/Messages.h"
#include "platform/grid/ui/GridPrinter.h"
#include "platform/grid/ui/GridView.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/ui/ReportPreview.h"
#include "platform/report/ui/ReportPreviewWindow.h"
#include "reporttool/TVlmReportDesigner.h"
#include "reporttool/TfReportToolDM.h"
#include "reporttool/ui/GridPageSetupDialog.h"

#include <QDialog>

namespace velmora {

ReportDesignOutputs::ReportDesignOutputs()
{
    // A widget that is not a QDialog is not shown by this default.
    showModal = [](QWidget* window) {
        if (auto* dialog = qobject_cast<QDialog*>(window))
            dialog->exec();
    };
    pageSetupDialog = [](GridPageSettings& page, QWidget* parent) { return GridPageSetupDialog::edit(page, parent); };
}

void ReportDesignOutputs::createDesign(TVlmReportDesigner& definition, GridView* view, int type)
{
    TfReportToolDM& dm = fReportToolDM();
    // The generator gets no view as an argument; it is handed over through DBG beforehand.
    dm.DBG = view;
    dm.ACreateFRDesingExecute(&definition, type, true);
}

void ReportDesignOutputs::openDesign(TVlmReportDesigner& definition)
{
    TfReportToolDM& dm = fReportToolDM();
    // The module is given the definition before the editor opens, as the editor is handed only the
    // module.
    dm.SetReportDesign(&definition);
    definition.LoadFRDesign(dm.frx);
    if (dm.openDesigner)
        dm.openDesigner(dm);
}

bool ReportDesignOutputs::clearDesign(TVlmReportDesigner& definition)
{
    if (!Confirm(QStringLiteral("Rapor tasarımını silmek istediğinizden emin misiniz ?")))
        return false;
    // Clears the design in the definition in memory; nothing is stored here.
    definition.FastReportDesign().clear();
    return true;
}

void ReportDesignOutputs::showAsFastReport(TVlmReportDesigner& definition, GridView* view, const QString& title,
                                           QWidget* parent)
{
    report::ReportPreviewWindow window(title, parent);
    TfReportToolDM& dm = fReportToolDM();
    report::PreparedReport stored;
    if (dm.PreviewAsFastReport(definition, stored)) {
        window.preview().setReport(std::move(stored));
    } else {
        // No design of its own: the laser design generated from the grid, not stored.
        dm.DBG = view;
        dm.ACreateFRDesingExecute(&definition, 0, false);
        // The values go into the report and the rows are attached to the engine before prepare,
        // which builds the pages from them.
        dm.applyReportValues(dm.frx);
        report::ReportEngine engine(dm.frx);
        definition.FRDataSet()->attachTo(engine);
        report::PreparedReport prepared;
        engine.prepare(prepared);
        window.preview().setReport(std::move(prepared));
    }
    // The window lives on the stack, so a replacement for showModal must not return while the
    // window is still in use.
    showModal(&window);
}

bool ReportDesignOutputs::pageSetup(QWidget* parent)
{
    // Edits the module's page settings in place, the same ones showGridPreview prints with.
    return pageSetupDialog && pageSetupDialog(fReportToolDM().CompPrinterLink1, parent);
}

void ReportDesignOutputs::showGridPreview(GridView& view, const QString& title, QWidget* parent)
{
    GridPrinter(view, title, fReportToolDM().CompPrinterLink1.printSettings())
        .preview(parent, [this](QDialog& window) { showModal(&window); });
}

} // namespace velmora
