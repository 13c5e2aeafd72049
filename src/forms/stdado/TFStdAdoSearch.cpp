// TFStdAdo's search box, row selection and the wheel.
#include "forms/stdado/TFStdAdo.h"

#include "core/data/TDDSet.h"
#include "core/data/TVelmoraDB.h"
#include "core/i18n/Translate.h"
#include "core/settings/SettingsStore.h"
#include "core/feedback/ErrorHandler.h"
#include "core/ui/FormOpener.h"
#include "core/feedback/ModalResult.h"
#include "core/util/Launchers.h"
#include "forms/stddev/ListQuery.h"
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

// The date comes from the shared Clock, and Bul takes from it the year that a short date text
// leaves out.
QDate today()
{
    return Clock::instance().now().date();
}

bool isEnter(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// The key columns of the list's table; empty where it has none.
QStringList listKey(const TDDSet& list)
{
    return list.db() ? list.db()->primaryKey(list.eTableName) : QStringList();
}

// The setting is read as text and trimmed before parsing, so " 250 " gives 250. Text that is not a
// whole number gives the fallback, while zero or a negative number is returned as it stands.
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

// Record numbers count from 1 and model rows from 0, hence the step down by one. A closed or empty
// list (recNo below 1) or a record with no view row changes nothing. Select and Deselect touch
// this one row and leave the rest of the selection alone, so callers must clear the old row
// themselves.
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

// The label LBul names the searched column. The field's kind decides the match: dates and numbers
// are located exactly, text and memos by their beginning without regard to case. Every early
// return comes before the selection is touched, so an unfinished entry leaves the list as it was.
void TFStdAdo::Bul()
{
    const DataField* field = tDBG->isActive() ? tDBG->findField(LBul->text()) : nullptr;
    if (!field)
        return;
    const QString text = EAra->text();
    QVariant value = text;
    int options = LocateCaseInsensitive | LocatePartialKey;
    if (FieldKinds::isDateTime(field->kind())) {
        // EAraChange calls this on each keystroke, so other lengths count as still being typed and
        // end quietly. Five characters are day and month: with "." as separator, "05.03" typed in
        // 2024 becomes "05.03.2024". Only a text of full length that is no valid day raises the
        // error.
        if (text.size() != 5 && text.size() != 10)
            return;
        const FormatSettings& fs = FormatSettings::current();
        const QDate day = parseShortDate(text.size() == 5 ? text + fs.dateSeparator + QString::number(today().year())
                                                          : text);
        if (!day.isValid())
            throw AppError(Translate(QStringLiteral("Tarihi Lütfen Tam Giriniz !")));
        value = QDateTime(day, QTime(0, 0));
        // Zero asks for an exact match and also keeps a date out of the paged branch below, which
        // tests for options other than 0.
        options = 0;
    } else if (!FieldKinds::isText(field->kind()) && !FieldKinds::isMemo(field->kind())) {
        double number = 0;
        // Text that does not parse as a number ends the search here, with the current row still
        // selected.
        if (!tryParseNumber(text, &number))
            return;
        value = number;
        options = 0;
    }
    // Only text and memo fields still carry options here. A paged list whose table has no key
    // falls through to the plain partial locate.
    if (options != 0 && tDBG->readsInPages() && !listKey(*tDBG).isEmpty()) {
        // A list read in pages: the database names the first row's value that begins with the
        // text, and the list is positioned on that value by SQL as well.
        const std::optional<QVariant> first = firstValueStartingWith(*field, text);
        if (!first)
            return;
        value = *first;
        options = 0;
    }
    // The old row must be deselected before locate moves the record, because recNo then belongs to
    // the new row. When nothing is found, no row is selected again.
    selectRow(tDBG->recNo(), false);
    if (tDBG->locate(field->fieldName(), {value}, options))
        selectRow(tDBG->recNo(), true);
}

// Asks the database for the top row in the list's own filter and order, so the value returned is
// that of the first match the user would meet in the list. No match gives nullopt.
std::optional<QVariant> TFStdAdo::firstValueStartingWith(const DataField& field, const QString& text) const
{
    QString pattern = text;
    // The backslash has to come first; replaced later, it would double the ones just added before
    // the other characters. "50%" becomes "50\%", and the closing % added below is then the only
    // wildcard.
    for (const char* special : {"\\", "%", "_", "["})
        pattern.replace(QLatin1String(special), QLatin1Char('\\') + QLatin1String(special));
    const QString column = QLatin1Char('[') + field.fieldName() + QLatin1Char(']');
    ListSelect select;
    select.top = QStringLiteral("1");
    select.columns = column;
    select.table = tDBG->eTableName;
    // The brackets hold the list's filter together: without them an OR inside it would let rows
    // past the LIKE condition.
    select.where = (AllFilter.isEmpty() ? QString() : QLatin1Char('(') + AllFilter + QStringLiteral(") AND "))
                   + column + QStringLiteral(" LIKE ") + SqlDialect::quoteText(pattern + QLatin1Char('%'))
                   + QStringLiteral(" ESCAPE '\\'");
    // The list's order completed by the table's key, as its pages are read.
    const QString order = sortField().isEmpty() ? tDBG->eOrder : sortField();
    QStringList terms = order.isEmpty() ? QStringList() : QStringList{order};
    // A key column is added only if the order does not name it yet, so no column appears twice.
    // Direction and square brackets are stripped for the comparison: with key ID, the order "ADI"
    // becomes "ADI,[ID]", while "ADI,[ID] DESC" stays as it is.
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
    // A dataset of its own runs the query, so the list keeps its rows and its current record.
    TDDSet probe(tDBG->db());
    probe.setCommandText(ListSelectText(select));
    probe.open();
    if (probe.isEmpty())
        return std::nullopt;
    return probe.field(0).value();
}

// Focus moves first, so the cursor is in the box even when Bul throws on an invalid date.
void TFStdAdo::BBulClick()
{
    EAra->setFocus();
    if (!EAra->text().isEmpty())
        Bul();
}

// Searches on each change of the text while the list is small enough; a count equal to the limit
// still searches. Above the limit the user has to press Enter or the button, as both call Bul
// without this test.
void TFStdAdo::EAraChange()
{
    if (!tDBG->isActive() || tDBG->countPending() || tDBG->recordCount() > searchLimit())
        return; // too many rows to search while typing (or not counted yet)
    if (!EAra->text().isEmpty()) {
        Bul();
        return;
    }
    // Emptying the box returns to the first row. The old row is deselected while recNo still
    // points to it, and the new one again after the move, since the grid selects the row it moves
    // to.
    selectRow(tDBG->recNo(), false);
    tDBG->first();
    selectRow(tDBG->recNo(), false); // current, not selected
}

// Returns true when the key was used here. Enter in an empty box and keys without a case return
// false, as do the movement keys while the list is closed.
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

// Selects from the current row to the end, not from the top: on row 5 of 20, rows 5 to 20 are
// added to the selection.
void TFStdAdo::HepsiniSe1Click()
{
    if (!tDBG->isActive() || tDBG->isEmpty() || !DBG->model())
        return;
    QItemSelectionModel* selection = DBG->table()->selectionModel();
    // Taken before last() moves the record, or the range would shrink to the final row.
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
    // The cell's editor exists only once editing has begun, so the search for the combo box must
    // follow this call.
    table->edit(table->currentIndex());
    if (auto* combo = table->viewport()->findChild<QComboBox*>())
        combo->showPopup();
}

// The wheel moves the current record instead of the scroll bar. Only the sign of the angle counts:
// with 3 lines set, a turn up moves back 3 records, however large the angle.
void TFStdAdo::DBGridMouseWheel(GridView* grid, int angleDelta)
{
    DataSet* data = grid ? grid->dataSet() : nullptr;
    if (!data || !data->isActive() || angleDelta == 0)
        return;
    const int lines = GetNumScrollLines();
    data->moveBy(angleDelta > 0 ? -lines : lines);
    grid->table()->viewport()->update();
}

// The lower bound of 1 keeps the wheel working where the system setting is 0.
int TFStdAdo::GetNumScrollLines()
{
    return std::max(1, QApplication::wheelScrollLines());
}

} // namespace velmora
