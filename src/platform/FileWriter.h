#pragma once

#include <QByteArrayView>
#include <QString>

#include <functional>

class QFileDevice;

namespace velmora {

// Every write and sync of the files that must not lose what they hold (journals, day
// files, the error log) goes through one writer, so a test can make either fail. The
// helpers below check every result: a failed append is cut back to where it began and a
// failed replace leaves the old file as it was.
class FileWriter {
public:
    virtual ~FileWriter() = default;
    // Writes all bytes to the open file and hands them to the system; false on any fault.
    virtual bool write(QFileDevice& file, QByteArrayView bytes);
    // Has the file's data on the disk.
    virtual bool sync(QFileDevice& file);
    // Sets aside room for `bytes` more at the end of the file without changing its length,
    // so appends within that room succeed on a disk that fills up meanwhile.
    virtual bool reserve(QFileDevice& file, qint64 bytes);

    static FileWriter& current();
    // nullptr restores the system's writer; the caller keeps ownership.
    static void setCurrent(FileWriter* writer);

    // Adds bytes at the end of the file (created when missing), synced when asked. On a
    // fault the file keeps its old length and the reason is in *error.
    static bool appendFile(const QString& path, QByteArrayView bytes, bool syncNow, QString* error);
    // Replaces the file by a complete new one: written aside, synced when asked, renamed
    // over the old one. On a fault the old file stays and the reason is in *error. What
    // writers of the file that were killed left beside it ("<file>.XXXXXX.new") goes first;
    // the file of a writer still at work in another program stays. The new file keeps the
    // old one's permissions.
    static bool replaceFile(const QString& path, QByteArrayView bytes, bool syncNow, QString* error);
    // As above with the new content handed over in parts, so a large file is never held whole:
    // fill calls put for each part in order (put returns false once a write has failed, and
    // what follows is not written). A fill that raises leaves the old file as it was.
    using Put = std::function<bool(QByteArrayView part)>;
    static bool replaceFile(const QString& path, const std::function<void(const Put& put)>& fill, bool syncNow,
                            QString* error);
    // Has an existing file's data on the disk; on a fault the reason is in *error.
    static bool syncFile(const QString& path, QString* error);
    // reserve() on a file by its name (created when missing).
    static bool reserveFile(const QString& path, qint64 bytes, QString* error);
    // Has a folder's entries (a new or renamed name) on the disk.
    static bool syncFolder(const QString& path);
};

// Installs a writer for the life of a scope.
class ScopedFileWriter {
public:
    explicit ScopedFileWriter(FileWriter& writer) { FileWriter::setCurrent(&writer); }
    ~ScopedFileWriter() { FileWriter::setCurrent(nullptr); }
    ScopedFileWriter(const ScopedFileWriter&) = delete;
    ScopedFileWriter& operator=(const ScopedFileWriter&) = delete;
};

} // namespace velmora
