#pragma once

#include "platform/report/ui/ReportPrinter.h"

#include <QString>

class QWidget;

namespace velmora {

class GridView;

// Prints a grid view as it shows itself (see GridReport): in the report preview window, on a
// printer, or into a PDF file.
class GridPrinter {
public:
    GridPrinter(GridView& view, QString title);

    // The preview window, modal; closes with the window.
    void preview(QWidget* parent = nullptr);
    // The pages on the printer the request names or the dialog gives.
    report::PrintOutcome print(const report::PrintRequest& request = {});
    void exportPdf(const QString& path);

private:
    GridView& m_view;
    QString m_title;
};

} // namespace velmora
