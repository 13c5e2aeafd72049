#include "exchange/records/DayFiles.h"

#include "exchange/link/ProgramDateSource.h"
#include "platform/CodePage.h"
#include "platform/Errors.h"
#include "platform/FormatSettings.h"
#include "platform/ProgramFolder.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velmora {
namespace {

const QString ActionsFolder = QStringLiteral("Actions");

const QRegularExpression& lineEnd()
{
    static const QRegularExpression pattern(QStringLiteral("\r\n|\r|\n"));
    return pattern;
}

[[noreturn]] void raiseFileError(const QString& path, const QString& reason)
{
    throw AppError(QStringLiteral("%1 dosyası yazılamadı: %2").arg(path, reason));
}

QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

// Syncs a file's data, or a folder's entries (a rename is on the disk once its folder is).
bool syncPath(const QString& path, bool folder)
{
    const int fd = ::open(QFile::encodeName(path).constData(), (folder ? O_RDONLY | O_DIRECTORY : O_WRONLY) | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool done = (folder ? ::fsync(fd) : ::fdatasync(fd)) == 0;
    ::close(fd);
    return done;
}

} // namespace

DayFiles::DayFiles(const ProgramDateSource& programDate)
    : m_programDate(programDate)
{
    updatePtarih();
}

bool DayFiles::updatePtarih()
{
    const QDate date = m_programDate.programDate();
    const QString ptarih = formatShortDate(date);
    m_date = date;
    if (ptarih == m_ptarih)
        return false;
    m_ptarih = ptarih;
    m_paths.clear();
    m_namesSynced.clear();
    m_folderReady = false;
    return true;
}

QString DayFiles::filePathOf(const QString& ptarih, const QString& extension) const
{
    return programPath(ActionsFolder + QLatin1Char('\\') + ptarih + extension);
}

QString DayFiles::filePath(const QString& extension) const
{
    auto it = m_paths.constFind(extension);
    if (it == m_paths.cend())
        it = m_paths.insert(extension, filePathOf(m_ptarih, extension));
    return *it;
}

void DayFiles::ensureFolder() const
{
    if (m_folderReady)
        return;
    ensureProgramSubFolder(ActionsFolder);
    // A name resolved before the folder existed may be spelled otherwise now.
    m_paths.clear();
    m_folderReady = true;
}

QStringList DayFiles::load(const QString& extension) const
{
    return loadFile(filePath(extension));
}

QStringList DayFiles::loadFile(const QString& path)
{
    QFile file(path);
    if (!file.exists())
        return {};
    if (!file.open(QIODevice::ReadOnly))
        throw AppError(QStringLiteral("%1 dosyası okunamadı: %2").arg(path, file.errorString()));
    const QString text = CodePage::decodeText(file.readAll());
    if (file.error() != QFileDevice::NoError)
        throw AppError(QStringLiteral("%1 dosyası okunamadı: %2").arg(path, file.errorString()));
    QStringList lines = text.split(lineEnd());
    // The line end after the last line closes it; it does not start another.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

DayFiles::Stamp DayFiles::stamp(const QString& extension) const
{
    struct stat info {};
    if (::stat(QFile::encodeName(filePath(extension)).constData(), &info) != 0)
        return {};
    return Stamp{true, qint64(info.st_size), qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec,
                 quint64(info.st_ino)};
}

void DayFiles::save(const QString& extension, const QStringList& lines) const
{
    saveBytes(extension, fileText(lines), Sync::Now);
}

void DayFiles::saveBytes(const QString& extension, const QByteArray& bytes, Sync sync) const
{
    ensureFolder();
    const QString path = filePath(extension);
    m_namesSynced.remove(extension); // renamed over: a new name in the folder
    if (sync == Sync::Now) {
        // Written aside, synced and renamed over the old file: never half a list.
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            raiseFileError(path, file.errorString());
        file.write(bytes);
        if (!file.commit())
            raiseFileError(path, file.errorString());
        return;
    }
    // Renamed over the old file as well, only without waiting for the disk.
    const QString aside = path + QStringLiteral(".new");
    QFile file(aside);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        raiseFileError(path, file.errorString());
    const bool written = file.write(bytes) == bytes.size() && file.flush();
    const QString error = file.errorString();
    file.close();
    if (!written || std::rename(QFile::encodeName(aside).constData(), QFile::encodeName(path).constData()) != 0) {
        const QString reason = written ? systemError() : error;
        QFile::remove(aside);
        raiseFileError(path, reason);
    }
}

void DayFiles::append(const QString& extension, const QStringList& lines, Sync sync) const
{
    ensureFolder();
    const QString path = filePath(extension);
    QFile file(path);
    if (!file.open(QIODevice::Append))
        raiseFileError(path, file.errorString());
    const QByteArray bytes = fileText(lines);
    if (file.write(bytes) != bytes.size() || !file.flush())
        raiseFileError(path, file.errorString());
    // On the disk, not only in the system's buffers: the caller acknowledges what it kept.
    if (sync == Sync::Now && ::fdatasync(file.handle()) != 0)
        raiseFileError(path, QStringLiteral("fdatasync"));
}

void DayFiles::sync(const QString& extension) const
{
    const QString path = filePath(extension);
    if (!QFile::exists(path))
        return;
    if (!syncPath(path, false))
        raiseFileError(path, systemError());
    if (m_namesSynced.contains(extension))
        return;
    if (!syncPath(QFileInfo(path).absolutePath(), true))
        raiseFileError(path, systemError());
    m_namesSynced.insert(extension);
}

QByteArray DayFiles::fileText(const QStringList& lines)
{
    QString text;
    for (const QString& line : lines) {
        text += line;
        text += QLatin1String("\r\n");
    }
    return CodePage::fromUnicode(text);
}

QStringList DayFiles::addedLines(const QString& text)
{
    return text.split(lineEnd());
}

} // namespace velmora
