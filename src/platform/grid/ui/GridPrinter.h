#pragma once

#include "platform/grid/GridReport.h"
#include "platform/report/ui/ReportPrinter.h"

#include <QString>

class QWidget;

namespace velmora {

class GridView;

// Prints a grid view as it shows itself (see GridReport) with its page settings: in the
// report preview window, on a printer, or into a PDF file.
class GridPrinter {
public:
    GridPrinter(GridView& view, QString title, GridPrintSettings settings = {});

    // The preview window, modal; closes with the window. run shows it (exec by default).
    void preview(QWidget* parent = nullptr, const std::function<void(QDialog&)>& run = {});
    // The pages on the printer the request names or the dialog gives.
    report::PrintOutcome print(const report::PrintRequest& request = {});
    void exportPdf(const QString& path);

private:
    GridView& m_view;
    QString m_title;
    GridPrintSettings m_settings;
};

} // namespace velmora
