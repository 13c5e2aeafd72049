#pragma once

#include <QString>
#include <utility>

namespace velmora::xlsxfile {

// A new file beside the target, "<target>.XXXXXX.part", its writer's alone, with the mode the
// folder's new files get (0666 less the umask). It is locked from its creation until it is put
// in place or discarded, so the next export of the same target removes what an export killed
// part way left, and never the file of an export of it still running.
class PartFile {
public:
    explicit PartFile(QString target) : m_target(std::move(target)) {}
    ~PartFile(); // discarded unless put in place
    PartFile(const PartFile&) = delete;
    PartFile& operator=(const PartFile&) = delete;

    // Removes the target's stale part files, then creates a new one; false with the reason in
    // error.
    bool create(QString* error);
    const QString& name() const { return m_name; }
    // Puts the whole part in place of its target: the mode of the file it replaces (if any),
    // synced, renamed over the target, the folder synced. Empty on success; else the reason,
    // the part removed and the target as it was.
    QString putInPlace();
    // Removes the part.
    void discard();

private:
    void release();

    QString m_target;
    QString m_name;
    int m_lock = -1;
};

// A scratch file beside the target for what a writer puts aside until it is done: created
// "<target>.XXXXXX.aside" and its name removed at once, so that only the open descriptor holds
// it and nothing stays when the writer ends or is killed (a kill in between is cleaned up by
// the next writer of the target).
class AsideFile {
public:
    explicit AsideFile(QString target) : m_target(std::move(target)) {}
    ~AsideFile();
    AsideFile(const AsideFile&) = delete;
    AsideFile& operator=(const AsideFile&) = delete;

    // false with the reason in error.
    bool create(QString* error);
    int descriptor() const { return m_fd; }

private:
    QString m_target;
    QString m_name; // kept only where the name could not be removed at once
    int m_fd = -1;
};

// Writes all of size bytes to a descriptor; false with errno set on failure.
bool writeAll(int fd, const char* data, qint64 size);

// The text of the last system error.
QString systemError();

} // namespace velmora::xlsxfile
