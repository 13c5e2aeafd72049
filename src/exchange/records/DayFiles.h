#pragma once

#include <QByteArray>
#include <QDate>
#include <QHash>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QFile;

namespace velmora {

class ProgramDateSource;

// The day files in "Actions" beside the program: plain text in code page 1254 (a line an
// editor saved as UTF-8 reads as such), one list line per file line, each named Ptarih (the
// program date as the short date format writes it) followed by the list's extension, so the
// files change with the program date.
class DayFiles {
public:
    static inline const QString FrameList = QStringLiteral(".snt");     // mmGenel
    static inline const QString OperationsLog = QStringLiteral(".ccw"); // tLog
    static inline const QString Calls = QStringLiteral(".grs");         // mmKonusmalar
    static inline const QString Minibar = QStringLiteral(".mnb");       // mmMinibar
    static inline const QString RoomStatus = QStringLiteral(".rst");    // mmRoomStatus

    // Whether a write waits until the bytes are on the disk. Written without waiting, they
    // survive the program (the system holds them) but not a power cut until sync() runs.
    enum class Sync { Now, Later };

    // What a file looked like when it was last read or written: a file changed by anyone
    // else since has another stamp.
    struct Stamp {
        bool exists = false;
        qint64 size = 0;
        qint64 modifiedNs = 0;
        quint64 inode = 0;
        friend bool operator==(const Stamp&, const Stamp&) = default;
    };

    // Sets Ptarih from the program date (which may raise).
    explicit DayFiles(const ProgramDateSource& programDate);
    ~DayFiles();
    DayFiles(const DayFiles&) = delete;
    DayFiles& operator=(const DayFiles&) = delete;

    // Sets Ptarih from the program date again; true when it changed. Raises when the date
    // cannot be read, keeping the old Ptarih.
    bool updatePtarih();
    const QString& Ptarih() const { return m_ptarih; }
    // The program date Ptarih was set from.
    const QDate& date() const { return m_date; }

    // "Actions\<Ptarih><extension>" resolved below the program folder.
    QString filePath(const QString& extension) const;
    // The same for another day's file.
    QString filePathOf(const QString& ptarih, const QString& extension) const;

    // The lines of a day file; none when it does not exist. Raises AppError when it exists
    // and cannot be read.
    QStringList load(const QString& extension) const;
    static QStringList loadFile(const QString& path);
    Stamp stamp(const QString& extension) const;
    // Replaces the file with the lines, whole or not at all. Raises AppError.
    void save(const QString& extension, const QStringList& lines) const;
    void saveBytes(const QString& extension, const QByteArray& bytes, Sync sync) const;
    // Adds the lines at the end of the file. A file that does not end with a line end (a
    // write cut short by a kill or a power cut, or an editor) gets one first, so the lines
    // never join what was there. Raises AppError; a failed write leaves the file as it was.
    void append(const QString& extension, const QStringList& lines, Sync sync = Sync::Now) const;
    void appendBytes(const QString& extension, const QByteArray& bytes, Sync sync) const;
    // Sets room aside for `bytes` more at the end of the file (see FileWriter::reserve).
    // Raises AppError.
    void reserve(const QString& extension, qint64 bytes) const;
    // Has what was written without waiting on the disk, and the file's name in its folder.
    // Raises AppError.
    void sync(const QString& extension) const;

    // The bytes a list's lines make in a file: each line in code page 1254 and CR LF.
    static QByteArray fileText(const QStringList& lines);
    // The lines a text adds to a list: CR LF, LF or CR end a line, and a text that ends in
    // a line end adds an empty line after it ("A\r\n" adds "A" and "").
    static QStringList addedLines(const QString& text);

    // The write fault of a file that has not been written since ("" once every file that
    // failed was written again), and who is told when it changes. A write of one file does
    // not clear the fault of another: a day list that could not be saved stays shown while
    // the frame list goes on being written.
    const QString& fault() const { return m_fault; }
    void setFaultListener(std::function<void(const QString&)> listener) { m_faultChanged = std::move(listener); }

private:
    // A day file kept open for appending, so a line costs a write, not an open and a close.
    struct Appender;

    void ensureFolder() const;
    // The open file of an extension, opened again when its name leads elsewhere now (the
    // file was replaced or removed). nullptr with the reason in *error when it cannot be opened.
    Appender* appender(const QString& extension, QString* error) const;
    void closeAppender(const QString& extension) const;
    [[noreturn]] void raiseFileError(const QString& path, const QString& reason) const;
    void noteWritten(const QString& path) const;
    void showFault(const QString& message) const;

    const ProgramDateSource& m_programDate;
    QString m_ptarih;
    QDate m_date;
    // Resolving a name below the program folder looks at the disk: done once a day and file.
    mutable QHash<QString, QString> m_paths;
    mutable bool m_folderReady = false;
    // Files whose name is on the disk since their last sync (no rename since).
    mutable QSet<QString> m_namesSynced;
    mutable QHash<QString, std::shared_ptr<Appender>> m_appenders; // by extension
    mutable QMap<QString, QString> m_faults; // by path
    mutable QString m_fault;
    std::function<void(const QString&)> m_faultChanged;
};

} // namespace velmora
