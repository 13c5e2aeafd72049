#include "platform/FileWriter.h"

#include "platform/SideFiles.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velmora {
namespace {

FileWriter& systemWriter()
{
    static FileWriter writer;
    return writer;
}

FileWriter* installed = nullptr;

QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

QString reasonOf(const QFileDevice& file)
{
    return file.errorString().isEmpty() ? QStringLiteral("yazılamadı") : file.errorString();
}

// Why a write or sync failed: the system's reason when the failing call left one, as a write
// the disk cut short (full, or past the file-size limit) leaves Qt with none of its own.
QString writeFailure(const QFileDevice& file, int systemCode)
{
    return systemCode != 0 ? QString::fromLocal8Bit(std::strerror(systemCode)) : reasonOf(file);
}

QByteArray nativeName(const QString& path)
{
    return QFile::encodeName(path);
}

// "<file>.XXXXXX.new": a new content of the file while it is written.
const QLatin1String AsideEnd(".new");

// The new content of a file, written beside it under "<file>.XXXXXX.new" and renamed over the
// file when complete. It holds an exclusive lock from just after it is created until the
// writer is done, so what a killed writer left is told apart from a live writer's file.
class AsideFile {
public:
    explicit AsideFile(const QString& path) : m_path(path) {}
    ~AsideFile()
    {
        if (!m_name.isEmpty())
            ::unlink(nativeName(m_name).constData());
        if (m_fd >= 0)
            ::close(m_fd);
    }
    AsideFile(const AsideFile&) = delete;
    AsideFile& operator=(const AsideFile&) = delete;

    const QString& name() const { return m_name; }

    bool open(QString* error)
    {
        m_fd = sidefiles::createLocked(m_path, AsideEnd, &m_name);
        return m_fd >= 0 || fail(error);
    }

    // Renames the complete content over the file, with the permissions of the file it replaces
    // (a file kept from other users stays so).
    bool putInPlace(QString* error)
    {
        struct stat old {};
        if (::stat(nativeName(m_path).constData(), &old) == 0 && ::fchmod(m_fd, old.st_mode & 07777) != 0)
            return fail(error);
        if (std::rename(nativeName(m_name).constData(), nativeName(m_path).constData()) != 0)
            return fail(error);
        m_name.clear();
        return true;
    }

private:
    static bool fail(QString* error)
    {
        *error = systemError();
        return false;
    }

    QString m_path;
    QString m_name;
    int m_fd = -1;
};

} // namespace

bool FileWriter::write(QFileDevice& file, QByteArrayView bytes)
{
    return file.write(bytes.data(), bytes.size()) == bytes.size() && file.flush();
}

bool FileWriter::sync(QFileDevice& file)
{
    return file.flush() && ::fdatasync(file.handle()) == 0;
}

bool FileWriter::reserve(QFileDevice& file, qint64 bytes)
{
    if (bytes <= 0)
        return true;
    return ::fallocate(file.handle(), FALLOC_FL_KEEP_SIZE, file.size(), bytes) == 0;
}

bool FileWriter::reserveFile(const QString& path, qint64 bytes, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::Append)) {
        *error = reasonOf(file);
        return false;
    }
    if (current().reserve(file, bytes))
        return true;
    *error = systemError();
    return false;
}

FileWriter& FileWriter::current()
{
    return installed ? *installed : systemWriter();
}

void FileWriter::setCurrent(FileWriter* writer)
{
    installed = writer;
}

bool FileWriter::syncFile(const QString& path, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite)) {
        *error = reasonOf(file);
        return false;
    }
    errno = 0;
    if (current().sync(file))
        return true;
    *error = writeFailure(file, errno);
    return false;
}

bool FileWriter::syncFolder(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool done = ::fsync(fd) == 0;
    ::close(fd);
    return done;
}

bool FileWriter::appendFile(const QString& path, QByteArrayView bytes, bool syncNow, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::Append)) {
        *error = reasonOf(file);
        return false;
    }
    const qint64 before = file.size();
    FileWriter& writer = current();
    errno = 0;
    if (writer.write(file, bytes) && (!syncNow || writer.sync(file)))
        return true;
    *error = writeFailure(file, errno);
    // Half a line would join the next one: the file goes back to its old end.
    file.close();
    if (!file.resize(before))
        *error += QStringLiteral(" / ") + file.errorString();
    return false;
}

bool FileWriter::replaceFile(const QString& path, QByteArrayView bytes, bool syncNow, QString* error)
{
    return replaceFile(path, [bytes](const Put& put) { put(bytes); }, syncNow, error);
}

bool FileWriter::replaceFile(const QString& path, const std::function<void(const Put& put)>& fill, bool syncNow,
                             QString* error)
{
    const QString folder = QFileInfo(path).absolutePath();
    sidefiles::removeStale(path, AsideEnd);
    AsideFile aside(path);
    if (!aside.open(error))
        return false;
    QFile file(aside.name());
    if (!file.open(QIODevice::WriteOnly)) {
        *error = reasonOf(file);
        return false;
    }
    FileWriter& writer = current();
    bool written = true;
    int failure = 0;
    fill([&](QByteArrayView part) {
        errno = 0;
        written = written && writer.write(file, part);
        if (!written && failure == 0)
            failure = errno;
        return written;
    });
    errno = 0;
    if (written && syncNow && !writer.sync(file)) {
        written = false;
        failure = errno;
    }
    if (!written) {
        *error = writeFailure(file, failure);
        return false;
    }
    file.close();
    if (!aside.putInPlace(error))
        return false;
    if (syncNow && !syncFolder(folder)) {
        *error = systemError();
        return false;
    }
    return true;
}

} // namespace velmora
