#pragma once

#include <QLockFile>
#include <QString>

namespace velmora {

// One program per program folder: a lock file in the folder, held for the program's life.
// A lock left by a program that died (kill, power cut) is taken over, as its process is
// gone; a live holder keeps it however long it runs.
class ProgramFolderLock {
public:
    static inline const QString FileName = QStringLiteral("Velmora.lck");

    // The lock of the program folder (see programFolder()).
    ProgramFolderLock();
    explicit ProgramFolderLock(const QString& folder);

    // False when another program holds the folder.
    bool tryLock();
    QString filePath() const { return m_lock.fileName(); }

private:
    QLockFile m_lock;
};

} // namespace velmora
