#include "platform/xlsx/XlsxPartFile.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velmora::xlsxfile {

namespace {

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

// A temporary file's 0600 had kept exported workbooks from the other users of a shared folder.
QString createPartFile(const QString& target, QString* error)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString name = QStringLiteral("%1.%2.part")
                                 .arg(target)
                                 .arg(QRandomGenerator::global()->bounded(0x1000000), 6, 16, QLatin1Char('0'));
        const int fd = ::open(QFile::encodeName(name).constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
        if (fd >= 0) {
            ::close(fd);
            return name;
        }
        if (errno != EEXIST)
            break;
    }
    *error = systemError();
    return QString();
}

QString putInPlace(const QString& part, const QString& target)
{
    const auto failed = [&part] {
        const QString reason = systemError();
        QFile::remove(part);
        return reason;
    };
    // A workbook exported again keeps the permissions the file it replaces has.
    struct stat old {};
    if (::stat(QFile::encodeName(target).constData(), &old) == 0
        && ::chmod(QFile::encodeName(part).constData(), old.st_mode & 07777) != 0)
        return failed();
    if (!syncFile(part))
        return failed();
    if (std::rename(QFile::encodeName(part).constData(), QFile::encodeName(target).constData()) != 0)
        return failed();
    syncFolder(QFileInfo(target).absolutePath());
    return QString();
}

} // namespace velmora::xlsxfile
