/*
 * Fills a dialog with one ReportPreview and holds both ways out of it, the close event and
 * reject(), while the preview is busy.
 */
#include "platform/report/ui/ReportPreviewWindow.h"

#include "platform/report/ui/ReportPreview.h"

#include <QCloseEvent>
#include <QVBoxLayout>

namespace velmora::report {

ReportPreviewWindow::ReportPreviewWindow(const QString& title, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ReportPreviewWindow"));
    setWindowTitle(title);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    m_preview = new ReportPreview(this);
    m_preview->setTitle(title);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_preview);
    resize(900, 700);
}

void ReportPreviewWindow::closeEvent(QCloseEvent* event)
{
    // The ignored close is not taken up again later; the window has to be closed once more after
    // the preparation has ended.
    if (m_preview->isBusy()) {
        m_preview->stop();
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

// Escape comes here without a close event.
void ReportPreviewWindow::reject()
{
    if (m_preview->isBusy()) {
        m_preview->stop();
        return;
    }
    QDialog::reject();
}

} // namespace velmora::report
