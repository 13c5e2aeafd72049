// TFStdAdo's list statement: the filter boxes, the sort column, the tabs, the date filter and
// the extra filter, and the record counter.
#include "forms/stdado/TFStdAdo.h"

#include "core/data/TDDSet.h"
#include "core/data/TVelmoraDB.h"
#include "core/i18n/Translate.h"
#include "core/settings/SettingsStore.h"
#include "core/rights/PasswordGates.h"
#include "core/feedback/Prompter.h"
#include "core/feedback/StatusOutput.h"
#include "core/ui/WaitDisplay.h"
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
#include <QTabWidget>

namespace velmora {

namespace {

// The sort marker ($BBFFFF) and the colours a title click leaves alone ($80FFFF lookup,
// $FFFF80 calculated).
const QColor kSortMarker(0xFF, 0xFF, 0xBB);
const QColor kLookupColour(0xFF, 0xFF, 0x80);
const QColor kCalculatedColour(0x80, 0xFF, 0xFF);

QDate today()
{
    return Clock::instance().now().date();
}

// The account code column goes by another name elsewhere: its filter box and its sort field are
// both "KODU", so the callers translate it through this test.
bool isHesapKodu(const QString& name)
{
    return name.compare(QLatin1String("HESAPKODU"), Qt::CaseInsensitive) == 0;
}

} // namespace

// Joins one condition per filled filter box with AND, walking the grid's columns, so a box without
// a matching column adds nothing. No conditions at all give an empty string.
QString TFStdAdo::boxConditions() const
{
    BoxContext context;
    context.dateFilterActive = TarihFiltresiAktif;
    context.dateField = TarihFilitrelemeAlani;
    context.dateFieldHasTime = TarihFiltreAlanSaatIceriyor;
    context.today = today();
    // Searching both names needs the field MADI2 in the list as well as the setting, which counts
    // as on when it is not stored.
    context.searchBothNames
        = m_fields.contains(QStringLiteral("MADI2"))
          && GetConfig(QStringLiteral("Dezoro"), QStringLiteral("Listede Isim Ararken 1. ve 2. Kisi de Birlikte Ara"),
                       QStringLiteral("1"))
                 == QLatin1String("1");
    QStringList conditions;
    for (const GridColumn& column : DBG->columns()) {
        // Only the box is looked up as KODU; the field itself is still found in m_fields under the
        // column's own name, in upper case.
        const QLineEdit* box = filterBox(isHesapKodu(column.fieldName) ? QStringLiteral("KODU") : column.fieldName);
        if (!box || !m_fields.contains(column.fieldName.toUpper()))
            continue;
        const QString condition = FilterBoxCondition(box->text(), m_fields.value(column.fieldName.toUpper()), context);
        if (!condition.isEmpty())
            conditions << condition;
    }
    return conditions.join(QStringLiteral(" AND "));
}

// The marker colour on a column is the sort state itself, so no separate field has to be kept in
// step. The result is empty when no column is marked.
QString TFStdAdo::sortField() const
{
    QString field;
    for (const GridColumn& column : DBG->columns())
        if (column.color == kSortMarker)
            field = isHesapKodu(column.fieldName) ? QStringLiteral("KODU") : column.fieldName;
    return field;
}

void TFStdAdo::Filitrele()
{
    WaitCursorScope wait;
    // A changed record is posted before the list is reopened. If the post fails, the error leaves
    // here with the filter and the statement still as they were.
    if (AP == 0 && tDBG->isEditingOrInserting() && tDBG->isModified()) {
        try {
            tDBG->post();
        } catch (const AppError& error) {
            throw AppError(Translate(QStringLiteral("Kayıt yapılamadı : ")) + error.message());
        }
    }
    listQuery.gridFilter = boxConditions();
    AllFilter = listQuery.whereText(tDBG->eFilter);
    const QString statement = listQuery.selectText(*tDBG, sortField());
    SetStatusText(statement, 0);
    // A refused statement raises and keeps the previous list.
    if (!ListQuery::reopenWith(*tDBG, statement))
        return;
    learnFields();
    if (DBG->columns().empty())
        applyColumns();
    else
        DBG->columnsChanged();
    showBooleanTexts();
    RecordNoShow();
}

void TFStdAdo::RecordNoShow()
{
    // While the count is pending the label is emptied, so the previous list's number does not stay
    // beside the new rows.
    if (tDBG->isActive() && tDBG->countPending()) {
        LCount->clear(); // shown when the count arrives
        return;
    }
    LCount->setText(RecordCounterText(tDBG->isActive() ? tDBG->recordCount() : 0, tDBG->eTop, TranslationActive));
}

void TFStdAdo::SBSilClick()
{
    // Only direct children are cleared; a search through all levels would also reach the line edit
    // inside a date picker. The list is then queried once, not once per box.
    for (QLineEdit* box : PFilter->findChildren<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly))
        box->clear();
    Filitrele();
}

