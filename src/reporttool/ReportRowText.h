#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace velmora {

// How a report definition's row of RT_REPORTS holds its values as text.
namespace ReportRowText {

// A stream as its column holds it: each byte one character, so that it reads back unchanged.
// A stream shorter than 10 bytes is emptied (the caller's too) and written as NULL text.
QVariant streamValue(QByteArray& stream);
// The stream of a column's value: bytes as they are, a text of one-byte characters byte for
// byte, a text with a character past one byte as its UTF-8 (another tool wrote it).
QByteArray streamOf(const QVariant& value);
// The lines of a text as a string list takes them: CR LF, LF or CR end a line, and a last
// line end adds no empty line.
QStringList linesOf(const QString& text);
// A database name as the statements write it before "..": a plain identifier only, else
// AppError.
QString databaseName(const QString& name);

} // namespace ReportRowText
} // namespace velmora
