#pragma once

#include <QString>
#include <Qt>

class QWidget;

namespace velmora {

class DataSet;

// What a key pressed in the standard list form does before the focused control sees it: one
// table of keys with the state they need, first match wins. It holds no widget; the form
// describes where the key was pressed and carries the answer out.
class FormKeyTable {
public:
    enum class Action {
        Pass,            // the focused control gets the key
        Drop,            // nobody gets it
        Calculator,      // the calculator opens
        Directory,       // the phone directory opens, when the program has it
        SaveAndInsert,   // the list's row is saved and a new one opened
        FirstRow,        // the shown list goes to its first row; the key still passes
        LastRow,         // ... to its last row
        ClearCombo,      // the box is emptied and its list shown
        ClearLookupCell, // a lookup cell's keys become NULL; the key passes when there is none
        OpenComboList,   // the box's list is shown
        NextControl,     // the focus moves to the next control
    };

    // Where the focus is, as far as the keys care.
    enum class Focus {
        None,
        Combo,         // a pick box outside a grid with its list closed
        ComboListOpen, // the same with its list shown
        GridTable,     // the rows of a grid
        InGrid,        // an editor or box inside a grid
        MultiLine,     // a text editor that takes Enter itself
        Other,
    };

    struct Context {
        Focus focus = Focus::None;
        bool recordPage = false;      // the record page is shown
        bool listOpen = false;        // the list's dataset is open
        bool keepsCtrlInsert = false; // the form keeps Ctrl+Ins for itself
    };

    static Action action(int key, Qt::KeyboardModifiers modifiers, const Context& context);
    // Whether the key ends with the action (Pass, FirstRow, LastRow leave it to the control;
    // ClearLookupCell only when a cell was cleared).
    static bool drops(Action action);

    // Forms on which Ctrl+Ins keeps its own meaning on the record page.
    static bool keepsCtrlInsert(const QString& formName);
    // The focus kind of widget (null: none).
    static Focus focusOf(QWidget* widget);
    // Carries out the actions on the focused control (ClearCombo, ClearLookupCell,
    // OpenComboList); whether the key is dropped.
    static bool applyToControl(Action action, QWidget* focused);
    // Del on a lookup column's cell with a value: the lookup's key fields of the current row
    // become NULL (the row goes into edit); false when fieldName is no such column.
    static bool clearLookupKeys(DataSet& data, const QString& fieldName);
};

} // namespace velmora
