#include "platform/report/PdfExport.h"

#include "platform/report/ExportFile.h"
#include "platform/report/PdfDocument.h"

#include <QBuffer>

#include <optional>

namespace velmora::report {

PdfPageStream::PdfPageStream(QIODevice& device, const PdfExportSettings& settings)
    : m_document(std::make_unique<PdfDocument>(device, settings))
{
}

PdfPageStream::~PdfPageStream() = default;

void PdfPageStream::add(const PreparedPage& page)
{
    m_document->add(page);
}

void PdfPageStream::finish()
{
    m_document->finish();
}

int PdfPageStream::pageCount() const
{
    return m_document->pageCount();
}

namespace {

// The document's bytes; none when fill() abandons it.
std::optional<QByteArray> streamed(const std::function<void(PdfPageStream&)>& fill, const PdfExportSettings& settings)
{
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        PdfPageStream stream(buffer, settings);
        fill(stream);
        if (stream.abandoned())
            return std::nullopt;
        stream.finish();
    }
    return bytes;
}

} // namespace

QByteArray PdfExport::toBytes(const PreparedReport& report, const PdfExportSettings& settings)
{
    return *streamed(
        [&](PdfPageStream& stream) {
            for (const PreparedPage& page : report.pages)
                stream.add(page);
        },
        settings);
}

void PdfExport::write(const PreparedReport& report, const QString& path, const PdfExportSettings& settings)
{
    ExportFile::write(path, toBytes(report, settings));
}

bool PdfExport::write(const QString& path, const std::function<void(PdfPageStream&)>& fill,
                      const PdfExportSettings& settings)
{
    const std::optional<QByteArray> bytes = streamed(fill, settings);
    if (!bytes)
        return false;
    ExportFile::write(path, *bytes);
    return true;
}

} // namespace velmora::report
