// The list form's tools as a part, with a descendant's own handlers: a pasted line the
// database refuses returns to the list through the descendant's page handler, and Enter on
// the list page moves on and counts through the descendant's row display.
#include "core/data/TDDSet.h"
#include "core/feedback/ModalResult.h"
#include "core/rights/FormGlobals.h"
#include "core/ui/ClipboardText.h"
#include "forms/stddev/ListGridView.h"
#include "forms/stddev/TFStdDev.h"
#include "support/CardForms.h"
#include "support/FixedClipboard.h"
#include "support/FsdmTestEnvironment.h"
#include "support/RowsAsText.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTabWidget>
#include <gtest/gtest.h>

namespace velmora {
namespace VELMORA_TEST_FILE {

using test::FKart;

// The prompter answers with modal results, and agreeing is Ok, so the name Yes stands for that
// value.
constexpr int Yes = ModalResult::Ok;
constexpr int No = ModalResult::No;

using test::FixedClipboard;

// A descendant with its own page handler and row display, noting their runs.
class OwnHandlers : public FKart {
public:
    void PCChange(QObject* sender) override
    {
        // The page is noted on entry, before the base handler runs, so the list shows the pages in
        // the order they were reached.
        pages << PC->currentWidget();
        FKart::PCChange(sender);
    }
    void RecordNoShow() override
    {
        ++rowDisplays;
        FKart::RecordNoShow();
    }
    QList<QWidget*> pages;
    int rowDisplays = 0;
};

// KODU is the primary key and A1 is already there, which lets a pasted line with the same code be
// refused by the database itself.
class StdDevToolsPartTest : public ::testing::Test {
protected:
    StdDevToolsPartTest()
    {
        RightsActive = false;
        MdiMode = false;
        UserLevel = 7;
        env.run({"CREATE TABLE KART (KODU NVARCHAR(10) PRIMARY KEY, ADI NVARCHAR(40) NOT NULL)",
                 "INSERT INTO KART VALUES ('A1', 'Merkez')"});
    }
    ~StdDevToolsPartTest() override
    {
        RightsActive = true;
        MdiMode = true;
        UserLevel = 0;
    }

    test::FsdmTestEnvironment env;
    FixedClipboard clipboard;
    // Declared after clipboard and so destroyed before it: the replacement ends while the object
    // it points to still exists.
    ScopedReplacement<ClipboardText> clipboardScope{clipboard};
};

TEST_F(StdDevToolsPartTest, ARefusedPastedLineReturnsToTheListThroughTheDescendantsPageHandler)
{
    OwnHandlers form;
    form.show();
    // Three lines of two cells split by a tab. The second repeats the key A1 and is refused,
    // between two lines that would be accepted.
    clipboard.value = "K1\tBir\r\nA1\tÇakışan\r\nK3\tÜç\r\n";
    // With these answers K1 stays in the table, the refused line leaves A1 as Merkez, and K3 is
    // not added after it.
    env.prompter().results = {Yes, No};
    form.action(QStringLiteral("AExceldenOku"))->trigger();
    EXPECT_EQ(test::rowsAsText(env.db(), "SELECT KODU, ADI FROM KART ORDER BY KODU"),
              QStringList({"A1|Merkez", "K1|Bir"}));
    ASSERT_FALSE(form.pages.isEmpty());
    EXPECT_TRUE(form.pages.contains(form.TSR)) << "each line is added on the record page";
    EXPECT_EQ(form.pages.last(), form.TSG);
    EXPECT_EQ(form.PC->currentWidget(), form.TSG);
    // The refused row must not stay open as a half-made edit once the list is back.
    EXPECT_TRUE(form.tGrid->isBrowsing());
}

TEST_F(StdDevToolsPartTest, EnterMovesOnAndOnTheListPageTheDescendantShowsTheRowAgain)
{
    OwnHandlers form;
    // The field belongs to the list page and is made before the show. TSG owns it, so it needs no
    // delete.
    auto* search = new QLineEdit(form.TSG);
    search->setObjectName(QStringLiteral("eAra"));
    form.show();
    // Qt reports a focus widget only for the active window, so the focus checks below need the
    // form to be active.
    QApplication::setActiveWindow(&form);
    const auto enter = [](QWidget* to) {
        to->setFocus();
        QKeyEvent event(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(to, &event);
    };
    // Showing the form may already have displayed the row, so only the runs after this point are
    // compared.
    int before = form.rowDisplays;
    enter(search);
    EXPECT_NE(QApplication::focusWidget(), search);
    EXPECT_EQ(form.rowDisplays, before + 1);

    // On the record page the same key only moves the focus, from eAdi to eNot. The count is read
    // again after the page is shown, since that may display the row too.
    form.RecordShow();
    before = form.rowDisplays;
    enter(form.eAdi);
    EXPECT_EQ(QApplication::focusWidget(), form.eNot);
    EXPECT_EQ(form.rowDisplays, before) << "the record page shows no row count";
}

} // namespace
} // namespace velmora
