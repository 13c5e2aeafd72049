/*
 * Turns the text typed in EAra into a move of the list's cursor and a matching row selection in
 * the DBG grid. LBul carries the name of the searched field: followFirstColumn writes it and find
 * reads it, so it must name a field of the list before a search can match. Button, typing and
 * Enter all lead to find, which has sought convert the text to the field's kind and, for text on a
 * paged list, has firstValueStartingWith ask the database for the value to locate. Cursor and
 * selection are separate states, so moves are paired with selectRow.
 */
#include "forms/stdado/StdAdoSearchBox.h"

#include "core/data/SqlDialect.h"
#include "core/data/TDDSet.h"
#include "core/data/TVelmoraDB.h"
#include "core/i18n/Translate.h"
#include "core/settings/SettingsStore.h"
#include "core/ui/ListForm.h"
#include "forms/stdado/StdAdoComponents.h"
#include "forms/stdado/StdAdoListFilter.h"
#include "forms/stddev/ListQuery.h"
#include "platform/Clock.h"
#include "platform/Errors.h"
#include "platform/FormatSettings.h"
#include "platform/grid/ui/GridView.h"

#include <QApplication>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include <algorithm>

namespace velmora {

namespace {

// The key columns of the list's table; empty where it has none.
QStringList listKey(const TDDSet& list)
{
    return list.db() ? list.db()->primaryKey(list.eTableName) : QStringList();
}

// There are two defaults: defaultValue goes to GetConfig, and fallback is used when the text that
// comes back is not a whole number.
int limitSetting(const char* key, const char* defaultValue, int fallback)
{
    bool ok = false;
    const int value = GetConfig(QStringLiteral("Genel Tanimlar"), QString::fromUtf8(key), QString::fromLatin1(defaultValue))
                          .trimmed()
                          .toInt(&ok);
    return ok ? value : fallback;
}

} // namespace

StdAdoSearchBox::StdAdoSearchBox(Form form)
    : m_form(form)
    , m_ui(form.ui)
    , m_list(form.list)
{
}

int StdAdoSearchBox::limit() const
{
    return m_form.mode.SecModu ? limitSetting("SECMODU nda otomatik arama yapilacak maximum kayit sayisi", "2000", 2500)
                               : limitSetting("NORMAL MOD da otomatik arama yapilacak maximum kayit sayisi", "100", 100);
}

// recNo counts from 1 and is translated to the row the grid shows; a negative view row means there
// is nothing to mark. Other selected rows stay as they are, so callers must deselect the old row
// themselves.
void StdAdoSearchBox::selectRow(int recNo, bool selected)
{
    QItemSelectionModel* selection = m_ui.DBG->table()->selectionModel();
    if (!selection || recNo < 1 || !m_ui.DBG->model())
        return;
    const int row = m_ui.DBG->model()->viewRow(recNo - 1);
    if (row < 0)
        return;
    selection->select(m_ui.DBG->model()->index(row, 0),
                      (selected ? QItemSelectionModel::Select : QItemSelectionModel::Deselect) | QItemSelectionModel::Rows);
}

// Three outcomes: a value to locate, nothing while the text is unfinished, or an AppError for a
// full-length date that does not parse. Options of 0 ask for an exact match; only text and memo
// fields search by prefix.
std::optional<StdAdoSearchBox::Sought> StdAdoSearchBox::sought(FieldKind kind, const QString& text, const QDate& today)
{
    if (FieldKinds::isDateTime(kind)) {
        // With "." as separator and today in 2024, "05.03" is completed to "05.03.2024", while
        // "05.03.2" has 7 characters and searches nothing.
        if (text.size() != 5 && text.size() != 10)
            return std::nullopt;
        const FormatSettings& fs = FormatSettings::current();
        const QDate day = parseShortDate(text.size() == 5 ? text + fs.dateSeparator + QString::number(today.year()) : text);
        if (!day.isValid())
            throw AppError(Translate(QStringLiteral("Tarihi Lütfen Tam Giriniz !")));
        return Sought{QDateTime(day, QTime(0, 0)), 0};
    }
    if (!FieldKinds::isText(kind) && !FieldKinds::isMemo(kind)) {
        double number = 0;
        if (!tryParseNumber(text, &number))
            return std::nullopt;
        return Sought{number, 0};
    }
    return Sought{text, LocateCaseInsensitive | LocatePartialKey};
}

void StdAdoSearchBox::find()
{
    const DataField* field = m_list.isActive() ? m_list.findField(m_ui.LBul->text()) : nullptr;
    if (!field)
        return;
    const QString text = m_ui.EAra->text();
    std::optional<Sought> wanted = sought(field->kind(), text, Clock::instance().now().date());
    if (!wanted)
        return;
    // Non-zero options mark a text search. Without a table key, or when the list is not read in
    // pages, the typed prefix goes straight to locate below.
    if (wanted->options != 0 && m_list.readsInPages() && !listKey(m_list).isEmpty()) {
        // A list read in pages: the database names the first row's value that begins with the
        // text, and the list is positioned on that value by SQL as well.
        const QString sortField = m_form.filter.sortField();
        // A sort field set in the filter takes the place of eOrder, so that "first" means first in
        // the order being shown.
        const std::optional<QVariant> first = firstValueStartingWith(
            m_list, field->fieldName(), text, m_form.allFilter, sortField.isEmpty() ? m_list.eOrder : sortField);
        if (!first)
            return;
        wanted = Sought{*first, 0};
    }
    // Must come before locate, which changes recNo. When nothing is found the old row stays
    // unselected.
    selectRow(m_list.recNo(), false);
    if (m_list.locate(field->fieldName(), {wanted->value}, wanted->options))
        selectRow(m_list.recNo(), true);
}

// Reads a single row through a dataset of its own, so the list's cursor does not move. Returns
// nothing when no row matches.
std::optional<QVariant> StdAdoSearchBox::firstValueStartingWith(const TDDSet& list, const QString& field, const QString& text,
                                                            const QString& where, const QString& order)
{
    QString pattern = text;
    // The backslash has to be escaped first, or those added for the other characters would be
    // doubled. "A_1" becomes "A\_1", and with the closing wildcard the pattern is "A\_1%".
    for (const char* special : {"\\", "%", "_", "["})
        pattern.replace(QLatin1String(special), QLatin1Char('\\') + QLatin1String(special));
    const QString column = QLatin1Char('[') + field + QLatin1Char(']');
    ListSelect select;
    select.top = QStringLiteral("1");
    select.columns = column;
    select.table = list.eTableName;
    // The parentheses keep an OR inside where from escaping the added LIKE condition.
    select.where = (where.isEmpty() ? QString() : QLatin1Char('(') + where + QStringLiteral(") AND ")) + column
                   + QStringLiteral(" LIKE ") + SqlDialect::quoteText(pattern + QLatin1Char('%'))
                   + QStringLiteral(" ESCAPE '\\'");
    // Key columns the order does not name yet are appended, which settles ties between equal
    // values. Order "[Ad] DESC, Kod" with key Kod, ID gives "[Ad] DESC, Kod,[ID]".
    QStringList terms = order.isEmpty() ? QStringList() : QStringList{order};
    for (const QString& key : listKey(list)) {
        bool ordered = false;
        for (const QString& term : order.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            // Only the term's first word is compared, without brackets, so "[Ad] DESC" counts as
            // Ad.
            QString name = term.trimmed().section(QLatin1Char(' '), 0, 0);
            name.remove(QLatin1Char('[')).remove(QLatin1Char(']'));
            ordered = ordered || name.compare(key, Qt::CaseInsensitive) == 0;
        }
        if (!ordered)
            terms << QLatin1Char('[') + key + QLatin1Char(']');
    }
    select.order = terms.join(QLatin1Char(','));
    TDDSet probe(list.db());
    probe.setCommandText(ListSelectText(select));
    probe.open();
    if (probe.isEmpty())
        return std::nullopt;
    return probe.field(0).value();
}

void StdAdoSearchBox::followFirstColumn()
{
    const std::vector<GridColumn>& columns = m_ui.DBG->columns();
    if (columns.empty())
        return;
    m_ui.LBul->setText(columns.front().fieldName);
    // The ampersand makes the next letter the button's keyboard shortcut.
    m_ui.BBul->setText((TranslationActive ? QStringLiteral("&Find ") : QStringLiteral("&Bul  ")) + columns.front().caption);
}

void StdAdoSearchBox::findClicked()
{
    m_ui.EAra->setFocus();
    if (!m_ui.EAra->text().isEmpty())
        find();
}

void StdAdoSearchBox::textChanged()
{
    // The pending count is tested before recordCount is used. With a limit of 100, a list of 100
    // rows is searched and one of 101 is not.
    if (!m_list.isActive() || m_list.countPending() || m_list.recordCount() > limit())
        return; // too many rows to search while typing (or not counted yet)
    if (!m_ui.EAra->text().isEmpty()) {
        find();
        return;
    }
    // Emptying the box returns to the first row. Deselecting is needed on both sides of the move,
    // since the grid selects the row it moves to.
    selectRow(m_list.recNo(), false);
    m_list.first();
    selectRow(m_list.recNo(), false); // current, not selected
}

// Enter on an empty box is left to the caller. With text it counts as taken even when find matches
// nothing.
bool StdAdoSearchBox::keyUp(int key)
{
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (m_ui.EAra->text().isEmpty())
            return false;
        find();
        return true;
    }
    if (!m_list.isActive())
        return false;
    switch (key) {
    case Qt::Key_End:
        m_list.last();
        return true;
    case Qt::Key_Home:
        m_list.first();
        return true;
    case Qt::Key_Up:
        m_list.prior();
        return true;
    case Qt::Key_Down:
        m_list.next();
        return true;
    default:
        return false;
    }
}

