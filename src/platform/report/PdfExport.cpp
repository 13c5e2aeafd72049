#include "platform/report/PdfExport.h"

#include "platform/Errors.h"
#include "platform/report/ExportFile.h"
#include "platform/report/ReportPainter.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>

#include <optional>

namespace velmora::report {

namespace {

// A PDF text string: UTF-16BE with its byte-order mark, in hexadecimal.
QByteArray pdfText(const QString& text)
{
    QByteArray utf16("\xFE\xFF", 2);
    for (const QChar c : text) {
        utf16.append(static_cast<char>(c.unicode() >> 8));
        utf16.append(static_cast<char>(c.unicode() & 0xFF));
    }
    return '<' + utf16.toHex().toUpper() + '>';
}

} // namespace

PdfPageStream::PdfPageStream(QIODevice& device, const PdfExportSettings& settings)
    : m_writer(std::make_unique<QPdfWriter>(&device)), m_painter(std::make_unique<QPainter>())
{
    // Fine device units: the page's size in them is rounded, which at 96 dpi moves the whole page.
    m_writer->setResolution(1200);
    m_writer->setTitle(settings.title);
    m_writer->setCreator(settings.creator);
}

PdfPageStream::~PdfPageStream()
{
    if (m_painter->isActive())
        m_painter->end();
}

void PdfPageStream::begin()
{
    if (!m_painter->begin(m_writer.get()))
        throw AppError(QStringLiteral("PDF belgesi oluşturulamadı."));
}

void PdfPageStream::add(const PreparedPage& page)
{
    m_writer->setPageLayout(ReportPainter::pageLayout(page));
    if (m_pages == 0)
        begin();
    else
        m_writer->newPage();
    ReportPainter::paintPage(*m_painter, page, ReportPainter::deviceScale(*m_writer));
    ++m_pages;
}

void PdfPageStream::finish()
{
    if (m_pages == 0 && !m_painter->isActive())
        begin();
    m_painter->end();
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
    return PdfExport::withInformation(std::move(bytes), settings.author, settings.subject);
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
        out += "/Author " + pdfText(author) + '\n';
    if (!subject.isEmpty())
        out += "/Subject " + pdfText(subject) + '\n';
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
