/*
 * Checks how a combo box gets its items from a text file. LoadComboItems looks in the OPT folder
 * first, then for a file beside the program, which it copies into OPT, and failing both it keeps
 * the built-in items and writes them out as the new list. The later tests disturb these steps with
 * a full disk and an unreadable file, where neither the hotel's list nor the built-in one may be
 * lost.
 */
#include "core/settings/ComboItemsFile.h"
#include "core/ui/ComboItems.h"
#include "platform/CodePage.h"
#include "platform/Errors.h"
#include "support/AsOtherUser.h"
#include "support/FileSizeLimit.h"
#include "support/ScriptedPrompter.h"
#include "support/TempProgramFolder.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace velmora {
namespace VELMORA_TEST_FILE {

// With no file name the combo's own name is used. ".txt" is added unless the name already contains
// it, at any place: "a.txt.bak" stays as it is.
TEST(ComboItemsFileName, NamesTheListFile)
{
    const struct {
        const char* combo;
        const char* fileName;
        const char* name;
    } cases[] = {
        {"DBCins", "", "DBCins.txt"},
        {"DBCins", "TelGrup", "TelGrup.txt"},
        {"DBCins", "TelGrup.txt", "TelGrup.txt"},
        {"DBCins", "TelGrup.TXT", "TelGrup.TXT.txt"}, // only ".txt" in lower case counts
        {"DBCins", "a.txt.bak", "a.txt.bak"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ComboItemsFileName(QString::fromLatin1(c.combo), QString::fromLatin1(c.fileName)),
                  QString::fromLatin1(c.name))
            << c.fileName;
}

class ComboItemsTest : public ::testing::Test {
protected:
    ComboItemsTest()
    {
        // The object name decides the default file, DBCins.txt, and the two items stand for the
        // built-in list.
        combo.setObjectName(QStringLiteral("DBCins"));
        combo.addItems({QStringLiteral("Bay"), QStringLiteral("Bayan")});
    }

    QStringList items() const
    {
        QStringList out;
        for (int i = 0; i < combo.count(); ++i)
            out << combo.itemText(i);
        return out;
    }

    test::TempProgramFolder folder;
    QComboBox combo;
    test::ScriptedPrompter prompter;
    ScopedPrompter scopedPrompter{prompter};
};

// The name passed goes before the combo's object name, and the bytes are read in the program's
// code page, not as UTF-8.
TEST_F(ComboItemsTest, LoadsTheListFromTheOptFolder)
{
    folder.writeFile(QStringLiteral("OPT/TelGrup.txt"), CodePage::fromUnicode(QStringLiteral("Şehir İçi\r\nŞehirlerarası\r\n")));
    LoadComboItems(&combo, QStringLiteral("TelGrup"));
    EXPECT_EQ(items(), (QStringList{QStringLiteral("Şehir İçi"), QStringLiteral("Şehirlerarası")}));
}

// The last line has no line end and is still an item. The copy in OPT must match byte for byte, so
// no line end is added and the byte FD, read as "ı", is not converted.
TEST_F(ComboItemsTest, CopiesAListLyingBesideTheProgramIntoOpt)
{
    folder.writeFile(QStringLiteral("DBCins.txt"), QByteArray("Erkek\r\nKad\xfdn"));
    LoadComboItems(&combo);
    EXPECT_EQ(items(), (QStringList{QStringLiteral("Erkek"), QStringLiteral("Kadın")}));
    EXPECT_EQ(folder.readFile(QStringLiteral("OPT/DBCins.txt")), QByteArray("Erkek\r\nKad\xfdn"));
}

// The written file ends each item with CR LF and stores "Ç" as the single byte C7.
TEST_F(ComboItemsTest, WithoutAFileTheBuiltInListStaysAndIsWritten)
{
    combo.addItem(QStringLiteral("Çocuk"));
    LoadComboItems(&combo);
    EXPECT_EQ(items(), (QStringList{QStringLiteral("Bay"), QStringLiteral("Bayan"), QStringLiteral("Çocuk")}));
    EXPECT_EQ(folder.readFile(QStringLiteral("OPT/DBCins.txt")), QByteArray("Bay\r\nBayan\r\n\xc7ocuk\r\n"));
}

TEST_F(ComboItemsTest, AFullDiskLeavesNoListFileThatWouldHideTheItems)
{
    combo.addItem(QStringLiteral("Çocuk"));
    {
        // Writing fails part of the way through while this object lives. The limit is gone after
        // the block, so the next load can write its file.
        test::FileSizeLimit full(4);
        ASSERT_TRUE(full.active());
        EXPECT_THROW(LoadComboItems(&combo), AppError);
    }
    // A cut-off file left in OPT would be taken for the hotel's list at the next load and replace
    // the built-in items.
    EXPECT_FALSE(QFileInfo::exists(folder.filePath(QStringLiteral("OPT/DBCins.txt")))) << "no part of a list";
    LoadComboItems(&combo);
    EXPECT_EQ(items(), (QStringList{QStringLiteral("Bay"), QStringLiteral("Bayan"), QStringLiteral("Çocuk")}));

    // A list beside the program that could not be copied into OPT whole.
    folder.writeFile(QStringLiteral("TelGrup.txt"), QByteArray("Yerel\r\nUlusal\r\n"));
    {
        test::FileSizeLimit full(4);
        // Writing the built-in items after the failed copy would make OPT/TelGrup.txt, which would
        // then hide the list lying beside the program.
        EXPECT_THROW(LoadComboItems(&combo, QStringLiteral("TelGrup")), AppError) << "nor the built-in list";
    }
    EXPECT_EQ(prompter.dialogs.size(), 1u) << "the failed copy is told";
    EXPECT_FALSE(QFileInfo::exists(folder.filePath(QStringLiteral("OPT/TelGrup.txt"))));
    LoadComboItems(&combo, QStringLiteral("TelGrup"));
    EXPECT_EQ(items(), (QStringList{QStringLiteral("Yerel"), QStringLiteral("Ulusal")}));
}

TEST_F(ComboItemsTest, AListFileThatCannotBeReadIsKeptAndTheBuiltInListShown)
{
    const QByteArray hotelsList("Tek\r\n\xc7ift\r\nS\xfcit\r\n");
    folder.writeFile(QStringLiteral("OPT/DBCins.txt"), hotelsList);
    // Both folders are opened to everyone so that the other user can reach the file. Only the
    // file's own permissions may stand in the way.
    for (const QString& path : {folder.path(), folder.filePath(QStringLiteral("OPT"))})
        ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::Permissions(0x7777)));
    ASSERT_TRUE(QFile::setPermissions(folder.filePath(QStringLiteral("OPT/DBCins.txt")), QFileDevice::WriteOwner));
    {
        // Needed because root can read a file whatever its permissions say, and the tests may run
        // as root.
        test::AsOtherUser other;
        LoadComboItems(&combo);
    }
    EXPECT_EQ(items(), (QStringList{QStringLiteral("Bay"), QStringLiteral("Bayan")}));
    // Gives the owner reading rights back, without which the comparison below could not read the
    // file.
    ASSERT_TRUE(QFile::setPermissions(folder.filePath(QStringLiteral("OPT/DBCins.txt")),
                                      QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    EXPECT_EQ(folder.readFile(QStringLiteral("OPT/DBCins.txt")), hotelsList) << "the hotel's own list stays";
}

// "Diğer" is in neither list, so it survives only if the load puts the edit text back after
// exchanging the items. The file also shows that a bare LF ends a line.
TEST_F(ComboItemsTest, KeepsTheTextShown)
{
    combo.setEditable(true);
    combo.setEditText(QStringLiteral("Diğer"));
    folder.writeFile(QStringLiteral("OPT/DBCins.txt"), QByteArray("A\nB\n"));
    LoadComboItems(&combo);
    EXPECT_EQ(items(), (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
    EXPECT_EQ(combo.currentText(), QStringLiteral("Diğer"));
}

} // namespace
} // namespace velmora
