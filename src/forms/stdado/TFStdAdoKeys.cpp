// TFStdAdo's form-level keys: a table of rows, each taking the keys it knows, tried in order;
// the key preview of the controls and the events the form follows.
#include "forms/stdado/TFStdAdo.h"

#include "core/data/TDDSet.h"
#include "core/feedback/ErrorHandler.h"
#include "core/ui/FormOpener.h"
#include "core/util/Launchers.h"
#include "platform/Clock.h"
#include "platform/FormatSettings.h"
#include "platform/grid/ui/GridView.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>
#include <QWheelEvent>

#include <array>

namespace velmora {

namespace {

const char* const kDateBoxTag = "tag";
const char* const kPreviewed = "stdAdoKeyPreview";

bool isEnter(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// The grid view a widget belongs to (its table or the table's viewport), else null.
GridView* gridOf(QWidget* widget)
{
    for (QWidget* w = widget; w; w = w->parentWidget())
        if (auto* view = qobject_cast<GridView*>(w))
            return view;
    return nullptr;
}

// Clears the fields (a lookup's key fields, else the field itself) of data when one of them
// holds a value; whether one did.
bool clearKeyFields(DataSet& data, const QStringList& names)
{
    bool anyValue = false;
    for (const QString& name : names)
        anyValue = anyValue || !data.fieldByName(name.trimmed()).value().isNull();
    if (!anyValue)
        return false;
    if (!data.isEditingOrInserting())
        data.edit();
    for (const QString& name : names)
        data.fieldByName(name.trimmed()).setValue(QVariant());
    return true;
}

} // namespace

// One key as the form sees it: the key, its modifiers and where the focus stands.
struct TFStdAdo::KeyPress {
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

bool TFStdAdo::FormKeyDown(QWidget* focus, int key, Qt::KeyboardModifiers modifiers)
{
    KeyPress press;
    press.focus = focus;
    press.key = key;
    press.ctrl = modifiers.testFlag(Qt::ControlModifier);
    press.shift = modifiers.testFlag(Qt::ShiftModifier);
    press.plain = !(modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier));
    press.box = qobject_cast<QLineEdit*>(focus);
    press.picker = qobject_cast<QDateEdit*>(focus);
    if (!press.picker && focus && focus->parentWidget())
        press.picker = qobject_cast<QDateEdit*>(focus->parentWidget());
    press.onFilter = focus
                     && (focus == PFilter || (press.box && press.box->parentWidget() == PFilter)
                         || (press.picker && press.picker->parentWidget() == PFilter));
    press.listPage = PC->currentWidget() == TSG;
    // A lookup combo of the record page: a combo box with the property "dataField" naming the
    // list's field it edits, or "lookup" set when it is bound to no dataset.
    auto* combo = qobject_cast<QComboBox*>(focus);
    if (!combo && focus)
        combo = qobject_cast<QComboBox*>(focus->parentWidget());
    if (combo && !gridOf(combo)
        && (!combo->property("dataField").toString().isEmpty() || combo->property("lookup").toBool())) {
        press.combo = combo;
        press.comboField = combo->property("dataField").toString();
    }
    press.grid = gridOf(focus);

