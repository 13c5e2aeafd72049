#include "platform/grid/ui/GridPrinter.h"

#include "platform/grid/ui/GridView.h"
#include "platform/report/ui/ReportPreview.h"
#include "platform/report/ui/ReportPreviewWindow.h"

namespace velmora {

GridPrinter::GridPrinter(GridView& view, QString title, GridPrintSettings settings)
    : m_view(view), m_title(std::move(title)), m_settings(std::move(settings))
{
}

void GridPrinter::preview(QWidget* parent, const std::function<void(QDialog&)>& run)
{
    GridReport grid(*m_view.model(), m_title, m_settings);
    report::ReportPreviewWindow window(m_title, parent);
    window.show();
    window.preview().prepare(grid.engine());
    if (run)
        run(window);
    else
        window.exec();
}

report::PrintOutcome GridPrinter::print(const report::PrintRequest& request)
{
    GridReport grid(*m_view.model(), m_title, m_settings);
    report::PreparedReport pages;
    if (!grid.prepare(pages))
        return {};
    return report::ReportPrinter::print(pages, request);
}

void GridPrinter::exportPdf(const QString& path)
{
    GridReport(*m_view.model(), m_title, m_settings).exportPdf(path);
}

} // namespace velmora
