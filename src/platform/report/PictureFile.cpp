#include "platform/report/PictureFile.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velmora::report::PictureFile {

namespace {

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

QString tooLarge(qint64 limit)
{
    return QStringLiteral("dosya %1 MB sınırından büyük").arg(limit / (1024 * 1024));
}

// Refuses what is no regular file (a device, FIFO or socket) or is larger than limit; empty
// when it may be read.
QString refusal(const struct stat& info, qint64 limit)
{
    if (!S_ISREG(info.st_mode))
        return QStringLiteral("düz bir dosya değil");
    if (info.st_size > limit)
        return tooLarge(limit);
    return QString();
}

class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

} // namespace

Outcome read(const QString& path, QByteArray* data, QString* why, qint64 limit)
{
    const auto refused = [why](const QString& reason) {
        *why = reason;
        return Outcome::Refused;
    };
    const QByteArray name = QFile::encodeName(path);
    // Looked at before the open too: opening a device may itself do something.
    struct stat before {};
    if (::stat(name.constData(), &before) != 0)
        return errno == ENOENT || errno == ENOTDIR ? Outcome::Missing : refused(systemReason(errno));
    if (const QString reason = refusal(before, limit); !reason.isEmpty())
        return refused(reason);
    const Descriptor fd(::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.get() < 0)
        return refused(systemReason(errno));
    struct stat opened {};
    if (::fstat(fd.get(), &opened) != 0)
        return refused(systemReason(errno));
    if (const QString reason = refusal(opened, limit); !reason.isEmpty())
        return refused(reason);
    // One more byte than the limit tells a file that grew since it was looked at.
    QByteArray bytes(qsizetype(opened.st_size) + 1, Qt::Uninitialized);
    qsizetype total = 0;
    while (total < bytes.size()) {
        const ssize_t got = ::read(fd.get(), bytes.data() + total, size_t(bytes.size() - total));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return refused(systemReason(errno));
        if (got == 0)
            break;
        total += got;
        if (total == bytes.size() && total <= limit)
            bytes.resize(std::min<qsizetype>(qsizetype(limit) + 1, bytes.size() * 2));
    }
    if (total > limit)
        return refused(tooLarge(limit));
    bytes.resize(total);
    *data = std::move(bytes);
    return Outcome::Read;
}

} // namespace velmora::report::PictureFile
