#include "reports/export/CsvExport.h"

#include "platform/CodePage.h"
#include "platform/Errors.h"
#include "reports/text/ReportRowSource.h"

#include <QDir>
#include <QSaveFile>

#include <algorithm>

namespace velmora {

namespace {

// Text is encoded and written in pieces of about this many characters.
constexpr qsizetype ChunkSize = 1 << 18;

[[noreturn]] void fail(const QString& path, const QString& reason)
{
    throw AppError(QStringLiteral("CSV dosyası yazılamadı: %1\n%2").arg(QDir::toNativeSeparators(path), reason));
}

} // namespace

QString CsvExport::fileNameOf(const QString& fileName)
{
    const qsizetype slash = std::max(fileName.lastIndexOf(QLatin1Char('/')), fileName.lastIndexOf(QLatin1Char('\\')));
    QString name = fileName.mid(slash + 1).toUpper();
    for (const QString& extension : {QStringLiteral(".XLSX"), QStringLiteral(".XLS"), QStringLiteral(".RPR")})
        name.remove(extension);
    return fileName.left(slash + 1) + name + QStringLiteral(".csv");
}

QString CsvExport::quoted(const QString& value)
{
    QString result;
    result.reserve(value.size() + 3);
    result += QLatin1Char('"');
    for (QChar c : value) {
        if (c == QLatin1Char('"'))
            result += QLatin1Char('"');
        result += c;
    }
    result += QStringLiteral("\";");
    return result;
}

QString CsvExport::write(const QString& fileName, ReportRowSource& data)
{
    const QString path = fileNameOf(fileName);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        fail(path, file.errorString());

    QString text;
    text.reserve(ChunkSize + 4096);
    auto flush = [&] {
        const QByteArray bytes = CodePage::fromUnicode(text);
        if (file.write(bytes) != bytes.size()) {
            const QString reason = file.errorString();
            file.cancelWriting();
            fail(path, reason);
        }
        text.clear();
    };

    const int fields = data.fieldCount();
    for (int i = 0; i < fields; ++i)
        text += quoted(data.fieldName(i));
    text += QStringLiteral("\r\n");
    for (data.first(); !data.eof(); data.next()) {
        for (int i = 0; i < fields; ++i)
            text += quoted(data.fieldText(i));
        text += QStringLiteral("\r\n");
        if (text.size() >= ChunkSize)
            flush();
    }
    flush();
    if (!file.commit())
        fail(path, file.errorString());
    return path;
}

} // namespace velmora
