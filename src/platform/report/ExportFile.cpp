/*
 * Helpers for writing export files: replacing a file, naming one beside it, deleting those already
 * written and replacing control characters in text.
 */
#include "platform/report/ExportFile.h"

#include "platform/Errors.h"
#include "platform/FileWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace velmora::report::ExportFile {

void write(const QString& path, const QByteArray& bytes)
{
    QString reason;
    if (!FileWriter::replaceFile(path, bytes, true, &reason))
        throw AppError(QStringLiteral("Dışa aktarma dosyası yazılamadı: %1 (%2)").arg(QDir::toNativeSeparators(path), reason));
}

QString sibling(const QString& path, const QString& suffix, const QString& extension)
{
    const QFileInfo info(path);
    // Only the last extension is dropped: "rapor.v2.html" with "_2" and "png" gives
    // "rapor.v2_2.png".
    return info.dir().filePath(info.completeBaseName() + suffix + QLatin1Char('.') + extension);
}

void removeAll(const QStringList& paths)
{
    // The result of each removal is ignored, so a file that is already gone does not stop the
    // rest.
    for (const QString& path : paths)
        QFile::remove(path);
}

QString documentText(const QString& text)
{
    QString out = text;
    for (QChar& c : out) {
        if (c.category() == QChar::Other_Control && c != u'\t' && c != u'\n' && c != u'\r')
            c = QChar(QChar::ReplacementCharacter);
    }
    return out;
}

} // namespace velmora::report::ExportFile
