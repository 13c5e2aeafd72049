#include "core/util/FileContents.h"

#include "core/feedback/Messages.h"
#include "platform/Errors.h"
#include "platform/FileWriter.h"

#include <QFile>
#include <QSaveFile>

namespace velmora {

void CopyFileContents(const QString& source, const QString& dest)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        throw AppError(QStringLiteral("'%1' dosyası açılamadı: %2").arg(source, in.errorString()));
    // Copied beside dest and renamed over it once whole: a copy that fails (a full disk)
    // leaves dest as it was, never a part of source in its place.
    QSaveFile out(dest);
    if (!out.open(QIODevice::WriteOnly))
        throw AppError(QStringLiteral("'%1' dosyası oluşturulamadı: %2").arg(dest, out.errorString()));
    constexpr qint64 ChunkSize = 64 * 1024;
    while (!in.atEnd()) {
        const QByteArray chunk = in.read(ChunkSize);
        if (chunk.isEmpty() && in.error() != QFileDevice::NoError) {
            ShowMsg(QStringLiteral("'%1' dosyası okunamadı: %2").arg(source, in.errorString()));
            return;
        }
        if (!FileWriter::current().write(out, chunk)) {
            ShowMsg(QStringLiteral("'%1' dosyasına yazılamadı: %2").arg(dest, out.errorString()));
            return;
        }
    }
    if (!out.commit())
        ShowMsg(QStringLiteral("'%1' dosyasına yazılamadı: %2").arg(dest, out.errorString()));
}

} // namespace velmora