    // The rows in the order they are tried; the first that knows the key answers.
    static constexpr std::array<KeyRow, 14> rows = {
        &TFStdAdo::keyCtrlDelete,    &TFStdAdo::keyCalculator,  &TFStdAdo::keyDirectory,
        &TFStdAdo::keyEscape,        &TFStdAdo::keyEndHome,     &TFStdAdo::keyDateStep,
        &TFStdAdo::keyFilterEnter,   &TFStdAdo::keyLowerPanel,  &TFStdAdo::keyAppendRecord,
        &TFStdAdo::keyComboDelete,   &TFStdAdo::keyComboPopup,  &TFStdAdo::keyGridLookupDelete,
        &TFStdAdo::keyEnterOnGrid,   &TFStdAdo::keyEnterMovesOn,
    };
    for (KeyRow row : rows)
        if (const std::optional<bool> answer = (this->*row)(press))
            return *answer;
    return false;
}

std::optional<bool> TFStdAdo::keyCtrlDelete(const KeyPress& press)
{
    if (press.key == Qt::Key_Delete && press.ctrl)
        return true; // swallowed: no row is deleted by Ctrl+Del
    return std::nullopt;
}

std::optional<bool> TFStdAdo::keyCalculator(const KeyPress& press)
{
    if (press.key != Qt::Key_F12 || !press.ctrl || !press.shift)
        return std::nullopt;
    RunCalculator();
    return true;
}

std::optional<bool> TFStdAdo::keyDirectory(const KeyPress& press)
{
    if (press.key != Qt::Key_F11 || !press.ctrl || !press.shift)
        return std::nullopt;
    QPointer<QDialog> directory;
    ShowFormModal(QStringLiteral("TFRehber"), directory, 0, this);
    return true;
}

std::optional<bool> TFStdAdo::keyEscape(const KeyPress& press)
{
    if (press.key != Qt::Key_Escape)
        return std::nullopt;
    if (tDBG->isEditingOrInserting())
        return false; // the grid's editor cancels
    if (press.listPage || AP >= 1)
        close();
    else
        PC->setCurrentWidget(TSG); // PCChange follows
    return true;
}

std::optional<bool> TFStdAdo::keyEndHome(const KeyPress& press)
{
    if ((press.key != Qt::Key_End && press.key != Qt::Key_Home) || !press.listPage || !tDBG->isActive())
        return std::nullopt;
    press.key == Qt::Key_End ? tDBG->last() : tDBG->first();
    return false; // the focused control sees the key too
}

std::optional<bool> TFStdAdo::keyDateStep(const KeyPress& press)
{
    if ((press.key != Qt::Key_Up && press.key != Qt::Key_Down) || !press.box
        || press.box->parentWidget() != PFilter || press.box->property(kDateBoxTag).toInt() != 99)
        return std::nullopt;
    if (press.box->text().trimmed().isEmpty()) {
        press.box->setText(formatShortDate(Clock::instance().now().date()));
    } else {
        const QDate day = parseShortDate(press.box->text().trimmed().section(QLatin1Char(' '), 0, 0));
        if (day.isValid())
            press.box->setText(formatShortDate(day.addDays(press.key == Qt::Key_Up ? -1 : 1)));
    }
    return true;
}

std::optional<bool> TFStdAdo::keyFilterEnter(const KeyPress& press)
{
    if (!isEnter(press.key) || !press.onFilter)
        return std::nullopt;
    if (press.picker) {
        if (QLineEdit* dateBox = filterBox(TarihFilitrelemeAlani); dateBox && cbTarihFiltreVar->isChecked())
            dateBox->setText(formatShortDate(press.picker->date()));
    }
    Filitrele();
    if (press.picker || (press.box && !press.box->text().isEmpty()))
        return true;
    // An empty box: the focus moves on.
    focusNextChild();
    return true;
}

std::optional<bool> TFStdAdo::keyLowerPanel(const KeyPress& press)
{
    // The search row below the list keeps every other key to itself.
    if (press.focus && GBALt->isAncestorOf(press.focus))
        return false;
    return std::nullopt;
}

std::optional<bool> TFStdAdo::keyAppendRecord(const KeyPress& press)
{
    if (press.key != Qt::Key_Insert || !press.ctrl || !TSR || PC->currentWidget() != TSR)
        return std::nullopt;
    tDBG->edit();
    tDBG->post();
    tDBG->insert();
    return true;
}

std::optional<bool> TFStdAdo::keyComboDelete(const KeyPress& press)
{
    if (press.key != Qt::Key_Delete || !press.plain || !press.combo)
        return std::nullopt;
    DataField* field = press.comboField.isEmpty() ? nullptr : tDBG->findField(press.comboField);
    if (!field) {
        if (press.combo->currentIndex() < 0)
            return false;
        press.combo->setCurrentIndex(-1); // no dataset: the key value is NULL
        return true;
    }
    QStringList targets{field->fieldName()};
    if (field->role() == FieldRole::Lookup && !field->keyFields.isEmpty())
        targets = field->keyFields.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    if (!clearKeyFields(*tDBG, targets))
        return false;
    press.combo->setCurrentIndex(-1);
    return true;
}

std::optional<bool> TFStdAdo::keyComboPopup(const KeyPress& press)
{
    if ((press.key != Qt::Key_Up && press.key != Qt::Key_Down) || !press.plain || !press.combo
        || press.combo->view()->isVisible())
        return std::nullopt;
    press.combo->showPopup();
    return true;
}

std::optional<bool> TFStdAdo::keyGridLookupDelete(const KeyPress& press)
{
    GridView* grid = press.grid;
    if (press.key != Qt::Key_Delete || !press.plain || !grid || !grid->dataSet() || !grid->dataSet()->isActive())
        return std::nullopt;
    const QModelIndex current = grid->table()->currentIndex();
    const DataField* field = current.isValid() && current.column() < static_cast<int>(grid->columns().size())
                                 ? grid->dataSet()->findField(grid->columns()[size_t(current.column())].fieldName)
                                 : nullptr;
    if (!field || field->role() != FieldRole::Lookup || field->keyFields.isEmpty())
        return std::nullopt;
    if (!clearKeyFields(*grid->dataSet(), field->keyFields.split(QLatin1Char(';'), Qt::SkipEmptyParts)))
        return std::nullopt;
    return true;
}

std::optional<bool> TFStdAdo::keyEnterOnGrid(const KeyPress& press)
{
    if (!isEnter(press.key))
        return std::nullopt;
    if (press.listPage && SecModu && press.focus == SelectRec) {
        SelectRecClick(); // the choice ends pick mode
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
        for (int step = 0; step < columns; ++step) {
            next = (next + 1) % columns;
            if (!table->isColumnHidden(next))
                break;
        }
        table->setCurrentIndex(table->model()->index(current.row(), next));
    }
    if (press.listPage)
        RecordNoShow();
    return true;
}

std::optional<bool> TFStdAdo::keyEnterMovesOn(const KeyPress& press)
{
    if (!isEnter(press.key) || !press.focus || press.focus == this || !isAncestorOf(press.focus))
        return std::nullopt;
    focusNextChild();
    return true;
}

void TFStdAdo::installKeyPreview(QWidget* control)
{
    // The controls that take keys see the form's keys first; containers only pass them on.
    QList<QWidget*> controls = control->findChildren<QWidget*>();
    controls.append(control);
    for (QWidget* w : controls) {
        const bool inner = w->parentWidget()
                           && (qobject_cast<QAbstractSpinBox*>(w->parentWidget())
                               || qobject_cast<QComboBox*>(w->parentWidget()));
        const bool takesKeys = qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w)
                               || qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QComboBox*>(w)
                               || qobject_cast<QAbstractItemView*>(w) || qobject_cast<QTabBar*>(w)
                               || qobject_cast<QTextEdit*>(w) || qobject_cast<QPlainTextEdit*>(w);
        if (!takesKeys || inner || w->property(kPreviewed).toBool())
            continue;
        w->setProperty(kPreviewed, true);
        w->installEventFilter(this);
    }
}

void TFStdAdo::keyPressEvent(QKeyEvent* event)
{
    QWidget* focus = focusWidget();
    bool taken = false;
    // A control with the preview has had the key already; it reaches the form only untaken.
    if (!focus || !focus->property(kPreviewed).toBool())
        guarded([&] { taken = FormKeyDown(focus, event->key(), event->modifiers()); });
    // Esc and Enter never close the dialog or press a default button by themselves.
    if (taken || event->key() == Qt::Key_Escape || isEnter(event->key()))
        event->accept();
    else
        TFormML::keyPressEvent(event);
}

bool TFStdAdo::eventFilter(QObject* watched, QEvent* event)
{
    auto* widget = qobject_cast<QWidget*>(watched);
    if (event->type() == QEvent::KeyPress && widget && widget->property(kPreviewed).toBool()) {
        auto* key = static_cast<QKeyEvent*>(event);
        bool taken = false;
        guarded([&] { taken = FormKeyDown(widget, key->key(), key->modifiers()); });
        if (taken)
            return true;
    } else if (event->type() == QEvent::KeyRelease && watched == EAra) {
        auto* key = static_cast<QKeyEvent*>(event);
        bool taken = false;
        guarded([&] { taken = EAraKeyUp(key->key()); });
        if (taken)
            return true;
    } else if (event->type() == QEvent::Wheel && widget) {
        GridView* grid = gridOf(widget);
        if (grid && (grid == DBG || grid == RDBD || grid == DBD)) {
            const int delta = static_cast<QWheelEvent*>(event)->angleDelta().y();
            guarded([&] { DBGridMouseWheel(grid, delta); });
            return true;
        }
    } else if (event->type() == QEvent::Resize && watched == Panel8) {
        Panel8Resize();
    } else if (event->type() == QEvent::Resize && watched == TSR) {
        PCResize();
    } else if (event->type() == QEvent::MouseButtonDblClick && watched == PFilter) {
        guarded([this] { PFilterDblClick(); });
        return true;
    }
    return TFormML::eventFilter(watched, event);
}

} // namespace velmora
