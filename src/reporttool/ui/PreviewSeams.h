#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace velmora {

struct GridPageSettings;
class ReportServices;
class TfrmFilter;

// The prompts and services of the report preview window; tests replace them so that no
// modal window opens.
struct PreviewSeams {
    // A file name to save under (title, filter); empty when cancelled.
    std::function<QString(const QString& title, const QString& filter)> askSaveFile;
    // The views dialog: the row chosen (0..4) or -1 when cancelled; starts on focused.
    std::function<int(const QStringList& names, const QList<bool>& filled, int focused)> chooseView;
    // The page setup dialog on the settings; false when cancelled.
    std::function<bool(GridPageSettings& page)> editPage;
    // The filter dialog on the window's filter frame; false when cancelled.
    std::function<bool(TfrmFilter* filter)> showFilterForm;
    // The grid's print preview (modal) over the window.
    std::function<void(QWidget& window)> showPrintPreview;
    ReportServices* services = nullptr;
};

} // namespace velmora