void StdAdoSearchBox::selectAll()
{
    GridView* grid = m_ui.DBG;
    if (!m_list.isActive() || m_list.isEmpty() || !grid->model())
        return;
    m_list.waitForCount(); // every row is selected, each at its place
    QItemSelectionModel* selection = grid->table()->selectionModel();
    // Taken before last() moves the cursor; a recNo below 1 counts as the first row. From record 3
    // of 10, model rows 2 to 9 are the ends of the range.
    const int first = grid->model()->viewRow(std::max(m_list.recNo(), 1) - 1);
    m_list.last(); // before the selection: the grid selects the row it moves to
    const int last = grid->model()->viewRow(m_list.recordCount() - 1);
    if (!selection || first < 0 || last < 0)
        return;
    selection->select(QItemSelection(grid->model()->index(first, 0), grid->model()->index(last, 0)),
                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

void StdAdoSearchBox::columnEntered(int column)
{
    if (!m_list.isActive() || !m_list.isEditingOrInserting() || column < 0
        || column >= static_cast<int>(m_ui.DBG->columns().size()))
        return;
    const DataField* field = m_list.findField(m_ui.DBG->columns()[size_t(column)].fieldName);
    if (!field || field->role() != FieldRole::Lookup)
        return;
    // The lookup's list drops down.
    QTableView* table = m_ui.DBG->table();
    // The editor has to be opened first, because the combo box is looked up among the viewport's
    // children. An editor of another type just stays open.
    table->edit(table->currentIndex());
    if (auto* combo = table->viewport()->findChild<QComboBox*>())
        combo->showPopup();
}

void StdAdoSearchBox::wheel(GridView* grid, int angleDelta)
{
    DataSet* data = grid ? grid->dataSet() : nullptr;
    if (!data || !data->isActive() || angleDelta == 0)
        return;
    const int lines = scrollLines();
    // Only the sign of angleDelta matters: at 3 scroll lines, 120 moves three rows back and -120
    // three rows forward.
    data->moveBy(angleDelta > 0 ? -lines : lines);
    grid->table()->viewport()->update();
}

int StdAdoSearchBox::scrollLines()
{
    // At least one row, so a system setting of 0 does not stop the wheel.
    return std::max(1, QApplication::wheelScrollLines());
}

} // namespace velmora
