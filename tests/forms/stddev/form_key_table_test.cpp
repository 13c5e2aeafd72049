/*
 * Checks how a key press on a form becomes an action. The table looks at the key, its modifiers
 * and a context made of the focus kind, the page, whether the list is open and whether the form
 * keeps Ctrl+Insert for itself. focusOf derives the focus kind from a widget and keepsCtrlInsert
 * answers from a form's name, while drops tells whether the focused control still gets the key.
 * The decision needs no form, so one test builds widgets and the others pass plain values.
 */
#include "forms/stddev/FormKeyTable.h"

#include "forms/stddev/ListGridView.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>
#include <QWidget>

#include <gtest/gtest.h>

namespace velmora {
namespace VELMORA_TEST_FILE {

using Action = FormKeyTable::Action;
using Focus = FormKeyTable::Focus;

// One key press with the state it meets and the action it must give; the name is printed when the
// case fails.
struct KeyCase {
    const char* name;
    int key;
    Qt::KeyboardModifiers modifiers;
    FormKeyTable::Context context;
    Action expected;
};

// The defaults describe an open list with the list page in front and a form that does not claim
// Ctrl+Insert, so a case names just what differs.
FormKeyTable::Context at(Focus focus, bool recordPage = false, bool listOpen = true, bool keeps = false)
{
    // The values go into the context by position, so a change in the order of its fields has to be
    // followed here.
    return {focus, recordPage, listOpen, keeps};
}

TEST(FormKeyTableTest, EachKeyActsOnlyWhereItsStateFits)
{
    const Qt::KeyboardModifiers none = Qt::NoModifier;
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    const Qt::KeyboardModifiers ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
    // Saving and inserting takes three things at once: the record page, an open list and a form
    // that does not keep the key. The three passing Ctrl+Insert cases take away one of them each.
    // Qt marks keypad keys with a modifier of their own, so End and Enter must also work when it
    // is set.
    const KeyCase cases[] = {
        {"calculator", Qt::Key_F12, ctrlShift, at(Focus::Other), Action::Calculator},
        {"directory", Qt::Key_F11, ctrlShift, at(Focus::None), Action::Directory},
        {"ctrl+shift other key passes", Qt::Key_F10, ctrlShift, at(Focus::Other), Action::Pass},
        {"ctrl+del dropped", Qt::Key_Delete, ctrl, at(Focus::GridTable), Action::Drop},
        {"ctrl+ins on the record page", Qt::Key_Insert, ctrl, at(Focus::Other, true), Action::SaveAndInsert},
        {"ctrl+ins on the list", Qt::Key_Insert, ctrl, at(Focus::Other, false), Action::Pass},
        {"ctrl+ins with the list closed", Qt::Key_Insert, ctrl, at(Focus::Other, true, false), Action::Pass},
        {"ctrl+ins kept by the form", Qt::Key_Insert, ctrl, at(Focus::Other, true, true, true), Action::Pass},
        {"home", Qt::Key_Home, none, at(Focus::GridTable), Action::FirstRow},
        {"keypad end", Qt::Key_End, Qt::KeypadModifier, at(Focus::Other), Action::LastRow},
        {"shift+home passes", Qt::Key_Home, Qt::ShiftModifier, at(Focus::GridTable), Action::Pass},
        {"del on a box", Qt::Key_Delete, none, at(Focus::Combo), Action::ClearCombo},
        {"del on an open box", Qt::Key_Delete, none, at(Focus::ComboListOpen), Action::ClearCombo},
        {"del on grid rows", Qt::Key_Delete, none, at(Focus::GridTable), Action::ClearLookupCell},
        {"del in a grid's editor", Qt::Key_Delete, none, at(Focus::InGrid), Action::Pass},
        {"del on an edit", Qt::Key_Delete, none, at(Focus::Other), Action::Pass},
        {"down opens a box", Qt::Key_Down, none, at(Focus::Combo), Action::OpenComboList},
        {"up on an open box", Qt::Key_Up, none, at(Focus::ComboListOpen), Action::Pass},
        {"down on an edit", Qt::Key_Down, none, at(Focus::Other), Action::Pass},
        {"enter on an edit", Qt::Key_Return, none, at(Focus::Other), Action::NextControl},
        {"keypad enter on a box", Qt::Key_Enter, Qt::KeypadModifier, at(Focus::Combo), Action::NextControl},
        {"enter in an open box", Qt::Key_Return, none, at(Focus::ComboListOpen), Action::Pass},
        {"enter in a grid", Qt::Key_Return, none, at(Focus::GridTable), Action::Pass},
        {"enter in a text", Qt::Key_Return, none, at(Focus::MultiLine), Action::Pass},
        {"enter without focus", Qt::Key_Return, none, at(Focus::None), Action::Pass},
        {"alt+enter", Qt::Key_Return, Qt::AltModifier, at(Focus::Other), Action::Pass},
    };
    for (const KeyCase& c : cases)
        EXPECT_EQ(FormKeyTable::action(c.key, c.modifiers, c.context), c.expected) << c.name;
}

TEST(FormKeyTableTest, OnlyPassingActionsLeaveTheKeyToTheControl)
{
    // Home and End move the list's row and yet go on to the control, so an edit can still move its
    // cursor.
    for (Action a : {Action::Pass, Action::FirstRow, Action::LastRow})
        EXPECT_FALSE(FormKeyTable::drops(a));
    for (Action a : {Action::Drop, Action::Calculator, Action::Directory, Action::SaveAndInsert, Action::ClearCombo,
                     Action::OpenComboList, Action::NextControl})
        EXPECT_TRUE(FormKeyTable::drops(a));
}

TEST(FormKeyTableTest, FocusKindsOfRealControls)
{
    QWidget form;
    auto* box = new QComboBox(&form);
    auto* editable = new QComboBox(&form);
    editable->setEditable(true);
    auto* text = new QPlainTextEdit(&form);
    auto* edit = new QLineEdit(&form);
    auto* grid = new ListGridView(&form);
    // The two editors are children of the grid's viewport, where an item view places its cell
    // editors.
    auto* gridEditor = new QLineEdit(grid->table()->viewport());
    auto* gridBox = new QComboBox(grid->table()->viewport());

    EXPECT_EQ(FormKeyTable::focusOf(nullptr), Focus::None);
    EXPECT_EQ(FormKeyTable::focusOf(box), Focus::Combo);
    // In an editable box the focus sits on the inner line edit. It must count as the box, or
    // Delete there would pass as on a plain edit instead of clearing the box.
    EXPECT_EQ(FormKeyTable::focusOf(editable->lineEdit()), Focus::Combo);
    EXPECT_EQ(FormKeyTable::focusOf(text), Focus::MultiLine);
    EXPECT_EQ(FormKeyTable::focusOf(edit), Focus::Other);
    EXPECT_EQ(FormKeyTable::focusOf(grid->table()), Focus::GridTable);
    EXPECT_EQ(FormKeyTable::focusOf(gridEditor), Focus::InGrid);
    // The grid is what counts for a combo box inside it: as InGrid it keeps Delete for itself,
    // while Combo would have it cleared.
    EXPECT_EQ(FormKeyTable::focusOf(gridBox), Focus::InGrid);
}

TEST(FormKeyTableTest, CtrlInsertIsKeptByTheVoucherFormsWhateverTheirCase)
{
    // The two names that match differ in how they are capitalised, so the comparison has to ignore
    // case.
    EXPECT_TRUE(FormKeyTable::keepsCtrlInsert(QStringLiteral("FAdisyon")));
    EXPECT_TRUE(FormKeyTable::keepsCtrlInsert(QStringLiteral("ffaturat")));
    EXPECT_FALSE(FormKeyTable::keepsCtrlInsert(QStringLiteral("FKart")));
}

} // namespace
} // namespace velmora
