#include "platform/scan/SaneScanJob.h"

#include "platform/Errors.h"
#include "platform/scan/SaneDevice.h"
#include "platform/scan/SaneStatus.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace velmora {

namespace {

// Short enough that the window stays responsive between two reads.
constexpr SANE_Int ChunkSize = 32 * 1024;

// The 8-bit value of sample i of a line (the high byte of a 16-bit sample; a set bit of a
// 1-bit line is black).
uchar sample(const uchar* line, int i, int depth)
{
    switch (depth) {
    case 1: return (line[i / 8] & (0x80 >> (i % 8))) ? 0 : 255;
    case 16: {
        quint16 value;
        std::memcpy(&value, line + 2 * i, sizeof value);
        return static_cast<uchar>(value >> 8);
    }
    default: return line[i];
    }
}

int channelOf(SANE_Frame format)
{
    switch (format) {
    case SANE_FRAME_RED: return 0;
    case SANE_FRAME_GREEN: return 1;
    case SANE_FRAME_BLUE: return 2;
    default: return -1;
    }
}

} // namespace

SaneScanJob::SaneScanJob(std::unique_ptr<SaneDevice> device)
    : m_device(std::move(device))
{
    startFrame();
}

SaneScanJob::~SaneScanJob()
{
    stop();
}

void SaneScanJob::startFrame()
{
    SANE_Handle handle = m_device->handle();
    SANE_Status status = sane_start(handle);
    if (status != SANE_STATUS_GOOD) {
        sane_cancel(handle);
        throwSaneError(m_device->name(), status);
    }
    m_scanning = true;
    status = sane_get_parameters(handle, &m_parameters);
    if (status != SANE_STATUS_GOOD) {
        stop();
        throwSaneError(m_device->name(), status);
    }
    if (m_parameters.bytes_per_line <= 0 || m_parameters.pixels_per_line <= 0) {
        stop();
        throw AppError(QStringLiteral("Tarayıcı hatası (%1): sayfa ölçüleri geçersiz").arg(m_device->name()));
    }
    if (m_expected < 0 && m_parameters.lines > 0) {
        const int frames = channelOf(m_parameters.format) >= 0 ? 3 : 1;
        m_expected = qint64(m_parameters.bytes_per_line) * m_parameters.lines * frames;
    }
    m_data.clear();
    m_fd = -1;
    SANE_Int fd = -1;
    if (sane_set_io_mode(handle, SANE_TRUE) == SANE_STATUS_GOOD) {
        if (sane_get_select_fd(handle, &fd) == SANE_STATUS_GOOD)
            m_fd = fd;
        else
            sane_set_io_mode(handle, SANE_FALSE);
    }
}

int SaneScanJob::selectFd() const
{
    if (m_fd < 0 || ::fcntl(m_fd, F_GETFD) == -1)
        return -1;
    return m_fd;
}

// Reads what the device's reader still writes, until it has been quiet for a moment (or the
// budget is spent). A backend whose reader is a thread cancels it asynchronously; cancelled
// in the middle of an allocation it leaves the allocator locked and a later thread hangs at
// its exit. A reader that has written everything is waiting or gone, so the cancel is safe.
static void drainReader(int fd)
{
    constexpr int QuietMs = 50;
    constexpr int BudgetMs = 2000;
    char scratch[16 * 1024];
    for (int spent = 0; spent < BudgetMs; spent += QuietMs) {
        pollfd p{fd, POLLIN, 0};
        const int ready = ::poll(&p, 1, QuietMs);
        if (ready <= 0)
            return; // quiet, or the descriptor failed
        const ssize_t n = ::read(fd, scratch, sizeof scratch);
        if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR))
            return; // the reader closed its end
    }
}

void SaneScanJob::stop()
{
    if (m_scanning) {
        if (selectFd() >= 0)
            drainReader(m_fd);
        sane_cancel(m_device->handle());
        m_scanning = false;
    }
    m_fd = -1;
}

ScanJob::Read SaneScanJob::readSome()
{
    if (!m_scanning)
        return Read::Done;
    const qsizetype before = m_data.size();
    m_data.resize(before + ChunkSize);
    SANE_Int length = 0;
    const SANE_Status status =
        sane_read(m_device->handle(), reinterpret_cast<SANE_Byte*>(m_data.data() + before), ChunkSize, &length);
    // Some backends answer a non-blocking read that found nothing with a negative length.
    if (status != SANE_STATUS_GOOD || length < 0)
        length = 0;
    m_data.resize(before + length);
    if (status == SANE_STATUS_GOOD) {
        m_received += length;
        return length > 0 ? Read::Data : Read::Waiting;
    }
    if (status == SANE_STATUS_EOF) {
        m_frames.append({m_parameters, m_data});
        m_data.clear();
        if (!m_parameters.last_frame) {
            startFrame();
            return Read::Data;
        }
        stop();
        buildImage();
        return Read::Done;
    }
    stop();
    throwSaneError(m_device->name(), status);
}

void SaneScanJob::cancel()
{
    if (!m_scanning)
        return;
    m_cancelled = true;
    stop();
    m_frames.clear();
    m_data.clear();
}

int SaneScanJob::percent() const
{
    if (m_expected <= 0)
        return -1;
    return static_cast<int>(qMin<qint64>(100, m_received * 100 / m_expected));
}

void SaneScanJob::buildImage()
{
    const Frame& first = m_frames.first();
    const SANE_Parameters& p = first.parameters;
    const int width = p.pixels_per_line;
    const int bpl = p.bytes_per_line;
    // A device that does not know the length beforehand (or ends early) gives the lines
    // that arrived.
    qsizetype lines = first.data.size() / bpl;
    for (const Frame& frame : m_frames)
        lines = qMin(lines, frame.data.size() / frame.parameters.bytes_per_line);
    if (p.lines > 0)
        lines = qMin<qsizetype>(lines, p.lines);
    if (lines <= 0)
        throw AppError(QStringLiteral("Tarayıcı hatası (%1): sayfa boş geldi").arg(m_device->name()));

    if (p.format == SANE_FRAME_GRAY) {
        QImage image(width, int(lines), QImage::Format_Grayscale8);
        for (int y = 0; y < lines; ++y) {
            const auto* in = reinterpret_cast<const uchar*>(first.data.constData()) + qsizetype(y) * bpl;
            uchar* out = image.scanLine(y);
            for (int x = 0; x < width; ++x)
                out[x] = sample(in, x, p.depth);
        }
        m_image = image;
        return;
    }
    QImage image(width, int(lines), QImage::Format_RGB888);
    image.fill(Qt::black);
    for (const Frame& frame : m_frames) {
        const SANE_Parameters& f = frame.parameters;
        const int channel = channelOf(f.format);
        for (int y = 0; y < lines; ++y) {
            const auto* in = reinterpret_cast<const uchar*>(frame.data.constData()) + qsizetype(y) * f.bytes_per_line;
            uchar* out = image.scanLine(y);
            for (int x = 0; x < width; ++x) {
                if (channel < 0) {
                    for (int c = 0; c < 3; ++c)
                        out[3 * x + c] = sample(in, 3 * x + c, f.depth);
                } else {
                    out[3 * x + channel] = sample(in, x, f.depth);
                }
            }
        }
    }
    m_image = image;
}

} // namespace velmora
