/*
 * Checks how Windows-style paths are mapped onto a real folder tree on a file system that tells
 * upper from lower case. The fixture builds a small program folder, and the tests resolve paths
 * against it and compare the full native result. Parts that exist take the spelling on disk, and
 * the rest keep the spelling given.
 */
#include "platform/PathResolver.h"

#include "support/TempProgramFolder.h"

#include <QDir>
#include <gtest/gtest.h>

namespace VELMORA_TEST_FILE {

using namespace velmora;

class PathResolverTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QDir root(folder.path());
        root.mkpath(QStringLiteral("db"));
        root.mkpath(QStringLiteral("Actions/Arsiv"));
        folder.writeFile(QStringLiteral("db/Velmora.mdb"), "x");
        folder.writeFile(QStringLiteral("tsr/fatura.lst"), "x");
    }
    QString at(const QString& relative) const { return folder.path() + QLatin1Char('/') + relative; }
    QString resolve(const QString& windowsPath) const { return PathResolver::resolve(folder.path(), windowsPath); }

    test::TempProgramFolder folder;
};

TEST_F(PathResolverTest, ResolvesWindowsPaths)
{
    struct Case {
        const char* windows;
        const char* native;
    };
    // Parts are matched one by one: in the third row both folders are found, while the new file
    // stays as typed. In the seventh, the two ".." climb back to the root before DB is matched.
    const Case cases[] = {
        {"DB\\VELMORA.MDB", "db/Velmora.mdb"},        // existing, found whatever its case
        {"Tsr\\Fatura.Lst", "tsr/fatura.lst"},
        {"ACTIONS\\arsiv\\Gun.txt", "Actions/Arsiv/Gun.txt"}, // new file keeps its spelling
        {"DB\\Yeni\\Alt\\X.Ini", "db/Yeni/Alt/X.Ini"},      // new folders keep theirs
        {"Errors", "Errors"},
        {"db\\\\.\\velmora.MDB", "db/Velmora.mdb"},          // doubled separator, "."
        {"Actions\\Arsiv\\..\\..\\DB\\", "db"},              // "..", trailing separator
        {"Tsr/FATURA.LST", "tsr/fatura.lst"},                // already Linux separators
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.windows);
        // An empty path means the program folder itself, without the trailing slash that at would
        // add.
        const QString expected = *c.native ? at(QString::fromUtf8(c.native)) : folder.path();
        EXPECT_EQ(resolve(QString::fromUtf8(c.windows)), expected);
    }
}

TEST_F(PathResolverTest, PrefersExactSpellingAmongCaseTwins)
{
    // Both spellings now exist side by side, so a match that ignores case could pick either; the
    // exact one must win.
    folder.writeFile(QStringLiteral("db/VELMORA.MDB"), "y");
    EXPECT_EQ(resolve(QStringLiteral("DB\\VELMORA.MDB")), at(QStringLiteral("db/VELMORA.MDB")));
    EXPECT_EQ(resolve(QStringLiteral("DB\\Velmora.mdb")), at(QStringLiteral("db/Velmora.mdb")));
}

TEST_F(PathResolverTest, AbsolutePathStandsAlone)
{
    // The base is ignored for an absolute path, but the parts are still matched to the spelling on
    // disk.
    EXPECT_EQ(PathResolver::resolve(QStringLiteral("/unused"), at(QStringLiteral("DB/VELMORA.MDB"))),
              at(QStringLiteral("db/Velmora.mdb")));
    // A leading backslash counts as the root.
    EXPECT_EQ(PathResolver::resolve(QStringLiteral("/unused"), QStringLiteral("\\nowhere\\X")), QStringLiteral("/nowhere/X"));
}

TEST(PathResolver, ToNativeSeparatorsOnlySwapsSeparators)
{
    // A plain text change: no part is looked up and no spelling altered.
    EXPECT_EQ(PathResolver::toNativeSeparators(QStringLiteral("KarelLog\\ARSIV\\a.txt")), QStringLiteral("KarelLog/ARSIV/a.txt"));
}

} // namespace
