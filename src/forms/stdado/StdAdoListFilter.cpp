/*
 * Works out which rows the list shows and in what order, and reads it again when that changes. The
 * state lies on the form: text in the filter boxes, the colour of the sorted column, and the tab
 * and extra condition held by the query. Most handlers change one of these and then call apply(),
 * which builds the conditions, reopens the dataset and refreshes columns and counter. The query
 * and allFilter are shared by reference, so what apply() stores there is what wholeStatement()
 * later builds on.
 */
#include "forms/stdado/StdAdoListFilter.h"

#include "core/data/TDDSet.h"
#include "core/datamodule/DataModuleGlobals.h"
#include "core/feedback/Prompter.h"
#include "core/feedback/StatusOutput.h"
#include "core/i18n/Translate.h"
#include "core/rights/PasswordGates.h"
#include "core/settings/SettingsStore.h"
#include "core/ui/ListForm.h"
#include "core/ui/WaitDisplay.h"
#include "forms/stdado/StdAdoColumns.h"
#include "forms/stdado/StdAdoComponents.h"
#include "forms/stddev/ListQuery.h"
#include "platform/Clock.h"
#include "platform/Errors.h"
#include "platform/FormatSettings.h"
#include "platform/grid/ui/GridView.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QTabBar>

#include <algorithm>

