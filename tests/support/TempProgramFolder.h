#pragma once

#include <QString>
#include <QTemporaryDir>

namespace velmora::test {

// A fresh program folder for one test: VELMORA_HOME points at it while the object lives.
class TempProgramFolder {
public:
    TempProgramFolder();
    ~TempProgramFolder();
    TempProgramFolder(const TempProgramFolder&) = delete;
    TempProgramFolder& operator=(const TempProgramFolder&) = delete;

    QString path() const { return m_dir.path(); }
    // Absolute path of a file below the folder ("Actions/x.log").
    QString filePath(const QString& relative) const { return m_dir.filePath(relative); }
    // Writes bytes to a file below the folder, creating its folders.
    void writeFile(const QString& relative, const QByteArray& bytes) const;
    QByteArray readFile(const QString& relative) const;

private:
    QTemporaryDir m_dir;
    QByteArray m_previous;
    bool m_hadPrevious = false;
};

} // namespace velmora::test
