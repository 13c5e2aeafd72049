/*
 * Decides what a key press does on the list form. keyDown() gathers the facts about the focus once
 * into a Press and hands it to a fixed order of rows. A row returns nothing to let the next one
 * try, true when it took the key, and false to end the search while the focused control still gets
 * the key. Because the first answer wins, moving a row changes which keys the later ones see. Rows
 * act through the references and callbacks in m_form, while installPreview() separately puts the
 * caller's event filter on the controls that take keys.
 */
#include "forms/stdado/StdAdoKeyTable.h"

#include "core/data/TDDSet.h"
#include "core/ui/FormOpener.h"
#include "core/ui/ListForm.h"
#include "core/util/Launchers.h"
#include "forms/stdado/StdAdoComponents.h"
#include "platform/Clock.h"
#include "platform/FormatSettings.h"
#include "platform/grid/ui/GridView.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>

#include <array>

namespace velmora {

namespace {

// Property of a filter box; dateStep() steps only boxes where it is 99.
const char* const kDateBoxTag = "tag";
// Property set on a widget once its event filter is installed, so that it is not installed twice.
const char* const kPreviewed = "stdAdoKeyPreview";

// Clears the fields (a lookup's key fields, else the field itself) of data when one of them
// holds a value; whether one did.
bool clearKeyFields(DataSet& data, const QStringList& names)
{
    // Looked up before anything is changed, so a record whose fields are all null is not put into
    // edit mode for nothing. Names are trimmed because they may come from splitting a list at
    // semicolons.
    bool anyValue = false;
    for (const QString& name : names)
        anyValue = anyValue || !data.fieldByName(name.trimmed()).value().isNull();
    if (!anyValue)
        return false;
    // A record already being edited or inserted stays in that state; edit() is called only from
    // browsing.
    if (!data.isEditingOrInserting())
        data.edit();
    for (const QString& name : names)
        data.fieldByName(name.trimmed()).setValue(QVariant());
    return true;
}

} // namespace

// One key as the form sees it: the key, its modifiers and where the focus stands.
struct StdAdoKeyTable::Press {
    // All pointers here are borrowed from the form and are meant for the one keyDown() call; each
    // may be null.
    QWidget* focus = nullptr;
    int key = 0;
    bool ctrl = false;
    bool shift = false;
    bool plain = false;          // no Ctrl, Alt or Shift
    QLineEdit* box = nullptr;    // the focus as a line edit
    QDateEdit* picker = nullptr; // the focus's date picker (or the picker's own line edit)
    bool onFilter = false;       // in the row of filter boxes
    bool listPage = false;
    QComboBox* combo = nullptr;  // a lookup combo of the record page
    QString comboField;          // its "dataField"
    GridView* grid = nullptr;    // the grid the focus is in
};

// The references inside form must outlive this object; only the callbacks are held by value.
StdAdoKeyTable::StdAdoKeyTable(Form form)
    : m_form(std::move(form))
{
}

// Qt reports the main key as Key_Return and the keypad's as Key_Enter; both count.
bool StdAdoKeyTable::isEnter(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// Climbs the parent chain starting with widget itself, so a GridView yields itself and a null
// widget yields null.
GridView* StdAdoKeyTable::gridOf(QWidget* widget)
{
    for (QWidget* w = widget; w; w = w->parentWidget())
        if (auto* view = qobject_cast<GridView*>(w))
            return view;
    return nullptr;
}

bool StdAdoKeyTable::keyDown(QWidget* focus, int key, Qt::KeyboardModifiers modifiers)
{
    const StdAdoComponents& ui = m_form.ui;
    Press press;
    press.focus = focus;
    press.key = key;
    press.ctrl = modifiers.testFlag(Qt::ControlModifier);
    press.shift = modifiers.testFlag(Qt::ShiftModifier);
    // The keypad flag is not in the mask, so a key from the numeric keypad still counts as plain.
    press.plain = !(modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier));
    press.box = qobject_cast<QLineEdit*>(focus);
    press.picker = qobject_cast<QDateEdit*>(focus);
    // Inside a date picker the focus may be its inner line edit, whose parent is the picker.
    if (!press.picker && focus && focus->parentWidget())
        press.picker = qobject_cast<QDateEdit*>(focus->parentWidget());
    // Box and picker count only as direct children of PFilter. The picker's inner line edit has
    // the picker as parent, so it is recognised through press.picker.
    press.onFilter = focus
                     && (focus == ui.PFilter || (press.box && press.box->parentWidget() == ui.PFilter)
                         || (press.picker && press.picker->parentWidget() == ui.PFilter));
    press.listPage = ui.PC->currentWidget() == ui.TSG;
    // A lookup combo of the record page: a combo box with the property "dataField" naming the
    // list's field it edits, or "lookup" set when it is bound to no dataset.
    auto* combo = qobject_cast<QComboBox*>(focus);
    // An editable combo box has an inner line edit; its parent is the combo.
    if (!combo && focus)
        combo = qobject_cast<QComboBox*>(focus->parentWidget());
    // A combo inside a grid is a cell's editor and must not be taken for one of the record page's.
    if (combo && !gridOf(combo)
        && (!combo->property("dataField").toString().isEmpty() || combo->property("lookup").toBool())) {
        press.combo = combo;
        press.comboField = combo->property("dataField").toString();
    }
    press.grid = gridOf(focus);

    // The rows in the order they are tried; the first that knows the key answers.
    static constexpr std::array<Row, 14> rows = {
        &StdAdoKeyTable::ctrlDelete,   &StdAdoKeyTable::calculator,  &StdAdoKeyTable::directory,
        &StdAdoKeyTable::escape,       &StdAdoKeyTable::endHome,     &StdAdoKeyTable::dateStep,
        &StdAdoKeyTable::filterEnter,  &StdAdoKeyTable::lowerPanel,  &StdAdoKeyTable::appendRecord,
        &StdAdoKeyTable::comboDelete,  &StdAdoKeyTable::comboPopup,  &StdAdoKeyTable::gridLookupDelete,
        &StdAdoKeyTable::enterOnGrid,  &StdAdoKeyTable::enterMovesOn,
    };
    // The test is whether the optional holds an answer, not whether the answer is true: a row
    // returning false also stops the loop.
    for (Row row : rows)
        if (const std::optional<bool> answer = (this->*row)(press))
            return *answer;
    return false;
}

std::optional<bool> StdAdoKeyTable::ctrlDelete(const Press& press)
{
    if (press.key == Qt::Key_Delete && press.ctrl)
        return true; // swallowed: no row is deleted by Ctrl+Del
    return std::nullopt;
}

std::optional<bool> StdAdoKeyTable::calculator(const Press& press)
{
    if (press.key != Qt::Key_F12 || !press.ctrl || !press.shift)
        return std::nullopt;
    RunCalculator();
    return true;
}

std::optional<bool> StdAdoKeyTable::directory(const Press& press)
{
    if (press.key != Qt::Key_F11 || !press.ctrl || !press.shift)
        return std::nullopt;
    QPointer<QDialog> directory;
    ShowFormModal(QStringLiteral("TFRehber"), directory, 0, &m_form.widget);
    return true;
}

// While the list is being edited, false stops the search and leaves Escape to the control.
// Otherwise the form closes from the list page, or from any page when AP is 1 or more; with AP at
// 0 the other pages lead back to the list.
std::optional<bool> StdAdoKeyTable::escape(const Press& press)
{
    if (press.key != Qt::Key_Escape)
        return std::nullopt;
    if (m_form.list.isEditingOrInserting())
        return false; // the grid's editor cancels
    if (press.listPage || m_form.mode.AP >= 1)
        m_form.close();
    else
        m_form.ui.PC->setCurrentWidget(m_form.ui.TSG); // PCChange follows
    return true;
}

std::optional<bool> StdAdoKeyTable::endHome(const Press& press)
{
    if ((press.key != Qt::Key_End && press.key != Qt::Key_Home) || !press.listPage || !m_form.list.isActive())
        return std::nullopt;
    // The dataset's cursor moves whichever control of the list page has the focus.
    press.key == Qt::Key_End ? m_form.list.last() : m_form.list.first();
    return false; // the focused control sees the key too
}

std::optional<bool> StdAdoKeyTable::dateStep(const Press& press)
{
    if ((press.key != Qt::Key_Up && press.key != Qt::Key_Down) || !press.box
        || press.box->parentWidget() != m_form.ui.PFilter || press.box->property(kDateBoxTag).toInt() != 99)
        return std::nullopt;
    // Either arrow fills an empty box with today's date, without a step.
    if (press.box->text().trimmed().isEmpty()) {
        press.box->setText(formatShortDate(Clock::instance().now().date()));
    } else {
        // Only the text before the first blank is read, so a time after the date is dropped by the
        // step. Up goes a day back and Down a day on: 15 March becomes 14 or 16 March. Text that
        // is no date stays as it is, yet the key is taken.
        const QDate day = parseShortDate(press.box->text().trimmed().section(QLatin1Char(' '), 0, 0));
        if (day.isValid())
            press.box->setText(formatShortDate(day.addDays(press.key == Qt::Key_Up ? -1 : 1)));
    }
    return true;
}

std::optional<bool> StdAdoKeyTable::filterEnter(const Press& press)
{
    if (!isEnter(press.key) || !press.onFilter)
        return std::nullopt;
    // The date must be in the box before filter() runs, for the conditions are made from the
    // boxes' text. With the check box off the picker's date is not copied.
    if (press.picker) {
        if (QLineEdit* dateBox = m_form.ui.filterBox(m_form.dateField);
            dateBox && m_form.ui.cbTarihFiltreVar->isChecked())
            dateBox->setText(formatShortDate(press.picker->date()));
    }
    m_form.filter();
    // The focus stays on a picker or a filled box, so the user can go on changing the condition.
    if (press.picker || (press.box && !press.box->text().isEmpty()))
        return true;
    // An empty box: the focus moves on.
    m_form.focusNext();
    return true;
}

std::optional<bool> StdAdoKeyTable::lowerPanel(const Press& press)
{
    // The search row below the list keeps every other key to itself.
    if (press.focus && m_form.ui.GBALt->isAncestorOf(press.focus))
        return false;
    return std::nullopt;
}

std::optional<bool> StdAdoKeyTable::appendRecord(const Press& press)
{
    // TSR is tested for null first, since an empty tab widget's current page is null too and would
    // compare equal.
    if (press.key != Qt::Key_Insert || !press.ctrl || !m_form.ui.TSR || m_form.ui.PC->currentWidget() != m_form.ui.TSR)
        return std::nullopt;
    // The current record is saved before the new one starts; an exception from edit() or post()
    // means insert() is not reached.
    m_form.list.edit();
    m_form.list.post();
    m_form.list.insert();
    return true;
}

std::optional<bool> StdAdoKeyTable::comboDelete(const Press& press)
{
    if (press.key != Qt::Key_Delete || !press.plain || !press.combo)
        return std::nullopt;
    // A combo without a field name, or with one the list does not know, is treated as unbound and
    // only its selection is cleared.
    DataField* field = press.comboField.isEmpty() ? nullptr : m_form.list.findField(press.comboField);
    if (!field) {
        if (press.combo->currentIndex() < 0)
            return false;
        press.combo->setCurrentIndex(-1); // no dataset: the key value is NULL
        return true;
    }
    // A lookup field shows a value found through its key fields, so those are cleared instead:
    // "A;B" clears A and B. Any other field is cleared itself.
    QStringList targets{field->fieldName()};
    if (field->role() == FieldRole::Lookup && !field->keyFields.isEmpty())
        targets = field->keyFields.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    if (!clearKeyFields(m_form.list, targets))
        return false;
    press.combo->setCurrentIndex(-1);
    return true;
}

std::optional<bool> StdAdoKeyTable::comboPopup(const Press& press)
{
    // With the list already open the row declines; no later row knows the arrows, so keyDown()
    // returns false and the open list moves its own selection.
    if ((press.key != Qt::Key_Up && press.key != Qt::Key_Down) || !press.plain || !press.combo
        || press.combo->view()->isVisible())
        return std::nullopt;
    press.combo->showPopup();
    return true;
}

std::optional<bool> StdAdoKeyTable::gridLookupDelete(const Press& press)
{
    GridView* grid = press.grid;
    if (press.key != Qt::Key_Delete || !press.plain || !grid || !grid->dataSet() || !grid->dataSet()->isActive())
        return std::nullopt;
    // The column is checked against the grid's own column list before it is used as an index;
    // without a valid cell the field stays null and the row declines.
    const QModelIndex current = grid->table()->currentIndex();
    const DataField* field = current.isValid() && current.column() < static_cast<int>(grid->columns().size())
                                 ? grid->dataSet()->findField(grid->columns()[size_t(current.column())].fieldName)
                                 : nullptr;
    if (!field || field->role() != FieldRole::Lookup || field->keyFields.isEmpty())
        return std::nullopt;
    // This clears the focused grid's own dataset, which need not be the form's list. When the key
    // fields are already null the key is left to the control.
    if (!clearKeyFields(*grid->dataSet(), field->keyFields.split(QLatin1Char(';'), Qt::SkipEmptyParts)))
        return std::nullopt;
    return true;
}

std::optional<bool> StdAdoKeyTable::enterOnGrid(const Press& press)
{
    if (!isEnter(press.key))
        return std::nullopt;
    // Tested before the grid check because the button lies in no grid and would otherwise fall
    // through to enterMovesOn().
    if (press.listPage && m_form.mode.SecModu && press.focus == m_form.ui.SelectRec) {
        m_form.select(); // the choice ends pick mode
        return true;
    }
    if (!press.grid)
        return std::nullopt;
    QTableView* table = press.grid->table();
    if (press.focus != table)
        return false; // a cell editor: it commits
    const QModelIndex current = table->currentIndex();
    if (current.isValid()) {
        // Enter moves to the next visible column of the row.
        const int columns = static_cast<int>(press.grid->columns().size());
        int next = current.column();
        // The search wraps within the row. With four columns, the last one hidden and the cursor
        // on column 2, it tries 3, skips it and stops at 0. The step limit ends it when all
        // columns are hidden, and with no columns the remainder is not computed.
        for (int step = 0; step < columns; ++step) {
            next = (next + 1) % columns;
            if (!table->isColumnHidden(next))
                break;
        }
        table->setCurrentIndex(table->model()->index(current.row(), next));
    }
    if (press.listPage)
        m_form.showCount();
    return true;
}

std::optional<bool> StdAdoKeyTable::enterMovesOn(const Press& press)
{
    // As the last row it gets Enter only where the filter boxes, the lower panel and the grids
    // gave no answer. The form itself and widgets outside it are excluded.
    if (!isEnter(press.key) || !press.focus || press.focus == &m_form.widget || !m_form.widget.isAncestorOf(press.focus))
        return std::nullopt;
    m_form.focusNext();
    return true;
}

bool StdAdoKeyTable::isPreviewed(const QWidget* widget)
{
    return widget && widget->property(kPreviewed).toBool();
}

// Can be called again after controls were added: marked ones are skipped. The mark does not record
// which filter was installed, so a second call with another filter does not reach them.
void StdAdoKeyTable::installPreview(QWidget* control, QObject* filter)
{
    QList<QWidget*> controls = control->findChildren<QWidget*>();
    controls.append(control);
    for (QWidget* w : controls) {
        // The parts inside a spin box, date picker or combo box are left out; the outer control
        // gets the filter.
        const bool inner = w->parentWidget()
                           && (qobject_cast<QAbstractSpinBox*>(w->parentWidget())
                               || qobject_cast<QComboBox*>(w->parentWidget()));
        const bool takesKeys = qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w)
                               || qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QComboBox*>(w)
                               || qobject_cast<QAbstractItemView*>(w) || qobject_cast<QTabBar*>(w)
                               || qobject_cast<QTextEdit*>(w) || qobject_cast<QPlainTextEdit*>(w);
        if (!takesKeys || inner || isPreviewed(w))
            continue;
        w->setProperty(kPreviewed, true);
        w->installEventFilter(filter);
    }
}

} // namespace velmora
