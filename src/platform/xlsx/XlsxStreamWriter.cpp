#include "platform/xlsx/XlsxStreamWriter.h"

#include "platform/Errors.h"
#include "platform/xlsx/XlsxPartFile.h"
#include "platform/xlsx/XlsxWorksheet.h"
#include "platform/Utf8Bytes.h"

#include <QDir>
#include <QFileInfo>
#include <QStringEncoder>
#include <QtEndian>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <zlib.h>

namespace velmora {

namespace {

// The sheet is compressed at zlib's fastest level: about a third of the time of its default
// level, for a file some 40% larger.
constexpr int kLevel = Z_BEST_SPEED;
constexpr qsizetype kChunk = 256 * 1024;
// The plain zip format's limit: spreadsheet programs are strict about ZIP64 records, so none
// is written and a part that would need one is refused (as the workbook writer does).
constexpr quint64 kMax32 = 0xFFFFFFFFu;
const char* const kTooLarge = "Liste Excel dosyasının 4 GB sınırını aşıyor.";

// Style indexes of styles.xml's cellXfs, in the order of Look.
const char* const kStyles =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
    "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
    "<numFmts count=\"3\"><numFmt numFmtId=\"164\" formatCode=\"dd.mm.yyyy\"/>"
    "<numFmt numFmtId=\"165\" formatCode=\"dd.mm.yyyy hh:mm:ss\"/>"
    "<numFmt numFmtId=\"166\" formatCode=\"hh:mm:ss\"/></numFmts>"
    "<fonts count=\"2\"><font><sz val=\"11\"/><name val=\"Calibri\"/><family val=\"2\"/></font>"
    "<font><b/><sz val=\"11\"/><name val=\"Calibri\"/><family val=\"2\"/></font></fonts>"
    "<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill>"
    "<fill><patternFill patternType=\"gray125\"/></fill></fills>"
    "<borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border></borders>"
    "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs>"
    "<cellXfs count=\"5\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>"
    "<xf numFmtId=\"0\" fontId=\"1\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyFont=\"1\"/>"
    "<xf numFmtId=\"164\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyNumberFormat=\"1\"/>"
    "<xf numFmtId=\"165\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyNumberFormat=\"1\"/>"
    "<xf numFmtId=\"166\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyNumberFormat=\"1\"/></cellXfs>"
    "<cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/></cellStyles>"
    "<dxfs count=\"0\"/><tableStyles count=\"0\"/></styleSheet>";

const char* const kContentTypes =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
    "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
    "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
    "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
    "<Override PartName=\"/xl/workbook.xml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
    "<Override PartName=\"/xl/worksheets/sheet1.xml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>"
    "<Override PartName=\"/xl/styles.xml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/></Types>";

const char* const kPackageRels =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
    "Target=\"xl/workbook.xml\"/></Relationships>";

const char* const kWorkbook =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
    "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
    "<bookViews><workbookView/></bookViews>"
    "<sheets><sheet name=\"Sheet1\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>";

const char* const kWorkbookRels =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
    "Target=\"worksheets/sheet1.xml\"/>"
    "<Relationship Id=\"rId2\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" "
    "Target=\"styles.xml\"/></Relationships>";

const char* const kSheetStart =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
    "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">";

// Sixteen significant digits, as the workbook writer has always stored numbers ("%.16G"): a
// value such as 57 * 0.02 is stored as 1.14, not 1.1400000000000001.
void appendNumber(QByteArray& out, double value)
{
    char digits[32];
    const auto result = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::general, 16);
    std::replace(digits, result.ptr, 'e', 'E');
    out.append(digits, result.ptr - digits);
}

void appendInt(QByteArray& out, qint64 value)
{
    char digits[24];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, result.ptr - digits);
}

// Appends to a byte array through a pointer, in room made once for at most `most` bytes; the
// array is cut to what was written when this goes.
class Tail {
public:
    Tail(QByteArray& bytes, qsizetype most) : m_bytes(bytes), m_most(most)
    {
        const qsizetype used = bytes.size();
        if (used + most > bytes.capacity())
            bytes.reserve(std::max(used + most, 2 * bytes.capacity()));
        bytes.resize(used + most);
        m_start = m_out = bytes.data() + used;
    }
    ~Tail() { m_bytes.resize(m_bytes.size() - (m_most - (m_out - m_start))); }
    Tail(const Tail&) = delete;
    Tail& operator=(const Tail&) = delete;

