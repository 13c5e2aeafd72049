#include "reporttool/TfReportToolDM.h"

#include "core/datamodule/DataModuleGlobals.h"
#include "platform/dataset/DataSet.h"
#include "platform/report/ReportEngine.h"
#include "reporttool/GridStyleSheet.h"
#include "reporttool/ReportFilter.h"
#include "reporttool/TVlmReportDesigner.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>

namespace velmora {
namespace {

// A text as a string literal of a report expression.
QString quotedValue(const QString& text)
{
    return QLatin1Char('\'') + QString(text).replace(QLatin1Char('\''), QLatin1String("''")) + QLatin1Char('\'');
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
}

TfReportToolDM::~TfReportToolDM() = default;

void TfReportToolDM::SetReportDesign(TVlmReportDesigner* ADesigner)
{
    FDesigner = ADesigner;
    FDesignerLife = ADesigner ? ADesigner->lifetime() : std::weak_ptr<const void>();
}

TVlmReportDesigner* TfReportToolDM::designer() const
{
    return FDesignerLife.expired() ? nullptr : FDesigner;
}

int TfReportToolDM::CmToPixels(double cm) const
{
    return static_cast<int>(std::trunc(pixelsPerInch / 2.54 * cm));
}

bool TfReportToolDM::frxDesigner1SaveReport(const report::Report& Report, bool SaveAs)
{
    if (TVlmReportDesigner* definition = designer(); !SaveAs && definition) {
        definition->FastReportDesign().clear();
        definition->FastReportDesign() = Report.saveToBytes();
        definition->SetDesigned(true);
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
        const TVlmReportDesigner* definition = designer();
        Value = definition && definition->FrameFilter() ? definition->FrameFilter()->description() : QString();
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

bool TfReportToolDM::PreviewAsFastReport(TVlmReportDesigner& definition, report::PreparedReport& prepared) const
{
    if (definition.FastReportDesign().size() < 10)
        return false;
    report::Report& report = *definition.frxR();
    definition.LoadFRDesign(report);
    applyReportValues(report);
    DataSet* query = definition.AdoQuery();
    if (!query->isActive())
        definition.PrepareAdoQuery();
    report::ReportEngine engine(report);
    definition.FRDataSet()->attachTo(engine);
    engine.prepare(prepared);
    return true;
}

} // namespace velmora
