// Whole text files as line lists: a save replaces the file only once the new one is complete.
#include "reports/text/TextLinesFile.h"

#include "support/FileSizeLimit.h"
#include "support/TempProgramFolder.h"

#include <gtest/gtest.h>

namespace velmora {
namespace VELMORA_TEST_FILE {

TEST(TextLinesFile, ASaveThatFailsKeepsTheOldFile)
{
    test::TempProgramFolder folder;
    const QString path = folder.filePath(QStringLiteral("Tsr/Fatura.tsr"));
    // The literal is split after \xdc because the c that follows is a hex digit and would be read
    // as part of the escape.
    folder.writeFile(QStringLiteral("Tsr/Fatura.tsr"), QByteArray("Eski \xdc" "cret\r\n[ADI]\r\n"));
    {
        // Eight bytes are fewer than the new text needs, so the write fails. The limit ends with
        // this block, which lets the later save succeed.
        test::FileSizeLimit full(8);
        ASSERT_TRUE(full.active());
        EXPECT_FALSE(TextLinesFile::save(path, {QStringLiteral("Yeni ücret satırı"), QStringLiteral("[ADI] [SOYADI]")}));
    }
    EXPECT_EQ(folder.readFile(QStringLiteral("Tsr/Fatura.tsr")), QByteArray("Eski \xdc" "cret\r\n[ADI]\r\n"));

    ASSERT_TRUE(TextLinesFile::save(path, {QStringLiteral("Yeni ücret satırı")}));
    EXPECT_EQ(folder.readFile(QStringLiteral("Tsr/Fatura.tsr")), QByteArray("Yeni \xfc" "cret sat\xfdr\xfd\r\n"));
}

// Loading succeeds for all four files; isText then judges the decoded lines. The zero bytes of
// marked UTF-16 belong to its characters and are gone after decoding, while one left in a line, as
// in the PDF's stream, makes the file no text.
TEST(TextLinesFile, AFileWithANulIsNoText)
{
    test::TempProgramFolder folder;
    const struct {
        const char* name;
        QByteArray bytes;
        bool text;
    } cases[] = {
        {"code page 1254", QByteArray("Oda \xdc" "cret\r\n{[ADI]}\r\n"), true},
        {"UTF-16 with its mark", QByteArrayLiteral("\xff\xfeO\0d\0a\0\r\0\n\0"), true},
        {"a PDF", QByteArrayLiteral("%PDF-1.4\n1 0 obj\nstream\nx\x9c\0\x03\nendstream\n"), false},
        {"a workbook", QByteArrayLiteral("PK\x03\x04\x14\0\x06\0"), false},
    };
    // QByteArrayLiteral keeps the zero bytes in the samples; a QByteArray built from a plain C
    // string would stop at the first.
    for (const auto& c : cases) {
        folder.writeFile(QStringLiteral("f.txt"), c.bytes);
        QStringList lines;
        ASSERT_TRUE(TextLinesFile::load(folder.filePath(QStringLiteral("f.txt")), &lines)) << c.name;
        EXPECT_EQ(TextLinesFile::isText(lines), c.text) << c.name;
    }
}

} // namespace
} // namespace velmora
