#include "exchange/records/DayFiles.h"

#include "support/TempProgramFolder.h"

#include <gtest/gtest.h>

namespace velmora {
namespace VELMORA_TEST_FILE {

// A day file as the program writes it (code page 1254) and as an editor may have saved it.
TEST(DayFilesTest, LinesReadAlikeInCodePage1254AndUtf8AndTheProgramStillWrites1254)
{
    const QStringList lines{QStringLiteral("12:00:01 Uyandırma gönderildi: 101 ŞÜKRÜ Çağlar"),
                            QStringLiteral("12:00:02 Oda İğdır ıöü"), QStringLiteral("12:00:03 K 1110")};
    const QByteArray cp1254 = DayFiles::fileText(lines);
    const QByteArray utf8 = (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
    const struct {
        const char* how;
        QByteArray bytes;
    } cases[] = {
        {"code page 1254", cp1254},
        {"UTF-8", utf8},
        {"UTF-8 with its mark", "\xEF\xBB\xBF" + utf8},
        {"line ends of another system", QByteArray(utf8).replace("\r\n", "\n")},
        // The program went on adding lines to a file an editor had saved as UTF-8.
        {"both", lines.first().toUtf8() + "\r\n" + DayFiles::fileText(lines.mid(1))},
    };
    test::TempProgramFolder folder;
    for (const auto& c : cases) {
        folder.writeFile(QStringLiteral("Actions/gun.ccw"), c.bytes);
        EXPECT_EQ(DayFiles::loadFile(folder.filePath(QStringLiteral("Actions/gun.ccw"))), lines) << c.how;
    }
    EXPECT_EQ(cp1254.indexOf("\xFD"), 14) << "ı of Uyandırma as code page 1254 writes it";
}

} // namespace
} // namespace velmora
