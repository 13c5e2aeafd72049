#pragma once

#include "reports/classic/ClassicReportFile.h"
#include "reports/classic/WhereBuilder.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>

class QObject;

namespace velmora {

class DataSet;
class ReportServices;
class TDDSet;
struct ReportContext;

// Where a classic report's result goes, by the query form's output choice. The form gives the
// program's windows; tests record the calls.
struct ClassicReportOutputs {
    // The text report engine over the result (master and detail), on a printer or none.
    std::function<void(const QString& reportName, DataSet& result, const QString& printerName)> textReport;
    std::function<void(DataSet& result)> chart;
    std::function<void(const QString& designName, DataSet& result)> fastReport;
    // The result's columns as the report's workbook.
    std::function<void(DataSet& result, const QString& path)> workbook;
};

// The query form's work without its window: the report read, the conditions built, the
// statement run on the shared query and handed to the output of the choice.
class ClassicReportQuery {
public:
    ClassicReportQuery(ReportServices& services, ReportContext& context, TDDSet& query);
    ~ClassicReportQuery();
    ClassicReportQuery(const ClassicReportQuery&) = delete;
    ClassicReportQuery& operator=(const ClassicReportQuery&) = delete;

    // Reads the report (see ClassicReportFile::read); a full path leaves the file name as the
    // report name. Keeps the last report's texts when it raises.
    void read(const QString& raporAdi);

    // The conditions of the next run from the form's boxes; the rights test and the data of
    // the report come from here. Clears the conditions line and the title first; with a group
    // field the layout file is written again with the group marked. Raises on a refused
    // statement or a bad value, leaving the last run's texts.
    void buildWhere(const QList<ReportConditionRow>& rows, const QString& freeCondition, const QString& sort,
                    const QString& group, const std::function<bool(const QString&)>& hasListRight);

    // Runs the working statement and sends its result to the output of the choice (0 to 7;
    // -1 none). A statement that is no query is executed and nothing is shown; a text of more
    // than one statement is refused, naming the report, and nothing of it runs. The query is
    // closed afterwards, also after an error.
    void run(int choice, const QString& title, const QString& linesPerPage, const ClassicReportOutputs& outputs);

    const std::optional<ClassicReportFile>& file() const { return m_file; }
    const QString& reportName() const { return m_reportName; }
    const QString& ReportFilePath() const { return m_reportFilePath; }
    const QString& ReportSql() const { return m_reportSql; }
    const QString& WorkingSql() const { return m_workingSql; }
    const QString& LayoutText() const { return m_layoutText; }
    const QString& LayoutTitle() const { return m_layoutTitle; }
    const QString& EkSQL() const { return m_ekSql; }
    QList<ClassicReportField> fields() const;
    bool isTemplateReport() const;
    // The statement time-out in seconds: [Raporlar] "Zaman Asimi Suresi", 300 when no number.
    int statementTimeout() const;

private:
    // Opens a written workbook a second later on the clock, as the desktop's program may
    // otherwise find it still being closed; the run returns at once.
    void openAfterPause(const QString& path);
    void runOutput(int choice, const QString& title, const QString& linesPerPage, const ClassicReportOutputs& outputs);

    ReportServices& m_services;
    ReportContext& m_context;
    TDDSet& m_query;
    std::optional<ClassicReportFile> m_file;
    QString m_reportName;
    QString m_reportFilePath;
    QString m_reportSql;
    QString m_workingSql;
    QString m_layoutText;
    QString m_layoutTitle;
    QString m_ekSql;
    // Parent of the pending opens: they go with the query.
    std::unique_ptr<QObject> m_pendingOpens;
};

} // namespace velmora
