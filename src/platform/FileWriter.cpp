#include "platform/FileWriter.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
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
    if (writer.write(file, bytes) && (!syncNow || writer.sync(file)))
        return true;
    *error = reasonOf(file);
    // Half a line would join the next one: the file goes back to its old end.
    file.close();
    if (!file.resize(before))
        *error += QStringLiteral(" / ") + file.errorString();
    return false;
}

bool FileWriter::replaceFile(const QString& path, QByteArrayView bytes, bool syncNow, QString* error)
{
    const QString aside = path + QStringLiteral(".new");
    QFile file(aside);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        *error = reasonOf(file);
        return false;
    }
    FileWriter& writer = current();
    const bool written = writer.write(file, bytes) && (!syncNow || writer.sync(file));
    if (!written)
        *error = reasonOf(file);
    file.close();
    if (written && std::rename(QFile::encodeName(aside).constData(), QFile::encodeName(path).constData()) == 0) {
        if (syncNow && !syncFolder(QFileInfo(path).absolutePath())) {
            *error = systemError();
            return false;
        }
        return true;
    }
    if (written)
        *error = systemError();
    QFile::remove(aside);
    return false;
}

} // namespace velmora
