#pragma once

#include "reports/text/TextReportSinks.h"

#include <QString>

class QObject;

namespace velmora {

class ReportRowSource;
class ReportServices;
struct ReportContext;

// The data module's exports of a dataset to a workbook or a CSV file. A workbook "shown"
// is written into the program's "Temp" folder and opened with the desktop's program for
// it; one "kept hidden" is saved into the export folder. Workbooks are .xlsx files.
class SpreadsheetExport : public ExcelExportSink {
public:
    // A file opened after a pause is opened only while owner lives (by default the
    // application), which must not outlive services.
    SpreadsheetExport(ReportServices& services, ReportContext& context, QObject* owner = nullptr);

    // The list forms' Excel button: every visible field on the sheet "Velmora" with the
    // header block. [Excel] "Exceli Açmadan Kaydet" other than "0" saves the workbook as
    // "EXPORT/<title>.xlsx" instead of showing it. Returns the workbook's path.
    QString ExportDataSetToExcel(ReportRowSource& data, const QString& title);
    // The lists' and the text reports' export: the visible fields on a sheet named after
    // the title, or a CSV file in the export folder when the per-computer [Excel] "CSV
    // formatinda kaydet" is "1". Returns the file's path.
    QString ExportListToExcel(ReportRowSource& data, const QString& title);
    void ExportListToExcel(ReportRowSource* data, const QString& fileName) override;
    // Writes the CSV file of fileName (see CsvExport) and, when the per-computer [Excel]
    // "CSV formatini Open Office ile ac" is "1", opens it 1000 ms later on the clock (the
    // call returns at once). Returns its path.
    QString ExportDataSetToCsv(const QString& fileName, ReportRowSource& data);

    // The sheet name of a title: without , \ / * [ ] ? ( ) : ' and ", at most 30 characters.
    static QString SheetName(const QString& title);

private:
    QString writeWorkbook(const QString& path, const QString& sheetName, ReportRowSource& data, const QString& title);
    void show(const QString& path);

    ReportServices& m_services;
    ReportContext& m_context;
    QObject* m_owner;
};

} // namespace velmora
