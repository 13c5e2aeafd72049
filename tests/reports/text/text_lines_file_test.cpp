// Whole text files as line lists: a save replaces the file only once the new one is complete.
#include "reports/text/TextLinesFile.h"

#include "support/FileSizeLimit.h"
#include "support/TempProgramFolder.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

TEST(TextLinesFile, ASaveThatFailsKeepsTheOldFile)
{
    test::TempProgramFolder folder;
    const QString path = folder.filePath(QStringLiteral("Tsr/Fatura.tsr"));
    folder.writeFile(QStringLiteral("Tsr/Fatura.tsr"), QByteArray("Eski \xdc" "cret\r\n[ADI]\r\n"));
    {
        test::FileSizeLimit full(8);
        ASSERT_TRUE(full.active());
        EXPECT_FALSE(TextLinesFile::save(path, {QStringLiteral("Yeni ücret satırı"), QStringLiteral("[ADI] [SOYADI]")}));
    }
    EXPECT_EQ(folder.readFile(QStringLiteral("Tsr/Fatura.tsr")), QByteArray("Eski \xdc" "cret\r\n[ADI]\r\n"));

    ASSERT_TRUE(TextLinesFile::save(path, {QStringLiteral("Yeni ücret satırı")}));
    EXPECT_EQ(folder.readFile(QStringLiteral("Tsr/Fatura.tsr")), QByteArray("Yeni \xfc" "cret sat\xfdr\xfd\r\n"));
}

} // namespace
} // namespace velmora
