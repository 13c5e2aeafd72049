#pragma once

#include "core/data/TDDSet.h"
#include "core/ui/ListForm.h"
#include "core/ui/TFormML.h"
#include "core/util/Launchers.h"
#include "forms/stdado/PrintLayouts.h"
#include "forms/stdado/StdAdoColumns.h"
#include "forms/stdado/StdAdoComponents.h"
#include "forms/stdado/StdAdoKeyTable.h"
#include "forms/stdado/StdAdoListFilter.h"
#include "forms/stdado/StdAdoPages.h"
#include "forms/stdado/StdAdoPrintActions.h"
#include "forms/stdado/StdAdoRecordActions.h"
#include "forms/stdado/StdAdoRecordPage.h"
#include "forms/stdado/StdAdoSearchBox.h"
#include "forms/stddev/ListQuery.h"

#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class QDialog;
class QDateEdit;
class QMenuBar;
class QWidget;

namespace velmora {

class DataSet;
class DataSourceLink;
class GridView;
class TFKolonD;

// The older maintenance form of one table: a list page whose plain grid has a row of filter
// boxes over its columns, a record page and a detail page. Its look (columns, captions,
// widths, page captions, date filter, tabs) comes from its design file "Tnm\<name>.tnm",
// made at creation and filled with defaults while it is read. The list is queried by a SELECT
// the form writes from the boxes, the selected tab and the extra filter (Filitrele).
//
// A descendant constructs the base with runFormCreate false, sets its table and then calls
// FormCreate itself. The record-page grid RDBD and the detail grid DBD have no dataset in the
// base form: a descendant binds them (setDataSet) to datasets of its own.
//
// The form wires its widgets to its handlers; the work is done by the plain parts it owns:
// the grids' columns (StdAdoColumns), the list's filter (StdAdoListFilter), the search box
// (StdAdoSearchBox), the pages (StdAdoPages), the record actions (StdAdoRecordActions), the
// printing (StdAdoPrintActions) and the keys (StdAdoKeyTable).
class TFStdAdo : public TFormML, public ListForm, public StdAdoComponents {
    Q_OBJECT
public:
    explicit TFStdAdo(QWidget* parent = nullptr, bool runFormCreate = true);
    ~TFStdAdo() override;

    // The widgets: StdAdoComponents.
    std::unique_ptr<TDDSet> tDBG;
    DataSourceLink* dsDBG = nullptr;

    // What restricts the list: the boxes' conditions, the tab (TabFilitresi), the extra
    // filter and the row limit. AllFilter is the WHERE of the last statement.
    ListQuery listQuery;
    // The record actions' work on the list's, the record grid's and the detail's rows.
    StdAdoRecordPage recordPage{*tDBG};

    // Public fields.
    QString AllFilter;
    QString& TabFilitresi = listQuery.tabFilter;
    QString FilitrelemeAlani;
    bool TarihFiltresiAktif = false;
    QString TarihFilitrelemeAlani;
    bool TarihFiltreAlanSaatIceriyor = false;
    QString CTSR, CTSD;
    QString FieldEditButton, FieldDown;
    QStringList ZorunluAlanlar;
    bool tAcik = false;
    bool tAcikD = false;
    bool tAcikRD = false;
    bool KaydetYeni = false;
    int PMargin = 0;

    // This form's row limit while nothing filters ("Açılırken Max Kayıt").
    const QString& maxRecords() const { return listQuery.maxRecords; }
    StdAdoDesignFile& designFile() { return m_columns->layout().file(); }
    // The list grid's columns as the design file gave them.
    const std::vector<DesignColumn>& listColumns() const { return m_columns->layout().listColumns(); }
    // The date picker over the date filter's box; null when there is none.
    QDateEdit* datePicker() const;

