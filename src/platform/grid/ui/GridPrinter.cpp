/*
 * Builds a fresh GridReport for each call from the view's model, title, page settings and footer
 * texts, and hands it to the preview window, the printer or a PDF file. The view must have a
 * dataset bound by then, because its model is dereferenced each time.
 */
#include "platform/grid/ui/GridPrinter.h"

#include "platform/grid/ui/GridView.h"
#include "platform/report/ui/ReportPreview.h"
#include "platform/report/ui/ReportPreviewWindow.h"

namespace velmora {

namespace {

// The footer line the view shows, or none while its footer is hidden.
GridReport::FooterText footerOf(const GridView& view)
{
    if (!view.showFooter())
        return {};
    // Reads the view only when the report asks for a column's text, so the view must outlive the
    // report.
    return [&view](int column) {
        const GridColumn* shown = view.model() ? view.model()->gridColumn(column) : nullptr;
        return shown ? view.footerText(shown->fieldName) : QString();
    };
}

} // namespace

GridPrinter::GridPrinter(GridView& view, QString title, GridPrintSettings settings)
    : m_view(view), m_title(std::move(title)), m_settings(std::move(settings))
{
}

void GridPrinter::preview(QWidget* parent, const std::function<void(QDialog&)>& run)
{
    // Declared before the window and so destroyed after it: the preview was prepared from this
    // report's engine.
    GridReport grid(*m_view.model(), m_title, m_settings, footerOf(m_view));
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
    GridReport grid(*m_view.model(), m_title, m_settings, footerOf(m_view));
    report::PreparedReport pages;
    // Without prepared pages the printer is not reached and the caller gets a default outcome.
    if (!grid.prepare(pages))
        return {};
    return report::ReportPrinter::print(pages, request);
}

void GridPrinter::exportPdf(const QString& path)
{
    GridReport(*m_view.model(), m_title, m_settings, footerOf(m_view)).exportPdf(path);
}

} // namespace velmora
