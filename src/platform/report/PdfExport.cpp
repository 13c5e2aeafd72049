#include "platform/report/PdfExport.h"

#include "platform/report/ExportFile.h"
#include "platform/report/PdfDocument.h"

#include <QBuffer>
#include <QRegularExpression>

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

QByteArray PdfExport::withInformation(QByteArray pdf, const QString& author, const QString& subject)
{
    if (author.isEmpty() && subject.isEmpty())
        return pdf;
    const QString tail = QString::fromLatin1(pdf.right(4096));
    static const QRegularExpression startXref(QStringLiteral("startxref\\s+(\\d+)\\s+%%EOF\\s*$"));
    static const QRegularExpression trailer(QStringLiteral("trailer\\s*<<(.*?)>>\\s*startxref"),
                                            QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression sizeRe(QStringLiteral("/Size\\s+(\\d+)"));
    static const QRegularExpression rootRe(QStringLiteral("/Root\\s+(\\d+\\s+\\d+\\s+R)"));
    static const QRegularExpression infoRe(QStringLiteral("/Info\\s+(\\d+)\\s+0\\s+R"));
    const auto xrefMatch = startXref.match(tail);
    const auto trailerMatch = trailer.match(tail);
    if (!xrefMatch.hasMatch() || !trailerMatch.hasMatch())
        return pdf;
    const QString dict = trailerMatch.captured(1);
    const auto size = sizeRe.match(dict);
    const auto root = rootRe.match(dict);
    if (!size.hasMatch() || !root.hasMatch())
        return pdf;

    // The old information entries are kept: the new object repeats them.
    QByteArray entries;
    const auto info = infoRe.match(dict);
    if (info.hasMatch()) {
        const QByteArray head = '\n' + info.captured(1).toLatin1() + " 0 obj";
        const qsizetype at = pdf.lastIndexOf(head);
        const qsizetype open = at < 0 ? -1 : pdf.indexOf("<<", at);
        const qsizetype close = open < 0 ? -1 : pdf.indexOf(">>", open);
        if (close > open)
            entries = pdf.mid(open + 2, close - open - 2).trimmed();
    }
    const int object = size.captured(1).toInt();
    QByteArray out = std::move(pdf);
    if (!out.endsWith('\n'))
        out += '\n';
    const qsizetype objectAt = out.size();
    out += QByteArray::number(object) + " 0 obj\n<<\n" + entries + '\n';
    if (!author.isEmpty())
        out += "/Author " + pdfTextString(author) + '\n';
    if (!subject.isEmpty())
        out += "/Subject " + pdfTextString(subject) + '\n';
    out += ">>\nendobj\n";
    const qsizetype xrefAt = out.size();
    out += "xref\n" + QByteArray::number(object) + " 1\n"
           + QByteArray::number(objectAt).rightJustified(10, '0') + " 00000 n \n";
    out += "trailer\n<< /Size " + QByteArray::number(object + 1) + " /Root " + root.captured(1).toLatin1()
           + " /Info " + QByteArray::number(object) + " 0 R /Prev " + xrefMatch.captured(1).toLatin1() + " >>\n";
    out += "startxref\n" + QByteArray::number(xrefAt) + "\n%%EOF\n";
    return out;
}

} // namespace velmora::report