    template <size_t N>
    void text(const char (&literal)[N])
    {
        std::memcpy(m_out, literal, N - 1);
        m_out += N - 1;
    }
    void bytes(const char* data, qsizetype size)
    {
        std::memcpy(m_out, data, size_t(size));
        m_out += size;
    }
    void byte(char c) { *m_out++ = c; }
    void number(qint64 value) { m_out = std::to_chars(m_out, m_out + 24, value).ptr; }
    char*& out() { return m_out; }

private:
    QByteArray& m_bytes;
    qsizetype m_most;
    char* m_start = nullptr;
    char* m_out = nullptr;
};

template <typename T>
void put(QByteArray& out, T value)
{
    const T little = qToLittleEndian(value);
    out.append(reinterpret_cast<const char*>(&little), sizeof little);
}

// The stored width of a column the default font shows `width` characters wide (Calibri 11:
// digits 7 pixels wide, 5 pixels of padding), as the spreadsheet rounds it.
double storedWidth(double width)
{
    constexpr double digit = 7;
    constexpr double padding = 5;
    if (width <= 0)
        return 0;
    const double pixels = width < 1 ? std::floor(width * (digit + padding) + 0.5) : std::floor(width * digit + 0.5) + padding;
    return std::floor(pixels / digit * 256.0) / 256.0;
}

// "A", "Z", "AA": the letters of a 0-based column.
QByteArray columnLetters(int column)
{
    QByteArray letters;
    for (int n = column + 1; n > 0; n = (n - 1) / 26)
        letters.prepend(char('A' + (n - 1) % 26));
    return letters;
}

} // namespace

char* XlsxStreamWriter::NumberTexts::write(char* out, double value)
{
    quint64 bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    Slot& slot = cache[size_t((bits * 0x9E3779B97F4A7C15ull) >> (64 - kBits))];
    if (slot.size == 0 || slot.bits != bits) {
        QByteArray digits;
        appendNumber(digits, value);
        if (digits.size() > qsizetype(sizeof slot.text))
            return std::copy(digits.cbegin(), digits.cend(), out);
        slot.bits = bits;
        slot.size = quint8(digits.size());
        std::memcpy(slot.text, digits.constData(), size_t(digits.size()));
    }
    std::memcpy(out, slot.text, slot.size);
    return out + slot.size;
}

struct XlsxStreamWriter::Entry {
    QByteArray name;
    quint32 crc = 0;
    quint64 packed = 0;
    quint64 size = 0;
    quint64 offset = 0;
};

struct XlsxStreamWriter::Deflater {
    z_stream stream{};
    bool open = false;
    QByteArray out = QByteArray(kChunk, Qt::Uninitialized);
    ~Deflater()
    {
        if (open)
            deflateEnd(&stream);
    }
};

XlsxStreamWriter::XlsxStreamWriter(const QString& path)
    : m_path(QFileInfo(path).absoluteFilePath())
    , m_deflater(std::make_unique<Deflater>())
{
    QString error;
    if (!m_part.create(&error))
        fail(error);
    try {
        m_file.setFileName(m_part.name());
        if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
            fail(m_file.errorString());
        writeWhole("[Content_Types].xml", kContentTypes);
        writeWhole("_rels/.rels", kPackageRels);
        writeWhole("xl/workbook.xml", kWorkbook);
        writeWhole("xl/_rels/workbook.xml.rels", kWorkbookRels);
        writeWhole("xl/styles.xml", kStyles);
        m_xml = QByteArray();
        m_xml.reserve(kChunk + 64 * 1024);
        beginEntry("xl/worksheets/sheet1.xml");
    } catch (...) {
        m_file.close();
        m_part.discard();
        throw;
    }
}

XlsxStreamWriter::~XlsxStreamWriter()
{
    // A chunk still compressing (a failure left it) finishes before the file closes.
    if (m_compressing.valid())
        m_compressing.wait();
    // Closed before the part goes with its lock.
    m_file.close();
}

