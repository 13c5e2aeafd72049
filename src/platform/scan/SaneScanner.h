#pragma once

#include "platform/scan/ScannerBackend.h"

namespace velmora {

// The scanning devices SANE knows. The library is started with the object and ended with
// it; it reads its configuration (SANE_CONFIG_DIR) when it starts.
class SaneScanner : public ScannerBackend {
public:
    SaneScanner();
    ~SaneScanner() override;
    SaneScanner(const SaneScanner&) = delete;
    SaneScanner& operator=(const SaneScanner&) = delete;

    QList<ScanSource> sources() override;
    QList<ScanOption> options(const QString& device, const ScanSettings& settings) override;
    std::unique_ptr<ScanJob> start(const QString& device, const ScanSettings& settings) override;

private:
    bool m_started = false;
};

} // namespace velmora
