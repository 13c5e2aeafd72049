/*
 * Checks the status bar texts and the SQL trace against real Qt widgets built under fixed object
 * names. The tests install the shared main-window output through ScopedStatusOutput and then call
 * the free functions SetStatusText and TraceSQL. What these do also depends on the global flags
 * TranslationActive and SQLTraceActive, which outlive a test and are therefore switched off again
 * at its end.
 */
#include "core/i18n/Translate.h"
#include "core/feedback/StatusOutput.h"
#include "core/ui/MainWindowStatusOutput.h"
#include "platform/Clock.h"

#include <QLabel>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTabWidget>
#include <gtest/gtest.h>

namespace velmora {
namespace VELMORA_TEST_FILE {

TEST(StatusOutputTest, SetStatusTextWritesThePanelOfTheMainWindowsBar)
{
    ScopedStatusOutput output{MainWindowStatusOutput::shared()};
    QMainWindow main;
    main.setObjectName(QStringLiteral("FMain"));
    auto* bar = new QStatusBar;
    bar->setObjectName(QStringLiteral("SB"));
    main.setStatusBar(bar);
    auto* first = new QLabel;
    auto* second = new QLabel;
    bar->addWidget(first);
    bar->addWidget(second);

    SetStatusText(QStringLiteral("Bağlandı"), 1);
    SetStatusText(QStringLiteral("ilk"), 0);
    // The bar has two panels, so index 5 meets none and the call must leave both texts as they
    // are.
    SetStatusText(QStringLiteral("yok"), 5);
    EXPECT_EQ(first->text(), QStringLiteral("ilk"));
    EXPECT_EQ(second->text(), QStringLiteral("Bağlandı"));

    // While TranslationActive is set the panel is emptied instead of getting the new text: panel 0
    // goes from "ilk" to "".
    TranslationActive = true;
    SetStatusText(QStringLiteral("çevrilmez"), 0);
    TranslationActive = false;
    EXPECT_EQ(first->text(), QString());
}

class TraceSqlTest : public ::testing::Test {
protected:
    TraceSqlTest()
    {
        main.setObjectName(QStringLiteral("FMain"));
        pages = new QTabWidget(&main);
        pages->setObjectName(QStringLiteral("PCMain"));
        statements = new QPlainTextEdit;
        statements->setObjectName(QStringLiteral("mmoSQL"));
        errors = new QPlainTextEdit;
        errors->setObjectName(QStringLiteral("mmoSQLError"));
        pages->addTab(statements, QStringLiteral("SQL"));
        pages->addTab(errors, QStringLiteral("Hatalar"));
        main.setCentralWidget(pages);
        main.show();
        SQLTraceActive = true;
    }
    ~TraceSqlTest() override { SQLTraceActive = false; }

    // Members are built in this order and destroyed in reverse, so the clock exists before
    // ScopedClock takes it and outlives it. Its fixed time gives the trace lines their prefix
    // "14:07:09 : ".
    ManualClock clock{QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9))};
    ScopedClock scoped{clock};
    ScopedStatusOutput output{MainWindowStatusOutput::shared()};
    QMainWindow main;
    QTabWidget* pages = nullptr;
    QPlainTextEdit* statements = nullptr;
    QPlainTextEdit* errors = nullptr;
};

TEST_F(TraceSqlTest, StatementsAndErrorsGoToTheMemoOfThePageShown)
{
    // Page 0 is shown, so the statement is written and the error after it is dropped. After the
    // switch to page 1 it is the other way round, which leaves one line in each memo.
    TraceSQL(QStringLiteral("SELECT 1"), false);
    TraceSQL(QStringLiteral("hata, ilk sayfa"), true);
    pages->setCurrentIndex(1);
    TraceSQL(QStringLiteral("SELECT 2"), false);
    TraceSQL(QStringLiteral("kilit"), true);
    EXPECT_EQ(statements->toPlainText(), QStringLiteral("14:07:09 : SELECT 1"));
    EXPECT_EQ(errors->toPlainText(), QStringLiteral("14:07:09 : kilit"));
}

TEST_F(TraceSqlTest, OffByDefaultAndAFullMemoStartsAgain)
{
    SQLTraceActive = false;
    TraceSQL(QStringLiteral("SELECT 1"), false);
    EXPECT_TRUE(statements->toPlainText().isEmpty());

    SQLTraceActive = true;
    statements->setPlainText(QStringList(5001, QStringLiteral("x")).join(QLatin1Char('\n')));
    TraceSQL(QStringLiteral("SELECT 3"), false);
    EXPECT_EQ(statements->toPlainText(), QStringLiteral("14:07:09 : SELECT 3"));
}

} // namespace
} // namespace velmora
