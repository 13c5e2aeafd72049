#pragma once

#include <QString>
#include <QStringList>

namespace velmora {

class ProgramDateSource;

// The day files in "Actions" beside the program: plain text in code page 1254, one list line
// per file line, each named Ptarih (the program date as the short date format writes it)
// followed by the list's extension, so the files change with the program date.
class DayFiles {
public:
    static inline const QString FrameList = QStringLiteral(".snt");     // mmGenel
    static inline const QString OperationsLog = QStringLiteral(".ccw"); // tLog
    static inline const QString Calls = QStringLiteral(".grs");         // mmKonusmalar
    static inline const QString Minibar = QStringLiteral(".mnb");       // mmMinibar
    static inline const QString RoomStatus = QStringLiteral(".rst");    // mmRoomStatus

    // Sets Ptarih from the program date (which may raise).
    explicit DayFiles(const ProgramDateSource& programDate);

    // Sets Ptarih from the program date again; true when it changed. Raises when the date
    // cannot be read, keeping the old Ptarih.
    bool updatePtarih();
    const QString& Ptarih() const { return m_ptarih; }

    // "Actions\<Ptarih><extension>" resolved below the program folder.
    QString filePath(const QString& extension) const;

    // The lines of a day file; none when it does not exist. Raises AppError when it exists
    // and cannot be read.
    QStringList load(const QString& extension) const;
    // Replaces the file with the lines, whole or not at all. Raises AppError.
    void save(const QString& extension, const QStringList& lines) const;
    // Adds the lines at the end of the file and has them on the disk before it returns.
    // Raises AppError.
    void append(const QString& extension, const QStringList& lines) const;

    // The lines a text adds to a list: CR LF, LF or CR end a line, and a text that ends in
    // a line end adds an empty line after it ("A\r\n" adds "A" and "").
    static QStringList addedLines(const QString& text);

private:
    const ProgramDateSource& m_programDate;
    QString m_ptarih;
};

} // namespace velmora