    // Creation and the showing sequence.
    void FormCreate();
    void AlanlariOku() { m_columns->readDesign(); }
    void KolonAyarla(GridView* grid, int index) { m_columns->styleColumn(grid, index); }
    void TabAyarlariniOku() { m_columns->readTabs(); }
    virtual void RecordNoShow() { m_filter->showCount(); }
    virtual void PCChange() { m_pages->pageChanged(); }
    virtual void Filitrele() { m_filter->apply(); }
    // Rights of group UG for the caption FC on the buttons and the items of SMenu.
    void Yetkilendirme(const QString& UG, const QString& FC, QMenuBar* SMenu) { m_pages->applyRights(UG, FC, SMenu); }
    void CaptionKaydet();
    // The detail page's caption: CTSD with each ":FIELD" replaced by the list row's value.
    QString CTSD_Olustur() const { return StdAdoPages::detailCaption(CTSD, *tDBG); }
    void FormClose() { m_pages->closeData(); }
    // A modal result ends the form through the same close step as the close button.
    void done(int result) override;
    void FormDeactivate();
    void PCResize() { m_pages->centreRecordPanel(); }
    void Panel8Resize() { m_pages->spreadDetailButtons(); }
    // The wheel on a grid: its dataset moves by GetNumScrollLines rows a notch.
    void DBGridMouseWheel(GridView* grid, int angleDelta) { StdAdoSearchBox::wheel(grid, angleDelta); }
    static int GetNumScrollLines() { return StdAdoSearchBox::scrollLines(); }

    // Filtering.
    void SBSilClick() { m_filter->clearBoxes(); }
    void PFilterDblClick() { SBSilClick(); }
    void TabGChange(int index) { m_filter->selectTab(index); }
    // A title click: sort by the column (the marker colour) or drop the sorting.
    void DBGTitleClick(int column) { m_filter->titleClicked(column); }
    void cbTarihFiltreVarClick() { m_filter->dateCheckClicked(); }
    void dtpEFiltreCloseUp() { m_filter->datePicked(); }
    // "Ek Filitre" behind its password; setExtraFilter applies a condition as typed.
    void SBEkFilitreClick() { m_filter->askExtraFilter(); }
    void setExtraFilter(const QString& condition) { m_filter->setExtraFilter(condition); }

    // Search and selection.
    void Bul() { m_search->find(); }
    void BBulClick() { m_search->findClicked(); }
    void EAraChange() { m_search->textChanged(); }
    // The search box's keys; true when the key was taken.
    bool EAraKeyUp(int key) { return m_search->keyUp(key); }
    // The row limit of search-as-you-type: 100 (2000 in pick mode) unless configured.
    int searchLimit() const { return m_search->limit(); }
    void HepsiniSe1Click() { m_search->selectAll(); }
    void DBGColEnter(int column) { m_search->columnEntered(column); }

    // "Formda Gözükecek Alanları Seç": the column chooser, after the system password;
    // runColumnChooser runs it (modally when not set) and returns its modal result.
    void AlanlarListedenSe1Click();
    std::function<int(TFKolonD&)> runColumnChooser;
    // "Alanlar" keeps the chosen fields in order, the first 20 sharing the grid's width.
    void applyChosenColumns(const QStringList& chosen) { m_columns->applyChosen(chosen); }
    // "Form Tasarımını Kaydet": the visible columns of the page's grid.
    void ListeAlanlarnKaydet1Click() { m_columns->saveVisibleColumns(); }
    // "Form Tasarım Dosyasını Aç" (after the system password) and "Language Design".
    void ListeAlanlar1Click();
    void LanguageDesign1Click();

    // Printing, print layouts and tools. Layouts live in "Tsr": the
    // list's N8 + ".Lst" (N8 the first 8 characters of the form's name), the record's layout
    // + ".Rpf"/".FR3", the detail's D7 + ".Rpf" and D7 + ".Lst" (D7 "D" and 7 characters).
    void PrintRecClick() { m_printing->printRecord(); }
    void KYazClick() { m_printing->saveAndPrint(); }
    void ReportClick() { m_printing->printList(); }
    // Writes the list layout from D's columns when the file is missing; an existing file is
    // never changed, and one that cannot be read is an error with its path.
    void RaporOlustur(GridView* D) { PrintLayouts(objectName()).writeListLayout(D, CTSG); }
    void ListektsnOtomaikDizaynEt1Click() { m_printing->redesignListLayout(); }
    void RaporFormat1Click() { m_printing->openLayout(N8() + QStringLiteral(".Lst")); }
    void YazdrFormat1Click() { m_printing->openLayout(N8() + QStringLiteral(".Rpf")); }
    void DetayRaporFormu1Click() { m_printing->openLayout(D7() + QStringLiteral(".Lst")); }
    void DetayYazdrFormu1Click() { m_printing->openLayout(D7() + QStringLiteral(".Rpf")); }
    void BitBtn7Click() { m_printing->printDetailRecord(); }
    void BitBtn8Click() { m_printing->exportDetails(); }
    void RaporTasarm1Click() { m_printing->openWorkbench(); }
    void RapImgClick() { RaporTasarm1Click(); }
    void LOGOClick() { m_printing->showStatements(); }
    void elefonRehberi1Click() { m_printing->showDirectory(); }
    void HesapMakinesi1Click() { RunCalculator(); }
    void AktifParametreler1Click() { m_printing->showParameters(); }
    QString N8() const { return PrintLayouts(objectName()).N8(); }
    QString D7() const { return PrintLayouts(objectName()).D7(); }
    // What printing reaches outside the form; the program's own when empty. The dialogs
    // (TFRPFSec, TFLCTuru) are shown by run (exec when empty).
    std::function<void(const QString& design, DataSet* list, DataSet* record, DataSet* detail)> FastReportRun;
    std::function<void(const QString& layout, DataSet* master, DataSet* detail)> TextReportRun;
    std::function<void(DataSet& data, const QString& title)> DataSetExcelRun;
    std::function<int(QDialog&)> PrintDialogRun;

