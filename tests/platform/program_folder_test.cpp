/*
 * Checks how the program folder follows the VELMORA_HOME variable and how relative paths in
 * Windows spelling resolve below it.
 */
#include "platform/ProgramFolder.h"

#include "support/TempProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace VELMORA_TEST_FILE {

using namespace velmora;

TEST(ProgramFolder, FollowsVelmoraHome)
{
    test::TempProgramFolder folder;
    EXPECT_EQ(programFolder(), folder.path());
    qputenv("VELMORA_HOME", (folder.path() + QStringLiteral("/")).toLocal8Bit());
    EXPECT_EQ(programFolder(), folder.path()); // no trailing separator
    QDir(folder.path()).mkpath(QStringLiteral("db"));
    // The backslash becomes a separator and DB finds the existing db folder whatever its case,
    // while the file part keeps the spelling given.
    EXPECT_EQ(programPath(QStringLiteral("DB\\VELMORA.MDB")), folder.filePath(QStringLiteral("db/VELMORA.MDB")));
}

TEST(ProgramFolder, EmptyHomeMeansTheExecutableFolder)
{
    test::TempProgramFolder folder;
    qputenv("VELMORA_HOME", "");
    EXPECT_EQ(programFolder(), QCoreApplication::applicationDirPath());
}

TEST(ProgramFolder, EnsureSubFolderCreatesItInTheGivenSpelling)
{
    test::TempProgramFolder folder;
    const QString path = ensureProgramSubFolder(QStringLiteral("KarelLog\\ARSIV"));
    EXPECT_EQ(path, folder.filePath(QStringLiteral("KarelLog/ARSIV")));
    EXPECT_TRUE(QFileInfo(path).isDir());
    // The other spelling must lead to the folder just made; otherwise a case-sensitive file system
    // would end up with two.
    EXPECT_EQ(ensureProgramSubFolder(QStringLiteral("karellog\\arsiv")), path);
}

} // namespace
