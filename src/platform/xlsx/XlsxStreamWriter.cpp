/*
 * Writes a one-sheet .xlsx workbook as a stream. Cell calls append XML to m_xml; whenever a chunk
 * has gathered, pump() hands it to a second thread, which deflates it into the scratch file
 * m_aside. The extent, widths and styles are complete only after the last cell, so save() writes
 * the small zip parts first, then the sheet's head as its own deflate run, the scratch bytes
 * behind it, and the zip directory last. Cells must arrive in ascending order, because XML already
 * appended is not revisited, and save() runs once, after the last of them. Failures raise AppError
 * through fail().
 */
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

#include <fcntl.h>
#include <unistd.h>

namespace velmora {

namespace {

// The sheet is compressed at zlib's fastest level: about a third of the time of its default
// level, for a file some 40% larger.
constexpr int kLevel = Z_BEST_SPEED;
// Both the amount of XML at which startCell() passes a chunk on and the size of the deflate output
// buffer. The amount is checked only between cells, so a chunk can exceed it by the last cell's
// text.
constexpr qsizetype kChunk = 256 * 1024;
// The plain zip format's limit: spreadsheet programs are strict about ZIP64 records, so none
// is written and a part that would need one is refused (as the workbook writer does).
constexpr quint64 kMax32 = 0xFFFFFFFFu;
const char* const kTooLarge = "Liste Excel dosyasının 4 GB sınırını aşıyor.";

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

// Ends inside the name attribute: save() appends the escaped sheet name and then kWorkbookEnd,
// whose first character closes the quote.
const char* const kWorkbookStart =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
    "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
    "<bookViews><workbookView/></bookViews><sheets><sheet name=\"";
// Formulas are worked out again on opening: their stored values are what other readers see.
const char* const kWorkbookEnd = "\" sheetId=\"1\" r:id=\"rId1\"/></sheets><calcPr fullCalcOnLoad=\"1\"/></workbook>";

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
const char* const kSheetView =
    "<sheetViews><sheetView tabSelected=\"1\" workbookViewId=\"0\"/></sheetViews><sheetFormatPr defaultRowHeight=\"15\"/>";
const char* const kSheetEnd =
    "<pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" bottom=\"0.75\" header=\"0.3\" footer=\"0.3\"/></worksheet>";

// Sixteen significant digits, as the workbook writer has always stored numbers ("%.16G"): a
// value such as 57 * 0.02 is stored as 1.14, not 1.1400000000000001.
void appendNumber(QByteArray& out, double value)
{
    // Enough for the longest result: sign, 16 digits, point and an exponent such as "e-308" make
    // 23 characters. to_chars ignores the locale, so the decimal separator is a point, as XML
    // numbers need.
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
    // Grows to at least double the capacity, so that many small cells don't each move the array.
    // The write pointer points into the array, so nothing else may append to it or resize it while
    // a Tail on it lives.
    Tail(QByteArray& bytes, qsizetype most) : m_bytes(bytes), m_most(most)
    {
        const qsizetype used = bytes.size();
        if (used + most > bytes.capacity())
            bytes.reserve(std::max(used + most, 2 * bytes.capacity()));
        bytes.resize(used + most);
        m_start = m_out = bytes.data() + used;
    }
    // Gives back the unused room. With 100 bytes before, room for 64 and 20 written, the size is
    // 164 - (64 - 20) = 120.
    ~Tail() { m_bytes.resize(m_bytes.size() - (m_most - (m_out - m_start))); }
    Tail(const Tail&) = delete;
    Tail& operator=(const Tail&) = delete;

    // Copies a literal without its closing NUL, hence N - 1. None of the writing methods checks
    // the room left: the caller's bound given to the constructor must cover everything written.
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
    // The write position by reference, so that a function that writes through a pointer and
    // returns the new end can move it on.
    char*& out() { return m_out; }

private:
    QByteArray& m_bytes;
    qsizetype m_most;
    char* m_start = nullptr;
    char* m_out = nullptr;
};

// Appends one zip header field, low byte first as the format demands. Callers name T explicitly,
// since its size is the field's width and a plain literal would otherwise take four bytes.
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
    // Width 10 gives floor(70.5) + 5 = 75 pixels; 75 / 7 * 256 is 2742.86, cut to 2742, so
    // 10.7109375 is stored. Below 1 the padding shrinks with the width; both branches meet at 12
    // pixels for width 1.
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
    // There is no zero digit in this numbering, so 1 is taken off before each division. Column 27:
    // n = 28 gives 'B' (27 % 26 = 1), then n = 27 / 26 = 1 gives 'A', so "AB".
    QByteArray letters;
    for (int n = column + 1; n > 0; n = (n - 1) / 26)
        letters.prepend(char('A' + (n - 1) % 26));
    return letters;
}

} // namespace