    // ListForm
    Kind listKind() const override { return Kind::StdAdo; }
    QString eFilter() const override;
    void setEFilter(const QString& filter) override;
    void closeData() override;
    void reopenData() override;
    void insertRow() override;
    void editRow() override;
    bool hasRows() const override;
    QString commandText() const override;
    void setTableSource(const QString& tableOrSql) override;

    void FormShow() override;

    // Record actions of the list page. A descendant's KayitSil makes its own checks and then
    // calls this one; its EditRecClick replaces the edit button and the list's double click.
    virtual void NewRecClick() { m_records->newRecord(); }
    virtual void EditRecClick() { m_records->editRecord(); }
    virtual void KayitSil() { m_records->deleteRows(); }
    void SelectRecClick() { m_records->choose(); }
    void CloneRecClick() { m_records->cloneRecord(); }
    void BtnDetayClick() { m_records->showDetail(); }
    void BtnPostClick()
    {
        close();
        unsetCursor();
    }
    void RecordShow() { m_records->showRecord(); }
    // The record page.
    void BtnKaydetClick() { m_records->save(); }
    void BtnVazgecClick() { m_records->cancel(); }
    void BitBtn10Click() { m_records->saveAndNew(); }
    void SatirSil() { m_records->deleteRecordGridRow(); }
    void RDBDEnter() { m_records->recordGridEntered(); }
    void RDBDColEnter() { m_records->recordGridColumnEntered(); }
    void ZorunluAlanKontrol() { m_records->checkRequired(); }
    // The detail page.
    void BtnAddClick() { m_records->addDetail(); }
    void BitBtn3Click() { m_records->editDetail(); }
    void BitBtn4Click() { m_records->deleteDetails(); }
    void BitBtn6Click() { m_records->cloneDetail(); }
    void BitBtn9Click() { m_records->refreshDetail(); }
    void BitBtn1Click() { m_records->leaveDetail(); }
    void DBDExit() { m_records->detailLeft(); }
    // The change log of the current row and the rights of the form.
    void KaytTarihesiLog1Click() { m_records->showChangeLog(); }
    void YetkiTanmlar1Click() { m_records->showRights(); }
    // The list dataset takes no insert, edit or delete; it is posted as one batch.
    bool listReadOnly() const { return recordPage.listReadOnly(); }
    bool listInBatch() const { return recordPage.listInBatch(); }
    // The rows (1-based record numbers) the list's actions take: those selected in the list
    // grid and the current one, in order.
    QList<int> selectedListRows() const { return m_records->selectedListRows(); }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool freesOnClose() const override;
    // The form-level keys, focus being the widget that has the key; true when it was taken.
    bool FormKeyDown(QWidget* focus, int key, Qt::KeyboardModifiers modifiers);
    // The form sees the keys of control (and of the controls in it) before they do.
    void installKeyPreview(QWidget* control);

private:
    // Runs the close step unless it runs already for this close, then end.
    void endAfterCloseStep(const std::function<void()>& end);
    // Connects the widgets to the handlers.
    void wire();

    // The form's own caption; the shown one is its translation while translation is on.
    QString ownCaption() const;
    QString m_ownCaption;
    std::unique_ptr<StdAdoKeyTable> m_keys;
    std::unique_ptr<StdAdoColumns> m_columns;
    std::unique_ptr<StdAdoListFilter> m_filter;
    std::unique_ptr<StdAdoSearchBox> m_search;
    std::unique_ptr<StdAdoPages> m_pages;
    std::unique_ptr<StdAdoRecordActions> m_records;
    std::unique_ptr<StdAdoPrintActions> m_printing;
    bool m_closing = false; // the close step has run for this close
};

} // namespace velmora
