#pragma once

#include "reporttool/TVlmReportTypes.h"

#include <QString>
#include <functional>

namespace velmora {

class TfrmFilter;
class TVelmoraDB;
class TVlmReportDesigner;

// The report tool's windows reach each other through this table, which each window fills
// for the others when it is built into the program: the filter dialog runs and designs
// reports through it without knowing the preview or the tool window. An empty entry is a
// window not there; calling it raises AppError.
struct ReportToolCalls {
    // The preview runs ADesigner with AFilter's conditions in AReportType; with AReload it
    // works on copies and leaves ADesigner to its caller.
    std::function<void(TVlmReportDesigner* ADesigner, TfrmFilter* AFilter, TVlmReportTypes AReportType, bool AReload)>
        ShowReport;
    // The tool window's design of a definition stored in ADBName.
    std::function<void(TVlmReportDesigner* ADesigner, const QString& ADBName)> DesignReport;
    // Opens the report of a braced GUID text afresh; null connections: the program's own.
    std::function<void(const QString& AReportGuid, TVelmoraDB* ACnn, TVelmoraDB* ACnnList)> ShowReportByGuid;
};

// The program's table.
ReportToolCalls& reportToolCalls();

} // namespace velmora
