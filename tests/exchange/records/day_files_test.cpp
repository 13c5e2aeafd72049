#include "exchange/records/DayFiles.h"

#include "platform/FormatSettings.h"
#include "support/LinkFixture.h"
#include "support/TempProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>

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

// Lines are appended through a file kept open. Whatever the file ends with, and whatever
// happened to it between two appends, a line starts on a line of its own and goes to the
// file the name leads to now.
TEST(DayFilesTest, AppendedLinesStartALineOfTheirOwnInTheFileTheNameLeadsTo)
{
    const auto overwrite = [](const QString& path, const QByteArray& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(bytes), bytes.size());
    };
    const struct {
        const char* how;
        QByteArray before; // the file before the first line; null: no file
        std::function<void(const QString& path)> meanwhile;
        QByteArray after;
    } cases[] = {
        {"a new file", {}, nullptr, "A\r\nB\r\n"},
        {"a file ending with a line end", "x\r\n", nullptr, "x\r\nA\r\nB\r\n"},
        {"a file ending with LF", "x\n", nullptr, "x\nA\r\nB\r\n"},
        {"a last line torn by a kill or a power cut", "x\r\nhal", nullptr, "x\r\nhal\r\nA\r\nB\r\n"},
        {"a line added by an editor without its end",
         {},
         [](const QString& path) {
             QFile file(path);
             ASSERT_TRUE(file.open(QIODevice::Append));
             file.write("y");
         },
         "A\r\ny\r\nB\r\n"},
        {"the file removed", {}, [](const QString& path) { ASSERT_TRUE(QFile::remove(path)); }, "B\r\n"},
        {"the file replaced by another",
         {},
         [&overwrite](const QString& path) {
             overwrite(path + QStringLiteral(".other"), "z\r\n");
             ASSERT_TRUE(QFile::remove(path));
             ASSERT_TRUE(QFile::rename(path + QStringLiteral(".other"), path));
         },
         "z\r\nB\r\n"},
        {"the file emptied", "x\r\n", [&overwrite](const QString& path) { overwrite(path, {}); }, "B\r\n"},
    };
    FormatSettings::reset();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        test::TempProgramFolder folder;
        test::FixedProgramDate date{QDate(2007, 12, 28)};
        DayFiles files{date};
        const QString path = files.filePath(DayFiles::Calls);
        if (!c.before.isNull()) {
            QDir().mkpath(QFileInfo(path).absolutePath());
            overwrite(path, c.before);
        }
        files.append(DayFiles::Calls, {QStringLiteral("A")}, DayFiles::Sync::Later);
        if (c.meanwhile)
            c.meanwhile(path);
        files.append(DayFiles::Calls, {QStringLiteral("B")}, DayFiles::Sync::Now);
        EXPECT_EQ(folder.readFile(QStringLiteral("Actions/28.12.2007.grs")), c.after);
        EXPECT_EQ(DayFiles::loadFile(path).last(), QStringLiteral("B"));
    }
}

} // namespace
} // namespace velmora
