#pragma once

#include <QByteArray>
#include <QString>

namespace velmora::report {

// Reading the image file a design names. A design comes from a file or the database, so the
// name is outside input: only a regular file up to a size limit is read, opened without
// blocking (a FIFO would wait for a writer) and checked on the opened descriptor, so that a
// file swapped in between the check and the open is no way round it.
namespace PictureFile {

// Far larger than any logo or picture a report prints.
constexpr qint64 MaximumBytes = qint64(20) * 1024 * 1024;

enum class Outcome { Read, Missing, Refused };
// Reads the file into *data. Missing: there is no such file. Refused: it may not or cannot be
// read, *why saying so in the user's words.
Outcome read(const QString& path, QByteArray* data, QString* why, qint64 limit = MaximumBytes);

} // namespace PictureFile
} // namespace velmora::report
