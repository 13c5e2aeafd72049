#pragma once

#include "platform/scan/ScanOption.h"

#include <QDialog>
#include <QList>

class QWidget;

namespace velmora {

// "Ayar": the device's settings for the next scans (source, mode, resolution and area), made
// from what the device says of its options. Each editor is named after its option.
class ScanOptionsDialog : public QDialog {
    Q_OBJECT
public:
    // settings: the values to show where they are set; the device's own values elsewhere.
    ScanOptionsDialog(const QString& device, const QList<ScanOption>& options, const ScanSettings& settings,
                      QWidget* parent = nullptr);

    // The values of every editor, by option name.
    ScanSettings settings() const;

    // Shows the dialog modally; on "Tamam" writes its values into settings and returns true.
    static bool ask(QWidget* parent, const QString& device, const QList<ScanOption>& options, ScanSettings& settings);

private:
    QList<ScanOption> m_shown;
    QList<QWidget*> m_editors;
};

} // namespace velmora