// Writes the number's text at out and returns the new end; the caller provides the room. Texts are
// kept in a table with one slot per hash value, and a different number with the same hash
// overwrites the slot. The match is on the bits, so 0.0 and -0.0 keep separate texts.
char* XlsxStreamWriter::NumberTexts::write(char* out, double value)
{
    quint64 bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    // The product's top kBits bits are the index, so it stays below 2^kBits.
    Slot& slot = cache[size_t((bits * 0x9E3779B97F4A7C15ull) >> (64 - kBits))];
    // Size 0 marks a slot not yet used, as a formatted number has at least one character.
    if (slot.size == 0 || slot.bits != bits) {
        QByteArray digits;
        appendNumber(digits, value);
        // A text too long for a slot goes straight to out and leaves the slot's present content
        // valid.
        if (digits.size() > qsizetype(sizeof slot.text))
            return std::copy(digits.cbegin(), digits.cend(), out);
        slot.bits = bits;
        slot.size = quint8(digits.size());
        std::memcpy(slot.text, digits.constData(), size_t(digits.size()));
    }
    std::memcpy(out, slot.text, slot.size);
    return out + slot.size;
}

// What the zip directory repeats about a part after all parts are written. The offset is that of
// the part's local header, packed its compressed length and size its length before compression.
struct XlsxStreamWriter::Entry {
    QByteArray name;
    quint32 crc = 0;
    quint64 packed = 0;
    quint64 size = 0;
    quint64 offset = 0;
};

// The compression state of the sheet's data, which carries on from chunk to chunk. Only one thread
// may use it at a time, which awaitCompression() ensures. The flag open is set after deflateInit2
// succeeds and cleared by save(), so that deflateEnd runs once, also when the constructor throws.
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

