#pragma once

#include "platform/report/PreparedReport.h"

#include <QHash>
#include <QString>

#include <functional>
#include <memory>

namespace velmora::report {

class BandDataSource;
class Report;
class ReportRegistry;
class TextMeasurer;

struct PrepareOptions {
    // The printable height of every page in report pixels; 0 keeps the paper's. A very large
    // value (100000) gives one long page.
    double pageHeight = 0;
    // Called as each page begins, with its number.
    std::function<void(int page)> progress;
    // Asked between bands; true stops the preparation.
    std::function<bool()> cancelled;
    // Called once before anything is laid out (the host may hide objects, fill texts).
    std::function<void(Report&)> beginDocument;
    // Runs the SQL of a query of the design's data page; the result becomes the data link of
    // the query's name. Without it the queries are not run.
    std::function<std::unique_ptr<BandDataSource>(const QString& name, const QString& sql)> runQuery;
    // Given, each page of the final layout is handed to it once complete and then let go: the
    // prepared report keeps no pages (its notes and printer name only).
    std::function<void(const PreparedPage& page)> pageDone;
    // Measures growing text; the font metrics of the system when not given.
    const TextMeasurer* measurer = nullptr;
};

// Lays a design's bands out over its data links into pages: the title once, page header and
// footer on every page, header before the data, groups on each change of their condition,
// footer after the data, summary last, a child after its parent. "[TotalPages#]" is known on
// every page (the layout runs twice when a design uses it).
class ReportEngine {
public:
    ReportEngine(Report& report, const ReportRegistry* registry = nullptr);
    ~ReportEngine();

    // A data link by name ("frDB", "MasterDataSet"); the caller keeps the source.
    void setDataSource(const QString& name, BandDataSource* source);

    // Prepares into out. False when cancelled (out is then empty); AppError when an expression
    // does not parse or names something unknown: the object and the expression are in the message.
    bool prepare(PreparedReport& out, const PrepareOptions& options = {});

private:
    Report& m_report;
    const ReportRegistry* m_registry;
    QHash<QString, BandDataSource*> m_links;
};

} // namespace velmora::report
