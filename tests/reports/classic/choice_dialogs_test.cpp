// The output type and form choice dialogs: what each way out returns and stores.

#include "core/datamodule/DataModuleGlobals.h"
#include "core/feedback/ModalResult.h"
#include "core/util/Launchers.h"
#include "reports/classic/ui/TFLCTuru.h"
#include "reports/classic/ui/TFRPFSec.h"
#include "support/FsdmTestEnvironment.h"

#include <QButtonGroup>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <gtest/gtest.h>

namespace velmora::test {
namespace VELMORA_TEST_FILE {

// Drives two choice dialogs through their buttons and other ways of closing, and checks the result
// code together with what stays stored or selected. The dialogs are shown and clicked without a
// modal loop, so each result can be read right after the click. The output type dialog works on
// the global ListOutputType, and the layout test replaces the global program starter; the
// fixture's destructor resets both for the next test.
class ChoiceDialogsTest : public ::testing::Test {
protected:
    ~ChoiceDialogsTest() override
    {
        ListOutputType = 0;
        // The starter set in a test captures that test's locals by reference, so it must not
        // outlive the test.
        setProgramStarter(nullptr);
    }
    FsdmTestEnvironment env;
};

// A start of 9 shows both sides of the rule: BtnRaporla stores 5, the last choice, while BtnKapat
// leaves the 9 untouched.
TEST_F(ChoiceDialogsTest, OutputTypeDialogStoresTheChoiceOnlyOnRaporla)
{
    const struct {
        int start;
        const char* button;
        int clicked; // -2: no click on a choice
        int stored;
        int result;
    } cases[] = {
        {9, "BtnRaporla", -2, 5, ModalResult::Ok},     // past the choices: the last one
        {9, "BtnKapat", -2, 9, ModalResult::Cancel},
        {2, "BtnRaporla", -2, 2, ModalResult::Ok},
        {0, "BtnRaporla", 3, 3, ModalResult::Ok},
        {1, "BtnKapat", 4, 1, ModalResult::Cancel},
        {-1, "BtnRaporla", -2, -1, ModalResult::Ok},   // none selected
    };
    for (const auto& c : cases) {
        // Set before the dialog is built, as its starting choice.
        ListOutputType = c.start;
        TFLCTuru dialog;
        dialog.show();
        // QButtonGroup::button gives null for an unknown id, so the -2 rows must not reach the
        // click.
        if (c.clicked >= 0)
            dialog.Cikti->button(c.clicked)->click();
        dialog.findChild<QPushButton*>(QLatin1String(c.button))->click();
        EXPECT_EQ(ListOutputType, c.stored) << c.start << " " << c.button;
        EXPECT_EQ(dialog.result(), c.result) << c.start << " " << c.button;
    }
}

// Closing the window and rejecting it must end in the same result as BtnVazgec. The list keeps its
// selected row on every way out, so the choice can still be read after the dialog has ended.
TEST_F(ChoiceDialogsTest, FormChoiceGivesElevenForTheChoiceAndTenForEveryOtherWayOut)
{
    const struct {
        const char* way;
        int result;
    } cases[] = {{"post", TFRPFSec::Chosen}, {"cancel", TFRPFSec::Cancelled}, {"closeBox", TFRPFSec::Cancelled},
                 {"escape", TFRPFSec::Cancelled}};
    for (const auto& c : cases) {
        TFRPFSec dialog;
        // The test sets this flag itself, since the dialog is shown and not executed.
        dialog.Modal = true;
        dialog.LB->addItems({QStringLiteral("Fatura"), QStringLiteral("Makbuz")});
        dialog.LB->setCurrentRow(1);
        dialog.show();
        const QString way = QString::fromUtf8(c.way);
        if (way == QLatin1String("post"))
            dialog.BtnPost->click();
        else if (way == QLatin1String("cancel"))
            dialog.BtnVazgec->click();
        else if (way == QLatin1String("closeBox"))
            dialog.close();
        else
            dialog.reject();
        EXPECT_EQ(dialog.result(), c.result) << c.way;
        EXPECT_EQ(dialog.LB->currentItem()->text(), QStringLiteral("Makbuz"));
    }
}

TEST_F(ChoiceDialogsTest, PlusOpensTheNamedLayoutBehindTheSystemPassword)
{
    const QByteArray savedEditor = qgetenv("VELMORA_EDITOR");
    qputenv("VELMORA_EDITOR", "editor");
    QStringList started;
    // Records the command line and reports success, so no process is started.
    setProgramStarter([&](const QString& program, const QStringList& arguments) {
        started << program + QLatin1Char(' ') + arguments.join(QLatin1Char(' '));
        return true;
    });
    TFRPFSec dialog;
    dialog.BtnEkle->click(); // no file named: nothing asked, nothing opened
    EXPECT_TRUE(env.prompter().asked.empty());
    EXPECT_TRUE(started.isEmpty());

    const QString layout = env.folder().filePath(QStringLiteral("Tsr/FATURA.TXT"));
    dialog.setLayoutFile(layout);
    env.prompter().texts = {QStringLiteral("yanlis")};
    dialog.YeniRaporEkle();
    EXPECT_TRUE(started.isEmpty());

    env.prompter().texts = {QString()}; // no system password is set: an empty entry passes
    dialog.YeniRaporEkle();
    // ASSERT, because front needs an entry.
    ASSERT_EQ(started.size(), 1);
    EXPECT_EQ(started.front(), QStringLiteral("editor ") + layout);
    // A null value means the variable was not set before, which differs from set but empty.
    if (savedEditor.isNull())
        qunsetenv("VELMORA_EDITOR");
    else
        qputenv("VELMORA_EDITOR", savedEditor);
}

} // namespace
} // namespace velmora::test
