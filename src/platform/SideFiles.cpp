/*
 * Creates, locks and cleans up the temporary files that writers keep beside a target.
 * createLocked() draws names from newName() until one is free, then takes a flock on the open
 * descriptor. removeStale() finds names of the same form with isNameOf() and deletes those whose
 * lock it can get. The kernel drops a flock when its holder dies, so no record of live writers is
 * needed.
 */
#include "platform/SideFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velmora::sidefiles {

namespace {

constexpr int MarkLength = 6;

} // namespace

QString newName(const QString& target, QLatin1String end)
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString mark;
    // sizeof counts the terminating zero; less one, the bound is 62 and the index runs from 0 to
    // 61.
    for (int i = 0; i < MarkLength; ++i)
        mark += QLatin1Char(letters[QRandomGenerator::global()->bounded(int(sizeof letters) - 1)]);
    return target + QLatin1Char('.') + mark + end;
}

bool isNameOf(const QString& name, const QString& fileName, QLatin1String end)
{
    // The length is checked first, which keeps the at() calls below in range: for "a.db" and
    // ".tmp" a name must have 4 + 1 + 6 + 4 = 15 characters.
    if (name.size() != fileName.size() + 1 + MarkLength + end.size() || !name.startsWith(fileName)
        || name.at(fileName.size()) != QLatin1Char('.') || !name.endsWith(end))
        return false;
    // isLetterOrNumber() also accepts letters such as "ç", so the mark is held to ASCII as well.
    for (qsizetype i = fileName.size() + 1; i <= fileName.size() + MarkLength; ++i)
        if (!name.at(i).isLetterOrNumber() || name.at(i).unicode() > 0x7f)
            return false;
    return true;
}

int createLocked(const QString& target, QLatin1String end, QString* name)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString candidate = newName(target, end);
        // O_EXCL makes creation fail when the name exists, so two writers can't share a file;
        // EEXIST only leads to another random name.
        const int fd = ::open(QFile::encodeName(candidate).constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return -1;
        }
        if (::flock(fd, LOCK_EX) != 0) {
            // unlink and close may overwrite errno, and the caller needs the reason the lock
            // failed.
            const int reason = errno;
            ::unlink(QFile::encodeName(candidate).constData());
            ::close(fd);
            errno = reason;
            return -1;
        }
        *name = candidate;
        return fd;
    }
    errno = EEXIST;
    return -1;
}

void removeStale(const QString& target, QLatin1String end)
{
    const QFileInfo info(target);
    const QString fileName = info.fileName();
    const QDir folder(info.absolutePath());
    const QStringList names = folder.entryList({fileName + QStringLiteral(".*") + end},
                                               QDir::Files | QDir::Hidden | QDir::System | QDir::CaseSensitive);
    for (const QString& name : names) {
        // The wildcard lets a mark of any length through; only the exact form may be deleted.
        if (!isNameOf(name, fileName, end))
            continue;
        const QByteArray native = QFile::encodeName(folder.filePath(name));
        const int fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0)
            continue;
        // LOCK_NB skips a file in use instead of waiting for its writer. The name may have been
        // renamed away or reused between open and flock, so device and inode must still match the
        // locked file before the name is unlinked. An empty file goes only when its last change is
        // over 60 seconds old.
        struct stat held {};
        struct stat named {};
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &held) == 0 && ::lstat(native.constData(), &named) == 0
            && held.st_ino == named.st_ino && held.st_dev == named.st_dev
            && (held.st_size > 0 || held.st_mtim.tv_sec < ::time(nullptr) - 60))
            ::unlink(native.constData());
        ::close(fd);
    }
}

} // namespace velmora::sidefiles
