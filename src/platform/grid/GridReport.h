#pragma once

#include "platform/report/BandDataSource.h"
#include "platform/report/PreparedReport.h"
#include "platform/report/ReportEngine.h"

#include <QMarginsF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

namespace velmora {

class GridModel;

namespace report {
class Report;
}

// How a grid is laid out on paper. Header and footer texts may carry the printing system's
// fields "[Sayfa #]"/"[Page #]", "[Toplam Sayfalar]"/"[Total Pages]", "[Tarih Yazdırma]"/
// "[Date Printed]" and "[Saat Yazdırma]"/"[Time Printed]".
struct GridPrintSettings {
    QSizeF paperMm{210, 297};
    // Landscape always; otherwise landscape only when the columns do not fit upright.
    bool landscape = false;
    QMarginsF marginsMm{10, 10, 10, 10};
    // Distance of the page header and footer texts from the paper's edge; 0 puts them
    // inside the margins.
    double headerMm = 0;
    double footerMm = 0;
    // Columns wider than the page are shrunk to its width.
    bool shrinkToWidth = true;
    // Grey behind the captions.
    bool shading = false;
    QString fontFamily = QStringLiteral("Arial");
    double fontPx = 11;
    QString titleFamily = QStringLiteral("Arial");
    double titlePt = 12;
    // The title centred in the page header of every page; otherwise once, over the first page.
    bool titleOnEveryPage = false;
    QStringList headerRight;                              // one text a line, on the right
    QString footerRight = QStringLiteral("[Sayfa #] / [Toplam Sayfalar]"); // on the right

    // The standard list form's print link: A4 landscape, 12.7 mm margins, header and footer
    // 5.08 mm, shrunk to the width, grey shading, Arial 11 px, title Arial 14.
    static GridPrintSettings standardList(const QStringList& headerRight, const QString& footerRight);
    // A header or footer text with the printing system's fields as report expressions.
    static QString reportText(const QString& text);
};

// A grid view as a band report built in memory: the title (once or on every page), the
// captions on every page, one line per row the view shows (groups expanded, a group row as its
// text), the grid's footer line after the last row where the grid shows one, and "page / pages"
// under every page. Cells and footer texts print as the grid shows them.
class GridReport {
public:
    // The text the grid's footer shows under a model column; empty under none.
    using FooterText = std::function<QString(int column)>;

    // Without footer, no footer line is printed.
    GridReport(GridModel& model, QString title, GridPrintSettings settings = {}, FooterText footer = {});
    ~GridReport();
    GridReport(const GridReport&) = delete;
    GridReport& operator=(const GridReport&) = delete;

    report::Report& design() { return *m_design; }
    // An engine over the design and the view's rows, for a preview to prepare.
    report::ReportEngine& engine() { return *m_engine; }
    // The pages; false when cancelled.
    bool prepare(report::PreparedReport& out, const report::PrepareOptions& options = {});
    // The pages written as a PDF file, renamed into place when whole; returns their number.
    int exportPdf(const QString& path);

private:
    void build();

    GridModel& m_model;
    QString m_title;
    GridPrintSettings m_settings;
    FooterText m_footer;
    std::vector<int> m_columns;
    std::vector<bool> m_numeric;
    std::unique_ptr<report::Report> m_design;
    std::unique_ptr<report::BandDataSource> m_rows;
    std::unique_ptr<report::ReportEngine> m_engine;
};

} // namespace velmora