namespace {

// All of content as a raw deflate run; with flush Z_SYNC_FLUSH it ends on a byte without a
// final block, so that another run can follow it in the same entry.
QByteArray deflated(const QByteArray& content, int flush)
{
    // Negative window bits select raw deflate, without zlib's header and checksum, since a zip
    // entry holds the bare stream.
    z_stream stream{};
    if (deflateInit2(&stream, kLevel, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return QByteArray();
    // deflateBound covers a single finishing call, so no loop is needed; the 16 bytes more leave
    // room for the empty block a sync flush adds.
    QByteArray out(qsizetype(deflateBound(&stream, uLong(content.size()))) + 16, Qt::Uninitialized);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(content.constData()));
    stream.avail_in = uInt(content.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = uInt(out.size());
    const int result = deflate(&stream, flush);
    const bool done = flush == Z_FINISH ? result == Z_STREAM_END : result == Z_OK && stream.avail_in == 0;
    // A failure leaves the result empty. Callers can test for that, because even empty content
    // deflates to at least one byte.
    out.resize(done ? out.size() - qsizetype(stream.avail_out) : 0);
    deflateEnd(&stream);
    return out;
}

quint32 crcOf(const QByteArray& bytes)
{
    return quint32(crc32(crc32(0, nullptr, 0), reinterpret_cast<const Bytef*>(bytes.constData()), uInt(bytes.size())));
}

void appendEscapedAttribute(QByteArray& out, const QString& text)
{
    out += text.toHtmlEscaped().toUtf8(); // also quotes, for an attribute
}

QByteArray cellRef(int row, int column)
{
    return columnLetters(column) + QByteArray::number(row + 1);
}

} // namespace

XlsxStreamWriter::XlsxStreamWriter(const QString& path, const QString& sheetName)
    : m_path(QFileInfo(path).absoluteFilePath())
    , m_sheetName(sheetName.isEmpty() ? QStringLiteral("Sheet1") : sheetName)
    , m_deflater(std::make_unique<Deflater>())
{
    // A sheet name has at most 31 UTF-16 units, none of these characters, no control characters,
    // and no apostrophe at either end. An empty name has already become "Sheet1".
    static const QString forbidden = QStringLiteral("[]:*?/\\");
    if (m_sheetName.size() > 31 || std::any_of(m_sheetName.cbegin(), m_sheetName.cend(),
                                                [](QChar c) { return forbidden.contains(c) || c.unicode() < 0x20; })
        || m_sheetName.startsWith(QLatin1Char('\'')) || m_sheetName.endsWith(QLatin1Char('\'')))
        fail(QStringLiteral("Sayfa adı kullanılamıyor: ") + sheetName);
    QString error;
    // m_part is to become the workbook, while m_aside holds the sheet's compressed data until its
    // sizes are known.
    if (!m_part.create(&error) || !m_aside.create(&error))
        fail(error);
    Deflater& d = *m_deflater;
    if (deflateInit2(&d.stream, kLevel, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        fail(QStringLiteral("zlib"));
    d.open = true;
    m_crc = quint32(crc32(0, nullptr, 0));
    m_xml.reserve(kChunk + 64 * 1024);
    // The data run starts here; everything that stands before the rows is made by sheetHead() at
    // the end.
    m_xml += "<sheetData>";
}

XlsxStreamWriter::~XlsxStreamWriter()
{
    // A chunk still compressing (a failure left it) finishes before the scratch file closes.
    if (m_compressing.valid())
        m_compressing.wait();
    // save() sets m_fd to -1 once it has closed it, so this closes only a descriptor that a failed
    // save() left open.
    if (m_fd >= 0)
        ::close(m_fd);
}

// Doesn't return. On the second thread the exception is kept in m_compressing and raised again by
// awaitCompression(). Both places of the message are filled in one arg() call, so a "%2" within
// the path stays as it is.
void XlsxStreamWriter::fail(const QString& reason) const
{
    throw AppError(QStringLiteral("Excel dosyası yazılamadı: %1\n%2").arg(QDir::toNativeSeparators(m_path), reason));
}

int XlsxStreamWriter::addFormat(const XlsxCellFormat& look)
{
    return m_styles.add(look);
}

// Registers a look's format on first use and remembers the handle; a negative entry means not
// registered yet. Plain is left out and keeps its negative entry, the default look.
int XlsxStreamWriter::lookFormat(Look look)
{
    int& format = m_looks[int(look)];
    if (format < 0 && look != Look::Plain) {
        XlsxCellFormat cell;
        cell.bold = look == Look::Bold;
        if (look == Look::Date)
            cell.numberFormat = QStringLiteral("dd.mm.yyyy");
        else if (look == Look::DateTime)
            cell.numberFormat = QStringLiteral("dd.mm.yyyy hh:mm:ss");
        else if (look == Look::Time)
            cell.numberFormat = QStringLiteral("hh:mm:ss");
        format = m_styles.add(cell);
    }
    return format;
}

// Deflates a chunk of the sheet's data into the scratch file.
void XlsxStreamWriter::compress(const QByteArray& xml, bool finish)
{
    Deflater& d = *m_deflater;
    // Checksum and size count the uncompressed data of the rows only; save() joins the head's to
    // them.
    m_crc = quint32(crc32(m_crc, reinterpret_cast<const Bytef*>(xml.constData()), uInt(xml.size())));
    m_size += quint64(xml.size());
    if (m_size >= kMax32)
        fail(QString::fromUtf8(kTooLarge));
    d.stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(xml.constData()));
    d.stream.avail_in = uInt(xml.size());
    int result = Z_OK;
    // A full output buffer means that more may be waiting, so the loop goes on until deflate
    // leaves room, or, at the end, until the stream is finished. If the last output just filled
    // the buffer, the next call makes no progress and returns Z_BUF_ERROR, which is harmless: only
    // Z_STREAM_ERROR counts as a failure.
    do {
        d.stream.next_out = reinterpret_cast<Bytef*>(d.out.data());
        d.stream.avail_out = uInt(d.out.size());
        result = deflate(&d.stream, finish ? Z_FINISH : Z_NO_FLUSH);
        if (result == Z_STREAM_ERROR)
            fail(QStringLiteral("zlib"));
        const qint64 produced = d.out.size() - qint64(d.stream.avail_out);
        if (!xlsxfile::writeAll(m_aside.descriptor(), d.out.constData(), produced))
            fail(xlsxfile::systemError());
        m_packed += quint64(produced);
    } while (finish ? result != Z_STREAM_END : d.stream.avail_out == 0);
}

// Waits for the chunk on the second thread; its failure raises here.
void XlsxStreamWriter::awaitCompression()
{
    // get() also empties the future, so a second call does nothing. A chunk's failure thus
    // surfaces in a later cell's call or in save(), not in the call that filled the chunk.
    if (m_compressing.valid())
        m_compressing.get();
}

// The XML written so far is compressed: a whole chunk on the second thread (the chunk before
// done first, so they go in order), the last one here with the data's end.
void XlsxStreamWriter::pump(bool finish)
{
    // Must come first: after it no other thread touches the deflate state, the checksum, the
    // counters or m_spare, and the chunks enter the stream in order.
    awaitCompression();
    if (finish) {
        compress(m_xml, true);
        m_xml.resize(0);
        return;
    }
    QByteArray chunk;
    // Two buffers take turns: the full one moves to the thread, and m_xml gets the one the
    // previous chunk has finished with. The reserve matters when the spare has no room of its own
    // yet, as with the first chunk.
    chunk.swap(m_xml);
    m_xml.swap(m_spare);
    m_xml.resize(0);
    m_xml.reserve(chunk.capacity());
    // The task uses this object, so the object must outlive it; the destructor waits for that.
    m_compressing = std::async(std::launch::async, [this, chunk = std::move(chunk)]() mutable {
        compress(chunk, false);
        chunk.resize(0);
        m_spare = std::move(chunk); // read by the writer only once this chunk is awaited
    });
}

// Columns count from 0, both ends included. A second call with the same first column replaces the
// first. Calls may come before or after the cells, as sheetHead() reads the widths in save().
void XlsxStreamWriter::setColumnWidth(int firstColumn, int lastColumn, double width)
{
    if (firstColumn < 0 || lastColumn < firstColumn || lastColumn >= XlsxWorksheet::MaxColumns)
        fail(QStringLiteral("Sütun %1 yok.").arg(std::max(firstColumn, lastColumn) + 1));
    m_widths[firstColumn] = {lastColumn, width};
}

// Opens a cell: checks the order, passes a full chunk on, closes the previous row if a new one
// starts, and widens the extent. The cell's opening tag is left unfinished after the style, so
// that the caller can add a type attribute, close the tag or end an empty cell. Callers append
// their part only afterwards, because pump() may exchange m_xml here.
void XlsxStreamWriter::startCell(int row, int column, int format)
{
    // After row 3, column 5, the cells (3, 5), (3, 2) and (2, 9) are refused, while (3, 6) and (4,
    // 0) pass.
    if (row < 0 || row >= XlsxWorksheet::MaxRows || column < 0 || column >= XlsxWorksheet::MaxColumns
        || row < m_row || (row == m_row && column <= m_column))
        fail(QStringLiteral("Hücre yazılamadı (satır %1, sütun %2)").arg(row + 1).arg(column + 1));
    // Compressed a piece at a time, so that even one long row is never held whole.
    if (m_xml.size() >= kChunk)
        pump(false);
    // Letters are worked out once per column and kept, filled up to the highest column asked for.
    while (int(m_columnNames.size()) <= column)
        m_columnNames.push_back(columnLetters(int(m_columnNames.size())));
    // Rows ascend, so the first cell fixes the first row and m_row is always the last; columns can
    // widen both ways in later rows.
    if (m_firstRow < 0) {
        m_firstRow = row;
        m_firstColumn = column;
    }
    m_firstColumn = std::min(m_firstColumn, column);
    m_lastColumn = std::max(m_lastColumn, column);
    const QByteArray& style = m_styles.attribute(format);
    // The fixed pieces, the letters and two row numbers stay under 64 bytes even with ten-digit
    // numbers; the style's text is counted separately.
    Tail out(m_xml, 64 + style.size());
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
    out.bytes(style.constData(), style.size());
}

// Markup characters as entities; control characters other than TAB and LF, which XML cannot
// hold, as the spreadsheet's "_xHHHH_". The text goes straight into UTF-8.
void XlsxStreamWriter::appendEscaped(QStringView text)
{
    const QByteArray& half = halfPairUtf8();
    // Room is made for the worst case and cut back when tail goes, so the loop needs no checks. An
    // entity takes at most 5 bytes and a UTF-8 character at most 3 per unit, both under 7.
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
                // The first two hex digits are fixed, as only values below 0x20 get here: a
                // carriage return, 0x0D, becomes "_x000D_".
                const char escaped[] = {'_', 'x', '0', '0', hex[(u >> 4) & 0xF], hex[u & 0xF], '_'};
                tail.bytes(escaped, sizeof escaped);
            }
        } else if (!QChar::isSurrogate(u)) {
            out = putUtf8(out, u);
        } else if (QChar::isHighSurrogate(u) && c + 1 < end && QChar::isLowSurrogate(c[1])) {
            // A surrogate pair is one character of four bytes; the extra step skips its second
            // half.
            out = putUtf8(out, QChar::surrogateToUcs4(u, c[1]));
            ++c;
        } else {
            // A surrogate without its partner has no UTF-8 form, so fixed bytes stand in for it.
            tail.bytes(half.constData(), half.size());
        }
    }
}

