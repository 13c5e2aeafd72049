/*
 * Runs the folder functions against a real temporary folder and checks both the path they return
 * and what appears on disk. Each test first makes a TempProgramFolder and builds its expected
 * paths from it, so the functions must resolve against that folder. PrepareUserFolder returns its
 * result through the shared variable UserFolder, which the tests clear at the end because it
 * outlives the temporary folder.
 */
#include "core/util/ProgramFolders.h"
#include "support/TempProgramFolder.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace velmora {
namespace VELMORA_TEST_FILE {

QStringList entriesOf(const QString& path)
{
    return QDir(path).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
}

TEST(ProgramSubFolders, AnEmptyNameIsTheProgramFolderAndCreatesNothing)
{
    test::TempProgramFolder folder;
    EXPECT_EQ(GetProgramSubFolder(QString()), QDir(folder.path()).absolutePath() + QLatin1Char('/'));
    EXPECT_TRUE(entriesOf(folder.path()).isEmpty());
}

TEST(ProgramSubFolders, FixedNamesAreCreatedOnFirstUse)
{
    test::TempProgramFolder folder;
    const QString home = QDir(folder.path()).absolutePath() + QLatin1Char('/');
    const std::pair<QString (*)(), const char*> cases[] = {
        {GetOptFolder, "OPT"}, {GetExportFolder, "EXPORT"}, {GetTsrFolder, "TSR"},   {GetRprTsrFolder, "RPRTSR"},
        {GetRprFolder, "RPR"}, {GetFr3Folder, "FR3"},       {GetFrfFolder, "FRF"},
    };
    for (const auto& [routine, name] : cases) {
        const QString path = routine();
        EXPECT_EQ(path, home + QLatin1String(name) + QLatin1Char('/')) << name;
        EXPECT_TRUE(QFileInfo(path).isDir()) << name;
    }
}

TEST(ProgramSubFolders, AnExistingFolderIsFoundWhateverItsCase)
{
    test::TempProgramFolder folder;
    QDir(folder.path()).mkdir(QStringLiteral("Opt"));
    // The folder on disk is "Opt" while the function asks for "OPT": the path keeps the spelling
    // found on disk, and the listing below shows that no second folder was made.
    EXPECT_EQ(GetOptFolder(), QDir(folder.path()).absolutePath() + QStringLiteral("/Opt/"));
    EXPECT_EQ(entriesOf(folder.path()), QStringList{QStringLiteral("Opt")});
}

TEST(ProgramSubFolders, NestedNamesAreCreatedWithTheirParents)
{
    test::TempProgramFolder folder;
    // The backslash separates two levels. Looking it up again with a forward slash proves nested
    // folders, not one folder with a backslash in its name.
    EXPECT_TRUE(QFileInfo(GetProgramSubFolder(QStringLiteral("KarelLog\\ARSIV"))).isDir());
    EXPECT_TRUE(QFileInfo(folder.filePath(QStringLiteral("KarelLog/ARSIV"))).isDir());
}

TEST(PrepareUserFolder, CreatesTheUsersFolderAndSetsUserFolder)
{
    test::TempProgramFolder folder;
    PrepareUserFolder(QStringLiteral("ADMIN"));
    EXPECT_EQ(UserFolder, QDir(folder.path()).absolutePath() + QStringLiteral("/Users/ADMIN/"));
    EXPECT_TRUE(QFileInfo(UserFolder).isDir());
    UserFolder.clear();
}

TEST(PrepareUserFolder, ACodeThatReadsAsAPathStaysAFolderOfUsers)
{
    test::TempProgramFolder folder;
    const QString home = QDir(folder.path()).absolutePath();
    // Separators become underscores, and a code of dots alone has its dots replaced too.
    // "../../DISARI" keeps its dots as ".._.._DISARI", since without separators they no longer
    // climb.
    const struct {
        const char* code;
        const char* folder;
    } cases[] = {
        {"..", "__"},          {".", "_"},       {"../../DISARI", ".._.._DISARI"}, {"A/B", "A_B"},
        {"A\\B", "A_B"},       {"/", "_"},       {"ŞÜKRÜ", "ŞÜKRÜ"},               {"A..B", "A..B"},
    };
    for (const auto& c : cases) {
        PrepareUserFolder(QString::fromUtf8(c.code));
        EXPECT_EQ(UserFolder, home + QStringLiteral("/Users/") + QString::fromUtf8(c.folder) + QLatin1Char('/')) << c.code;
        EXPECT_TRUE(QFileInfo(UserFolder).isDir()) << c.code;
    }
    EXPECT_EQ(entriesOf(home), QStringList{QStringLiteral("Users")});
    // Taken literally, Users/../../DISARI would land here, beside the program folder.
    EXPECT_FALSE(QFileInfo::exists(home + QStringLiteral("/../DISARI")));
    UserFolder.clear();
}

} // namespace
} // namespace velmora
