#pragma once

#include <QString>

namespace velmora {

class ReportRowSource;

// The program's text report: the engine on the core's settings, messages and main
// connection, with the program's outputs (the text report window, raw printing with the
// printer choice, the workbook export and the text file). True only when a classic report
// layout went straight to Excel or to a report design.
bool RunProgramTextReport(const QString& fileName, ReportRowSource* master, ReportRowSource* detail,
                          const QString& printerName = QString());

} // namespace velmora
