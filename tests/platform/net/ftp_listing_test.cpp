/*
 * Feeds fixed server texts to the LIST and MLSD parsers and compares the entries, in order, with a
 * table of names, kinds and sizes.
 */
#include "platform/net/FtpListing.h"

#include <gtest/gtest.h>

namespace velmora {
namespace VELMORA_TEST_FILE {

// A size of -1 means that the listing gave none.
struct Expected {
    QString name;
    bool isFolder;
    qint64 size;
};

// Order matters. The count is asserted first, since a shorter result would be indexed past its end
// in the loop.
void expectEntries(const QList<FtpEntry>& got, const std::vector<Expected>& want)
{
    ASSERT_EQ(size_t(got.size()), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(want[i].name.toStdString());
        EXPECT_EQ(got[i].name, want[i].name);
        EXPECT_EQ(got[i].isFolder, want[i].isFolder);
        EXPECT_EQ(got[i].size, want[i].size);
    }
}

TEST(FtpListingTest, ListFormsOfUnixAndDosServers)
{
    // Nine lines give five entries: the total, the two dot folders and the unreadable last line
    // are dropped. The DOS lines cover years of two and four digits and both clock forms.
    const QByteArray text = "total 12\r\n"
                            "drwxr-xr-x   2 ftp ftp     4096 Mar 05 14:07 .\r\n"
                            "drwxr-xr-x   2 ftp ftp     4096 Mar 05 14:07 ..\r\n"
                            "-rw-r--r--   1 ftp ftp     1234 Mar 05 14:07 Cari Hesap.rpr\r\n"
                            "drwxr-xr-x   2 ftp ftp     4096 Jan 01  2023 sub\r\n"
                            "lrwxrwxrwx   1 ftp ftp        5 Jan 01  2023 link -> x.rpr\r\n"
                            "03-05-24  02:07PM       <DIR>          Eski\r\n"
                            "03-05-2024  14:07                 77 dos.fr3\r\n"
                            "something else\r\n";
    // The link loses its arrow and target and counts as a file of size 5.
    expectEntries(ParseListListing(text), {{"Cari Hesap.rpr", false, 1234},
                                           {"sub", true, 4096},
                                           {"link", false, 5},
                                           {"Eski", true, -1},
                                           {"dos.fr3", false, 77}});
}

TEST(FtpListingTest, MlsdFactsWithoutTheFolderAndItsParent)
{
    // The name starts after the first space, so "a b.fr3" keeps its own. Fact names and values are
    // matched in either case.
    const QByteArray text = "type=cdir;modify=20240305140709; .\r\n"
                            "type=pdir;modify=20240305140709; ..\r\n"
                            "type=file;size=10;modify=20240305140709; a b.fr3\r\n"
                            "Type=DIR;Modify=20240305140709; sub\r\n";
    expectEntries(ParseMlsdListing(text), {{"a b.fr3", false, 10}, {"sub", true, -1}});
}

} // namespace
} // namespace velmora