void XlsxStreamWriter::writeText(int row, int column, QStringView text, int format)
{
    // The limit is in UTF-16 units, so a cut can fall inside a surrogate pair.
    if (text.size() > XlsxWorksheet::MaxTextLength) {
        text = text.first(XlsxWorksheet::MaxTextLength);
        if (text.back().isHighSurrogate()) // never half a character
            text.chop(1);
    }
    // Must precede front() and back() below, which need at least one character. With the default
    // look an empty text writes no cell at all.
    if (text.isEmpty()) {
        writeBlank(row, column, format);
        return;
    }
    startCell(row, column, format);
    const auto blank = [](QChar c) { return c == u' ' || c == u'\t' || c == u'\n'; };
    // Without xml:space="preserve" a reader may drop white space at the text's ends.
    if (blank(text.front()) || blank(text.back()))
        m_xml.append(" t=\"inlineStr\"><is><t xml:space=\"preserve\">");
    else
        m_xml.append(" t=\"inlineStr\"><is><t>");
    appendEscaped(text);
    // The temporary Tail goes at the end of the statement, which cuts m_xml to its true size at
    // once.
    Tail(m_xml, 16).text("</t></is></c>");
}

void XlsxStreamWriter::writeNumber(int row, int column, double value, int format)
{
    if (!std::isfinite(value)) { // no number the sheet holds: its text
        writeText(row, column, QString::number(value), format);
        return;
    }
    startCell(row, column, format);
    // The markup takes 12 bytes and the number at most 23.
    Tail out(m_xml, 48);
    out.text("><v>");
    out.out() = m_numbers.write(out.out(), value);
    out.text("</v></c>");
}

