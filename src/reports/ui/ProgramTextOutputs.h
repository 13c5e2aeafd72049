#pragma once

#include "reports/band/ui/FastReportLayoutOutput.h"
#include "reports/export/SpreadsheetExport.h"
#include "reports/text/TTranPrn.h"
#include "reports/text/TextFileOutput.h"
#include "reports/text/TextReportSinks.h"
#include "reports/text/XmlDataFile.h"

#include <QDialog>
#include <functional>

namespace velmora {

class ReportServices;
struct ReportContext;

// The program's outputs of the text report engine: the text report window, raw printing
// with the printer choice, the workbook export, the report design of the layout and the
// text file.
class ProgramTextOutputs : public TextWindowSink, public RawPrintSink {
public:
    ProgramTextOutputs(ReportServices& services, ReportContext& context);

    TextReportSinks sinks();

    void showTextWindow(const QString& caption, const QStringList& lines) override;
    // The printers of the choice list, without the Windows registry's "Rendering Subsystem".
    QStringList printerNames() override;
    // The printer choice, freed as soon as it is answered.
    std::optional<QString> choosePrinter(const QStringList& names, int preselected) override;
    void printTextRaw(const QStringList& lines, const QString& printerName, const QString& pageHeading1,
                      const QString& pageHeading2) override;

    // Runs the program's dialogs modally; tests answer them instead.
    std::function<int(QDialog& dialog)> RunDialog = [](QDialog& dialog) { return dialog.exec(); };

private:
    ReportServices& m_services;
    ReportContext& m_context;
    SpreadsheetExport m_excel;
    FastReportLayoutOutput m_design;
    TextFileOutput m_textFile;
    XmlDataFile m_xml;
};

} // namespace velmora
