/*
 * Checks what the older list form's key table does with a key, given the focused widget, the
 * current page and the form's mode. A bench supplies the widgets, a real dataset supplies the
 * rows, and the actions the table would ask of a form are callbacks that add a word to a log. Each
 * row then compares two things: whether the key was taken, and what the log holds. The date box
 * has a test of its own, since its result is text in the box.
 */
#include "forms/stdado/StdAdoKeyTable.h"

#include "core/ui/ListForm.h"
#include "forms/stdado/StdAdoComponents.h"
#include "platform/grid/ui/GridView.h"
#include "support/UiTestSupport.h"
#include "support/StdAdoFixture.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <functional>

namespace velmora {
namespace VELMORA_TEST_FILE {

// The key table over the list form's widgets and a real list, with no form class around it:
// the actions it asks of the form are written to a log.
struct KeyBench : QWidget, StdAdoComponents, test::IdleListForm {
    // The components are built as children of the bench itself, so they go when it goes.
    KeyBench() : test::IdleListForm(Kind::StdAdo) { build(this); }
};

using StdAdoKeys = test::StdAdoFixture;

TEST_F(StdAdoKeys, RowsAnswerByFocusPageAndMode)
{
    struct Case {
        const char* name;
        // A function and not a pointer, because each row builds its own bench and the widget does
        // not exist before that.
        std::function<QWidget*(KeyBench&)> focus;
        int key;
        Qt::KeyboardModifiers modifiers;
        std::function<void(KeyBench&, TDDSet&)> setUp;
        // What keyDown returns: true when the key was used up, false when the widget should still
        // get it.
        bool taken;
        // The words of the callbacks joined by blanks, in the order they ran; "filter next"
        // therefore also demands that filtering comes before moving on.
        QString log;
    };
    const auto table = [](KeyBench& b) -> QWidget* { return b.DBG->table(); };
    // Found by object name, which works only after the loop has put the ICHAT line edit into the
    // filter panel.
    const auto box = [](KeyBench& b) -> QWidget* { return b.PFilter->findChild<QLineEdit*>("ICHAT"); };
    const auto none = [](KeyBench&, TDDSet&) {};
    const Case cases[] = {
        {"ctrl delete is swallowed", table, Qt::Key_Delete, Qt::ControlModifier, none, true, ""},
        {"escape on the list closes", table, Qt::Key_Escape, {}, none, true, "close"},
        {"escape on the record page goes back to the list", table, Qt::Key_Escape, {},
         [](KeyBench& b, TDDSet&) { b.PC->setCurrentWidget(b.TSR); }, true, "page 0"},
        {"escape while inserting is the editor's", table, Qt::Key_Escape, {},
         [](KeyBench&, TDDSet& list) { list.insert(); }, false, ""},
        {"escape in a form opened on the record page closes", table, Qt::Key_Escape, {},
         [](KeyBench& b, TDDSet&) { b.AP = 1; b.PC->setCurrentWidget(b.TSR); }, true, "close"},
        {"home on the list moves to the first row and passes on", table, Qt::Key_Home, {},
         [](KeyBench&, TDDSet& list) { list.last(); }, false, "row 1"},
        {"enter in a filled filter box filters", box, Qt::Key_Return, {},
         [](KeyBench& b, TDDSet&) { b.PFilter->findChild<QLineEdit*>("ICHAT")->setText("1"); }, true, "filter"},
        {"enter in an empty filter box filters and moves on", box, Qt::Key_Enter, {}, none, true, "filter next"},
        {"enter on the choose button in pick mode chooses", [](KeyBench& b) -> QWidget* { return b.SelectRec; },
         Qt::Key_Return, {}, [](KeyBench& b, TDDSet&) { b.SecModu = true; }, true, "select"},
        {"enter on the list grid moves a column and counts", table, Qt::Key_Return, {}, none, true, "count"},
        {"the search row keeps its keys", [](KeyBench& b) -> QWidget* { return b.EAra; }, Qt::Key_Return, {},
         none, false, ""},
        {"a plain key is nobody's", table, Qt::Key_A, {}, none, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KeyBench bench;
        TDDSet list(&env.db());
        list.eTableName = "SANTRAL";
        list.open();
        bench.DBG->setDataSet(&list);
        bench.DBG->syncColumns();
        auto* ichat = new QLineEdit(bench.PFilter);
        ichat->setObjectName("ICHAT");
        QStringList log;
        // No date field in these rows; the date box is tested below.
        const QString dateField;
        // The five callbacks have the same shape, so two in the wrong order would still compile;
        // the differing words in the log show such a swap.
        StdAdoKeyTable keys({bench, bench, list, bench, dateField, [&] { log << "filter"; }, [&] { log << "close"; },
                             [&] { log << "select"; }, [&] { log << "count"; }, [&] { log << "next"; }});
        c.setUp(bench, list);
        // Taken after setUp, so a page that setUp chose does not count as a change; only a move
        // made by the key itself reaches the log.
        const int page = bench.PC->currentIndex();
        // Gives the grid a current cell at the first row and column, from which the keys start.
        bench.DBG->table()->setCurrentIndex(bench.DBG->table()->model()->index(0, 0));
        EXPECT_EQ(keys.keyDown(c.focus(bench), c.key, c.modifiers), c.taken);
        if (bench.PC->currentIndex() != page)
            log << QStringLiteral("page %1").arg(bench.PC->currentIndex());
        // Home is passed on to the grid (taken is false), so its effect is read from the dataset:
        // setUp went to the last row, and row 1 must be current.
        if (c.key == Qt::Key_Home)
            log << QStringLiteral("row %1").arg(list.recNo());
        EXPECT_EQ(log.join(' '), c.log);
        // One row leaves the list inserting; the new row is dropped before the list is taken from
        // the grid.
        if (list.isEditingOrInserting())
            list.cancel();
        // The list was declared after the bench and so is destroyed first; the grid must let go of
        // it before that.
        bench.DBG->setDataSet(nullptr);
    }
}

TEST_F(StdAdoKeys, DateBoxStepsADayAndStartsAtToday)
{
    KeyBench bench;
    TDDSet list(&env.db());
    const QString dateField = "TARIH";
    StdAdoKeyTable keys({bench, bench, list, bench, dateField, [] {}, [] {}, [] {}, [] {}, [] {}});
    auto* date = new QLineEdit(bench.PFilter);
    // The tag 99 is what makes this line edit a date box; the box has no name here.
    date->setProperty("tag", 99);
    // Up goes a day back and Down a day ahead, across the year's end too, and a time behind the
    // date is lost. An empty box gets today without a step. Text that is no date stays, yet the
    // key is still taken.
    const struct {
        QString before;
        int key;
        QString after;
    } cases[] = {
        {"", Qt::Key_Up, "12.03.2024"},
        {"12.03.2024", Qt::Key_Up, "11.03.2024"},
        {"31.12.2023 10:00", Qt::Key_Down, "01.01.2024"},
        {"yok", Qt::Key_Down, "yok"},
    };
    for (const auto& c : cases) {
        date->setText(c.before);
        EXPECT_TRUE(keys.keyDown(date, c.key, Qt::NoModifier));
        EXPECT_EQ(date->text(), c.after) << c.before.toStdString();
    }
    date->setProperty("tag", 0); // not a date box: nothing
    EXPECT_FALSE(keys.keyDown(date, Qt::Key_Up, Qt::NoModifier));
}

} // namespace
} // namespace velmora
