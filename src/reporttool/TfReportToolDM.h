#pragma once

#include "platform/report/Report.h"
#include "reporttool/GridPageSettings.h"
#include "reporttool/GridStyleSheet.h"

#include <QString>
#include <functional>
#include <memory>

namespace velmora {

class GridColumnLayout;
class TVlmReportDesigner;

namespace report {
class PreparedReport;
struct PrepareOptions;
}

// The report tool's data module (one, fReportToolDM()): the report that receives a design
// generated from the grid, the grid page settings of the grid print, and the generator.
class TfReportToolDM {
public:
    TfReportToolDM();
    ~TfReportToolDM();
    TfReportToolDM(const TfReportToolDM&) = delete;
    TfReportToolDM& operator=(const TfReportToolDM&) = delete;

    // The report of the last generated or loaded design.
    report::Report frx;
    // The grid to lay out; set by the caller before each build.
    GridColumnLayout* DBG = nullptr;
    // The style slots of DBG; every report grid wears the "DevExpress" sheet.
    GridStyles DBGStyles;
    // The grid print's page (CompPrinterLink1's): A4 landscape, margins 8 mm, header and
    // footer 6.35 mm.
    GridPageSettings CompPrinterLink1;
    // Screen pixels per inch of the measures; the screen's by default.
    double pixelsPerInch = 96;
    // Opens the design editor on frx modally; its save calls frxDesigner1SaveReport. By
    // default the editor installed by SetDesignEditor, else nothing. Tests put their own here.
    std::function<void(TfReportToolDM&)> openDesigner;
    // The design editor the windows install at start for every module.
    static void SetDesignEditor(std::function<void(TfReportToolDM&)> editor);

    // Builds the design into frx from DBG: 0 a laser page, 1 a dot-matrix page. With
    // AForDesign the design is stored in the definition and the design editor opened.
    void ACreateFRDesingExecute(TVlmReportDesigner* ADesigner, int AFRReportType, bool AForDesign);
    void SetReportDesign(TVlmReportDesigner* ADesigner);
    // The definition set last; null once it is freed.
    TVlmReportDesigner* designer() const;
    // The design editor's save: for a save under a new name nothing of ours (the editor saves
    // its file); otherwise the definition's design stream takes the report. Always true.
    bool frxDesigner1SaveReport(const report::Report& Report, bool SaveAs);
    // The report variables "FirmaUnvanı" (the company title) and "ReportFilterText" (the
    // filter's description); false for other names.
    bool frxGetValue(const QString& VarName, QString& Value) const;
    // Puts the two variables into a report as text values (before it is prepared).
    void applyReportValues(report::Report& report) const;
    // Loads the definition's custom design into its frxR when it holds at least 10 bytes,
    // with this module's report values, and lays it out over the definition's main query
    // (opened when closed) into prepared, for a preview to show; false when there is no design.
    bool PreviewAsFastReport(TVlmReportDesigner& definition, report::PreparedReport& prepared) const;

    // Shared measures.
    int CmToPixels(double cm) const;

private:
    struct Build;
    int FFRReportType = 0;
    TVlmReportDesigner* FDesigner = nullptr;
    // Expires with FDesigner.
    std::weak_ptr<const void> FDesignerLife;
};

// The one data module, made on first need.
TfReportToolDM& fReportToolDM();

} // namespace velmora
