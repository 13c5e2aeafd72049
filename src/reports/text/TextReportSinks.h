#pragma once

#include "platform/CodePage.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace velmora {

class ReportRowSource;

// The outputs the text report engine hands its lines or data to. Each is built with its own
// window or format; the engine only chooses among them and passes what they need.

// The modal text report window: caption and lines.
class TextWindowSink {
public:
    virtual ~TextWindowSink() = default;
    virtual void showTextWindow(const QString& caption, const QStringList& lines) = 0;
};

// Raw (dot-matrix) printing with the printer choice dialog.
class RawPrintSink {
public:
    virtual ~RawPrintSink() = default;
    virtual QStringList printerNames() = 0;
    // Shows the printer choice with the entry preselected (-1 none); nullopt on cancel.
    virtual std::optional<QString> choosePrinter(const QStringList& names, int preselected) = 0;
    virtual void printTextRaw(const QStringList& lines, const QString& printerName, const QString& pageHeading1,
                              const QString& pageHeading2) = 0;
};

class ExcelExportSink {
public:
    virtual ~ExcelExportSink() = default;
    virtual void ExportListToExcel(ReportRowSource* data, const QString& fileName) = 0;
};

// The report designs: the layout converted into a report page, and designs run on data.
class ReportDesignSink {
public:
    virtual ~ReportDesignSink() = default;
    // Builds the report page from the layout (the file's name in "Tsr") over the master rows;
    // false when the report does not prepare.
    virtual bool prepareFromLayout(ReportRowSource* master, const QString& layoutName) = 0;
    virtual bool saveDesign(const QString& path) = 0;
    virtual void showPreview() = 0;
    virtual void RunFastReportOnQuery(const QString& designName, ReportRowSource* data) = 0;
};

// The data saved as an XML file (replacing an existing one).
class XmlDataSink {
public:
    virtual ~XmlDataSink() = default;
    virtual void saveXml(ReportRowSource* data, const QString& path) = 0;
};

// The lines saved as a text file of the user's choice.
class TextFileSink {
public:
    virtual ~TextFileSink() = default;
    virtual void saveLines(const QStringList& lines, CodePage::TextEncoding encoding) = 0;
};

// The outputs a text report engine works with; a missing one produces nothing.
struct TextReportSinks {
    TextWindowSink* textWindow = nullptr;
    RawPrintSink* rawPrint = nullptr;
    ExcelExportSink* excel = nullptr;
    ReportDesignSink* reportDesign = nullptr;
    XmlDataSink* xml = nullptr;
    TextFileSink* textFile = nullptr;
};

} // namespace velmora
