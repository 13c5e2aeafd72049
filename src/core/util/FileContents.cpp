#include "core/util/FileContents.h"

#include "core/ui/Messages.h"
#include "platform/Errors.h"

#include <QFile>

namespace velmora {

void CopyFileContents(const QString& source, const QString& dest)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        throw AppError(QStringLiteral("'%1' dosyası açılamadı: %2").arg(source, in.errorString()));
    QFile out(dest);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw AppError(QStringLiteral("'%1' dosyası oluşturulamadı: %2").arg(dest, out.errorString()));
    constexpr qint64 ChunkSize = 64 * 1024;
    while (!in.atEnd()) {
        const QByteArray chunk = in.read(ChunkSize);
        if (chunk.isEmpty() && in.error() != QFileDevice::NoError) {
            ShowMsg(QStringLiteral("'%1' dosyası okunamadı: %2").arg(source, in.errorString()));
            return;
        }
        if (out.write(chunk) != chunk.size()) {
            ShowMsg(QStringLiteral("'%1' dosyasına yazılamadı: %2").arg(dest, out.errorString()));
            return;
        }
    }
    if (!out.flush())
        ShowMsg(QStringLiteral("'%1' dosyasına yazılamadı: %2").arg(dest, out.errorString()));
}

} // namespace velmora
