#pragma once

#include "platform/dataset/PagedStatements.h"
#include "platform/grid/FilterCriteria.h"

#include <QHash>
#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace velmora {

class DataSet;
class ReportFilter;
class TVlmReportDesigner;

// One run of a report definition, as the preview shows it: the definition it runs (a copy of
// the caller's, or one taken over), the SQL it runs (the final SQL with the filter frame's
// conditions and the program date, the grid's filter and order around it) and the one data
// set the grid, the designs and the outputs read. That data set reads in pages, a keyed report
// by its key fields, another by place, its count and sums read in the background.
class ReportRun {
public:
    // Runs a copy of definition; the caller keeps its own.
    static std::unique_ptr<ReportRun> copyOf(TVlmReportDesigner& definition);
    // Runs definition itself.
    static std::unique_ptr<ReportRun> taking(std::unique_ptr<TVlmReportDesigner> definition);
    ~ReportRun();
    ReportRun(const ReportRun&) = delete;
    ReportRun& operator=(const ReportRun&) = delete;

    TVlmReportDesigner& definition() const { return *m_definition; }
    // The definition the run was made from while it lives (the run's own when taken over):
    // saved views go to it too.
    TVlmReportDesigner* callerDefinition() const;
    // A keyed report reads in pages by its key fields, another by place.
    bool isKeyed() const;
    // The data set of the run (the definition's main query, "QAdo").
    DataSet& data() const { return *m_data; }

    // The final SQL: the definition's SQL with the conditions of the filter frame (none when
    // null) and the program date in place of BUGUN. A definition's SQL of more than one
    // statement raises AppError naming the report; nothing of it runs.
    void setConditions(const ReportFilter* conditions);
    const QString& finalSql() const { return m_finalSql; }
    // Stores the SQL with its BUGUN comparisons replaced.
    void setFinalSql(const QString& sql);
    // Wraps the final SQL once in the order (the design's sort); later sorts are the grid order.
    void wrapInOrder(const QString& order);
    const QString& gridFilter() const { return m_gridFilter; }
    const QString& gridOrder() const { return m_gridOrder; }
    // What the data set reads: the final SQL with the grid's filter and order.
    QString statement() const;

    // The grid filter as a condition over the result's fields; a field without a display format
    // of its own takes its column's (by upper-case field name). A criterion that cannot be a
    // condition (a text where a number or a date is wanted) raises AppError naming it: the grid
    // never shows every row for a filter it could not apply.
    QString conditionOf(const FilterCriteria& criteria, const QHash<QString, QString>& columnFormats = {}) const;
    // Reads again with the grid's filter condition; one the database refuses leaves the one in
    // use read again and raises.
    void setGridFilter(const QString& condition);
    // Reads again in the order, when open.
    void setGridOrder(const QList<SortTerm>& order);
    // Both at once (a saved view), read once; refused as setGridFilter.
    void setGridView(const QString& condition, const QList<SortTerm>& order);

    // Opens the data set when closed: the first page, the count and sums in the background.
    void open();
    // Reads the statement again (in pages unless every row is wanted); what waited for every
    // row of the earlier read is dropped.
    void reopen();
    // Every row in memory (grid mode off) rather than pages.
    void setReadWhole(bool whole);
    bool readsWhole() const { return m_readWhole; }
    // Runs then once every row is in memory, the current row kept: at once where they are,
    // else when the last of them has come, read in parts on the background connection
    // meanwhile (the grid grows as they come). Never when the data set is read again or goes
    // first, nor after a read that failed (its error has been shown). An error of then, run
    // from the event loop, goes to the program's error handler.
    void whenEveryRow(std::function<void()> then);
    // The same, waiting here for the rows (a command that cannot return before them).
    void readEveryRowNow();
    // Told whether rows are still coming, as they come.
    std::function<void(bool reading)> onReading;

private:
    ReportRun(std::unique_ptr<TVlmReportDesigner> definition, TVlmReportDesigner* caller);
    void configure();
    void readGrid(const QString& condition, const QString& order);
    void fetched();

    std::unique_ptr<TVlmReportDesigner> m_definition;
    TVlmReportDesigner* m_caller = nullptr;
    std::weak_ptr<const void> m_callerAlive;
    DataSet* m_data = nullptr; // the definition's main query
    QString m_finalSql;
    QString m_gridFilter;
    QString m_gridOrder;
    bool m_readWhole = false;
    std::vector<std::function<void()>> m_waiting;
    std::shared_ptr<const void> m_alive = std::make_shared<char>(0); // expires with the run
};

} // namespace velmora
