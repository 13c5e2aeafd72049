/*
 * Writes the outer structure of a PDF to a device in one forward pass: numbered objects,
 * compressed streams, and the cross-reference table at the end. reserve() hands out a number,
 * writeObject() or writeStream() later fills it, and finish() lists where each object starts. All
 * output passes through put(), which keeps the running offset those entries depend on, so nothing
 * else may write to the device in between.
 */
#include "platform/report/PdfFile.h"

#include "platform/Errors.h"

#include <QIODevice>
#include <QString>

#include <zlib.h>

#include <cmath>
#include <cstdio>

namespace velmora::report {

namespace {

// Level 1: on a band report of 2,002 pages, level 6 made the file 30 % smaller (3.9 MB against
// 5.5 MB) and took a third more time to write it.
constexpr int kLevel = 1;

} // namespace

// Writes the shortest fixed-point form, with no exponent, trailing zeros or leading zero: with two
// decimals 12.5 gives "12.5", 0.05 gives ".05" and -0.001 rounds to "0" without a sign. decimals
// must be 0 to 6, the range of the table.
void appendPdfNumber(std::string& out, double value, int decimals)
{
    static constexpr long long kScale[] = {1, 10, 100, 1000, 10000, 100000, 1000000};
    long long scaled = std::llround(value * double(kScale[decimals]));
    if (scaled < 0) {
        out += '-';
        scaled = -scaled;
    }
    // Digits backwards: the fraction's without its trailing zeros, the point, the whole part's.
    char digits[32];
    int n = 0;
    long long whole = scaled / kScale[decimals];
    long long fraction = scaled % kScale[decimals];
    if (fraction != 0) {
        int places = decimals;
        while (fraction % 10 == 0) {
            fraction /= 10;
            --places;
        }
        // Counts places rather than stopping when the fraction runs out, so the zeros after the
        // point survive: .05 is stored as 5, 0 and the point.
        for (; places > 0; --places, fraction /= 10)
            digits[n++] = char('0' + fraction % 10);
        digits[n++] = '.';
    }
    // A whole part of 0 is written only when there is no fraction, so that zero itself still gets
    // a digit.
    if (whole != 0 || n == 0) {
        do {
            digits[n++] = char('0' + whole % 10);
            whole /= 10;
        } while (whole != 0);
    }
    while (n > 0)
        out += digits[--n];
}

// The text becomes a hex string of big-endian UTF-16 after a byte order mark: "A" gives FEFF0041
// between angle brackets. Hex needs no escaping of brackets or backslashes.
QByteArray pdfTextString(const QString& text)
{
    QByteArray utf16("\xFE\xFF", 2);
    for (const QChar c : text) {
        utf16.append(static_cast<char>(c.unicode() >> 8));
        utf16.append(static_cast<char>(c.unicode() & 0xFF));
    }
    return '<' + utf16.toHex().toUpper() + '>';
}

// Owns the zlib state for the life of the file. zlib keeps a pointer back to the z_stream, so it
// must stay at one address.
struct PdfFile::Deflater {
    z_stream stream{};
    Deflater()
    {
        if (deflateInit(&stream, kLevel) != Z_OK)
            throw AppError(QStringLiteral("PDF belgesi sıkıştırılamadı."));
    }
    ~Deflater() { deflateEnd(&stream); }
};

PdfFile::PdfFile(QIODevice& device) : m_device(device), m_deflater(std::make_unique<Deflater>())
{
    // The binary comment tells transfer programs that the file is not text.
    put("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
}

// Defined here, where Deflater is a complete type, as the unique_ptr needs to delete it.
PdfFile::~PdfFile() = default;

void PdfFile::put(QByteArrayView bytes)
{
    // A short write counts as a failure, since every later offset would be wrong.
    if (m_device.write(bytes.data(), bytes.size()) != bytes.size())
        throw AppError(QStringLiteral("PDF belgesi yazılamadı: %1").arg(m_device.errorString()));
    m_offset += bytes.size();
}

int PdfFile::reserve()
{
    // The -1 marks a number that is reserved but not written; finish() refuses to end the file
    // while one is left.
    m_offsets.push_back(-1);
    return int(m_offsets.size()) - 1;
}

void PdfFile::begin(int number)
{
    // Taken before the header is put, because the table must point at the object's number.
    m_offsets[size_t(number)] = m_offset;
    char head[32];
    const int n = std::snprintf(head, sizeof head, "%d 0 obj\n", number);
    put(QByteArrayView(head, n));
}

void PdfFile::writeObject(int number, QByteArrayView body)
{
    begin(number);
    put(body);
    put("\nendobj\n");
}

// The view returned points into m_compressed and holds only until the next call.
QByteArrayView PdfFile::deflate(QByteArrayView data)
{
    z_stream& z = m_deflater->stream;
    deflateReset(&z);
    // deflateBound gives the largest size the output can have, so a single Z_FINISH call must
    // reach the end of the stream.
    m_compressed.resize(deflateBound(&z, uLong(data.size())));
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    z.avail_in = uInt(data.size());
    z.next_out = reinterpret_cast<Bytef*>(m_compressed.data());
    z.avail_out = uInt(m_compressed.size());
    if (::deflate(&z, Z_FINISH) != Z_STREAM_END)
        throw AppError(QStringLiteral("PDF belgesi sıkıştırılamadı."));
    return QByteArrayView(m_compressed.data(), qsizetype(z.total_out));
}

void PdfFile::writeStream(int number, QByteArrayView entries, QByteArrayView data, bool compress)
{
    // Compression comes before begin(), because the dictionary in front of the data states its
    // compressed length.
    const QByteArrayView body = compress ? deflate(data) : data;
    begin(number);
    char length[64];
    const int n = std::snprintf(length, sizeof length, "<< /Length %lld%s ", static_cast<long long>(body.size()),
                                compress ? " /Filter /FlateDecode" : "");
    put(QByteArrayView(length, n));
    put(entries);
    put(" >>\nstream\n");
    put(body);
    put("\nendstream\nendobj\n");
}

void PdfFile::finish(int root, int info)
{
    const qint64 xref = m_offset;
    std::string table = "xref\n0 " + std::to_string(m_offsets.size()) + "\n0000000000 65535 f \n";
    // Entry 0 is the fixed head written above, so objects start at 1. An unwritten one throws
    // before any of the table reaches the device.
    for (size_t i = 1; i < m_offsets.size(); ++i) {
        if (m_offsets[i] < 0)
            throw AppError(QStringLiteral("PDF belgesinin %1 numaralı nesnesi yazılmadı.").arg(i));
        char entry[32];
        // Each entry must be exactly 20 bytes, as readers find them by position: offset 1234
        // becomes 0000001234, then 00000, n, a space and a line feed.
        std::snprintf(entry, sizeof entry, "%010lld 00000 n \n", static_cast<long long>(m_offsets[i]));
        table += entry;
    }
    table += "trailer\n<< /Size " + std::to_string(m_offsets.size()) + " /Root " + std::to_string(root) + " 0 R";
    if (info > 0)
        table += " /Info " + std::to_string(info) + " 0 R";
    table += " >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    put(QByteArrayView(table.data(), qsizetype(table.size())));
}

} // namespace velmora::report
