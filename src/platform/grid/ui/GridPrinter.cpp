#include "platform/grid/ui/GridPrinter.h"

#include "platform/grid/GridReport.h"
#include "platform/grid/ui/GridView.h"
#include "platform/report/ui/ReportPreview.h"
#include "platform/report/ui/ReportPreviewWindow.h"

namespace velmora {

GridPrinter::GridPrinter(GridView& view, QString title) : m_view(view), m_title(std::move(title))
{
}

void GridPrinter::preview(QWidget* parent)
{
    GridReport grid(*m_view.model(), m_title);
    report::ReportPreviewWindow window(m_title, parent);
    window.show();
    window.preview().prepare(grid.engine());
    window.exec();
}

report::PrintOutcome GridPrinter::print(const report::PrintRequest& request)
{
    GridReport grid(*m_view.model(), m_title);
    report::PreparedReport pages;
    if (!grid.prepare(pages))
        return {};
    return report::ReportPrinter::print(pages, request);
}

void GridPrinter::exportPdf(const QString& path)
{
    GridReport(*m_view.model(), m_title).exportPdf(path);
}

} // namespace velmora
