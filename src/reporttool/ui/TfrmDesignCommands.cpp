// The frame's column editing (through FColumns) and its commands on the whole report: save,
// copy and paste of the layout, clone, reload from the central database, the wizard, the
// classic file and the run.
#include "reporttool/ui/TfrmDesign.h"

#include "core/feedback/Messages.h"
#include "core/feedback/ModalResult.h"
#include "core/feedback/Prompter.h"
#include "core/ui/ClipboardText.h"
#include "platform/Errors.h"
#include "platform/grid/ui/GridView.h"
#include "platform/grid/ui/PropertyGrid.h"
#include "reporttool/ReportDesignCommands.h"
#include "reporttool/ui/ReportGridViews.h"
#include "reporttool/ReportGuid.h"
#include "reporttool/ReportToolCalls.h"
#include "reporttool/TVlmReportDesigner.h"
#include "reporttool/TfReportToolDM.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTableView>

namespace velmora {

void TfrmDesign::focusedChanged()
{
    ShowColumnProperties();
    updateActions();
}

// The selection is handed over by field name, so it does not depend on where the column stands in
// the view.
void TfrmDesign::SelectCell(int column, bool ctrl)
{
    GridView* view = gridView();
    if (!view || column < 0 || column >= int(view->columns().size()))
        return;
    FColumns.select(view->columns()[size_t(column)].fieldName, ctrl);
    view->table()->viewport()->update();
}

// Turns the row descriptions made by FColumns into rows of the property grid, in the order given.
// A category must come before the rows that name it as parent.
void TfrmDesign::addRows(const QList<ReportColumnDesign::Row>& rows)
{
    PropertyGrid& g = *cxVerticalGrid1;
    QHash<QString, QTreeWidgetItem*> categories;
    for (const ReportColumnDesign::Row& r : rows) {
        if (r.category) {
            categories.insert(r.caption, g.addCategory(r.caption));
            continue;
        }
        QList<PropertyGrid::Choice> choices;
        for (const ReportColumnDesign::Choice& c : r.choices)
            choices.append({c.description, c.value});
        // A parent that is not a category of this list is looked up among the rows already in the
        // grid, which lets a later call hang rows under an existing one.
        QTreeWidgetItem* parent = r.parent.isEmpty() ? nullptr : categories.value(r.parent, g.row(r.parent));
        // The editor number is cast without translation, so the values of the two enumerations
        // must stay the same.
        QTreeWidgetItem* row = g.addRow(r.caption, static_cast<PropertyGrid::Editor>(r.editor), r.value, parent, choices);
        if (r.readOnly)
            g.setReadOnly(row, true);
    }
}

// Refills the grid from FColumns, then reports the focused column unless a report is just being
// loaded.
void TfrmDesign::ShowColumnProperties()
{
    if (!gridView() || FDestroying)
        return;
    cxVerticalGrid1->clearRows();
    addRows(FColumns.columnRows());
    if (const GridColumn* c = FColumns.focused(); c && OnFocusedColumnChanged && !FLoading)
        OnFocusedColumnChanged(c);
}

// The old type rows are removed by caption first, so the call can be repeated without doubling
// them.
void TfrmDesign::AddTypeRows()
{
    for (const QString& caption : ReportColumnDesign::typeRowCaptions())
        cxVerticalGrid1->removeRow(caption);
    addRows(FColumns.typeRows());
}

// FColumns.apply makes the change and returns whether the column type changed. Only then are the
// check box values set anew and the type rows rebuilt; other edits just refresh the view.
void TfrmDesign::propertyChanged(QTreeWidgetItem* row)
{
    if (!FDesigner || !gridView())
        return;
    const bool typeChanged = FColumns.apply(row->text(0), cxVerticalGrid1->value(row));
    if (typeChanged)
        SetCheckBoxValues(*gridView());
    Grid->refresh();
    if (typeChanged) {
        // Children go first, since AddTypeRows removes rows by caption and the edited row itself
        // has to stay.
        cxVerticalGrid1->removeChildren(row);
        AddTypeRows();
    }
    updateActions();
}

// Remembers the hit for FooterMenuChosen and checks the menu entry of the present kind. The focus
// has to move first, because selectForFooter is given no column and the kind is read from the
// focused one.
void TfrmDesign::FooterPopup(int column, bool groupFooter, bool ctrl)
{
    FLastHitTest = {column, groupFooter};
    focusColumn(column);
    const GridColumn* c = FColumns.focused();
    if (!c)
        return;
    FColumns.selectForFooter(ctrl);
    const int kind = int(groupFooter ? c->groupFooterKind : c->footerKind);
    for (QAction* item : popFooter->actions())
        if (!item->isSeparator())
            item->setChecked(item->data().toInt() == kind);
}

// Uses the hit left by FooterPopup, so that call must come before it. The view is refreshed before
// the summary rows are shown again.
void TfrmDesign::FooterMenuChosen(int kind)
{
    if (FLastHitTest.groupFooter)
        FColumns.SetGroupFooterSummary(kind);
    else
        FColumns.SetFooterSummary(kind);
    Grid->refresh();
    ShowSummaryProperties(FLastHitTest.column);
    updateActions();
}

void TfrmDesign::ShowSummaryProperties(int column)
{
    // Moving the focus can fill the grid with column rows, so clearing comes after it; the other
    // way round both sets would be shown.
    focusColumn(column);
    cxVerticalGrid1->clearRows();
    addRows(FColumns.summaryRows());
}

// The grid design and the print page are put into the designer before it is saved. OnReportSaved
// runs last, so an exception while saving keeps listeners from hearing of a save.
void TfrmDesign::SaveReport()
{
    if (!FDesigner)
        return;
    SaveGridDesign(gridView(), *FDesigner);
    // SaveDesignPrintSettings: the print page of the data module.
    FDesigner->PreviewDesign() = fReportToolDM().CompPrinterLink1.toBytes();
    FDesigner->SaveReport();
    if (OnReportSaved)
        OnReportSaved(FDesigner);
}

void TfrmDesign::CopySettings()
{
    if (FDesigner)
        QGuiApplication::clipboard()->setText(CopiedLayoutText(*FDesigner));
}

// Pasting is offered only with a report loaded and a clipboard text from which a layout id can be
// read.
void TfrmDesign::popContentPopup()
{
    popPaste->setEnabled(FDesigner && !CopiedLayoutId(ReadClipboardText()).isEmpty());
}

// Takes over the layout of the report whose id is on the clipboard. The condition is checked again
// here because the clipboard may have changed since the menu was opened; an enabled entry also
// proves that FDesigner is set.
void TfrmDesign::PasteSettings()
{
    popContentPopup();
    if (!popPaste->isEnabled() || !gridView())
        return;
    const std::unique_ptr<TVlmReportDesigner> source = LoadCopiedLayout(*FDesigner, CopiedLayoutId(ReadClipboardText()));
    // A source that cannot be loaded leaves the current design untouched and unmarked.
    if (!source)
        return;
    // The source report lives only until this method returns, so nothing may keep a pointer into
    // it.
    Grid->takeLayoutOf(*source, *FDesigner);
    markDesigned();
    ShowColumnProperties();
}

void TfrmDesign::ReportIdButtonClick()
{
    if (!FDesigner)
        return;
    QGuiApplication::clipboard()->setText(ReportIdCallText(*FDesigner));
    ShowMsg(QStringLiteral("Rapor Id bilgisi panoya kopyalandı."));
}

void TfrmDesign::CloneReport()
{
    // DatabaseName takes precedence; the database name of the report itself is used when it is
    // empty.
    if (FDesigner)
        CloneReportRow(*FDesigner, DatabaseName.isEmpty() ? FDesigner->FDBName : DatabaseName);
}

void TfrmDesign::UpdateFromServer()
{
    if (!FDesigner)
        return;
    // A failed reload left the definition as it was: it is shown again, nothing marked.
    ReloadFromCentral(*FDesigner);
    Load(FDesigner);
}

// Drops the column design together with what hangs on it: selection, both lists of default values
// and the stored grid design. All of it goes before the query runs, so the run finds nothing of
// the old design.
void TfrmDesign::ResetColumns()
{
    if (!FDesigner || !gridView())
        return;
    Grid->clearColumns();
    FColumns.clearSelection();
    FDesigner->FDefaultValues.clear();
    FDesigner->FDefaultValues2.clear();
    FDesigner->GridDesign().clear();
    ExecuteQuery();
    ShowColumnProperties();
}

void TfrmDesign::SqlWizard()
{
    if (!FDesigner || !tableWizard)
        return;
    const QString sql = tableWizard(FDesigner->Cnn());
    // An empty answer from the wizard leaves the memo as it is. The memo's text is passed to the
    // designer in either case, so text typed by hand is taken over too.
    if (!sql.isEmpty())
        FMemo->setPlainText(sql);
    FDesigner->SetReportSql(FMemo->toPlainText());
}

// Creates a report from a classic file and shows it in the frame. The new report gets the module,
// master and connection of the current one, so a current report is needed; a null result changes
// nothing.
void TfrmDesign::openRpr()
{
    std::unique_ptr<TVlmReportDesigner> created = TVlmReportDesigner::CreateNewReportFromRprFile(
        FDesigner->Aktif_Modul, QString(),
        FDesigner->MasterGuid().isNull() ? QString() : reportGuidText(FDesigner->MasterGuid()));
    if (!created)
        return;
    created->SetCnn(FDesigner->Cnn());
    // The frame keeps the ownership here, since Load receives a plain pointer.
    FOwnedFromRpr = std::move(created);
    Load(FOwnedFromRpr.get());
}

// The report is passed on by its id and not as the object in memory, which is why unsaved changes
// need an answer first. Yes saves and then shows, No shows the stored state, and any other answer
// cancels.
void TfrmDesign::showReport()
{
    const auto& call = reportToolCalls().ShowReportByGuid;
    if (!call)
        throw AppError(QStringLiteral("Rapor penceresi yok."));
    // The report runs as it is stored: changes not saved are saved first, or left out knowingly.
    if (FDesigner->isDesigned()) {
        const int answer = Prompter::instance().questionBox(
            QStringLiteral("Raporda kaydedilmemiş değişiklikler var. Kaydedip öyle gösterilsin mi?\n"
                           "Hayır: kayıtlı rapor, değişiklikler olmadan gösterilir."));
        if (answer == ModalResult::Yes)
            SaveReport();
        else if (answer != ModalResult::No)
            return;
    }
    call(reportGuidText(FDesigner->ReportId()), FDesigner->Cnn(), FDesigner->CnnList());
}

} // namespace velmora
