#pragma once

#include "platform/report/Report.h"
#include "reporttool/GridPageSettings.h"

#include <QColor>
#include <QFont>
#include <QString>
#include <functional>
#include <optional>

namespace velmora {

class GridColumnLayout;
class TVlmReportDesigner;

namespace report {
struct PrepareOptions;
}

// A look of the grid that a generated design takes over: fill, font and text colour.
struct GridStyle {
    QColor color;
    QFont font;
    QColor textColor;
};

// The grid's style slots the generator reads; an empty slot is no style.
struct GridStyles {
    std::optional<GridStyle> Background, Content, ContentEven, ContentOdd, Footer, Group,
        GroupFooterSortedSummary, Header;
};

// The report tool's data module (one, fReportToolDM()): the report that receives a design
// generated from the grid, the grid page settings of the grid print, and the generator.
class TfReportToolDM {
public:
    TfReportToolDM();
    ~TfReportToolDM();
    TfReportToolDM(const TfReportToolDM&) = delete;
    TfReportToolDM& operator=(const TfReportToolDM&) = delete;

    // A definition being freed: every live module that holds it lets go of it.
    static void DesignerFreed(const TVlmReportDesigner* designer);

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
    void SetReportDesign(TVlmReportDesigner* ADesigner) { FDesigner = ADesigner; }
    TVlmReportDesigner* designer() const { return FDesigner; }
    // The design editor's save: for a save under a new name nothing of ours (the editor saves
    // its file); otherwise the definition's design stream takes the report. Always true.
    bool frxDesigner1SaveReport(const report::Report& Report, bool SaveAs);
    // The report variables "FirmaUnvanı" (the company title) and "ReportFilterText" (the
    // filter's description); false for other names.
    bool frxGetValue(const QString& VarName, QString& Value) const;
    // Puts the two variables into a report as text values (before it is prepared).
    void applyReportValues(report::Report& report) const;

    // Shared measures.
    int CmToPixels(double cm) const;

private:
    struct Build;
    int FFRReportType = 0;
    TVlmReportDesigner* FDesigner = nullptr;
};

// The one data module, made on first need.
TfReportToolDM& fReportToolDM();

} // namespace velmora