void XlsxStreamWriter::fail(const QString& reason)
{
    throw AppError(QStringLiteral("Excel dosyası yazılamadı: %1\n%2").arg(QDir::toNativeSeparators(m_path), reason));
}

void XlsxStreamWriter::writeBytes(const char* data, qint64 size)
{
    if (m_file.write(data, size) != size)
        fail(m_file.errorString());
}

void XlsxStreamWriter::beginEntry(const char* name)
{
    Entry entry;
    entry.name = name;
    entry.offset = quint64(m_file.pos());
    entry.crc = quint32(crc32(0, nullptr, 0));
    if (entry.offset >= kMax32)
        fail(QString::fromUtf8(kTooLarge));
    // The crc and sizes are put in once known.
    QByteArray header;
    put<quint32>(header, 0x04034b50);
    put<quint16>(header, 20);   // version needed
    put<quint16>(header, 0);    // flags
    put<quint16>(header, 8);    // deflated
    put<quint16>(header, 0);    // time 00:00
    put<quint16>(header, 0x21); // date 1 January 1980
    put<quint32>(header, 0);    // crc
    put<quint32>(header, 0);    // compressed size
    put<quint32>(header, 0);    // size
    put<quint16>(header, quint16(entry.name.size()));
    put<quint16>(header, 0); // no extra field
    header.append(entry.name);
    writeBytes(header.constData(), header.size());
    m_entries.push_back(entry);

    Deflater& d = *m_deflater;
    d.stream = z_stream{};
    if (deflateInit2(&d.stream, kLevel, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        fail(QStringLiteral("zlib"));
    d.open = true;
}

// Deflates a chunk of the entry's content into the file.
void XlsxStreamWriter::compress(const QByteArray& xml, bool finish)
{
    Entry& entry = m_entries.back();
    Deflater& d = *m_deflater;
    entry.crc = quint32(crc32(entry.crc, reinterpret_cast<const Bytef*>(xml.constData()), uInt(xml.size())));
    entry.size += quint64(xml.size());
    if (entry.size >= kMax32)
        fail(QString::fromUtf8(kTooLarge));
    d.stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(xml.constData()));
    d.stream.avail_in = uInt(xml.size());
    int result = Z_OK;
    do {
        d.stream.next_out = reinterpret_cast<Bytef*>(d.out.data());
        d.stream.avail_out = uInt(d.out.size());
        result = deflate(&d.stream, finish ? Z_FINISH : Z_NO_FLUSH);
        if (result == Z_STREAM_ERROR)
            fail(QStringLiteral("zlib"));
        const qint64 produced = d.out.size() - qint64(d.stream.avail_out);
        writeBytes(d.out.constData(), produced);
        entry.packed += quint64(produced);
    } while (finish ? result != Z_STREAM_END : d.stream.avail_out == 0);
}

// Waits for the chunk on the second thread; its failure raises here.
void XlsxStreamWriter::awaitCompression()
{
    if (m_compressing.valid())
        m_compressing.get();
}

// The XML written so far goes to the file: a whole chunk on the second thread (the chunk before
// done first, so they go in order), the last one here with the entry's end.
void XlsxStreamWriter::pump(bool finish)
{
    awaitCompression();
    if (finish) {
        compress(m_xml, true);
        m_xml.resize(0);
        return;
    }
    QByteArray chunk;
    chunk.swap(m_xml);
    m_xml.swap(m_spare);
    m_xml.resize(0);
    m_xml.reserve(chunk.capacity());
    m_compressing = std::async(std::launch::async, [this, chunk = std::move(chunk)]() mutable {
        compress(chunk, false);
        chunk.resize(0);
        m_spare = std::move(chunk); // read by the writer only once this chunk is awaited
    });
}

void XlsxStreamWriter::endEntry()
{
    pump(true);
    deflateEnd(&m_deflater->stream);
    m_deflater->open = false;
    const Entry& entry = m_entries.back();
    const qint64 end = m_file.pos();
    if (entry.packed >= kMax32)
        fail(QString::fromUtf8(kTooLarge));
    QByteArray sums;
    put<quint32>(sums, entry.crc);
    put<quint32>(sums, quint32(entry.packed));
    put<quint32>(sums, quint32(entry.size));
    if (!m_file.seek(qint64(entry.offset) + 14))
        fail(m_file.errorString());
    writeBytes(sums.constData(), sums.size());
    if (!m_file.seek(end))
        fail(m_file.errorString());
}

void XlsxStreamWriter::writeWhole(const char* name, const QByteArray& content)
{
    beginEntry(name);
    m_xml = content;
    endEntry();
}

void XlsxStreamWriter::setColumnWidth(int column, double width)
{
    if (m_sheetStarted)
        fail(QStringLiteral("Sütun genişliği hücrelerden önce verilir."));
    if (column < 0 || column >= XlsxWorksheet::MaxColumns)
        fail(QStringLiteral("Sütun %1 yok.").arg(column + 1));
    if (m_cols.isEmpty())
        m_cols = "<cols>";
    m_cols += "<col min=\"";
    appendInt(m_cols, column + 1);
    m_cols += "\" max=\"";
    appendInt(m_cols, column + 1);
    m_cols += "\" width=\"";
    appendNumber(m_cols, storedWidth(width));
    m_cols += "\" customWidth=\"1\"/>";
}

// The sheet's head, the column widths in it, once before its first cell or its end.
void XlsxStreamWriter::startSheet()
{
    if (m_sheetStarted)
        return;
    m_xml += kSheetStart;
    if (!m_cols.isEmpty())
        m_xml += m_cols + "</cols>";
    m_xml += "<sheetData>";
    m_sheetStarted = true;
}

void XlsxStreamWriter::startCell(int row, int column, Look look)
{
    if (row < 0 || row >= XlsxWorksheet::MaxRows || column < 0 || column >= XlsxWorksheet::MaxColumns
        || row < m_row || (row == m_row && column <= m_column))
        fail(QStringLiteral("Hücre yazılamadı (satır %1, sütun %2)").arg(row + 1).arg(column + 1));
    startSheet();
    // Compressed a piece at a time, so that even one long row is never held whole.
    if (m_xml.size() >= kChunk)
        pump(false);
    while (int(m_columnNames.size()) <= column)
        m_columnNames.push_back(columnLetters(int(m_columnNames.size())));
    Tail out(m_xml, 64);
    if (row != m_row) {
        if (m_row >= 0)
            out.text("</row>");
        out.text("<row r=\"");
        out.number(row + 1);
        out.text("\">");
        m_row = row;
    }
    m_column = column;
    out.text("<c r=\"");
    const QByteArray& letters = m_columnNames[size_t(column)];
    out.bytes(letters.constData(), letters.size());
    out.number(row + 1);
    out.byte('"');
    if (look != Look::Plain) {
        out.text(" s=\"");
        out.byte(char('0' + int(look)));
        out.byte('"');
    }
}

// Markup characters as entities; control characters other than TAB and LF, which XML cannot
// hold, as the spreadsheet's "_xHHHH_". The text goes straight into UTF-8.
void XlsxStreamWriter::appendEscaped(QStringView text)
{
    const QByteArray& half = halfPairUtf8();
    Tail tail(m_xml, text.size() * 7 + half.size()); // "_x001F_" is the longest a unit becomes
    char*& out = tail.out();
    const char16_t* c = text.utf16();
    const char16_t* const end = c + text.size();
    for (; c < end; ++c) {
        const char16_t u = *c;
        if (u >= 0x20 && u < 0x80) {
            switch (u) {
            case u'&': tail.text("&amp;"); break;
            case u'<': tail.text("&lt;"); break;
            case u'>': tail.text("&gt;"); break;
            default: *out++ = char(u);
            }
        } else if (u < 0x20) {
            if (u == u'\t' || u == u'\n') {
                *out++ = char(u);
            } else {
                static const char hex[] = "0123456789ABCDEF";
                const char escaped[] = {'_', 'x', '0', '0', hex[(u >> 4) & 0xF], hex[u & 0xF], '_'};
                tail.bytes(escaped, sizeof escaped);
            }
        } else if (!QChar::isSurrogate(u)) {
            out = putUtf8(out, u);
        } else if (QChar::isHighSurrogate(u) && c + 1 < end && QChar::isLowSurrogate(c[1])) {
            out = putUtf8(out, QChar::surrogateToUcs4(u, c[1]));
            ++c;
        } else {
            tail.bytes(half.constData(), half.size());
        }
    }
}

void XlsxStreamWriter::writeText(int row, int column, QStringView text, Look look)
{
    if (text.size() > XlsxWorksheet::MaxTextLength) {
        text = text.first(XlsxWorksheet::MaxTextLength);
        if (text.back().isHighSurrogate()) // never half a character
            text.chop(1);
    }
    if (text.isEmpty()) {
        if (look != Look::Plain) {
            startCell(row, column, look);
            m_xml += "/>";
        }
        return;
    }
    startCell(row, column, look);
    const auto blank = [](QChar c) { return c == u' ' || c == u'\t' || c == u'\n'; };
    if (blank(text.front()) || blank(text.back()))
        m_xml.append(" t=\"inlineStr\"><is><t xml:space=\"preserve\">");
    else
        m_xml.append(" t=\"inlineStr\"><is><t>");
    appendEscaped(text);
    Tail(m_xml, 16).text("</t></is></c>");
}

void XlsxStreamWriter::writeNumber(int row, int column, double value, Look look)
{
    if (!std::isfinite(value)) { // no number the sheet holds: its text
        writeText(row, column, QString::number(value), look);
        return;
    }
    startCell(row, column, look);
    Tail out(m_xml, 48);
    out.text("><v>");
    out.out() = m_numbers.write(out.out(), value);
    out.text("</v></c>");
}

void XlsxStreamWriter::writeBoolean(int row, int column, bool value, Look look)
{
    startCell(row, column, look);
    m_xml += value ? " t=\"b\"><v>1</v></c>" : " t=\"b\"><v>0</v></c>";
}

void XlsxStreamWriter::writeDateTime(int row, int column, const QDate& date, const QTime& time, Look look)
{
    if (!XlsxWorksheet::hasSerial(date)) {
        writeText(row, column, XlsxWorksheet::dateText(date, time, look != Look::Date), look);
        return;
    }
    writeNumber(row, column, XlsxWorksheet::serialOf(date, time), look);
}

void XlsxStreamWriter::save()
{
    startSheet();
    if (m_row >= 0)
        m_xml += "</row>";
    m_xml += "</sheetData></worksheet>";
    endEntry();

    const quint64 directory = quint64(m_file.pos());
    QByteArray central;
    if (directory >= kMax32)
        fail(QString::fromUtf8(kTooLarge));
    for (const Entry& e : m_entries) {
        put<quint32>(central, 0x02014b50);
        put<quint16>(central, 20); // made by
        put<quint16>(central, 20); // needed
        put<quint16>(central, 0);
        put<quint16>(central, 8);
        put<quint16>(central, 0);
        put<quint16>(central, 0x21);
        put<quint32>(central, e.crc);
        put<quint32>(central, quint32(e.packed));
        put<quint32>(central, quint32(e.size));
        put<quint16>(central, quint16(e.name.size()));
        put<quint16>(central, 0); // extra
        put<quint16>(central, 0); // comment
        put<quint16>(central, 0); // disk
        put<quint16>(central, 0); // internal attributes
        put<quint32>(central, 0); // external attributes
        put<quint32>(central, quint32(e.offset));
        central += e.name;
    }
    const quint64 directorySize = quint64(central.size());
    const quint16 count = quint16(m_entries.size());
    put<quint32>(central, 0x06054b50);
    put<quint16>(central, 0);
    put<quint16>(central, 0);
    put<quint16>(central, count);
    put<quint16>(central, count);
    put<quint32>(central, quint32(directorySize));
    put<quint32>(central, quint32(directory));
    put<quint16>(central, 0);
    writeBytes(central.constData(), central.size());
    m_file.close();
    if (m_file.error() != QFileDevice::NoError)
        fail(m_file.errorString());
    const QString reason = m_part.putInPlace();
    if (!reason.isEmpty())
        fail(reason);
}

} // namespace velmora
