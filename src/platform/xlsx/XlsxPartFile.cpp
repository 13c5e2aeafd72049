#include "platform/xlsx/XlsxPartFile.h"

#include "platform/SideFiles.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velmora::xlsxfile {

namespace {

const QLatin1String PartEnd(".part");
const QLatin1String AsideEnd(".aside");

// Flushes a written file to the disk; false on failure.
bool syncFile(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    return ::close(fd) == 0 && synced;
}

void syncFolder(const QString& folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd); // the rename is durable once the folder is; a failure here loses nothing
        ::close(fd);
    }
}

} // namespace

QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

PartFile::~PartFile()
{
    discard();
}

// A temporary file's 0600 had kept exported workbooks from the other users of a shared folder.
bool PartFile::create(QString* error)
{
    discard();
    sidefiles::removeStale(m_target, PartEnd);
    m_lock = sidefiles::createLocked(m_target, PartEnd, &m_name);
    if (m_lock >= 0)
        return true;
    *error = systemError();
    m_name.clear();
    return false;
}

void PartFile::release()
{
    if (m_lock >= 0)
        ::close(m_lock);
    m_lock = -1;
    m_name.clear();
}

void PartFile::discard()
{
    if (!m_name.isEmpty())
        QFile::remove(m_name);
    release();
}

QString PartFile::putInPlace()
{
    const auto failed = [this] {
        const QString reason = systemError();
        discard();
        return reason;
    };
    // A workbook exported again keeps the permissions the file it replaces has.
    struct stat old {};
    if (::stat(QFile::encodeName(m_target).constData(), &old) == 0
        && ::chmod(QFile::encodeName(m_name).constData(), old.st_mode & 07777) != 0)
        return failed();
    if (!syncFile(m_name))
        return failed();
    if (std::rename(QFile::encodeName(m_name).constData(), QFile::encodeName(m_target).constData()) != 0)
        return failed();
    release();
    syncFolder(QFileInfo(m_target).absolutePath());
    return QString();
}

AsideFile::~AsideFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
    if (!m_name.isEmpty())
        QFile::remove(m_name);
}

bool AsideFile::create(QString* error)
{
    sidefiles::removeStale(m_target, AsideEnd);
    QString name;
    const int created = sidefiles::createLocked(m_target, AsideEnd, &name);
    if (created < 0) {
        *error = systemError();
        return false;
    }
    // Read back too, where it was created for writing only.
    m_fd = ::open(QFile::encodeName(name).constData(), O_RDWR | O_CLOEXEC);
    if (m_fd < 0)
        *error = systemError();
    if (!QFile::remove(name))
        m_name = name;
    ::close(created);
    return m_fd >= 0;
}

bool writeAll(int fd, const char* data, qint64 size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size_t(size));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        size -= written;
    }
    return true;
}

} // namespace velmora::xlsxfile
