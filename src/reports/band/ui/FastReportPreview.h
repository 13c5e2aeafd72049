#pragma once

#include "platform/report/PreparedReport.h"

#include <QString>

#include <functional>

class QDialog;

namespace velmora {

class ReportServices;

namespace report {
class ReportPreviewWindow;
}

// The front end's preview: prepared pages in the preview window with a find box over the
// page texts; dot-matrix pages go raw to the printer through the text printing.
class FastReportPreview {
public:
    FastReportPreview(ReportServices& services, const QString& title);
    ~FastReportPreview();
    FastReportPreview(const FastReportPreview&) = delete;
    FastReportPreview& operator=(const FastReportPreview&) = delete;

    report::ReportPreviewWindow& window() { return *m_window; }
    void setReport(report::PreparedReport prepared);
    // Finds the find box's text from the page after the current one; false when no page holds it.
    bool findNext();
    // Runs the window modally; tests answer it instead.
    std::function<int(QDialog&)> RunDialog;
    int exec();

private:
    ReportServices& m_services;
    report::ReportPreviewWindow* m_window;
};

} // namespace velmora
