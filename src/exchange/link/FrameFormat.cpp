/*
 * Builds a line frame in two steps: textBytes reduces a text to bytes, then frame wraps them and
 * adds their checksum.
 */
#include "exchange/link/FrameFormat.h"

namespace velmora::FrameFormat {

QByteArray checksum(QByteArrayView text)
{
    unsigned sum = 0;
    for (const char byte : text)
        sum += static_cast<unsigned char>(byte);
    static const char digits[] = "0123456789ABCDEF";
    const unsigned low = sum & 0xFF;
    // High digit first: a sum of 0x1A7 keeps 0xA7 and gives "A7".
    const char hex[2] = {digits[low >> 4], digits[low & 0x0F]};
    return QByteArray(hex, 2);
}

QByteArray textBytes(const QString& text)
{
    const qsizetype length = text.size();
    const bool endsInCrLf = text.endsWith(QLatin1String("\r\n"));
    QByteArray bytes(length, Qt::Uninitialized);
    for (qsizetype i = 0; i < length; ++i) {
        const QChar ch = text.at(i);
        // Only the last two positions are exempt: in "A\rB\r\n" the first CR still becomes '?'.
        const bool finalCrLf = endsInCrLf && i >= length - 2;
        if (ch.unicode() >= 256 || (ch.category() == QChar::Other_Control && !finalCrLf))
            bytes[i] = '?';
        else
            bytes[i] = static_cast<char>(ch.unicode());
    }
    return bytes;
}

QByteArray frame(QByteArrayView textBytes)
{
    QByteArray bytes;
    bytes.reserve(textBytes.size() + 4);
    bytes.append(Stx);
    bytes.append(textBytes);
    // The sum covers the text with its CR LF, but not STX.
    bytes.append(checksum(textBytes));
    bytes.append(Etx);
    return bytes;
}

} // namespace velmora::FrameFormat
