#pragma once

#include "platform/Clock.h"
#include "reports/ReportContext.h"
#include "reports/ReportServices.h"
#include "reports/text/MemoryRowSource.h"
#include "reports/text/TextReportSinks.h"
#include "support/TempProgramFolder.h"

#include <QHash>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

#include <ostream>

namespace velmora::test {

// Core services for report tests: settings from a table, a fixed program date, recorded
// messages and scripted answers.
class FakeReportServices : public ReportServices {
public:
    QHash<QString, QString> config;   // "section|key" -> value, for both kinds of settings
    QHash<QString, QString> pcConfig; // per-computer settings, "section|key" -> value
    QDate programDate = QDate(2024, 2, 28);
    QString userCode = QStringLiteral("ADMIN");
    QString databaseName = QStringLiteral("OTEL");
    bool sqlServer = false;
    bool confirmAnswer = true;
    QString extraCondition;
    QStringList messages;
    QStringList confirmations;
    QStringList notepadFiles;
    QStringList passwordKeys;
    int cacheClears = 0;
    QStringList openedFiles;   // OpenDocument, in order
    bool opens = true;         // what OpenDocument answers
    QStringList errorBoxes;
    QStringList waitTexts;     // ShowWaitForm and SetWaitText, in order; "<closed>" for CloseWaitForm
    int waitCursor = 0;        // StartWait minus StopWait

    QString GetConfig(const QString& section, const QString& key, const QString& defaultValue) override;
    QString GetPcConfig(const QString& section, const QString& key, const QString& defaultValue) override;
    void SetPcConfig(const QString& section, const QString& key, const QString& value) override
    {
        pcConfig.insert(section + QLatin1Char('|') + key, value);
    }
    bool ClearConfigCache() override
    {
        ++cacheClears;
        return true;
    }
    QDate ProgramDate() override { return programDate; }
    bool DatabaseSupports(DatabaseFeature) override { return sqlServer; }
    QString UserCode() override { return userCode; }
    QString ConnectionDatabaseName() override { return databaseName; }
    void ShowMsg(const QString& message) override { messages.append(message); }
    bool ConfirmBox(const QString& text) override;
    bool AskPassword(const QString& key, const QString& defaultValue) override;
    void OpenInNotepad(const QString& fileName) override { notepadFiles.append(fileName); }
    bool OpenDocument(const QString& fileName) override
    {
        openedFiles.append(fileName);
        return opens;
    }
    void ShowErrorBox(const QString& message) override { errorBoxes.append(message); }
    void StartWait() override { ++waitCursor; }
    void StopWait() override { --waitCursor; }
    void ShowWaitForm(const QString& text) override { waitTexts.append(text); }
    void SetWaitText(const QString& text) override { waitTexts.append(text); }
    void CloseWaitForm() override { waitTexts.append(QStringLiteral("<closed>")); }
    QString SayiyiYaziyaCevir(double amount) override;
    QString QueryFormExtraCondition() override { return extraCondition; }
};

// Every output the engine can choose, recorded.
class RecordingSinks : public TextWindowSink, public RawPrintSink, public ExcelExportSink, public ReportDesignSink,
                       public XmlDataSink {
public:
    struct Call {
        QString output; // "window", "raw", "excel", "design", "fr3", "xml"
        QString name;   // caption, printer, file or design name, path
        QStringList lines;
        ReportRowSource* data = nullptr;
    };
    std::vector<Call> calls;
    QStringList printers = {QStringLiteral("HP LaserJet"), QStringLiteral("Epson LX-300"), QStringLiteral("Epson LQ")};
    std::optional<QString> chosenPrinter; // the printer dialog's answer; nullopt cancels
    int dialogShown = 0;
    bool prepares = true;
    QStringList savedDesigns;
    QString pageHeading1;
    QString pageHeading2;

    TextReportSinks sinks(TextFileSink* textFile = nullptr);

    void showTextWindow(const QString& caption, const QStringList& lines) override;
    QStringList printerNames() override { return printers; }
    std::optional<QString> choosePrinter(const QStringList& names, int preselected) override;
    void printTextRaw(const QStringList& lines, const QString& printerName, const QString& heading1,
                      const QString& heading2) override;
    void ExportListToExcel(ReportRowSource* data, const QString& fileName) override;
    bool prepareFromLayout(ReportRowSource* master, const QString& layoutName) override;
    bool saveDesign(const QString& path) override;
    void showPreview() override;
    void RunFastReportOnQuery(const QString& designName, ReportRowSource* data) override;
    void saveXml(ReportRowSource* data, const QString& path) override;

    QStringList outputs() const;
};

// A fresh program folder, report context, formats and a fixed clock for every test.
class ReportTest : public ::testing::Test {
protected:
    ReportTest();
    ~ReportTest() override;

    // Writes a layout into "Tsr" in code page 1254 with CR LF.
    void writeLayout(const QString& name, const QStringList& lines) const;
    // A file of tests/data/reports.
    static QByteArray dataFile(const QString& name);
    static QStringList dataLines(const QString& name);
    // Lines as a text file holds them: code page 1254, CR LF after each.
    static QByteArray fileBytes(const QStringList& lines);

    TempProgramFolder folder;
    ManualClock clock{QDateTime(QDate(2024, 3, 5), QTime(14, 30, 15))};
    ScopedClock scopedClock{clock};
    FakeReportServices services;
    ReportContext& context = ReportContext::current();
};

} // namespace velmora::test
