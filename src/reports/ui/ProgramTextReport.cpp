/*
 * Runs one text report by wiring the shared services and context, a query and the program's
 * outputs into an engine that lives for this call.
 */
#include "reports/ui/ProgramTextReport.h"

#include "reports/CoreReportServices.h"
#include "reports/ReportContext.h"
#include "reports/ui/ProgramTextOutputs.h"
#include "reports/text/TextReportEngine.h"

namespace velmora {

bool RunProgramTextReport(const QString& fileName, ReportRowSource* master, ReportRowSource* detail,
                          const QString& printerName)
{
    // The program's services: a workbook opened after a pause outlives this call.
    CoreReportServices& services = CoreReportServices::program();
    DbReportQuery query;
    // Declared before the engine, which holds pointers into it; locals are destroyed in reverse
    // order, so the engine goes first.
    ProgramTextOutputs outputs(services, ReportContext::current());
    TextReportEngine engine(ReportContext::current(), services, &query, outputs.sinks());
    return engine.RunTextReport(fileName, master, detail, printerName);
}

} // namespace velmora
