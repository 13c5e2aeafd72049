/*
 * Compares texts without regard to the case of a to z and gives them a matching hash. Equals and
 * GetHashCode both rely on upperAscii and have to change together, since texts that compare equal
 * must hash alike or a map lookup would miss them. BobJenkinsHash stirs full blocks with mix and
 * the last bytes with finalMix.
 */
#include "core/i18n/TCustomEqualityComparer.h"

#include <QByteArray>

namespace velmora {

namespace {

char16_t upperAscii(char16_t c)
{
    return c >= u'a' && c <= u'z' ? char16_t(c - u'a' + u'A') : c;
}

constexpr quint32 rotate(quint32 x, int k)
{
    // k has to lie between 1 and 31, because a shift by 32 is undefined for a 32-bit value.
    return (x << k) | (x >> (32 - k));
}

void mix(quint32& a, quint32& b, quint32& c)
{
    // Each step reads what earlier ones wrote and relies on unsigned wrap-around, so the order is
    // part of the result.
    a -= c; a ^= rotate(c, 4);  c += b;
    b -= a; b ^= rotate(a, 6);  a += c;
    c -= b; c ^= rotate(b, 8);  b += a;
    a -= c; a ^= rotate(c, 16); c += b;
    b -= a; b ^= rotate(a, 19); a += c;
    c -= b; c ^= rotate(b, 4);  b += a;
}

void finalMix(quint32& a, quint32& b, quint32& c)
{
    c ^= b; c -= rotate(b, 14);
    a ^= c; a -= rotate(c, 11);
    b ^= a; b -= rotate(a, 25);
    c ^= b; c -= rotate(b, 16);
    a ^= c; a -= rotate(c, 4);
    b ^= a; b -= rotate(a, 14);
    c ^= b; c -= rotate(b, 24);
}

} // namespace

bool TCustomEqualityComparer::Equals(const QString& left, const QString& right)
{
    if (left == right)
        return true;
    // upperAscii maps one unit to one unit, so texts of different length cannot match.
    if (left.isEmpty() || right.isEmpty() || left.size() != right.size())
        return false;
    for (qsizetype i = 0; i < left.size(); ++i) {
        if (upperAscii(left.at(i).unicode()) != upperAscii(right.at(i).unicode()))
            return false;
    }
    return true;
}

int TCustomEqualityComparer::GetHashCode(const QString& value)
{
    QByteArray bytes;
    bytes.reserve(value.size() * 2);
    for (const QChar c : value) {
        const char16_t u = upperAscii(c.unicode());
        // Writing the low byte first by hand keeps the hash independent of the machine's byte
        // order.
        bytes.append(char(u & 0xFF));
        bytes.append(char(u >> 8));
    }
    return int(BobJenkinsHash(bytes.constData(), bytes.size(), 0));
}

quint32 BobJenkinsHash(const void* data, qsizetype length, quint32 seed)
{
    const auto* k = static_cast<const quint8*>(data);
    quint32 a = 0xdeadbeef + quint32(length) + seed;
    quint32 b = a;
    quint32 c = a;
    // Exactly 12 remaining bytes are left for the tail so that they go through finalMix. 30 bytes
    // make two blocks and a tail of 6.
    while (length > 12) {
        a += k[0] + (quint32(k[1]) << 8) + (quint32(k[2]) << 16) + (quint32(k[3]) << 24);
        b += k[4] + (quint32(k[5]) << 8) + (quint32(k[6]) << 16) + (quint32(k[7]) << 24);
        c += k[8] + (quint32(k[9]) << 8) + (quint32(k[10]) << 16) + (quint32(k[11]) << 24);
        mix(a, b, c);
        length -= 12;
        k += 12;
    }
    if (length == 0)
        return c;
    // The tail: bytes 9-12 go into c, 5-8 into b, 1-4 into a, lowest byte first.
    quint32* words[3] = {&a, &b, &c};
    // Byte index 5 goes into b, shifted left by 8 bits.
    for (qsizetype i = 0; i < length; ++i)
        *words[i / 4] += quint32(k[i]) << (8 * (i % 4));
    finalMix(a, b, c);
    return c;
}

} // namespace velmora
