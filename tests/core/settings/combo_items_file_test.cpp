// Drop-down list files in "OPT": what a hotel's own file holds is read as the editor that
// wrote it meant, and is never written over.

#include "core/settings/ComboItemsFile.h"

#include "support/TempProgramFolder.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace velmora::test {
namespace VELMORA_TEST_FILE {

const QStringList BuiltIn{QStringLiteral("Tek"), QStringLiteral("Çift")};

TEST(ComboItemsFileTest, TheFileIsReadInTheEncodingAndLineEndsItWasWrittenWith)
{
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"code page 1254", "Tek\r\n\xC7ift ki\xFEilik\r\n"},
        {"UTF-8 with a byte-order mark", "\xEF\xBB\xBFTek\r\nÇift kişilik\r\n"},
        {"UTF-8 without a byte-order mark", "Tek\nÇift kişilik\n"},
        {"CR alone", "Tek\rÇift kişilik"},
    };
    for (const auto& c : cases) {
        TempProgramFolder folder;
        folder.writeFile(QStringLiteral("OPT/ODATIP.txt"), c.bytes);
        EXPECT_EQ(LoadComboItemList(QStringLiteral("ODATIP"), QString(), BuiltIn),
                  (QStringList{QStringLiteral("Tek"), QStringLiteral("Çift kişilik")}))
            << c.name;
        EXPECT_EQ(folder.readFile(QStringLiteral("OPT/ODATIP.txt")), c.bytes) << c.name;
    }
}

TEST(ComboItemsFileTest, AMissingListIsWrittenAndOneThatCannotBeReadIsLeftAlone)
{
    TempProgramFolder folder;
    EXPECT_EQ(LoadComboItemList(QStringLiteral("ODATIP"), QString(), BuiltIn), BuiltIn);
    EXPECT_EQ(folder.readFile(QStringLiteral("OPT/ODATIP.txt")), QByteArray("Tek\r\n\xC7ift\r\n"));

    // A folder where the file should be: the built-in entries, and the folder stays as it is.
    ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("OPT/KAT.txt/x")));
    EXPECT_EQ(LoadComboItemList(QStringLiteral("KAT"), QString(), BuiltIn), BuiltIn);
    EXPECT_TRUE(QFileInfo(folder.filePath(QStringLiteral("OPT/KAT.txt/x"))).isDir());
}

} // namespace
} // namespace velmora::test