namespace velmora {

namespace {

// The sort marker ($BBFFFF) and the colours a title click leaves alone ($80FFFF lookup,
// $FFFF80 calculated).
const QColor kSortMarker(0xFF, 0xFF, 0xBB);
// The $ values above run blue, green, red, while QColor takes red first: $80FFFF becomes FF, FF,
// 80.
const QColor kLookupColour(0xFF, 0xFF, 0x80);
const QColor kCalculatedColour(0x80, 0xFF, 0xFF);

QDate today()
{
    return Clock::instance().now().date();
}

// A column of this name is filtered and sorted through KODU, so each place that turns a column
// into a box or sort field asks this first.
bool isHesapKodu(const QString& name)
{
    return name.compare(QLatin1String("HESAPKODU"), Qt::CaseInsensitive) == 0;
}

} // namespace

// m_ui and m_list are short names for the objects in form; all of them must outlive this object.
StdAdoListFilter::StdAdoListFilter(Form form)
    : m_form(form)
    , m_ui(form.ui)
    , m_list(form.list)
{
}

QString StdAdoListFilter::boxConditions(const std::vector<GridColumn>& columns,
                                        const std::function<std::optional<QString>(const QString&)>& boxText,
                                        const QHash<QString, BoxField>& fields, const BoxContext& context)
{
    QStringList conditions;
    for (const GridColumn& column : columns) {
        // The box is looked up as KODU for a HESAPKODU column, but the field's description under
        // the column's own name in upper case. A column lacking either adds no condition.
        const std::optional<QString> text = boxText(isHesapKodu(column.fieldName) ? QStringLiteral("KODU") : column.fieldName);
        if (!text || !fields.contains(column.fieldName.toUpper()))
            continue;
        const QString condition = FilterBoxCondition(*text, fields.value(column.fieldName.toUpper()), context);
        // Empty conditions are left out so that the join makes no dangling AND; with none at all
        // the result is an empty string.
        if (!condition.isEmpty())
            conditions << condition;
    }
    return conditions.join(QStringLiteral(" AND "));
}

QString StdAdoListFilter::sortField(const std::vector<GridColumn>& columns)
{
    QString field;
    // If several columns carried the marker the last would win; toggleSort() clears the others'
    // markers before it sets one.
    for (const GridColumn& column : columns)
        if (column.color == kSortMarker)
            field = isHesapKodu(column.fieldName) ? QStringLiteral("KODU") : column.fieldName;
    return field;
}

QString StdAdoListFilter::sortField() const
{
    return sortField(m_ui.DBG->columns());
}

bool StdAdoListFilter::toggleSort(std::vector<GridColumn>& columns, int index, const QHash<QString, BoxField>& fields)
{
    if (index < 0 || index >= static_cast<int>(columns.size()))
        return false;
    GridColumn& clicked = columns[size_t(index)];
    // The keys of fields are upper case. Columns that are unknown or not plain data cannot sort,
    // except HESAPKODU, which sorts by KODU.
    const auto known = fields.constFind(clicked.fieldName.toUpper());
    if ((known == fields.constEnd() || known->role != FieldRole::Data) && !isHesapKodu(clicked.fieldName))
        return false;
    if (clicked.color == kSortMarker) {
        clicked.color = QColor(); // white: the dataset's own order again
    } else {
        // With A marked, a click on B clears A and marks B; another click on B leaves no marker.
        // Lookup and calculated columns keep their colours, as these tell what kind of column it
        // is.
        for (GridColumn& column : columns)
            if (column.color != kLookupColour && column.color != kCalculatedColour)
                column.color = QColor();
        clicked.color = kSortMarker;
    }
    return true;
}

BoxContext StdAdoListFilter::context() const
{
    const StdAdoColumns::Design& design = m_form.columns.design();
    BoxContext context;
    context.dateFilterActive = design.dateFilterActive;
    context.dateField = design.dateField;
    context.dateFieldHasTime = design.dateFieldHasTime;
    context.today = today();
    // The setting is read only when the list has the field MADI2; it counts as on when it was
    // never set, and otherwise only for exactly "1".
    context.searchBothNames
        = m_form.columns.fields().contains(QStringLiteral("MADI2"))
          && GetConfig(QStringLiteral("Dezoro"), QStringLiteral("Listede Isim Ararken 1. ve 2. Kisi de Birlikte Ara"),
                       QStringLiteral("1"))
                 == QLatin1String("1");
    return context;
}

QString StdAdoListFilter::wholeStatement() const
{
    // Works on a copy, so that dropping the row limit does not touch the form's query. Text typed
    // into the boxes since the last apply() is not included, because gridFilter is rebuilt only
    // there.
    ListQuery whole = m_form.query;
    whole.maxRecords.clear();
    // eTop is put back after the statement is built, since showCount() still needs the limit of
    // the list that is open.
    const QString top = m_list.eTop;
    const QString statement = whole.selectText(m_list, sortField());
    m_list.eTop = top;
    return statement;
}

void StdAdoListFilter::apply()
{
    WaitCursorScope wait;
    // The edited row is saved before the list is read again. If that fails, the exception leaves
    // here with the query and the open list not yet touched.
    if (m_form.mode.AP == 0 && m_list.isEditingOrInserting() && m_list.isModified()) {
        try {
            m_list.post();
        } catch (const AppError& error) {
            throw AppError(Translate(QStringLiteral("Kayıt yapılamadı : ")) + error.message());
        }
    }
    // No box and an empty box are different answers: the first is an empty optional, the second an
    // empty string.
    const auto boxText = [this](const QString& field) -> std::optional<QString> {
        const QLineEdit* box = m_ui.filterBox(field);
        return box ? std::optional<QString>(box->text()) : std::nullopt;
    };
    // The order matters: the box conditions go into the query before the WHERE text and the
    // statement are made from it.
    m_form.query.gridFilter = boxConditions(m_ui.DBG->columns(), boxText, m_form.columns.fields(), context());
    m_form.allFilter = m_form.query.whereText(m_list.eFilter);
    const QString statement = m_form.query.selectText(m_list, sortField());
    // Set before reopening, so the status line shows the statement even when it is refused.
    SetStatusText(statement, 0);
    // A refused statement raises and keeps the previous list.
    if (!ListQuery::reopenWith(m_list, statement))
        return;
    m_form.columns.learnFields();
    // Columns are set up only when the grid has none; otherwise the existing ones stay, with the
    // colour that marks the sort.
    if (m_ui.DBG->columns().empty())
        m_form.columns.applyColumns();
    else
        m_ui.DBG->columnsChanged();
    m_form.columns.showBooleanTexts();
    showCount();
}

void StdAdoListFilter::showCount()
{
    // While the count is still on its way the label is blank rather than showing an unfinished
    // number; a closed list counts as 0.
    if (m_list.isActive() && m_list.countPending()) {
        m_ui.LCount->clear(); // shown when the count arrives
        return;
    }
    m_ui.LCount->setText(RecordCounterText(m_list.isActive() ? m_list.recordCount() : 0, m_list.eTop, TranslationActive));
}

void StdAdoListFilter::clearBoxes()
{
    // Only direct children are cleared, which leaves the line edits inside the date pickers alone.
    for (QLineEdit* box : m_ui.PFilter->findChildren<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly))
        box->clear();
    apply();
}

