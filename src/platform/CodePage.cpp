/*
 * Converts between bytes and QString for single-byte code pages, UTF-8 and UTF-16. Code page work
 * runs through lookup tables that tableFor builds with iconv on first use and keeps until the
 * program ends, so later conversions are plain array and hash lookups. For whole texts, decodeText
 * chooses the encoding by byte order mark, decodeFileText tries unmarked UTF-8 before that, and
 * both can report what they found. Passing that encoding to encodeText writes the text back in the
 * same form, mark included.
 */
#include "platform/CodePage.h"

#include "platform/Errors.h"

#include <QHash>
#include <QStringDecoder>
#include <QtEndian>

#include <algorithm>
#include <array>
#include <iconv.h>
#include <map>
#include <memory>
#include <mutex>

namespace velmora::CodePage {
namespace {

// One code page as two tables built once with iconv: byte -> UTF-16 unit for decoding,
// UTF-16 unit -> byte for encoding. Bytes 0x00-0x7F are ASCII in every code page served here.
struct Table {
    std::array<char16_t, 256> decode{};
    // Holds bytes from 0x80 up; fromUnicode copies ASCII without a lookup.
    QHash<char16_t, char> encode;
};

std::unique_ptr<Table> buildTable(int codePage)
{
    const QByteArray name = "CP" + QByteArray::number(codePage);
    iconv_t cd = iconv_open("UTF-16LE", name.constData());
    if (cd == reinterpret_cast<iconv_t>(-1))
        throw AppError(QStringLiteral("Kod sayfası desteklenmiyor: %1").arg(codePage));

    auto table = std::make_unique<Table>();
    std::array<bool, 256> defined{};
    for (int b = 0; b < 256; ++b) {
        char in = static_cast<char>(b);
        char out[8] = {};
        char* inPtr = &in;
        char* outPtr = out;
        size_t inLeft = 1;
        size_t outLeft = sizeof out;
        // Resets the converter, so that a byte that failed can't affect the next one.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        const size_t rc = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
        // A byte counts as defined when it yields exactly one UTF-16 unit. In CP1254, 0x80 gives
        // U+20AC: two of the eight output bytes are used, 8 - 6 = 2.
        defined[b] = rc != static_cast<size_t>(-1) && sizeof out - outLeft == 2;
        if (defined[b]) {
            table->decode[b] = qFromLittleEndian<char16_t>(out);
            if (b >= 0x80)
                table->encode.insert(table->decode[b], in);
        }
    }
    // A byte the code page leaves undefined reads as the control character of its number,
    // as Windows reads them, unless that character has a byte of its own.
    for (int b = 0x80; b < 256; ++b) {
        if (defined[b])
            continue;
        const char16_t unit = static_cast<char16_t>(b);
        // This needs the finished first loop, so that real mappings win. In CP1254 byte 0x81 is
        // undefined and becomes U+0081, which encodes back to 0x81. If the unit were taken, the
        // byte would read as U+FFFD and could not be written back.
        if (table->encode.contains(unit)) {
            table->decode[b] = QChar::ReplacementCharacter;
        } else {
            table->decode[b] = unit;
            table->encode.insert(unit, static_cast<char>(b));
        }
    }
    iconv_close(cd);
    return table;
}

// The reference stays valid because no table is removed or changed once built. A code page that
// iconv doesn't know throws, and a later call tries again.
const Table& tableFor(int codePage)
{
    // The two code pages the system uses are built on first use and never locked again.
    if (codePage == Ansi) {
        static const std::unique_ptr<Table> ansi = buildTable(Ansi);
        return *ansi;
    }
    if (codePage == Oem) {
        static const std::unique_ptr<Table> oem = buildTable(Oem);
        return *oem;
    }
    static std::mutex mutex;
    static std::map<int, std::unique_ptr<Table>> others;
    std::lock_guard lock(mutex);
    // The slot is created empty and filled under the lock, so two threads can't build the same
    // table. If buildTable throws, the slot stays null.
    auto& slot = others[codePage];
    if (!slot)
        slot = buildTable(codePage);
    return *slot;
}

// An odd last byte is ignored: 5 bytes give 2 units.
QString decodeUtf16(const char* data, qsizetype size, bool littleEndian)
{
    QString text(size / 2, Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(text.data());
    for (qsizetype i = 0; i + 1 < size; i += 2)
        *out++ = littleEndian ? qFromLittleEndian<char16_t>(data + i) : qFromBigEndian<char16_t>(data + i);
    return text;
}

// The byte order mark is written even for an empty text, so "AB" takes 2 + 4 = 6 bytes.
QByteArray encodeUtf16(const QString& text, bool littleEndian)
{
    QByteArray bytes(2 + text.size() * 2, Qt::Uninitialized);
    char* out = bytes.data();
    const char16_t bom = 0xFEFF;
    if (littleEndian)
        qToLittleEndian(bom, out);
    else
        qToBigEndian(bom, out);
    out += 2;
    for (QChar c : text) {
        if (littleEndian)
            qToLittleEndian(c.unicode(), out);
        else
            qToBigEndian(c.unicode(), out);
        out += 2;
    }
    return bytes;
}

} // namespace

QByteArray fromUnicode(const QString& text, int codePage)
{
    const Table& table = tableFor(codePage);
    // One byte per UTF-16 unit is the upper limit. A surrogate pair shrinks to one '?', so "A" and
    // an emoji take 3 units but 2 bytes, and the buffer is cut at the end.
    QByteArray bytes(text.size(), Qt::Uninitialized);
    char* out = bytes.data();
    const char16_t* in = reinterpret_cast<const char16_t*>(text.constData());
    const char16_t* end = in + text.size();
    while (in < end) {
        const char16_t unit = *in++;
        if (unit < 0x80) {
            *out++ = static_cast<char>(unit);
            continue;
        }
        if (QChar::isHighSurrogate(unit) && in < end && QChar::isLowSurrogate(*in))
            ++in; // one character outside the code page, one '?'
        const auto found = table.encode.constFind(unit);
        *out++ = found != table.encode.cend() ? found.value() : '?';
    }
    bytes.truncate(out - bytes.constData());
    return bytes;
}

QString toUnicode(const QByteArray& bytes, int codePage)
{
    const Table& table = tableFor(codePage);
    QString text(bytes.size(), Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(text.data());
    // The cast matters where char is signed: 0x80 would otherwise index the table at -128.
    for (char b : bytes)
        *out++ = table.decode[static_cast<unsigned char>(b)];
    return text;
}

QString decodeText(const QByteArray& bytes, TextEncoding* detected)
{
    TextEncoding encoding = TextEncoding::Cp1254;
    QString text;
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        encoding = TextEncoding::Utf8Bom;
        text = QString::fromUtf8(bytes.constData() + 3, bytes.size() - 3);
    } else if (bytes.startsWith("\xFF\xFE")) {
        encoding = TextEncoding::Utf16LeBom;
        text = decodeUtf16(bytes.constData() + 2, bytes.size() - 2, true);
    } else if (bytes.startsWith("\xFE\xFF")) {
        encoding = TextEncoding::Utf16BeBom;
        text = decodeUtf16(bytes.constData() + 2, bytes.size() - 2, false);
    } else {
        text = toUnicode(bytes, Ansi);
    }
    if (detected)
        *detected = encoding;
    return text;
}

// Text that is all ASCII gives false, as it reads the same either way and decodeText can take it.
// The bytes C5 9F form a valid UTF-8 sequence and give true; a lone FE can't occur in UTF-8 and
// gives false.
bool isUnmarkedUtf8(const QByteArray& bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF") || bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF"))
        return false;
    const bool ascii = std::all_of(bytes.begin(), bytes.end(), [](char b) { return static_cast<unsigned char>(b) < 0x80; });
    if (ascii)
        return false;
    // Stateless makes a sequence cut off at the end count as an error instead of being held for a
    // next call.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(bytes); // decoding happens on conversion
    Q_UNUSED(text)
    return !decoder.hasError();
}

QString decodeFileText(const QByteArray& bytes, TextEncoding* detected)
{
    if (!isUnmarkedUtf8(bytes))
        return decodeText(bytes, detected);
    if (detected)
        *detected = TextEncoding::Utf8;
    return QString::fromUtf8(bytes);
}

QByteArray encodeText(const QString& text, TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Utf8:
        return text.toUtf8();
    case TextEncoding::Utf8Bom:
        return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
    case TextEncoding::Utf16LeBom:
        return encodeUtf16(text, true);
    case TextEncoding::Utf16BeBom:
        return encodeUtf16(text, false);
    // Leaves the switch for the code page conversion below, where a character without a byte
    // becomes '?'.
    case TextEncoding::Cp1254:
        break;
    }
    return fromUnicode(text, Ansi);
}

} // namespace velmora::CodePage
