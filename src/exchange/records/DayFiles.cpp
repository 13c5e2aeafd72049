#include "exchange/records/DayFiles.h"

#include "exchange/link/ProgramDateSource.h"
#include "platform/CodePage.h"
#include "platform/Errors.h"
#include "platform/FileWriter.h"
#include "platform/FormatSettings.h"
#include "platform/ProgramFolder.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <cstring>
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

QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

// The program writes code page 1254; a file saved from an editor, or lines added to it there,
// may be UTF-8. Each line is read as what it is.
QString decodeLines(const QByteArray& bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF") || bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF"))
        return CodePage::decodeText(bytes);
    QString text;
    text.reserve(bytes.size());
    qsizetype start = 0;
    for (;;) {
        qsizetype end = start;
        while (end < bytes.size() && bytes.at(end) != '\r' && bytes.at(end) != '\n')
            ++end;
        const QByteArray line = bytes.sliced(start, end - start);
        text += CodePage::isUnmarkedUtf8(line) ? QString::fromUtf8(line) : CodePage::toUnicode(line);
        if (end == bytes.size())
            return text;
        text += QLatin1Char(bytes.at(end));
        start = end + 1;
    }
}

bool endsLine(char c)
{
    return c == '\n' || c == '\r';
}

} // namespace

struct DayFiles::Appender {
    QFile file;
    quint64 inode = 0;
    qint64 size = 0;       // the file's length as this appender last left or found it
    bool lineEnded = true; // the file is empty or ends with a line end

    // Whether the file ends with a line end, read from its last byte.
    bool readLineEnd()
    {
        if (size == 0)
            return true;
        char last = 0;
        return ::pread(file.handle(), &last, 1, size - 1) == 1 && endsLine(last);
    }
};

DayFiles::DayFiles(const ProgramDateSource& programDate)
    : m_programDate(programDate)
{
    updatePtarih();
}

DayFiles::~DayFiles() = default;

bool DayFiles::updatePtarih()
{
    const QDate date = m_programDate.programDate();
    const QString ptarih = formatShortDate(date);
    m_date = date;
    if (ptarih == m_ptarih)
        return false;
    m_ptarih = ptarih;
    m_paths.clear();
    m_appenders.clear();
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
    m_appenders.clear();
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
    const QString text = decodeLines(file.readAll());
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
    closeAppender(extension);
    // Written aside and renamed over the old file: never half a list, and a failed write
    // leaves the old file as it was.
    QString error;
    if (!FileWriter::replaceFile(path, bytes, sync == Sync::Now, &error))
        raiseFileError(path, error);
    if (sync == Sync::Now)
        m_namesSynced.insert(extension);
    noteWritten(path);
}

void DayFiles::append(const QString& extension, const QStringList& lines, Sync sync) const
{
    appendBytes(extension, fileText(lines), sync);
}

DayFiles::Appender* DayFiles::appender(const QString& extension, QString* error) const
{
    const QString path = filePath(extension);
    struct stat info {};
    const bool exists = ::stat(QFile::encodeName(path).constData(), &info) == 0;
    auto it = m_appenders.find(extension);
    if (it != m_appenders.end() && (!exists || quint64(info.st_ino) != (*it)->inode)) {
        m_appenders.erase(it); // replaced or removed since: its name leads elsewhere
        it = m_appenders.end();
    }
    if (it == m_appenders.end()) {
        auto opened = std::make_shared<Appender>();
        opened->file.setFileName(path);
        // Unbuffered: a failed write leaves nothing behind to be written at the close.
        if (!opened->file.open(QIODevice::ReadWrite | QIODevice::Append | QIODevice::Unbuffered)) {
            *error = opened->file.errorString();
            return nullptr;
        }
        struct stat openedInfo {};
        if (::fstat(opened->file.handle(), &openedInfo) != 0) {
            *error = systemError();
            return nullptr;
        }
        opened->inode = quint64(openedInfo.st_ino);
        opened->size = qint64(openedInfo.st_size);
        opened->lineEnded = opened->readLineEnd();
        it = m_appenders.insert(extension, opened);
        return it->get();
    }
    Appender* a = it->get();
    if (qint64(info.st_size) != a->size) { // written by someone else meanwhile
        a->size = qint64(info.st_size);
        a->lineEnded = a->readLineEnd();
    }
    return a;
}

void DayFiles::closeAppender(const QString& extension) const
{
    m_appenders.remove(extension);
}

void DayFiles::appendBytes(const QString& extension, const QByteArray& bytes, Sync sync) const
{
    ensureFolder();
    const QString path = filePath(extension);
    QString error;
    Appender* a = appender(extension, &error);
    if (!a)
        raiseFileError(path, error);
    const QByteArray written = a->lineEnded || bytes.isEmpty() ? bytes : QByteArrayLiteral("\r\n") + bytes;
    FileWriter& writer = FileWriter::current();
    // On the disk, not only in the system's buffers, when asked: the caller acknowledges
    // what it kept.
    errno = 0;
    if (!writer.write(a->file, written) || (sync == Sync::Now && !writer.sync(a->file))) {
        const int code = errno;
        error = code != 0 ? QString::fromLocal8Bit(std::strerror(code)) : a->file.errorString();
        // Half a line would join the next one: the file goes back to its old end.
        if (::ftruncate(a->file.handle(), a->size) != 0)
            error += QStringLiteral(" / ") + systemError();
        closeAppender(extension);
        raiseFileError(path, error);
    }
    a->size += written.size();
    if (!written.isEmpty())
        a->lineEnded = endsLine(written.back());
    noteWritten(path);
}

void DayFiles::reserve(const QString& extension, qint64 bytes) const
{
    ensureFolder();
    const QString path = filePath(extension);
    QString error;
    Appender* a = appender(extension, &error);
    if (!a)
        raiseFileError(path, error);
    if (bytes > 0 && !FileWriter::current().reserve(a->file, bytes))
        raiseFileError(path, systemError());
}

void DayFiles::sync(const QString& extension) const
{
    if (!QFile::exists(filePath(extension)))
        return;
    const QString path = filePath(extension);
    QString error;
    Appender* a = appender(extension, &error);
    errno = 0;
    if (!a || !FileWriter::current().sync(a->file)) {
        if (a)
            error = errno != 0 ? systemError() : a->file.errorString();
        raiseFileError(path, error);
    }
    if (!m_namesSynced.contains(extension)) {
        if (!FileWriter::syncFolder(QFileInfo(path).absolutePath()))
            raiseFileError(path, systemError());
        m_namesSynced.insert(extension);
    }
    noteWritten(path);
}

void DayFiles::raiseFileError(const QString& path, const QString& reason) const
{
    const QString message = QStringLiteral("%1 dosyası yazılamadı: %2").arg(path, reason);
    m_faults.insert(path, message);
    showFault(message);
    throw AppError(message);
}

void DayFiles::noteWritten(const QString& path) const
{
    if (!m_faults.remove(path))
        return;
    // Another file that could not be written is still not on the disk.
    showFault(m_faults.isEmpty() ? QString() : m_faults.last());
}

void DayFiles::showFault(const QString& message) const
{
    if (message == m_fault)
        return;
    m_fault = message;
    if (m_faultChanged)
        m_faultChanged(m_fault);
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
