#pragma once

#include <QByteArray>
#include <QString>

namespace velmora::report {

// Writing an export's files: each one whole or not at all.
namespace ExportFile {

// Replaces the file by bytes (written aside, synced, renamed). Raises AppError with the path
// and the reason when the folder does not take it; nothing is left behind then.
void write(const QString& path, const QByteArray& bytes);
// "rapor.html", "_2", "png" -> "rapor_2.png": a file beside another, named after it.
QString sibling(const QString& path, const QString& suffix, const QString& extension);
// Removes files written earlier in a failed export.
void removeAll(const QStringList& paths);
// The text with each control character but TAB, LF and CR as U+FFFD: XML cannot carry them,
// HTML reads them as errors and RTF readers may end the document at a NUL.
QString documentText(const QString& text);

} // namespace ExportFile
} // namespace velmora::report
