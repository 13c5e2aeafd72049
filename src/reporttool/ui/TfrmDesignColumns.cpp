/*
 * Shows and edits the columns of a report design: the column in focus fills a property grid, and
 * an edited row is written back to the columns that are selected. Rows carry no identity but their
 * caption, so ShowColumnProperties, AddTypeRows and ShowSummaryProperties must use the same
 * captions that propertyChanged compares. Focus and selection are kept as field names and resolved
 * to a GridColumn when needed. Summaries live both in the grid column and in the designer's
 * SummaryItems, which setSummary brings into line. FooterPopup records the column hit for
 * FooterMenuChosen to act on.
 */
#include "reporttool/ui/TfrmDesign.h"

#include "core/data/TVelmoraDB.h"
#include "core/data/TsqlBatch.h"
#include "core/datamodule/ConnectionPreparation.h"
#include "core/feedback/ErrorHandler.h"
#include "core/feedback/Messages.h"
#include "core/feedback/Prompter.h"
#include "core/ui/ClipboardText.h"
#include "platform/Errors.h"
#include "platform/dataset/DataSet.h"
#include "platform/grid/ui/GridPrinter.h"
#include "platform/grid/ui/GridView.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/ui/ReportPreview.h"
#include "platform/report/ui/ReportPreviewWindow.h"
#include "reporttool/ReportGridRoutines.h"
#include "reporttool/ReportGuid.h"
#include "reporttool/ReportToolCalls.h"
#include "reporttool/TVlmReportDesigner.h"
#include "reporttool/TfReportToolDM.h"
#include "reporttool/ui/GridPageSetupDialog.h"
#include "reporttool/ui/DesignEditorKinds.h"
#include "reporttool/ui/SqlMemo.h"
#include "reporttool/ui/TFReportingTableWizard.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QRegularExpression>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>


// The focused column and the selected cells: their property rows, editors and summaries.

