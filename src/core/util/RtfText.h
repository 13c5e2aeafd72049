#pragma once

#include <QByteArray>
#include <QString>

namespace velmora {

// The rich text of the help files, as far as the help window needs it: the plain text and
// its paragraphs. Formatting is read past and not kept.
namespace RtfText {

// Whether bytes hold rich text (they start with "{\rtf", after blanks).
bool isRtf(const QByteArray& bytes);

// The text of a rich-text document, paragraphs ("\par") as line breaks. Handles control
// words and symbols, "\'hh" bytes in the document's ANSI code page (1254 unless
// "\ansicpgN" says 1252 or another Windows page Qt knows), "\uN" with its "\ucN"
// replacement count, and skips the groups that hold no text (font, colour and style tables,
// document information, pictures, "{\*...}" destinations). Bytes that are not rich text are
// read as a plain text file (code page 1254, or the encoding of a byte-order mark).
QString toPlainText(const QByteArray& bytes);

// A rich-text document of text, each line its own paragraph; letters of code page 1254 as
// "\'hh", others as "\uN?".
QByteArray fromPlainText(const QString& text);

} // namespace RtfText
} // namespace velmora
