#pragma once

#include "reports/text/TextReportSinks.h"

#include <QString>
#include <QStringList>

namespace velmora {

struct ReportContext;
class ReportServices;
class ReportQuery;
class ReportRowSource;

// The text report engine: fills a text layout from a master and a detail row source (or
// from the statement the layout carries) and hands the lines to the output that
// `ListOutputType` names.
class TextReportEngine {
public:
    // query is the shared query that layout statements run on; it may be null for callers
    // whose layouts carry no statement.
    TextReportEngine(ReportContext& context, ReportServices& services, ReportQuery* query, TextReportSinks sinks)
        : m_context(context), m_services(services), m_query(query), m_sinks(sinks)
    {
    }

    // fileName: the layout in "Tsr", extension included; the extension also picks the
    // output. master fills headings, detail the detail section; either may be null.
    // True only when a classic report layout went straight to Excel or to a report design.
    bool RunTextReport(const QString& fileName, ReportRowSource* master, ReportRowSource* detail,
                       const QString& printerName = QString());

    // The pass over the layout's lines: statements run, printer codes decoded, headings
    // filled, detail sections expanded. detail becomes the shared query's rows when the
    // layout carries a statement.
    QStringList fillLayout(QStringList lines, const QString& layoutName, ReportRowSource* master,
                           ReportRowSource*& detail);

    // The list entry equal to the name, else the last entry containing it; -1 when none.
    static int printerIndex(const QStringList& printers, const QString& name);

private:
    void dispatch(const QString& fileName, const QStringList& lines, CodePage::TextEncoding encoding,
                  ReportRowSource* master, ReportRowSource* detail, const QString& printerName);
    void showWindow(const QString& fileName, const QStringList& lines);
    void printRaw(const QStringList& lines, const QString& printerName);
    void exportToExcel(ReportRowSource* detail, const QString& fileName);
    void saveTextFile(const QStringList& lines, CodePage::TextEncoding encoding);
    void saveXml(ReportRowSource* detail);
    void convertToReportDesign(ReportRowSource* master, const QString& fileName);

    ReportContext& m_context;
    ReportServices& m_services;
    ReportQuery* m_query;
    TextReportSinks m_sinks;
};

} // namespace velmora