void TFStdAdo::PFilterDblClick()
{
    SBSilClick();
}

void TFStdAdo::TabGChange(int index)
{
    // A tab bar reports -1 when it has no current tab, and there is no tab text to filter by then.
    if (index < 0)
        return;
    WaitCursorScope wait;
    // A value that does not fit the field (a non-date on "TARIH") raises and keeps the old one.
    listQuery.selectTab(TabG->tabText(index), FilitrelemeAlani);
    Filitrele();
}

void TFStdAdo::DBGTitleClick(int index)
{
    std::vector<GridColumn>& columns = DBG->columns();
    if (index < 0 || index >= static_cast<int>(columns.size()))
        return;
    GridColumn& clicked = columns[size_t(index)];
    const auto known = m_fields.constFind(clicked.fieldName.toUpper());
    // Only plain data fields can be sorted on, with HESAPKODU let through whatever its role,
    // because sortField turns it into KODU.
    if ((known == m_fields.constEnd() || known->role != FieldRole::Data) && !isHesapKodu(clicked.fieldName))
        return;
    // Clicking the marked column again removes the sort. Clicking another moves the marker: with A
    // marked, a click on B resets A and marks B, so one sort column remains.
    if (clicked.color == kSortMarker) {
        clicked.color = QColor(); // white: the dataset's own order again
    } else {
        for (GridColumn& column : columns)
            if (column.color != kLookupColour && column.color != kCalculatedColour)
                column.color = QColor();
        clicked.color = kSortMarker;
    }
    DBG->columnsChanged();
    Filitrele();
}

void TFStdAdo::cbTarihFiltreVarClick()
{
    if (!TarihFiltresiAktif)
        return;
    QLineEdit* box = filterBox(TarihFilitrelemeAlani);
    QDateEdit* picker = datePicker();
    if (!box)
        return;
    if (cbTarihFiltreVar->isChecked()) {
        if (picker)
            picker->show();
        // Only the text before the first blank is parsed, so a date followed by a time still
        // counts. A valid date is kept and just copied to the picker, without running the query
        // again.
        const QDate typed = parseShortDate(box->text().trimmed().section(QLatin1Char(' '), 0, 0));
        if (typed.isValid()) {
            if (picker)
                picker->setDate(typed);
            return;
        }
        box->setText(formatShortDate(today()));
        if (picker)
            picker->setDate(today());
        Filitrele();
    } else {
        if (picker)
            picker->hide();
        // Unticking runs the query only if the box held text, since an empty box had no condition
        // to remove.
        if (!box->text().isEmpty()) {
            box->clear();
            Filitrele();
        }
    }
}

void TFStdAdo::dtpEFiltreCloseUp()
{
    QDateEdit* picker = datePicker();
    QLineEdit* box = filterBox(TarihFilitrelemeAlani);
    // The picked date reaches the box only while the check box is ticked; the list is queried
    // again either way.
    if (picker && box && cbTarihFiltreVar->isChecked())
        box->setText(formatShortDate(picker->date()));
    Filitrele();
}

void TFStdAdo::SBEkFilitreClick()
{
    if (!AskPassword(QStringLiteral("Ek Filitre Şifresi"), QString()))
        return;
    EkFilitre->setVisible(!listQuery.extraFilter.isEmpty());
    const std::optional<QString> text = Prompter::instance().askText(
        Translate(QStringLiteral("Ek Filitreyi Giriniz")), Translate(QStringLiteral("Ek Filitre")), listQuery.extraFilter);
    // No answer leaves the filter alone, while an empty text is an answer and removes it.
    if (text)
        setExtraFilter(*text);
}

void TFStdAdo::setExtraFilter(const QString& condition)
{
    // An unchanged condition returns early and saves a query.
    if (condition == listQuery.extraFilter)
        return;
    listQuery.extraFilter = condition;
    EkFilitre->setText(condition);
    // The date check box stands 101 pixels left of the label: its width is what the row's
    // spacing leaves of them.
    if (const QLayout* row = GBALt->layout())
        cbTarihFiltreVar->setFixedWidth(std::max(0, 101 - row->spacing()));
    EkFilitre->setVisible(!condition.isEmpty());
    Filitrele();
}

} // namespace velmora
