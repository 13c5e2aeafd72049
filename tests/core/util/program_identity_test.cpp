/*
 * Checks the small functions that tell who and where the program is, and the file dialogs' filter
 * and result handling. Values that depend on the workstation are pinned through MachineIdentity
 * overrides, and dialogs are answered by a ScriptedPrompter, so no window opens. The overrides
 * must be reset after use, since they are set by static calls and not on an object of the test.
 */
#include "core/util/ProgramIdentity.h"
#include "platform/MachineIdentity.h"
#include "support/ScriptedPrompter.h"

#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

namespace velmora {
namespace VELMORA_TEST_FILE {

TEST(NewGuidText, FiveGroupsOfUpperCaseHexDigitsWithoutBraces)
{
    const QRegularExpression form(QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"));
    QSet<QString> seen;
    for (int i = 0; i < 100; ++i) {
        const QString guid = NewGuidText();
        // 32 digits and 4 hyphens make 36 characters.
        EXPECT_EQ(guid.size(), 36);
        EXPECT_TRUE(form.match(guid).hasMatch()) << guid.toStdString();
        seen.insert(guid);
    }
    EXPECT_EQ(seen.size(), 100);
}

TEST(ProgramVersion, TheFourNumbersOfTheBuild)
{
    // The + 0 keeps the last argument a valid number even when the build macro expands to nothing.
    EXPECT_EQ(ProgramVersion(), QStringLiteral("%1.%2.%3.%4")
                                    .arg(VELMORA_VERSION_MAJOR)
                                    .arg(VELMORA_VERSION_MINOR)
                                    .arg(VELMORA_VERSION_PATCH)
                                    .arg(VELMORA_VERSION_BUILD + 0));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^(0|[1-9][0-9]*)(\\.(0|[1-9][0-9]*)){3}$"))
                    .match(ProgramVersion())
                    .hasMatch())
        << ProgramVersion().toStdString();
}

TEST(MachineNames, ComeFromTheWorkstationIdentity)
{
    MachineIdentity::setComputerNameOverride(QStringLiteral("resepsiyon1"));
    MachineIdentity::setUserNameOverride(QStringLiteral("onburo"));
    // The computer name is given in upper case, the user name as it was set.
    EXPECT_EQ(LocalComputerName(), QStringLiteral("RESEPSIYON1"));
    EXPECT_EQ(WindowsUserName(), QStringLiteral("onburo"));
    MachineIdentity::setComputerNameOverride(QString());
    MachineIdentity::setUserNameOverride(QString());
    EXPECT_FALSE(WindowsUserName().isEmpty());
}

TEST(QtFileFilter, TurnsDescriptionAndPatternPairsIntoQtFilters)
{
    // A description that already ends in its own pattern does not get it twice. "Excel (*.xls)"
    // does not cover "*.xls;*.xlsx", so the whole list is added after it. Semicolons become
    // spaces, and "*.*" becomes "*".
    const std::pair<const char*, const char*> cases[] = {
        {"XML Data (*.xml)|*.xml", "XML Data (*.xml)"},
        {"XML Data|*.xml", "XML Data (*.xml)"},
        {"Metin|*.txt;*.log|Tümü (*.*)|*.*", "Metin (*.txt *.log);;Tümü (*)"},
        {"Excel (*.xls)|*.xls;*.xlsx", "Excel (*.xls) (*.xls *.xlsx)"},
        {"", ""},
    };
    for (const auto& [filter, expected] : cases)
        EXPECT_EQ(QtFileFilter(QString::fromUtf8(filter)), QString::fromUtf8(expected)) << filter;
}

TEST(FileNameDialogs, GiveTheChosenFileOrNothing)
{
    test::ScriptedPrompter prompter;
    ScopedPrompter scoped(prompter);
    // The answers are used up in order, one for each dialog; an empty one must come back as an
    // empty name.
    prompter.fileNames = {QStringLiteral("/tmp/sozluk.xml"), QString(), QStringLiteral("/tmp/eski.xml"), QString()};
    EXPECT_EQ(AskSaveFileName(QStringLiteral("XML Data (*.xml)|*.xml"), QStringLiteral("Kaydet")),
              QStringLiteral("/tmp/sozluk.xml"));
    EXPECT_EQ(AskSaveFileName(QStringLiteral("XML Data (*.xml)|*.xml"), QStringLiteral("Kaydet")), QString());
    EXPECT_EQ(AskOpenFileName(QStringLiteral("XML Data (*.xml)|*.xml"), QStringLiteral("Aç")),
              QStringLiteral("/tmp/eski.xml"));
    EXPECT_EQ(AskOpenFileName(QStringLiteral("XML Data (*.xml)|*.xml"), QStringLiteral("Aç")), QString());
    // Stops here if a dialog was not recorded, since the lines below index into the list.
    ASSERT_EQ(prompter.asked.size(), 4u);
    EXPECT_EQ(prompter.asked[0].what, QStringLiteral("saveFile"));
    EXPECT_EQ(prompter.asked[0].caption, QStringLiteral("Kaydet"));
    EXPECT_EQ(prompter.asked[2].what, QStringLiteral("openFile"));
    EXPECT_EQ(prompter.asked[2].caption, QStringLiteral("Aç"));
}

} // namespace
} // namespace velmora
