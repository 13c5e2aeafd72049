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

// Far more than any design (pictures kept in it included); a file that inflates past it is
// no design (a bomb of zeros), and is stopped there.
constexpr qsizetype MaximumInflatedBytes = qsizetype(64) * 1024 * 1024;
enum class Inflated { Whole, Damaged, TooLarge };
// Inflates gzip data, stopping as soon as it passes limit bytes; out is set only when whole.
Inflated gunzip(const QByteArray& data, QByteArray* out, qsizetype limit = MaximumInflatedBytes);
QByteArray gzip(const QByteArray& data); // for tests and tools; designs are written plain

} // namespace DesignFile
} // namespace velmora::report
