#include "platform/ProgramFolderLock.h"

#include "platform/ProgramFolder.h"

#include <QDir>

namespace velmora {

ProgramFolderLock::ProgramFolderLock()
    : ProgramFolderLock(programFolder())
{
}

ProgramFolderLock::ProgramFolderLock(const QString& folder)
    : m_lock(QDir(folder).filePath(FileName))
{
    // Held for the whole run: never stale by age, only when its process is gone.
    m_lock.setStaleLockTime(0);
}

bool ProgramFolderLock::tryLock()
{
    return m_lock.tryLock(0);
}

} // namespace velmora
