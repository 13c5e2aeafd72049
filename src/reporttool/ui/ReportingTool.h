#pragma once

#include <QString>

namespace velmora {

class TVelmoraDB;

// Runs the stored report AGuid through the filter dialog and the preview. ACnn: the data
// connection (null: the program's own); ACnnList: the connection holding RT_REPORTS (null:
// the program's own); a list connection to another database reads "STD_REPORTS".
void ShowReportByGuid(const QString& AGuid, TVelmoraDB* ACnn, TVelmoraDB* ACnnList);

// The tree window on the central report database, for the program's module.
void ShowReportingToolOnMaster();

// The tool on the definition made from a classic report file: found locally or centrally it
// runs (ShowReportByGuid), else the file is imported and opened in the design window.
void OpenReportFileInTool(const QString& AReportFilePath);

// Registers the tool under its class name for the classic query form, and fills the report tool's ShowReportByGuid call.
void InstallReportingTool();

} // namespace velmora
