#pragma once

#include <QByteArray>
#include <QString>

namespace velmora {

// Conversions for the system's single-byte code pages: 1254 (Turkish ANSI, text files)
// and 857 (Turkish OEM, raw printer output). A character the code page lacks becomes '?'.
namespace CodePage {

constexpr int Ansi = 1254;
constexpr int Oem = 857;

QByteArray fromUnicode(const QString& text, int codePage = Ansi);
QString toUnicode(const QByteArray& bytes, int codePage = Ansi);

enum class TextEncoding { Cp1254, Utf8, Utf8Bom, Utf16LeBom, Utf16BeBom };

// Reads a text file's bytes: a UTF-8 or UTF-16 byte-order mark decides, else code page 1254.
QString decodeText(const QByteArray& bytes, TextEncoding* detected = nullptr);
// True when bytes without a byte-order mark hold non-ASCII text that is valid UTF-8: such a
// file was written as UTF-8 (code page 1254 text almost never forms valid UTF-8 sequences).
bool isUnmarkedUtf8(const QByteArray& bytes);
// A text file the user may have saved from any editor: decodeText, except that bytes
// without a byte-order mark that are valid UTF-8 (isUnmarkedUtf8) read as UTF-8 (detected
// Utf8, so the file is written back as it came).
QString decodeFileText(const QByteArray& bytes, TextEncoding* detected = nullptr);
// Writes text in the given encoding, with its byte-order mark where it has one.
QByteArray encodeText(const QString& text, TextEncoding encoding = TextEncoding::Cp1254);

} // namespace CodePage
} // namespace velmora