void StdAdoListFilter::selectTab(int index)
{
    // A tab bar reports -1 when it has no current tab.
    if (index < 0)
        return;
    WaitCursorScope wait;
    // A value that does not fit the field (a non-date on "TARIH") raises and keeps the old one.
    m_form.query.selectTab(m_ui.TabG->tabText(index), m_form.columns.design().tabField);
    apply();
}

void StdAdoListFilter::titleClicked(int column)
{
    if (!toggleSort(m_ui.DBG->columns(), column, m_form.columns.fields()))
        return;
    m_ui.DBG->columnsChanged();
    apply();
}

void StdAdoListFilter::dateCheckClicked()
{
    const StdAdoColumns::Design& design = m_form.columns.design();
    if (!design.dateFilterActive)
        return;
    QLineEdit* box = m_ui.filterBox(design.dateField);
    QDateEdit* picker = m_ui.datePicker(design.dateField);
    // The box is required, as it carries the condition; the picker over it is optional.
    if (!box)
        return;
    if (m_ui.cbTarihFiltreVar->isChecked()) {
        if (picker)
            picker->show();
        const QDate typed = parseShortDate(box->text().trimmed().section(QLatin1Char(' '), 0, 0));
        // A date already in the box is kept and only copied to the picker, without reading the
        // list again. Otherwise today's date is entered and applied.
        if (typed.isValid()) {
            if (picker)
                picker->setDate(typed);
            return;
        }
        box->setText(formatShortDate(today()));
        if (picker)
            picker->setDate(today());
        apply();
    } else {
        if (picker)
            picker->hide();
        // An already empty box restricted nothing, so switching the check off then needs no new
        // read.
        if (!box->text().isEmpty()) {
            box->clear();
            apply();
        }
    }
}

void StdAdoListFilter::datePicked()
{
    const QString& field = m_form.columns.design().dateField;
    QDateEdit* picker = m_ui.datePicker(field);
    QLineEdit* box = m_ui.filterBox(field);
    // Conditions come from the box, not the picker, so the date is copied first. With the check
    // off it is not copied, but the list is still read again.
    if (picker && box && m_ui.cbTarihFiltreVar->isChecked())
        box->setText(formatShortDate(picker->date()));
    apply();
}

void StdAdoListFilter::askExtraFilter()
{
    if (!AskPassword(QStringLiteral("Ek Filitre Şifresi"), QString()))
        return;
    m_ui.EkFilitre->setVisible(!m_form.query.extraFilter.isEmpty());
    const std::optional<QString> text = Prompter::instance().askText(
        Translate(QStringLiteral("Ek Filitreyi Giriniz")), Translate(QStringLiteral("Ek Filitre")), m_form.query.extraFilter);
    // No answer leaves the filter as it was, while an empty text is an answer and removes it.
    if (text)
        setExtraFilter(*text);
}

void StdAdoListFilter::setExtraFilter(const QString& condition)
{
    // An unchanged condition does not cause the list to be read again.
    if (condition == m_form.query.extraFilter)
        return;
    m_form.query.extraFilter = condition;
    m_ui.EkFilitre->setText(condition);
    // The date check box stands 101 pixels left of the label: its width is what the row's
    // spacing leaves of them.
    if (const QLayout* row = m_ui.GBALt->layout())
        m_ui.cbTarihFiltreVar->setFixedWidth(std::max(0, 101 - row->spacing()));
    m_ui.EkFilitre->setVisible(!condition.isEmpty());
    apply();
}

} // namespace velmora