namespace velmora {
namespace {

using design::kCurrency;
using design::kDate;
using design::kLookup;

// Text and stored value are the same here, so the value read back from such a row is the shown
// text itself. propertyChanged relies on that when it compares with "Evet" or "ckTarihSaat".
QList<PropertyGrid::Choice> fixedChoices(const QStringList& texts)
{
    QList<PropertyGrid::Choice> out;
    for (const QString& text : texts)
        out.append({text, text});
    return out;
}

// The numbers are cast straight to SummaryKind in setSummary, so they must stay equal to that
// enumeration. 0 means no summary and makes setSummary remove the item.
const QList<PropertyGrid::Choice>& summaryKinds()
{
    static const QList<PropertyGrid::Choice> kinds = {
        {QStringLiteral("Yok"), 0},  {QStringLiteral("Toplam"), 1}, {QStringLiteral("En Az"), 2},
        {QStringLiteral("En Çok"), 3}, {QStringLiteral("Adet"), 4},   {QStringLiteral("Ortalama"), 5}};
    return kinds;
}

// A column without an entry gives an empty text, the same as an entry whose text is empty.
QString defaultValueOf(const std::vector<ReportDefaultValue>& values, const QString& name)
{
    for (const ReportDefaultValue& v : values)
        if (v.columnName == name)
            return v.text;
    return {};
}

// Keeps one entry for a column name by overwriting a match and appending only when there is none.
// Clearing the text leaves the entry in the list with an empty text.
void setDefaultValue(std::vector<ReportDefaultValue>& values, const QString& name, const QString& text)
{
    for (ReportDefaultValue& v : values) {
        if (v.columnName == name) {
            v.text = text;
            return;
        }
    }
    values.push_back({name, text});
}

// Maps a summary position to the column's own member: 0 is the footer, 1 the group footer, and
// other values fall to the group row. The pointer leads into the column, so a write through it
// changes the grid design directly.
SummaryKind* kindAt(GridColumn& c, int position)
{
    return position == 0 ? &c.footerKind : position == 1 ? &c.groupFooterKind : &c.groupKind;
}

// Uses the same position numbers as kindAt; the two must be changed together.
QString* formatAt(GridColumn& c, int position)
{
    return position == 0 ? &c.footerFormat : position == 1 ? &c.groupFooterFormat : &c.groupFormat;
}

} // namespace

// Gives null without a view or for an empty name, so callers can pass FFocusedField unchecked and
// test only the result.
GridColumn* TfrmDesign::columnOf(const QString& fieldName) const
{
    return FGridView && !fieldName.isEmpty() ? FGridView->column(fieldName) : nullptr;
}

GridColumn* TfrmDesign::focused() const
{
    return columnOf(FFocusedField);
}

int TfrmDesign::focusedColumn() const
{
    return FGridView && !FFocusedField.isEmpty() ? FGridView->columnIndex(FFocusedField) : -1;
}

// Moves the table's current cell and the remembered field to a column. An index outside the view's
// columns changes nothing, so the earlier focus stays.
void TfrmDesign::focusColumn(int column)
{
    if (!FGridView || column < 0 || column >= int(FGridView->columns().size()))
        return;
    const QString field = FGridView->columns()[size_t(column)].fieldName;
    QTableView* table = FGridView->table();
    const QModelIndex current = table->currentIndex();
    // The current row is kept and only the column changes; row 0 is taken when there is no current
    // cell. An empty result has no cell to move to, yet the field is still focused below, so
    // columns can be designed without data.
    if (table->model() && table->model()->rowCount() > 0)
        table->setCurrentIndex(table->model()->index(current.isValid() ? current.row() : 0, column));
    // Rebuilding the property rows is skipped when the field already has the focus.
    if (field != FFocusedField) {
        FFocusedField = field;
        focusedChanged();
    }
}

void TfrmDesign::focusedChanged()
{
    ShowColumnProperties();
    updateActions();
}

// The selection wins over the focus, and the focused field stands in only when nothing is
// selected. The focused column is therefore not necessarily among the fields returned.
QStringList TfrmDesign::selectedFields() const
{
    if (!FSelectedCells.isEmpty())
        return FSelectedCells;
    return FFocusedField.isEmpty() ? QStringList() : QStringList{FFocusedField};
}

// With ctrl the column is toggled, otherwise it becomes the whole selection. With A and B
// selected, ctrl on B leaves A, and a plain click on C leaves only C.
void TfrmDesign::SelectCell(int column, bool ctrl)
{
    if (!FGridView || column < 0 || column >= int(FGridView->columns().size()))
        return;
    const QString field = FGridView->columns()[size_t(column)].fieldName;
    if (ctrl) {
        // removeOne returns false when the field was not selected, which is the case where it has
        // to be added.
        if (!FSelectedCells.removeOne(field))
            FSelectedCells.append(field);
    } else {
        FSelectedCells = {field};
    }
    FGridView->table()->viewport()->update();
}

// Rebuilds the rows from nothing for the focused column; without one the property grid stays
// empty. Nothing is done while the frame is being destroyed.
void TfrmDesign::ShowColumnProperties()
{
    if (!FGridView || FDestroying)
        return;
    cxVerticalGrid1->clearRows();
    GridColumn* c = focused();
    if (c) {
        using E = PropertyGrid::Editor;
        PropertyGrid& g = *cxVerticalGrid1;
        // Default values are stored under the grid column name, not the field name, so both
        // lookups below need this conversion.
        const QString name = gridColumnName(c->fieldName);
        g.setReadOnly(g.addRow(QStringLiteral("Alan Adı"), E::Text, c->fieldName), true);
        g.addRow(QStringLiteral("Başlık"), E::Text, c->caption);
        g.addRow(QStringLiteral("VarsayılanDeğer1"), E::Text, defaultValueOf(FDesigner->FDefaultValues, name));
        g.addRow(QStringLiteral("VarsayılanDeğer2"), E::Text, defaultValueOf(FDesigner->FDefaultValues2, name));
        const auto yesNo = fixedChoices({QStringLiteral("Evet"), QStringLiteral("Hayır")});
        g.addRow(QStringLiteral("Görünürlük"), E::ImageCombo,
                 c->visible ? QStringLiteral("Evet") : QStringLiteral("Hayır"), nullptr, yesNo);
        // Tag 1 marks a column that TfrmFilter::PrepareFilter places in a filter row by itself.
        g.addRow(QStringLiteral("FiltredeOtomatikGörünür"), E::ImageCombo,
                 c->tag == 1 ? QStringLiteral("Evet") : QStringLiteral("Hayır"), nullptr, yesNo);
        // This row has to exist before AddTypeRows runs, because the lookup rows are hung under
        // it.
        g.addRow(QStringLiteral("Tip"), E::ImageCombo, c->properties.className, nullptr, repType);
        AddTypeRows();
    }
    // Listeners are not told of focus changes that happen while a report is loading.
    if (c && OnFocusedColumnChanged && !FLoading)
        OnFocusedColumnChanged(c);
}

// Adds the rows that depend on the column's editor type. It can run again on a filled grid, since
// it first removes the top-level rows it may have added before.
void TfrmDesign::AddTypeRows()
{
    using E = PropertyGrid::Editor;
    PropertyGrid& g = *cxVerticalGrid1;
    // The three lookup rows are not listed here because they are children of "Tip";
    // propertyChanged removes them with removeChildren.
    for (const char* caption : {"Tür", "GörüntüBiçimi", "Hizalama"})
        g.removeRow(QString::fromUtf8(caption));
    GridColumn* c = focused();
    if (!c || c->properties.className.isEmpty())
        return;
    const EditorProperties& p = c->properties;
    // The stored alignment numbers do not follow the order shown: 0 is left, 2 is centre and 1 is
    // right.
    g.addRow(QStringLiteral("Hizalama"), E::ImageCombo, p.alignment, nullptr,
             {{QStringLiteral("SolaDayalı"), 0}, {QStringLiteral("Ortalı"), 2}, {QStringLiteral("SağaDayalı"), 1}});
    if (p.className == kDate || p.className == kCurrency) {
        const QStringList& formats = p.className == kDate ? repDateFormat : repCurrFormat;
        g.addRow(QStringLiteral("GörüntüBiçimi"), E::Combo, p.displayFormat, nullptr, fixedChoices(formats));
        if (p.className == kDate)
            g.addRow(QStringLiteral("Tür"), E::ImageCombo,
                     p.kind == 1 ? QStringLiteral("ckTarihSaat") : QStringLiteral("ckTarih"), nullptr,
                     fixedChoices(repDateKind));
    } else if (p.className == kLookup) {
        QTreeWidgetItem* type = g.row(QStringLiteral("Tip"));
        // The query of a lookup column is kept in alternateCaption, and propertyChanged writes it
        // back to the same place.
        g.addRow(QStringLiteral("Sorgu"), E::Button, c->alternateCaption, type);
        g.addRow(QStringLiteral("AnahtarAlan"), E::Text, p.keyFieldNames, type);
        g.addRow(QStringLiteral("ListelenecekAlan"), E::Text, p.listFieldNames, type);
    }
}

// Writes one edited row to the selected columns, with the row's caption deciding which member
// changes. Summary rows need a second step after the loop, and a changed type needs its dependent
// rows rebuilt at the end.
void TfrmDesign::propertyChanged(QTreeWidgetItem* row)
{
    if (!FDesigner || !FGridView)
        return;
    FDesigner->SetDesigned(true);
    const QString caption = row->text(0);
    const QVariant value = cxVerticalGrid1->value(row);
    const QString text = value.toString();
    const QStringList fields = selectedFields();
    GridColumn* focus = focused();
    for (const QString& field : fields) {
        GridColumn* c = columnOf(field);
        // A selected field may no longer have a column in the view; it is passed over.
        if (!c)
            continue;
        const QString name = gridColumnName(field);
        if (caption == QStringLiteral("Başlık"))
            c->caption = text;
        else if (caption == QStringLiteral("VarsayılanDeğer1"))
            setDefaultValue(FDesigner->FDefaultValues, name, text);
        else if (caption == QStringLiteral("VarsayılanDeğer2"))
            setDefaultValue(FDesigner->FDefaultValues2, name, text);
        else if (caption == QStringLiteral("Görünürlük"))
            c->visible = text == QStringLiteral("Evet");
        else if (caption == QStringLiteral("FiltredeOtomatikGörünür"))
            c->tag = text == QStringLiteral("Evet") ? 1 : 0;
        else if (caption == QStringLiteral("Tip")) {
            c->properties.className = text;
            SetCheckBoxValues(*FGridView);
        }
        else if (caption == QStringLiteral("GörüntüBiçimi")) {
            c->properties.displayFormat = text;
            // The format also goes to the open data field, where the query has one, besides the
            // design.
            if (DataField* f = Q->findField(field))
                f->setDisplayFormat(text);
        } else if (caption == QStringLiteral("Hizalama"))
            c->properties.alignment = value.toInt();
        else if (caption == QStringLiteral("Sorgu"))
            c->alternateCaption = text;
        else if (caption == QStringLiteral("AnahtarAlan"))
            c->properties.keyFieldNames = text;
        else if (caption == QStringLiteral("ListelenecekAlan"))
            c->properties.listFieldNames = text;
        else if (caption == QStringLiteral("Tür"))
            c->properties.kind = text == QStringLiteral("ckTarihSaat") ? 1 : 0;
        else if (caption == QStringLiteral("DipFormat"))
            c->footerFormat = text;
        else if (caption == QStringLiteral("GrupDipFormat"))
            c->groupFooterFormat = text;
        else if (caption == QStringLiteral("GrupFormat"))
            c->groupFormat = text;
    }
    // The summary rows work through the summary routines, on their own columns.
    if (focus) {
        // The loop has already stored the new format in the columns; running the summary routine
        // with the focused column's present kind copies it into SummaryItems. With kind 1 on the
        // focused column, the selected columns all end with kind 1 and their format.
        if (caption == QStringLiteral("DipFormat"))
            SetFooterSummary(int(focus->footerKind));
        else if (caption == QStringLiteral("DipHesaplama"))
            SetFooterSummary(value.toInt());
        else if (caption == QStringLiteral("GrupDipFormat"))
            SetGroupFooterSummary(int(focus->groupFooterKind));
        else if (caption == QStringLiteral("GrupDipHesaplama"))
            SetGroupFooterSummary(value.toInt());
        else if (caption == QStringLiteral("GrupFormat"))
            SetGroupSummary(int(focus->groupKind));
        else if (caption == QStringLiteral("GrupHesaplama"))
            SetGroupSummary(value.toInt());
    }
    refreshView();
    // Only the rows below and around "Tip" are replaced, not the whole grid, so the row being
    // edited stays in place.
    if (caption == QStringLiteral("Tip")) {
        cxVerticalGrid1->removeChildren(row);
        AddTypeRows();
    }
    updateActions();
}

// Sets one kind of summary on several columns, in the grid column and in SummaryItems alike. An
// item is identified by column name and position together, so a column can have a footer and a
// group footer at once. Kind 1 at position 0 creates or updates the footer total; kind 0 at
// position 0 then erases it and leaves position 1 alone.
void TfrmDesign::setSummary(int position, int kind, const QStringList& fields)
{
    if (!FDesigner || !FGridView)
        return;
    auto& items = FDesigner->SummaryItems;
    for (const QString& field : fields) {
        GridColumn* c = columnOf(field);
        if (!c)
            continue;
        *kindAt(*c, position) = static_cast<SummaryKind>(kind);
        const QString name = gridColumnName(field);
        auto item = std::find_if(items.begin(), items.end(), [&](const TVlmGridSumItem& i) {
            return i.ColumnName == name && i.Position == position;
        });
        if (kind == 0) {
            if (item != items.end())
                items.erase(item);
            continue;
        }
        if (item == items.end()) {
            items.push_back(TVlmGridSumItem::CreateItem(name, *formatAt(*c, position), kind, position));
            // The search ended at end(), so the iterator is set to the item just appended before
            // it is written through.
            item = items.end() - 1;
        }
        item->Kind = kind;
        // Kind and format are refreshed on existing items too, which is how a changed format
        // reaches them.
        item->Format = *formatAt(*c, position);
    }
    FDesigner->SetDesigned(true);
    refreshView();
}

void TfrmDesign::SetFooterSummary(int kind)
{
    setSummary(0, kind, selectedFields());
}

// Unlike the footer, the group footer covers the focused column as well when it lies outside the
// selection.
void TfrmDesign::SetGroupFooterSummary(int kind)
{
    QStringList fields = FSelectedCells;
    if (!FFocusedField.isEmpty() && !fields.contains(FFocusedField))
        fields.append(FFocusedField);
    setSummary(1, kind, fields);
}

// The group summary goes to the focused column alone, whatever is selected.
void TfrmDesign::SetGroupSummary(int kind)
{
    setSummary(2, kind, FFocusedField.isEmpty() ? QStringList() : QStringList{FFocusedField});
}

// Prepares the footer menu before it opens: remembers the hit, moves the focus and adjusts the
// selection. With A and B selected, a hit on B keeps both, a hit on C leaves only C, and ctrl on C
// gives all three.
void TfrmDesign::FooterPopup(int column, bool groupFooter, bool ctrl)
{
    FLastHitTest = {column, groupFooter};
    focusColumn(column);
    GridColumn* c = focused();
    if (!c)
        return;
    if (ctrl) {
        if (!FSelectedCells.contains(FFocusedField))
            FSelectedCells.append(FFocusedField);
    } else if (!FSelectedCells.contains(FFocusedField)) {
        FSelectedCells = {FFocusedField};
    }
    const int kind = int(groupFooter ? c->groupFooterKind : c->footerKind);
    // The data of a menu entry is its summary kind, so the entry matching the column's present
    // kind gets the check mark.
    for (QAction* item : popFooter->actions())
        if (!item->isSeparator())
            item->setChecked(item->data().toInt() == kind);
}

// Depends on the hit stored by FooterPopup, which tells both the column and whether the footer or
// the group footer was meant.
void TfrmDesign::FooterMenuChosen(int kind)
{
    if (FLastHitTest.groupFooter)
        SetGroupFooterSummary(kind);
    else
        SetFooterSummary(kind);
    ShowSummaryProperties(FLastHitTest.column);
    updateActions();
}

void TfrmDesign::ShowSummaryProperties(int column)
{
    // The focus moves before the rows are cleared, because a change of focus fills the grid with
    // the ordinary column rows.
    focusColumn(column);
    GridColumn* c = focused();
    cxVerticalGrid1->clearRows();
    if (!c)
        return;
    using E = PropertyGrid::Editor;
    const QString name = gridColumnName(c->fieldName);
    // Only date and currency columns offer ready formats; for other types the list is empty.
    const QStringList formats = c->properties.className == kDate       ? repDateFormat
                                : c->properties.className == kCurrency ? repCurrFormat
                                                                       : QStringList();
    struct Part {
        const char* category;
        const char* kindRow;
        const char* formatRow;
        int position;
    };
    // The row captions are the ones propertyChanged looks for, and the positions are those of
    // kindAt and formatAt.
    const Part parts[] = {{" Dip Toplam", "DipHesaplama", "DipFormat", 0},
                          {" Grup Dip Toplam", "GrupDipHesaplama", "GrupDipFormat", 1},
                          {" Grup Toplam", "GrupHesaplama", "GrupFormat", 2}};
    for (const Part& p : parts) {
        QTreeWidgetItem* category = cxVerticalGrid1->addCategory(name + QString::fromUtf8(p.category));
        cxVerticalGrid1->addRow(QString::fromUtf8(p.kindRow), E::ImageCombo, int(*kindAt(*c, p.position)), category,
                                summaryKinds());
        cxVerticalGrid1->addRow(QString::fromUtf8(p.formatRow), E::Combo, *formatAt(*c, p.position), category,
                                fixedChoices(formats));
    }
}

} // namespace velmora