void XlsxStreamWriter::writeBoolean(int row, int column, bool value, Look look)
{
    startCell(row, column, lookFormat(look));
    m_xml += value ? " t=\"b\"><v>1</v></c>" : " t=\"b\"><v>0</v></c>";
}

void XlsxStreamWriter::writeDateTime(int row, int column, const QDate& date, const QTime& time, int format)
{
    if (!XlsxWorksheet::hasSerial(date)) {
        const XlsxCellFormat* look = m_styles.look(format);
        // With a format, its number format decides whether the time is shown; without one, the
        // time shows only if it is valid and not midnight.
        const bool withTime = look ? XlsxWorksheet::showsHours(look->numberFormat) : time.isValid() && time != QTime(0, 0);
        writeText(row, column, XlsxWorksheet::dateText(date, time, withTime), format);
        return;
    }
    writeNumber(row, column, XlsxWorksheet::serialOf(date, time), format);
}

void XlsxStreamWriter::writeFormula(int row, int column, const QString& formula, double value, int format)
{
    startCell(row, column, format);
    m_xml += "><f>";
    // The file stores a formula without its leading equals sign: "=SUM(A1:A9)" becomes
    // "SUM(A1:A9)".
    appendEscaped(QStringView(formula).mid(formula.startsWith(QLatin1Char('=')) ? 1 : 0));
    m_xml += "</f>";
    // An infinite or NaN result can't be stored as a number, so the cell carries the formula alone
    // and gets its value when the workbook is calculated on opening.
    if (std::isfinite(value)) {
        Tail out(m_xml, 40);
        out.text("<v>");
        out.out() = m_numbers.write(out.out(), value);
        out.text("</v>");
    }
    m_xml += "</c>";
}

