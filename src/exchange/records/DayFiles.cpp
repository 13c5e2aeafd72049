#include "exchange/records/DayFiles.h"

#include "exchange/link/ProgramDateSource.h"
#include "platform/CodePage.h"
#include "platform/Errors.h"
#include "platform/FormatSettings.h"
#include "platform/ProgramFolder.h"

#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>

#include <unistd.h>

namespace velmora {
namespace {

const QRegularExpression& lineEnd()
{
    static const QRegularExpression pattern(QStringLiteral("\r\n|\r|\n"));
    return pattern;
}

QByteArray fileText(const QStringList& lines)
{
    QString text;
    for (const QString& line : lines) {
        text += line;
        text += QLatin1String("\r\n");
    }
    return CodePage::fromUnicode(text);
}

[[noreturn]] void raiseFileError(const QString& path, const QString& reason)
{
    throw AppError(QStringLiteral("%1 dosyası yazılamadı: %2").arg(path, reason));
}

} // namespace

DayFiles::DayFiles(const ProgramDateSource& programDate)
    : m_programDate(programDate)
{
    updatePtarih();
}

bool DayFiles::updatePtarih()
{
    const QString ptarih = formatShortDate(m_programDate.programDate());
    if (ptarih == m_ptarih)
        return false;
    m_ptarih = ptarih;
    return true;
}

QString DayFiles::filePath(const QString& extension) const
{
    return programPath(QStringLiteral("Actions\\") + m_ptarih + extension);
}

QStringList DayFiles::load(const QString& extension) const
{
    const QString path = filePath(extension);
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

void DayFiles::save(const QString& extension, const QStringList& lines) const
{
    ensureProgramSubFolder(QStringLiteral("Actions"));
    const QString path = filePath(extension);
    // Written aside and renamed over the old file, so a failure never leaves half a list.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        raiseFileError(path, file.errorString());
    file.write(fileText(lines));
    if (!file.commit())
        raiseFileError(path, file.errorString());
}

void DayFiles::append(const QString& extension, const QStringList& lines) const
{
    ensureProgramSubFolder(QStringLiteral("Actions"));
    const QString path = filePath(extension);
    QFile file(path);
    if (!file.open(QIODevice::Append))
        raiseFileError(path, file.errorString());
    const QByteArray bytes = fileText(lines);
    if (file.write(bytes) != bytes.size() || !file.flush())
        raiseFileError(path, file.errorString());
    // On the disk, not only in the system's buffers: the caller acknowledges what it kept.
    if (::fdatasync(file.handle()) != 0)
        raiseFileError(path, QStringLiteral("fdatasync"));
}

QStringList DayFiles::addedLines(const QString& text)
{
    return text.split(lineEnd());
}

} // namespace velmora
