#include "platform/FileWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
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
constexpr int AsideMarkLength = 6;

QString asideName(const QString& path)
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString mark;
    for (int i = 0; i < AsideMarkLength; ++i)
        mark += QLatin1Char(letters[QRandomGenerator::global()->bounded(int(sizeof letters) - 1)]);
    return path + QLatin1Char('.') + mark + AsideEnd;
}

bool isAsideNameOf(const QString& name, const QString& fileName)
{
    if (name.size() != fileName.size() + 1 + AsideMarkLength + AsideEnd.size() || !name.startsWith(fileName)
        || name.at(fileName.size()) != QLatin1Char('.') || !name.endsWith(AsideEnd))
        return false;
    for (qsizetype i = fileName.size() + 1; i <= fileName.size() + AsideMarkLength; ++i)
        if (!name.at(i).isLetterOrNumber() || name.at(i).unicode() > 0x7f)
            return false;
    return true;
}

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
        for (int attempt = 0; attempt < 100; ++attempt) {
            const QString name = asideName(m_path);
            m_fd = ::open(nativeName(name).constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
            if (m_fd >= 0) {
                m_name = name;
                return prepare(error);
            }
            if (errno != EEXIST)
                return fail(error);
        }
        return fail(error);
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
    bool prepare(QString* error) { return ::flock(m_fd, LOCK_EX) == 0 || fail(error); }

    static bool fail(QString* error)
    {
        *error = systemError();
        return false;
    }

    QString m_path;
    QString m_name;
    int m_fd = -1;
};

// Removes what writers of this file that were killed left beside it: a name no process holds
// the lock of. An empty file of the last minute may be a writer between creating and locking.
void removeStaleAside(const QString& path)
{
    const QFileInfo info(path);
    const QString fileName = info.fileName();
    const QDir folder(info.absolutePath());
    const QStringList names = folder.entryList({fileName + QStringLiteral(".*") + AsideEnd},
                                               QDir::Files | QDir::Hidden | QDir::System | QDir::CaseSensitive);
    for (const QString& name : names) {
        if (!isAsideNameOf(name, fileName))
            continue;
        const QByteArray native = nativeName(folder.filePath(name));
        const int fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0)
            continue;
        struct stat held {};
        struct stat named {};
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &held) == 0 && ::lstat(native.constData(), &named) == 0
            && held.st_ino == named.st_ino && held.st_dev == named.st_dev
            && (held.st_size > 0 || held.st_mtim.tv_sec < ::time(nullptr) - 60))
            ::unlink(native.constData());
        ::close(fd);
    }
}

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
    const QString folder = QFileInfo(path).absolutePath();
    removeStaleAside(path);
    AsideFile aside(path);
    if (!aside.open(error))
        return false;
    QFile file(aside.name());
    if (!file.open(QIODevice::WriteOnly)) {
        *error = reasonOf(file);
        return false;
    }
    FileWriter& writer = current();
    errno = 0;
    const bool written = writer.write(file, bytes) && (!syncNow || writer.sync(file));
    if (!written) {
        *error = writeFailure(file, errno);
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
