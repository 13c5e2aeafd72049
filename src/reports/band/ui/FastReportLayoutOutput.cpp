/*
 * Turns a text layout into a report design and its prepared pages, then saves or previews them.
 * prepareFromLayout comes first: it builds the front end m_form, publishes it as FFastReport3 and
 * fills m_prepared and m_title, which showPreview reads. saveDesign writes the design still held
 * in m_form. RunFastReportOnQuery touches none of this state and hands a named design to a runner.
 */
#include "reports/band/ui/FastReportLayoutOutput.h"

#include "platform/Errors.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/TextObject.h"
#include "reports/ReportContext.h"
#include "reports/ReportServices.h"
#include "reports/band/DesignRunners.h"
#include "reports/band/DesignScreens.h"
#include "reports/band/TFFastReport3.h"
#include "reports/band/ui/FastReportPreview.h"

#include <QDialog>

namespace velmora {

FastReportLayoutOutput::FastReportLayoutOutput(ReportServices& services, ReportContext& context)
    : m_services(services)
    , m_context(context)
{
    RunDialog = [](QDialog& dialog) { return dialog.exec(); };
}

FastReportLayoutOutput::~FastReportLayoutOutput()
{
    // The global is cleared only while it still points at this object's front end; another run may
    // have put its own there.
    if (FFastReport3 == m_form.get())
        FFastReport3 = nullptr;
}

bool FastReportLayoutOutput::prepareFromLayout(ReportRowSource* master, const QString& layoutName)
{
    m_prepared.clear();
    m_form = std::make_unique<TFFastReport3>(m_services, m_context);
    FFastReport3 = m_form.get();
    // Rows and file name must be set before Duzenle, which converts the layout named by TSRFile.
    m_form->frDB.setRows(master);
    m_form->TSRFile = layoutName;
    m_form->Duzenle();
    // Read after the conversion has filled fr; without a Memo1 the title stays empty and the
    // preview is called "Rapor".
    const auto* title = m_form->fr.find<report::TextObject>(QStringLiteral("Memo1"));
    m_title = title ? title->text() : QString();
    return m_form->prepare(m_prepared, {});
}

bool FastReportLayoutOutput::saveDesign(const QString& path)
{
    if (!m_form)
        return false;
    try {
        m_form->fr.saveToFile(path);
        return true;
    } catch (const AppError&) {
        // The text engine tells the user the design was not saved; the old file stays.
        return false;
    }
}

void FastReportLayoutOutput::showPreview()
{
    FastReportPreview preview(m_services, m_title.isEmpty() ? QStringLiteral("Rapor") : m_title);
    preview.RunDialog = RunDialog;
    preview.setReport(m_prepared);
    preview.exec();
}

void FastReportLayoutOutput::RunFastReportOnQuery(const QString& designName, ReportRowSource* data)
{
    if (DesignRunner) {
        DesignRunner(designName, data);
        return;
    }
    DesignRunners(m_services, m_context, DesignScreens::instance()).RunFastReportOnQuery(designName, DesignData{nullptr, data});
}

} // namespace velmora
