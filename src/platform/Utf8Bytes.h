#pragma once

// Writing UTF-8 straight into a byte array, for the exports that escape their texts as they go:
// room made once for a text's longest form, bytes put in place, the array cut back after.

#include <QByteArray>
#include <QStringEncoder>

#include <algorithm>

namespace velmora {

// Room for n more bytes at the end of bytes, growing by doubling; returns where they start.
inline char* roomFor(QByteArray& bytes, qsizetype n)
{
    const qsizetype used = bytes.size();
    if (used + n > bytes.capacity())
        bytes.reserve(std::max(used + n, 2 * bytes.capacity()));
    bytes.resize(used + n);
    return bytes.data() + used;
}

inline char* putText(char* out, const char* text)
{
    while (*text)
        *out++ = *text++;
    return out;
}

// One code point as UTF-8 (at most 4 bytes).
inline char* putUtf8(char* out, char32_t c)
{
    if (c < 0x80) {
        *out++ = char(c);
    } else if (c < 0x800) {
        *out++ = char(0xC0 | (c >> 6));
        *out++ = char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        *out++ = char(0xE0 | (c >> 12));
        *out++ = char(0x80 | ((c >> 6) & 0x3F));
        *out++ = char(0x80 | (c & 0x3F));
    } else {
        *out++ = char(0xF0 | (c >> 18));
        *out++ = char(0x80 | ((c >> 12) & 0x3F));
        *out++ = char(0x80 | ((c >> 6) & 0x3F));
        *out++ = char(0x80 | (c & 0x3F));
    }
    return out;
}

// What Qt's UTF-8 encoder writes for half a surrogate pair, which the writers keep writing.
inline const QByteArray& halfPairUtf8()
{
    static const QByteArray bytes = QStringEncoder(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless)(QStringView(u"\xD800"));
    return bytes;
}

} // namespace velmora
