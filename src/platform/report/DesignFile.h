#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

namespace velmora::report {

class Report;

// Reading and writing design files: XML with the report as root element, every element and
// attribute kept in order. Reading also takes gzip-compressed files.
namespace DesignFile {

// Raise AppError "<label> Tasarım Dosyası Okunamadı" on a damaged file.
std::unique_ptr<Report> readFile(const QString& path);
std::unique_ptr<Report> readBytes(const QByteArray& data, const QString& label);
QByteArray write(const Report& report);
// Write, sync, rename: a failed write leaves the old file as it was; raises AppError.
void writeFile(const Report& report, const QString& path);

// Inflates gzip data; false on a damaged stream.
bool gunzip(const QByteArray& data, QByteArray* out);
QByteArray gzip(const QByteArray& data); // for tests and tools; designs are written plain

} // namespace DesignFile
} // namespace velmora::report
