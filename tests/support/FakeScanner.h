#pragma once

#include "platform/scan/ScannerBackend.h"

#include <QImage>
#include <QString>
#include <utility>
#include <vector>

namespace velmora::test {

// A scanning backend for the windows' tests: its devices, options and page are set by the
// test; a page is read in a few pieces, and the test chooses the read at which the device
// fails or the user presses the progress dialog's "Vazgeç".
class FakeScanner : public ScannerBackend {
public:
    QList<ScanSource> devices{{QStringLiteral("fake:0"), QStringLiteral("Sahte Tarayıcı")}};
    QList<ScanOption> deviceOptions;
    QImage page;
    int reads = 3;         // pieces of a page
    int failAtRead = -1;   // this read raises failure
    QString failure = QStringLiteral("Tarayıcı hatası (fake:0): Kağıt sıkıştı");
    int cancelAtRead = -1; // at this read the user cancels in the progress dialog
    int cancelsSeen = 0;   // the device was told to stop

    // Every start, with the settings it was given.
    std::vector<std::pair<QString, ScanSettings>> started;

    QList<ScanSource> sources() override { return devices; }
    QList<ScanOption> options(const QString& device, const ScanSettings& settings) override;
    std::unique_ptr<ScanJob> start(const QString& device, const ScanSettings& settings) override;

    // Options as a colour scanner describes them: mode (Gray, Color), resolution 50 to 600
    // in steps of 25, source (Flatbed, ADF).
    static QList<ScanOption> typicalOptions();
};

} // namespace velmora::test