void XlsxStreamWriter::writeBlank(int row, int column, int format)
{
    // Returns before startCell(), so a skipped cell neither moves the write position nor widens
    // the extent.
    if (!m_styles.look(format))
        return;
    startCell(row, column, format);
    m_xml += "/>";
}

// Writes the whole range at once, row by row. With a look, merging A1:C2 leaves the position at
// C2, so D2 may follow but D1 is refused; cells to the right of all but the last row can't be
// added afterwards. A range of a single cell is refused.
void XlsxStreamWriter::mergeRange(int firstRow, int firstColumn, int lastRow, int lastColumn, const QString& text,
                                  int format)
{
    if (lastRow < firstRow || lastColumn < firstColumn || (firstRow == lastRow && firstColumn == lastColumn))
        fail(QStringLiteral("Hücre yazılamadı (satır %1, sütun %2)").arg(firstRow + 1).arg(firstColumn + 1));
    writeText(firstRow, firstColumn, text, format);
    for (int row = firstRow; row <= lastRow; ++row) {
        for (int column = firstColumn; column <= lastColumn; ++column) {
            if (row != firstRow || column != firstColumn)
                writeBlank(row, column, format);
        }
    }
    m_merges.push_back(cellRef(firstRow, firstColumn) + ':' + cellRef(lastRow, lastColumn));
}

