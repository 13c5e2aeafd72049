/*
 * Checks how the editor and calculator commands are found, split into arguments and started, and
 * what the user is told when that fails. The fixture's starter puts the command lines into started
 * and answers with startSucceeds, while a scripted prompter collects the dialogs. Commands come
 * from environment variables or from a search of PATH; both belong to the whole process, so
 * changes to them have to be undone.
 */
#include "core/util/Launchers.h"
#include "support/ScriptedPrompter.h"
#include "support/TempProgramFolder.h"

#include <QFile>

#include <gtest/gtest.h>

namespace velmora {
namespace VELMORA_TEST_FILE {

// Records the programs started instead of starting them; VELMORA_EDITOR and
// VELMORA_CALCULATOR are restored afterwards.
class LauncherTest : public ::testing::Test {
protected:
    // The prompter is declared before scoped, so it exists when ScopedPrompter takes it and
    // outlives it. The variables are saved here, before a test body can change them.
    LauncherTest()
        : scoped(prompter)
        , savedEditor(qgetenv("VELMORA_EDITOR"))
        , savedCalculator(qgetenv("VELMORA_CALCULATOR"))
    {
        setProgramStarter([this](const QString& program, const QStringList& arguments) {
            started << (QStringList{program} + arguments);
            return startSucceeds;
        });
    }
    ~LauncherTest() override
    {
        // The starter captured this, so it has to be removed before the fixture is gone.
        setProgramStarter(nullptr);
        restore("VELMORA_EDITOR", savedEditor);
        restore("VELMORA_CALCULATOR", savedCalculator);
    }
    static void restore(const char* name, const QByteArray& value)
    {
        // A null array means that the variable was not set, so it is removed again and not left
        // behind as an empty one.
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }

    test::ScriptedPrompter prompter;
    ScopedPrompter scoped;
    QByteArray savedEditor;
    QByteArray savedCalculator;
    QList<QStringList> started;
    bool startSucceeds = true;
};

TEST_F(LauncherTest, TheEditorIsTheConfiguredCommandWithTheFileLast)
{
    // The command is split at its blank, which makes the option an argument of its own. The file
    // name is added as one argument, although it contains a blank itself.
    qputenv("VELMORA_EDITOR", "mousepad --disable-server");
    OpenInNotepad(QStringLiteral("/tmp/Rapor Çıktısı.txt"));
    ASSERT_EQ(started.size(), 1);
    EXPECT_EQ(started[0], (QStringList{QStringLiteral("mousepad"), QStringLiteral("--disable-server"),
                                       QStringLiteral("/tmp/Rapor Çıktısı.txt")}));
    EXPECT_TRUE(prompter.dialogs.empty());
}

TEST_F(LauncherTest, TheCalculatorIsTheConfiguredCommand)
{
    // The quotes hold the path together at its blank and are not passed on: the result is the
    // program and "-s".
    qputenv("VELMORA_CALCULATOR", "\"/opt/hesap makinesi/calc\" -s");
    RunCalculator();
    ASSERT_EQ(started.size(), 1);
    EXPECT_EQ(started[0], (QStringList{QStringLiteral("/opt/hesap makinesi/calc"), QStringLiteral("-s")}));
}

TEST_F(LauncherTest, ACommandThatCannotStartIsReported)
{
    qputenv("VELMORA_EDITOR", "yok-boyle-bir-editor");
    // The starter's answer false is what leads to the dialog, which names the command that was
    // tried.
    startSucceeds = false;
    OpenInNotepad(QStringLiteral("/tmp/a.txt"));
    ASSERT_EQ(prompter.dialogs.size(), 1u);
    EXPECT_EQ(prompter.dialogs[0].text, QStringLiteral("Metin düzenleyici başlatılamadı: yok-boyle-bir-editor. "
                                                       "Kullanılacak komutu VELMORA_EDITOR ortam değişkeniyle "
                                                       "belirtebilirsiniz."));
}

TEST_F(LauncherTest, NoCalculatorOnThePathIsReported)
{
    qunsetenv("VELMORA_CALCULATOR");
    // The fixture does not save PATH, so the test does. It is put back right after the call,
    // before an ASSERT that could leave the test early.
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", "/nonexistent");
    RunCalculator();
    qputenv("PATH", path);
    EXPECT_TRUE(started.isEmpty());
    ASSERT_EQ(prompter.dialogs.size(), 1u);
    EXPECT_EQ(prompter.dialogs[0].text, QStringLiteral("Hesap makinesi bulunamadı. Kullanılacak komutu "
                                                       "VELMORA_CALCULATOR ortam değişkeniyle belirtebilirsiniz."));
}

TEST_F(LauncherTest, TheEditorDefaultsToTheDesktopOpenerFoundOnThePath)
{
    qunsetenv("VELMORA_EDITOR");
    test::TempProgramFolder bin;
    const QByteArray path = qgetenv("PATH");
    // The temporary folder is the whole path now, so openers installed on the machine cannot be
    // found.
    qputenv("PATH", QFile::encodeName(bin.path()));
    EXPECT_TRUE(EditorCommand().isEmpty()) << "no opener on the path";

    bin.writeFile(QStringLiteral("xdg-open"), "#!/bin/sh\n");
    // The execute right lets the file count as a program; it is not run, as the starter just
    // records. EditorCommand was empty a moment ago and now finds it, so the path is searched anew
    // and no earlier answer is kept.
    QFile::setPermissions(bin.filePath(QStringLiteral("xdg-open")), QFile::ReadOwner | QFile::ExeOwner);
    EXPECT_EQ(EditorCommand(), QStringList{QStringLiteral("xdg-open")});
    OpenInNotepad(QStringLiteral("Notlar.txt"));
    qputenv("PATH", path);
    EXPECT_EQ(started, (QList<QStringList>{{QStringLiteral("xdg-open"), QStringLiteral("Notlar.txt")}}));
}

} // namespace
} // namespace velmora
