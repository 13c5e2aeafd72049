// TFStdAdo's search box, row selection, the form-level keys and the wheel.
#include "forms/stdado/TFStdAdo.h"

#include "core/data/TDDSet.h"
#include "core/data/TVelmoraDB.h"
#include "core/i18n/Translate.h"
#include "core/settings/SettingsStore.h"
#include "core/feedback/ErrorHandler.h"
#include "core/ui/FormOpener.h"
#include "core/feedback/ModalResult.h"
#include "core/util/Launchers.h"
#include "platform/Clock.h"
#include "platform/Errors.h"
#include "platform/FormatSettings.h"
#include "platform/grid/ui/GridView.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTextEdit>
#include <QCheckBox>
#include <QAbstractItemView>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QWheelEvent>

namespace velmora {

namespace {

const char* const kDateBoxTag = "tag";
const char* const kPreviewed = "stdAdoKeyPreview";

QDate today()
{
    return Clock::instance().now().date();
}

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

// The key columns of the list's table; empty where it has none.
QStringList listKey(const TDDSet& list)
{
    return list.db() ? list.db()->primaryKey(list.eTableName) : QStringList();
}

int limitSetting(const char* key, const char* defaultValue, int fallback)
{
    bool ok = false;
    const int value = GetConfig(QStringLiteral("Genel Tanimlar"), QString::fromUtf8(key), QString::fromLatin1(defaultValue))
                          .trimmed()
                          .toInt(&ok);
    return ok ? value : fallback;
}

} // namespace

int TFStdAdo::searchLimit() const
{
    return SecModu ? limitSetting("SECMODU nda otomatik arama yapilacak maximum kayit sayisi", "2000", 2500)
                   : limitSetting("NORMAL MOD da otomatik arama yapilacak maximum kayit sayisi", "100", 100);
}

void TFStdAdo::selectRow(int recNo, bool selected)
{
    QItemSelectionModel* selection = DBG->table()->selectionModel();
    if (!selection || recNo < 1 || !DBG->model())
        return;
    const int row = DBG->model()->viewRow(recNo - 1);
    if (row < 0)
        return;
    selection->select(DBG->model()->index(row, 0), (selected ? QItemSelectionModel::Select : QItemSelectionModel::Deselect)
                                                       | QItemSelectionModel::Rows);
}

void TFStdAdo::Bul()
{
    const DataField* field = tDBG->isActive() ? tDBG->findField(LBul->text()) : nullptr;
    if (!field)
        return;
    const QString text = EAra->text();
    QVariant value = text;
    int options = LocateCaseInsensitive | LocatePartialKey;
    if (FieldKinds::isDateTime(field->kind())) {
        if (text.size() != 5 && text.size() != 10)
            return;
        const FormatSettings& fs = FormatSettings::current();
        const QDate day = parseShortDate(text.size() == 5 ? text + fs.dateSeparator + QString::number(today().year())
                                                          : text);
        if (!day.isValid())
            throw AppError(Translate(QStringLiteral("Tarihi Lütfen Tam Giriniz !")));
        value = QDateTime(day, QTime(0, 0));
        options = 0;
    } else if (!FieldKinds::isText(field->kind()) && !FieldKinds::isMemo(field->kind())) {
        double number = 0;
        if (!tryParseNumber(text, &number))
            return;
        value = number;
        options = 0;
    }
    if (options != 0 && tDBG->readsInPages() && !listKey(*tDBG).isEmpty()) {
        // A list read in pages: the database names the first row's value that begins with the
        // text, and the list is positioned on that value by SQL as well.
        const std::optional<QVariant> first = firstValueStartingWith(*field, text);
        if (!first)
            return;
        value = *first;
        options = 0;
    }
    selectRow(tDBG->recNo(), false);
    if (tDBG->locate(field->fieldName(), {value}, options))
        selectRow(tDBG->recNo(), true);
}

std::optional<QVariant> TFStdAdo::firstValueStartingWith(const DataField& field, const QString& text) const
{
    QString pattern = text;
    for (const char* special : {"\\", "%", "_", "["})
        pattern.replace(QLatin1String(special), QLatin1Char('\\') + QLatin1String(special));
    const QString column = QLatin1Char('[') + field.fieldName() + QLatin1Char(']');
    ListSelect select;
    select.top = QStringLiteral("1");
    select.columns = column;
    select.table = tDBG->eTableName;
    select.where = (AllFilter.isEmpty() ? QString() : QLatin1Char('(') + AllFilter + QStringLiteral(") AND "))
                   + column + QStringLiteral(" LIKE ") + SqlDialect::quoteText(pattern + QLatin1Char('%'))
                   + QStringLiteral(" ESCAPE '\\'");
    // The list's order completed by the table's key, as its pages are read.
    const QString order = sortField().isEmpty() ? tDBG->eOrder : sortField();
    QStringList terms = order.isEmpty() ? QStringList() : QStringList{order};
    for (const QString& key : listKey(*tDBG)) {
        bool ordered = false;
        for (const QString& term : order.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            QString name = term.trimmed().section(QLatin1Char(' '), 0, 0);
            name.remove(QLatin1Char('[')).remove(QLatin1Char(']'));
            ordered = ordered || name.compare(key, Qt::CaseInsensitive) == 0;
        }
        if (!ordered)
            terms << QLatin1Char('[') + key + QLatin1Char(']');
    }
    select.order = terms.join(QLatin1Char(','));
    TDDSet probe(tDBG->db());
    probe.setCommandText(ListSelectText(select));
    probe.open();
    if (probe.isEmpty())
        return std::nullopt;
    return probe.field(0).value();
}

void TFStdAdo::BBulClick()
{
    EAra->setFocus();
    if (!EAra->text().isEmpty())
        Bul();
}

void TFStdAdo::EAraChange()
{
    if (!tDBG->isActive() || tDBG->recordCount() > searchLimit())
        return; // too many rows to search while typing
    if (!EAra->text().isEmpty()) {
        Bul();
        return;
    }
    selectRow(tDBG->recNo(), false);
    tDBG->first();
    selectRow(tDBG->recNo(), false); // current, not selected
}

bool TFStdAdo::EAraKeyUp(int key)
{
    if (isEnter(key)) {
        if (EAra->text().isEmpty())
            return false;
        Bul();
        return true;
    }
    if (!tDBG->isActive())
        return false;
    switch (key) {
    case Qt::Key_End:
        tDBG->last();
        return true;
    case Qt::Key_Home:
        tDBG->first();
        return true;
    case Qt::Key_Up:
        tDBG->prior();
        return true;
    case Qt::Key_Down:
        tDBG->next();
        return true;
    default:
        return false;
    }
}

void TFStdAdo::HepsiniSe1Click()
{
    if (!tDBG->isActive() || tDBG->isEmpty() || !DBG->model())
        return;
    QItemSelectionModel* selection = DBG->table()->selectionModel();
    const int first = DBG->model()->viewRow(std::max(tDBG->recNo(), 1) - 1);
    tDBG->last(); // before the selection: the grid selects the row it moves to
    const int last = DBG->model()->viewRow(tDBG->recordCount() - 1);
    if (!selection || first < 0 || last < 0)
        return;
    selection->select(QItemSelection(DBG->model()->index(first, 0), DBG->model()->index(last, 0)),
                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

void TFStdAdo::DBGColEnter(int column)
{
    if (!tDBG->isActive() || !tDBG->isEditingOrInserting() || column < 0
        || column >= static_cast<int>(DBG->columns().size()))
        return;
    const DataField* field = tDBG->findField(DBG->columns()[size_t(column)].fieldName);
    if (!field || field->role() != FieldRole::Lookup)
        return;
    // The lookup's list drops down.
    QTableView* table = DBG->table();
    table->edit(table->currentIndex());
    if (auto* combo = table->viewport()->findChild<QComboBox*>())
        combo->showPopup();
}

void TFStdAdo::DBGridMouseWheel(GridView* grid, int angleDelta)
{
    DataSet* data = grid ? grid->dataSet() : nullptr;
    if (!data || !data->isActive() || angleDelta == 0)
        return;
    const int lines = GetNumScrollLines();
    data->moveBy(angleDelta > 0 ? -lines : lines);
    grid->table()->viewport()->update();
}

int TFStdAdo::GetNumScrollLines()
{
    return std::max(1, QApplication::wheelScrollLines());
}

bool TFStdAdo::FormKeyDown(QWidget* focus, int key, Qt::KeyboardModifiers modifiers)
{
    const bool ctrl = modifiers.testFlag(Qt::ControlModifier);
    const bool shift = modifiers.testFlag(Qt::ShiftModifier);
    const bool plain = !(modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier));
    auto* box = qobject_cast<QLineEdit*>(focus);
    auto* picker = qobject_cast<QDateEdit*>(focus);
    if (!picker && focus && focus->parentWidget())
        picker = qobject_cast<QDateEdit*>(focus->parentWidget()); // the picker's own line edit
    const bool onFilter = focus && (focus == PFilter || (box && box->parentWidget() == PFilter)
                                    || (picker && picker->parentWidget() == PFilter));
    const bool listPage = PC->currentWidget() == TSG;

    if (key == Qt::Key_Delete && ctrl)
        return true;
    if (key == Qt::Key_F12 && ctrl && shift) {
        RunCalculator();
        return true;
    }
    if (key == Qt::Key_F11 && ctrl && shift) {
        QPointer<QDialog> directory;
        ShowFormModal(QStringLiteral("TFRehber"), directory, 0, this);
        return true;
    }
    if (key == Qt::Key_Escape) {
        if (tDBG->isEditingOrInserting())
            return false; // the grid's editor cancels
        if (listPage || AP >= 1)
            close();
        else
            PC->setCurrentWidget(TSG); // PCChange follows
        return true;
    }
    if ((key == Qt::Key_End || key == Qt::Key_Home) && listPage && tDBG->isActive()) {
        key == Qt::Key_End ? tDBG->last() : tDBG->first();
        return false; // the focused control sees the key too
    }
    if ((key == Qt::Key_Up || key == Qt::Key_Down) && box && box->parentWidget() == PFilter
        && box->property(kDateBoxTag).toInt() == 99) {
        if (box->text().trimmed().isEmpty()) {
            box->setText(formatShortDate(today()));
        } else {
            const QDate day = parseShortDate(box->text().trimmed().section(QLatin1Char(' '), 0, 0));
            if (day.isValid())
                box->setText(formatShortDate(day.addDays(key == Qt::Key_Up ? -1 : 1)));
        }
        return true;
    }
    if (isEnter(key) && onFilter) {
        if (picker) {
            if (QLineEdit* dateBox = filterBox(TarihFilitrelemeAlani); dateBox && cbTarihFiltreVar->isChecked())
                dateBox->setText(formatShortDate(picker->date()));
        }
        Filitrele();
        if (picker || (box && !box->text().isEmpty()))
            return true;
        // An empty box: the focus moves on.
        focusNextChild();
        return true;
    }
    if (focus && GBALt->isAncestorOf(focus))
        return false;
    if (key == Qt::Key_Insert && ctrl && TSR && PC->currentWidget() == TSR) {
        tDBG->edit();
        tDBG->post();
        tDBG->insert();
        return true;
    }
    // A lookup combo of the record page: a combo box with the property "dataField" naming the
    // list's field it edits, or "lookup" set when it is bound to no dataset.
    auto* combo = qobject_cast<QComboBox*>(focus);
    if (!combo && focus)
        combo = qobject_cast<QComboBox*>(focus->parentWidget());
    const QString comboField = combo ? combo->property("dataField").toString() : QString();
    const bool lookupCombo = combo && !gridOf(combo) && (!comboField.isEmpty() || combo->property("lookup").toBool());
    if (key == Qt::Key_Delete && plain && lookupCombo) {
        DataField* field = comboField.isEmpty() ? nullptr : tDBG->findField(comboField);
        if (!field) {
            if (combo->currentIndex() < 0)
                return false;
            combo->setCurrentIndex(-1); // no dataset: the key value is NULL
            return true;
        }
        QStringList targets{field->fieldName()};
        if (field->role() == FieldRole::Lookup && !field->keyFields.isEmpty())
            targets = field->keyFields.split(QLatin1Char(';'), Qt::SkipEmptyParts);
        bool anyValue = false;
        for (const QString& name : targets)
            anyValue = anyValue || !tDBG->fieldByName(name.trimmed()).isNull();
        if (!anyValue)
            return false;
        if (!tDBG->isEditingOrInserting())
            tDBG->edit();
        for (const QString& name : targets)
            tDBG->fieldByName(name.trimmed()).setValue(QVariant());
        combo->setCurrentIndex(-1);
        return true;
    }
    if ((key == Qt::Key_Up || key == Qt::Key_Down) && plain && lookupCombo && !combo->view()->isVisible()) {
        combo->showPopup();
        return true;
    }
    GridView* grid = gridOf(focus);
    if (key == Qt::Key_Delete && plain && grid && grid->dataSet() && grid->dataSet()->isActive()) {
        const QModelIndex current = grid->table()->currentIndex();
        const DataField* field = current.isValid() && current.column() < static_cast<int>(grid->columns().size())
                                     ? grid->dataSet()->findField(grid->columns()[size_t(current.column())].fieldName)
                                     : nullptr;
        if (field && field->role() == FieldRole::Lookup && !field->keyFields.isEmpty()) {
            DataSet& data = *grid->dataSet();
            const QStringList keys = field->keyFields.split(QLatin1Char(';'), Qt::SkipEmptyParts);
            bool anyValue = false;
            for (const QString& name : keys)
                anyValue = anyValue || !data.fieldByName(name.trimmed()).value().isNull();
            if (anyValue) {
                if (!data.isEditingOrInserting())
                    data.edit();
                for (const QString& name : keys)
                    data.fieldByName(name.trimmed()).setValue(QVariant());
                return true;
            }
        }
    }
    if (isEnter(key) && listPage && SecModu && focus == SelectRec) {
        SelectRecClick(); // the choice ends pick mode
        return true;
    }
    if (isEnter(key) && grid) {
        QTableView* table = grid->table();
        if (focus != table)
            return false; // a cell editor: it commits
        const QModelIndex current = table->currentIndex();
        if (current.isValid()) {
            const int columns = static_cast<int>(grid->columns().size());
            int next = current.column();
            for (int step = 0; step < columns; ++step) {
                next = (next + 1) % columns;
                if (!table->isColumnHidden(next))
                    break;
            }
            table->setCurrentIndex(table->model()->index(current.row(), next));
        }
        if (listPage)
            RecordNoShow();
        return true;
    }
    if (isEnter(key) && focus && focus != this && isAncestorOf(focus)) {
        focusNextChild();
        return true;
    }
    return false;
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