// What comes before the rows, known once they are all written: the extent and the widths.
QByteArray XlsxStreamWriter::sheetHead() const
{
    // The format fixes the order of these elements: dimension, views, default row height, column
    // widths, then the rows.
    QByteArray head = kSheetStart;
    head += "<dimension ref=\"";
    // A sheet without cells still needs a reference, and a single cell is given as "B2", not
    // "B2:B2".
    if (m_firstRow < 0)
        head += "A1";
    else if (m_firstRow == m_row && m_firstColumn == m_lastColumn)
        head += cellRef(m_row, m_lastColumn);
    else
        head += cellRef(m_firstRow, m_firstColumn) + ':' + cellRef(m_row, m_lastColumn);
    head += "\"/>";
    head += kSheetView;
    if (!m_widths.empty()) {
        head += "<cols>";
        for (const auto& [first, width] : m_widths) {
            head += "<col min=\"";
            // The file counts columns from 1, so columns 0 to 2 become min 1 and max 3.
            appendInt(head, first + 1);
            head += "\" max=\"";
            appendInt(head, width.first + 1);
            head += "\" width=\"";
            appendNumber(head, storedWidth(width.second));
            head += "\" customWidth=\"1\"/>";
        }
        head += "</cols>";
    }
    return head;
}

QByteArray XlsxStreamWriter::sheetTail() const
{
    // startCell() closes a row only when the next one starts, so the last row is still open here,
    // if there is one.
    QByteArray tail = m_row >= 0 ? "</row></sheetData>" : "</sheetData>";
    // The list of merged ranges belongs after the rows and before the margins, and is left out
    // when empty, since the format wants at least one entry in it.
    if (!m_merges.empty()) {
        tail += "<mergeCells count=\"" + QByteArray::number(qsizetype(m_merges.size())) + "\">";
        for (const QByteArray& merge : m_merges)
            tail += "<mergeCell ref=\"" + merge + "\"/>";
        tail += "</mergeCells>";
    }
    return tail + kSheetEnd;
}

void XlsxStreamWriter::writeBytes(const char* data, qint64 size)
{
    if (!xlsxfile::writeAll(m_fd, data, size))
        fail(xlsxfile::systemError());
    // m_offset must match the position in the file, as the headers' offsets and the directory's
    // are taken from it.
    m_offset += quint64(size);
}

// An entry's local header, its crc and sizes known; its compressed bytes follow.
void XlsxStreamWriter::writeEntry(const char* name, quint32 crc, quint64 size, quint64 packed)
{
    Entry entry;
    entry.name = name;
    // Taken before the header is written, since the directory must point at the header, not at the
    // data.
    entry.offset = m_offset;
    entry.crc = crc;
    entry.size = size;
    entry.packed = packed;
    if (entry.offset >= kMax32 || size >= kMax32 || packed >= kMax32)
        fail(QString::fromUtf8(kTooLarge));
    QByteArray header;
    // Flags are 0 and checksum and sizes stand in the header itself, so both must be known before
    // the data is written. That is why the rows are compressed into a scratch file first.
    put<quint32>(header, 0x04034b50);
    put<quint16>(header, 20);   // version needed
    put<quint16>(header, 0);    // flags
    put<quint16>(header, 8);    // deflated
    put<quint16>(header, 0);    // time 00:00
    put<quint16>(header, 0x21); // date 1 January 1980
    put<quint32>(header, crc);
    put<quint32>(header, quint32(packed));
    put<quint32>(header, quint32(size));
    put<quint16>(header, quint16(entry.name.size()));
    put<quint16>(header, 0); // no extra field
    header.append(entry.name);
    m_entries.push_back(entry);
    writeBytes(header.constData(), header.size());
}

void XlsxStreamWriter::writeWhole(const char* name, const QByteArray& content)
{
    const QByteArray packed = deflated(content, Z_FINISH);
    if (packed.isEmpty())
        fail(QStringLiteral("zlib"));
    writeEntry(name, crcOf(content), quint64(content.size()), quint64(packed.size()));
    writeBytes(packed.constData(), packed.size());
}

