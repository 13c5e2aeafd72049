#include "platform/report/PdfExport.h"

#include "platform/report/ExportFile.h"
#include "platform/report/PdfDocument.h"

#include <QBuffer>

#include <algorithm>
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
std::optional<QByteArray> streamed(const std::function<void(PdfPageStream&, QByteArray&)>& fill,
                                   const PdfExportSettings& settings)
{
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        PdfPageStream stream(buffer, settings);
        fill(stream, bytes);
        if (stream.abandoned())
            return std::nullopt;
        stream.finish();
    }
    return bytes;
}

// Pages written before the size of the whole is estimated from theirs, and the most room taken
// at once by that estimate (early pages with pictures that later pages only name can make it
// far too large).
constexpr size_t kSamplePages = 8;
constexpr qsizetype kMostRoom = 64 * 1024 * 1024;

} // namespace

QByteArray PdfExport::toBytes(const PreparedReport& report, const PdfExportSettings& settings)
{
    return *streamed(
        [&](PdfPageStream& stream, QByteArray& bytes) {
            const size_t pages = report.pages.size();
            for (size_t i = 0; i < pages; ++i) {
                stream.add(report.pages[i]);
                // Room for every page at once, a quarter more for pages heavier than the first and
                // for the fonts: doubling as it filled left each smaller block behind as freed memory
                // the process keeps (3.8 MB of 5.5 MB of PDF). Room never written is never taken.
                if (i + 1 == kSamplePages && pages > kSamplePages) {
                    const qsizetype room = bytes.size() / qsizetype(kSamplePages) * qsizetype(pages) * 5 / 4;
                    bytes.reserve(std::min(room, kMostRoom));
                }
            }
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
    const std::optional<QByteArray> bytes = streamed([&](PdfPageStream& stream, QByteArray&) { fill(stream); }, settings);
    if (!bytes)
        return false;
    ExportFile::write(path, *bytes);
    return true;
}

} // namespace velmora::report
