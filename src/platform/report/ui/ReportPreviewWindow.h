#pragma once

#include <QDialog>

namespace velmora::report {

class ReportPreview;

// A window around the preview, captioned with the report's title. It does not close while a
// report is prepared: a close then stops the preparation, and the window can close after it.
class ReportPreviewWindow : public QDialog {
    Q_OBJECT
public:
    explicit ReportPreviewWindow(const QString& title, QWidget* parent = nullptr);

    ReportPreview& preview() { return *m_preview; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    ReportPreview* m_preview;
};

} // namespace velmora::report
