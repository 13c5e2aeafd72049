#pragma once

#include "platform/scan/ScanJob.h"

#include <QByteArray>
#include <QList>
#include <memory>
#include <sane/sane.h>

namespace velmora {

class SaneDevice;

// A page read from a SANE device, frame by frame (one for grey and colour devices, three for
// a device that scans red, green and blue in turn). Non-blocking with the device's select
// descriptor where the device offers one; otherwise each read is short and blocks only until
// some data has arrived. Reads on a descriptor start only once it is readable: some
// backends end the page when a non-blocking read finds nothing, and close the descriptor
// once they have handed everything over.
class SaneScanJob : public ScanJob {
public:
    // Starts the first frame; raises AppError when the device refuses.
    explicit SaneScanJob(std::unique_ptr<SaneDevice> device);
    ~SaneScanJob() override;

    int selectFd() const override;
    Read readSome() override;
    void cancel() override;
    bool cancelled() const override { return m_cancelled; }
    int percent() const override;
    QImage image() const override { return m_image; }

private:
    struct Frame {
        SANE_Parameters parameters;
        QByteArray data;
    };

    void startFrame();
    void stop();
    void buildImage();

    std::unique_ptr<SaneDevice> m_device;
    SANE_Parameters m_parameters{};
    QByteArray m_data;
    QList<Frame> m_frames;
    qint64 m_expected = -1;
    qint64 m_received = 0;
    int m_fd = -1;
    bool m_scanning = false;
    bool m_cancelled = false;
    QImage m_image;
};

} // namespace velmora
