/*
 * Turns a key press into an action and carries out those that concern the focused control. focusOf
 * sorts the focused widget into a kind, which the table's conditions read from the Context; action
 * then returns the first row that fits, or Pass. applyToControl handles the combo box and lookup
 * cell actions and returns false for the others, which are left to the caller. The class works on
 * its arguments and a constant table, so no state is kept between keys.
 */
#include "forms/stddev/FormKeyTable.h"

#include "forms/stddev/ListGridView.h"
#include "platform/dataset/DataSet.h"

#include <QAbstractItemView>
#include <QTableView>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QString>
#include <QTextEdit>

namespace velmora {

namespace {

using Action = FormKeyTable::Action;
using Context = FormKeyTable::Context;
using Focus = FormKeyTable::Focus;

bool always(const Context&)
{
    return true;
}

// When one of these conditions fails, no other row takes Ctrl+Insert and the key passes through.
bool savesAndInserts(const Context& c)
{
    return c.recordPage && !c.keepsCtrlInsert && c.listOpen;
}

bool onCombo(const Context& c)
{
    return c.focus == Focus::Combo || c.focus == Focus::ComboListOpen;
}

bool onGridRows(const Context& c)
{
    return c.focus == Focus::GridTable;
}

// With the list open, Up and Down find no row and pass, so they can move within the list.
bool onClosedCombo(const Context& c)
{
    return c.focus == Focus::Combo;
}

// Enter moves on from a single-line control outside a grid; a shown list takes it itself.
bool leavesControl(const Context& c)
{
    return c.focus == Focus::Combo || c.focus == Focus::Other;
}

struct Row {
    Qt::KeyboardModifiers modifiers;
    int key;
    bool (*applies)(const Context&);
    Action action;
};

const Qt::KeyboardModifiers kNone = Qt::NoModifier;
const Qt::KeyboardModifiers kCtrl = Qt::ControlModifier;
const Qt::KeyboardModifiers kCtrlShift = Qt::ControlModifier | Qt::ShiftModifier;

// The first fitting row wins. Delete without modifiers stands twice, but its conditions exclude
// each other, as the focus is either a combo box or the grid's table. Return and Enter need a row
// each because Qt gives the keypad key its own code.
const Row kRows[] = {
    {kCtrlShift, Qt::Key_F12, always, Action::Calculator},
    {kCtrlShift, Qt::Key_F11, always, Action::Directory},
    {kCtrl, Qt::Key_Delete, always, Action::Drop},
    {kCtrl, Qt::Key_Insert, savesAndInserts, Action::SaveAndInsert},
    {kNone, Qt::Key_Home, always, Action::FirstRow},
    {kNone, Qt::Key_End, always, Action::LastRow},
    {kNone, Qt::Key_Delete, onCombo, Action::ClearCombo},
    {kNone, Qt::Key_Delete, onGridRows, Action::ClearLookupCell},
    {kNone, Qt::Key_Up, onClosedCombo, Action::OpenComboList},
    {kNone, Qt::Key_Down, onClosedCombo, Action::OpenComboList},
    {kNone, Qt::Key_Return, leavesControl, Action::NextControl},
    {kNone, Qt::Key_Enter, leavesControl, Action::NextControl},
};

// The climb starts at the widget itself, so a cell editor deep inside a grid finds its grid too.
ListGridView* gridOf(QWidget* widget)
{
    for (QWidget* w = widget; w; w = w->parentWidget())
        if (auto* view = qobject_cast<ListGridView*>(w))
            return view;
    return nullptr;
}

QComboBox* comboOf(QWidget* widget)
{
    if (!widget)
        return nullptr;
    if (auto* combo = qobject_cast<QComboBox*>(widget))
        return combo;
    return qobject_cast<QComboBox*>(widget->parentWidget()); // the line edit of an editable box
}

} // namespace

FormKeyTable::Action FormKeyTable::action(int key, Qt::KeyboardModifiers modifiers, const Context& context)
{
    // The keypad flag is no modifier of its own: a keypad key acts as its main-block twin.
    const Qt::KeyboardModifiers mods =
        modifiers & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier | Qt::MetaModifier);
    // Modifiers must match exactly: Shift+Home fits no row and passes, while Home from the keypad
    // fits once its flag is masked out.
    for (const Row& row : kRows)
        if (row.modifiers == mods && row.key == key && row.applies(context))
            return row.action;
    return Action::Pass;
}

// False for Pass, but also for FirstRow and LastRow, although these two do stand for an action.
bool FormKeyTable::drops(Action action)
{
    return action != Action::Pass && action != Action::FirstRow && action != Action::LastRow;
}

// The whole name has to match, letter case aside: "fstokfis" is found, "FStokFis2" is not.
bool FormKeyTable::keepsCtrlInsert(const QString& formName)
{
    for (const char* name : {"FAdisyon", "FMuhFisi", "FStokFis", "FFaturaT", "FSiparis", "FUretimTalep"})
        if (formName.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// The grid is tested before the combo box, so a combo box editing a cell counts as InGrid. The
// table's combo and Enter rows then leave it alone.
FormKeyTable::Focus FormKeyTable::focusOf(QWidget* widget)
{
    if (!widget)
        return Focus::None;
    if (ListGridView* view = gridOf(widget))
        return widget == view->table() ? Focus::GridTable : Focus::InGrid;
    if (QComboBox* combo = comboOf(widget))
        return combo->view() && combo->view()->isVisible() ? Focus::ComboListOpen : Focus::Combo;
    if (qobject_cast<QTextEdit*>(widget) || qobject_cast<QPlainTextEdit*>(widget))
        return Focus::MultiLine;
    return Focus::Other;
}

// The control is looked up again from the focused widget, and true is returned only if something
// was done.
bool FormKeyTable::applyToControl(Action action, QWidget* focused)
{
    QComboBox* combo = comboOf(focused);
    switch (action) {
    case Action::ClearCombo:
        if (!combo)
            return false;
        // Index -1 deselects the item; an editable box can also hold typed text that belongs to no
        // item, so that is cleared as well.
        combo->setCurrentIndex(-1);
        if (combo->isEditable())
            combo->clearEditText();
        combo->showPopup();
        return true;
    case Action::OpenComboList:
        if (!combo)
            return false;
        combo->showPopup();
        return true;
    case Action::ClearLookupCell: {
        ListGridView* view = gridOf(focused);
        DataSet* data = view ? view->dataSet() : nullptr;
        const QModelIndex index = view ? view->table()->currentIndex() : QModelIndex();
        return data && index.isValid() && clearLookupKeys(*data, view->columnFieldName(index.column()));
    }
    default:
        return false;
    }
}

// A lookup field shows a value found through its key fields, so the keys are emptied and not the
// field itself. A field that is already null returns false without starting an edit.
bool FormKeyTable::clearLookupKeys(DataSet& data, const QString& fieldName)
{
    if (!data.isActive())
        return false;
    const DataField* field = data.findField(fieldName);
    if (!field || field->role() != FieldRole::Lookup || field->isNull())
        return false;
    // A browsing dataset must enter edit state before its fields change; one already editing or
    // inserting keeps its state.
    if (data.isBrowsing())
        data.edit();
    // The key may span several columns: "KOD; TIP" clears both, with the blank trimmed from the
    // second name.
    for (const QString& key : field->keyFields.split(u';', Qt::SkipEmptyParts))
        data.fieldByName(key.trimmed()).clear();
    return true;
}

} // namespace velmora
