#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace velmora {

// The frame both sides of the DS200 line use: STX, text ending in CR LF, two checksum
// characters, ETX. Every character of the text is one byte on the line.
namespace FrameFormat {

constexpr char Stx = 0x02;
constexpr char Etx = 0x03;
constexpr char Enq = 0x05;
constexpr char Ack = 0x06;
constexpr char Nak = 0x15;

// The sum of the text's bytes modulo 256 as two upper-case hexadecimal digits.
QByteArray checksum(QByteArrayView text);

// A command text as line bytes, one byte per character: the character's code when it is
// below 256. A code of 256 or above, and a control character other than the final CR LF,
// becomes '?', so no character can turn into a control byte of the line.
QByteArray textBytes(const QString& text);

// STX, the text bytes, their checksum, ETX.
QByteArray frame(QByteArrayView textBytes);

} // namespace FrameFormat
} // namespace velmora