// The sheet's data, compressed into the scratch file, after its head in the workbook.
void XlsxStreamWriter::copyAside()
{
    const int from = m_aside.descriptor();
    off_t at = 0;
    while (quint64(at) < m_packed) {
        const size_t rest = size_t(m_packed - quint64(at));
        // Reads at the offset at, which the call moves on, and writes at m_fd's own position, so
        // the bytes land behind what is already written. It may copy less than asked; the loop
        // takes up the rest.
        ssize_t copied = ::copy_file_range(from, &at, m_fd, nullptr, rest, 0);
        if (copied < 0 && (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP)) {
            // A file system that copies no range: through memory.
            QByteArray buffer(qsizetype(std::min<size_t>(rest, 1 << 20)), Qt::Uninitialized);
            copied = ::pread(from, buffer.data(), size_t(buffer.size()), at);
            if (copied > 0) {
                writeBytes(buffer.constData(), copied);
                at += copied;
            }
        } else if (copied > 0) {
            // These bytes bypass writeBytes(), so the offset is advanced here.
            m_offset += quint64(copied);
        }
        // Zero means that the scratch file ended before m_packed bytes; without this the loop
        // would not end.
        if (copied <= 0)
            fail(copied < 0 ? xlsxfile::systemError() : QStringLiteral("kısa okuma"));
    }
}

void XlsxStreamWriter::writeDirectory()
{
    const quint64 directory = m_offset;
    if (directory >= kMax32)
        fail(QString::fromUtf8(kTooLarge));
    QByteArray central;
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
    // Taken before the end record is appended to the same array, as the size must cover the
    // entries alone.
    const quint64 directorySize = quint64(central.size());
    const quint16 count = quint16(m_entries.size());
    put<quint32>(central, 0x06054b50);
    put<quint16>(central, 0);
    put<quint16>(central, 0);
    // The count is written twice: entries on this disk and entries in all, the same for a single
    // file.
    put<quint16>(central, count);
    put<quint16>(central, count);
    put<quint32>(central, quint32(directorySize));
    put<quint32>(central, quint32(directory));
    put<quint16>(central, 0);
    writeBytes(central.constData(), central.size());
}

void XlsxStreamWriter::save()
{
    m_xml += sheetTail();
    // Compresses what is left and finishes the stream, after which m_crc, m_size and m_packed are
    // final and can be read from this thread.
    pump(true);
    deflateEnd(&m_deflater->stream);
    m_deflater->open = false;

    m_fd = ::open(QFile::encodeName(m_part.name()).constData(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (m_fd < 0)
        fail(xlsxfile::systemError());
    QByteArray workbook = kWorkbookStart;
    appendEscapedAttribute(workbook, m_sheetName);
    workbook += kWorkbookEnd;
    writeWhole("[Content_Types].xml", kContentTypes);
    writeWhole("_rels/.rels", kPackageRels);
    writeWhole("xl/workbook.xml", workbook);
    writeWhole("xl/_rels/workbook.xml.rels", kWorkbookRels);
    // Only now, after the last cell, are all formats registered.
    writeWhole("xl/styles.xml", m_styles.xml());

    // The head is its own deflate run, ended on a byte and not final, and the data's run follows
    // it: the entry's crc joins the two.
    const QByteArray head = sheetHead();
    const QByteArray packedHead = deflated(head, Z_SYNC_FLUSH);
    if (packedHead.isEmpty())
        fail(QStringLiteral("zlib"));
    // crc32_combine needs the length of the second piece, m_size, to join the checksums without
    // reading the data again. A head of 900 bytes and 100000 bytes of rows make an entry of
    // 100900.
    writeEntry("xl/worksheets/sheet1.xml", quint32(crc32_combine(crcOf(head), m_crc, z_off_t(m_size))),
               quint64(head.size()) + m_size, quint64(packedHead.size()) + m_packed);
    writeBytes(packedHead.constData(), packedHead.size());
    copyAside();
    writeDirectory();
    // A delayed write error can show up only on closing, so the result counts. m_fd is reset
    // before fail(), or the destructor would close the descriptor a second time.
    const bool closed = ::close(m_fd) == 0;
    m_fd = -1;
    if (!closed)
        fail(xlsxfile::systemError());
    // Comes last, when the file is complete and closed; an empty reason means success.
    const QString reason = m_part.putInPlace();
    if (!reason.isEmpty())
        fail(reason);
}

} // namespace velmora
