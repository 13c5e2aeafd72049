#pragma once

#include <QString>

namespace velmora {

// The tool on the definition made from a classic report file: found locally or centrally it
// runs (ShowReportByGuid), else the file is imported and opened in the design window.
void OpenReportFileInTool(const QString& AReportFilePath);

// Registers the tool under its class name for the classic query form, and fills the report tool's ShowReportByGuid call.
void InstallReportingTool();

} // namespace velmora
