#pragma once

#include "platform/report/BandDataSource.h"
#include "platform/report/PreparedReport.h"
#include "platform/report/ReportEngine.h"

#include <QString>
#include <memory>
#include <vector>

namespace velmora {

class GridModel;

namespace report {
class Report;
}

// A grid view as a band report built in memory: the title, the captions on every page, one
// line per row the view shows (groups expanded, a group row as its text), the sums of the
// numeric columns after the last row, and "page / pages" under every page. Cells print as
// the grid shows them.
class GridReport {
public:
    GridReport(GridModel& model, QString title);
    ~GridReport();
    GridReport(const GridReport&) = delete;
    GridReport& operator=(const GridReport&) = delete;

    report::Report& design() { return *m_design; }
    // An engine over the design and the view's rows, for a preview to prepare.
    report::ReportEngine& engine() { return *m_engine; }
    // The pages; false when cancelled.
    bool prepare(report::PreparedReport& out, const report::PrepareOptions& options = {});
    // The pages written as a PDF file, renamed into place when whole.
    void exportPdf(const QString& path);

private:
    void build();

    GridModel& m_model;
    QString m_title;
    std::vector<int> m_columns;
    std::vector<bool> m_numeric;
    std::unique_ptr<report::Report> m_design;
    std::unique_ptr<report::BandDataSource> m_rows;
    std::unique_ptr<report::ReportEngine> m_engine;
};

} // namespace velmora
