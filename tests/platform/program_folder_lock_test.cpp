// One program per program folder.
#include "platform/ProgramFolderLock.h"

#include "support/TempProgramFolder.h"

#include <QFileInfo>

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace velmora {
namespace VELMORA_TEST_FILE {

TEST(ProgramFolderLock, ASecondHolderIsRefusedWhileTheFirstLives)
{
    test::TempProgramFolder folder;
    auto first = std::make_unique<ProgramFolderLock>();
    ASSERT_TRUE(first->tryLock());
    EXPECT_TRUE(QFileInfo::exists(folder.filePath(ProgramFolderLock::FileName)));

    ProgramFolderLock second;
    EXPECT_FALSE(second.tryLock());
    // Destroying the first holder lets the lock go, so the object that was refused can take it on
    // a second try.
    first.reset();
    EXPECT_TRUE(second.tryLock());
}

TEST(ProgramFolderLock, TheLockOfAProgramThatDiedIsTakenOver)
{
    test::TempProgramFolder folder;
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Takes the lock and dies without letting it go, as a killed program does.
        ProgramFolderLock lock;
        // _exit runs no destructors, so the lock object never releases anything itself; status 0
        // tells the parent that the child did hold the lock.
        _exit(lock.tryLock() ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_EQ(WEXITSTATUS(status), 0);
    // The file outlives its holder, so its presence alone must not count as a held lock.
    ASSERT_TRUE(QFileInfo::exists(folder.filePath(ProgramFolderLock::FileName)));

    ProgramFolderLock lock;
    EXPECT_TRUE(lock.tryLock());
}

} // namespace
} // namespace velmora
