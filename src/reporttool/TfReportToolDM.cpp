#include "reporttool/TfReportToolDM.h"

#include "core/datamodule/DataModuleGlobals.h"
#include "platform/report/ReportEngine.h"
#include "reporttool/GridStyleSheet.h"
#include "reporttool/ReportFilter.h"
#include "reporttool/TVlmReportDesigner.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>
#include <memory>
#include <vector>

namespace velmora {
namespace {

// A text as a string literal of a report expression.
QString quotedValue(const QString& text)
{
    return QLatin1Char('\'') + QString(text).replace(QLatin1Char('\''), QLatin1String("''")) + QLatin1Char('\'');
}

// The modules alive now, so that a freed definition leaves none of them pointing at it. Never
// freed: the shared module is a static that may outlive any other static.
std::vector<TfReportToolDM*>& liveModules()
{
    static auto* modules = new std::vector<TfReportToolDM*>;
    return *modules;
}

std::function<void(TfReportToolDM&)>& designEditor()
{
    static std::function<void(TfReportToolDM&)> installed;
    return installed;
}

} // namespace

void TfReportToolDM::SetDesignEditor(std::function<void(TfReportToolDM&)> editor)
{
    designEditor() = std::move(editor);
}

TfReportToolDM::TfReportToolDM()
    : DBGStyles(DevExpressGridStyles())
    , openDesigner([](TfReportToolDM& module) {
        if (designEditor())
            designEditor()(module);
    })
{
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        if (QScreen* screen = app->primaryScreen())
            pixelsPerInch = screen->logicalDotsPerInch();
    }
    liveModules().push_back(this);
}

TfReportToolDM::~TfReportToolDM()
{
    std::erase(liveModules(), this);
}

void TfReportToolDM::DesignerFreed(const TVlmReportDesigner* designer)
{
    for (TfReportToolDM* module : liveModules()) {
        if (module->FDesigner == designer)
            module->FDesigner = nullptr;
    }
}

int TfReportToolDM::CmToPixels(double cm) const
{
    return static_cast<int>(std::trunc(pixelsPerInch / 2.54 * cm));
}

bool TfReportToolDM::frxDesigner1SaveReport(const report::Report& Report, bool SaveAs)
{
    if (!SaveAs && FDesigner) {
        FDesigner->FastReportDesign().clear();
        FDesigner->FastReportDesign() = Report.saveToBytes();
        FDesigner->SetDesigned(true);
    }
    return true;
}

bool TfReportToolDM::frxGetValue(const QString& VarName, QString& Value) const
{
    const QString name = VarName.toUpper();
    if (name == QStringLiteral("FIRMAUNVANI") || name == QStringLiteral("FİRMAUNVANI")
        || VarName.compare(QStringLiteral("FirmaUnvanı"), Qt::CaseInsensitive) == 0) {
        Value = CompanyTitle;
        return true;
    }
    if (name == QLatin1String("REPORTFILTERTEXT")) {
        Value = FDesigner && FDesigner->FrameFilter() ? FDesigner->FrameFilter()->description() : QString();
        return true;
    }
    return false;
}

void TfReportToolDM::applyReportValues(report::Report& report) const
{
    for (const QString& name : {QStringLiteral("FirmaUnvanı"), QStringLiteral("ReportFilterText")}) {
        QString value;
        frxGetValue(name, value);
        report.setVariable(name, quotedValue(value));
    }
}

TfReportToolDM& fReportToolDM()
{
    static std::unique_ptr<TfReportToolDM> module;
    if (!module)
        module = std::make_unique<TfReportToolDM>();
    return *module;
}

} // namespace velmora
