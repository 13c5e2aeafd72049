#pragma once

#include "core/ui/ListForm.h"
#include "core/ui/TFormML.h"
#include "forms/stddev/FormRights.h"
#include "forms/stddev/StdDevComponents.h"
#include "forms/stddev/StdDevFields.h"
#include "forms/stddev/StdDevListFilter.h"
#include "forms/stddev/StdDevOutputActions.h"
#include "forms/stddev/StdDevPages.h"
#include "forms/stddev/StdDevRecordActions.h"
#include "forms/stddev/StdDevTools.h"
#include "platform/grid/FilterCriteria.h"

#include <QCloseEvent>
#include <memory>


class QDialog;
class QKeyEvent;
class QMenuBar;
class QWidget;

namespace velmora {

class DataField;

// The standard maintenance form of one table: a list page with its grid, an optional record
// page and an optional detail page with a second grid bound to the current row. Its settings
// row in FORMLAR (made on first use), its column layout file in "Tnm" and a few settings steer
// it. The list never filters rows in memory: every restriction becomes SQL and the list
// dataset is queried again (Filitrele).
//
// Creation: the bare form runs FormCreate at the end of its constructor. A descendant
// constructs the base with runFormCreate false, adds its own components and then calls
// FormCreate itself, so that creation sees them.
class TFStdDev : public TFormML, public ListForm, public StdDevComponents, public StdDevFields {
    Q_OBJECT
public:
    explicit TFStdDev(QWidget* parent = nullptr, bool runFormCreate = true);
    ~TFStdDev() override;

    // The virtual operations, in their order.
    virtual void CreateParams();
    virtual void BtnVazgecClick(QObject* /*sender*/) { m_records->cancel(); }
    virtual void RecordShow() { m_pages->showRecord(); }
    virtual void RecordNoShow() { m_pages->showRecordNo(); }
    virtual void PCChange(QObject* /*sender*/) { m_pages->pageChanged(); }
    virtual void ADetayExecute(QObject* /*sender*/) { m_pages->showDetail(); }
    virtual void Filitrele() { m_filter->requery(); }
    virtual void UpdateBatch_DigerDetayTablolar() {}
    virtual void CancelBatch_DigerDetayTablolar() {}

    // The shown page's grid (AktifGrid, AktifTblView) and its dataset (AktifTable).
    void AktifGridBul() { m_pages->findActiveView(); }
    void AktifTblViewBul() { m_pages->findActiveView(); }
    void AktifTableBul() { m_pages->findActiveTable(); }
    void ReadFormValues() { m_pages->readFormValues(); }
    void AlanlariOku() { m_pages->readColumns(); }
    // The record and detail pages' caption: the list row's value of the field CTSD names, else CTSR.
    QString CTSD_Olustur() const { return m_pages->recordCaption(); }
    void CaptionKaydet() { m_pages->saveCaption(); }
    void SetTarihAralik() { m_filter->setInitialRange(); }
    // Rights of the user's group on the form's actions and on the items of SMenu.
    void Yetkilendirme(const QString& UG, const QString& FC, QMenuBar* SMenu) { m_records->applyRights(UG, FC, SMenu); }
    // The rights last applied.
    const FormRights& rights() const { return m_records->rights(); }
    void UpdateRecordActions() { m_records->updateActions(); }
    // Fields that cloning leaves out.
    void AddCloneIgnore(const QString& s) { m_records->addCloneIgnore(s); }
    void ZorunluAlanKontrol() { m_records->checkRequired(); }
    void ACogaltExecute() { m_records->cloneRow(); }

    // Handlers of the list's filtering (StdDevListFilter).
    void DBGDataControllerFilterBeforeChange(const FilterCriteria& criteria) { m_filter->filterChanging(criteria); }
    void DBGDataControllerSortingChanged() { m_filter->sortingChanged(); }
    void TabGChange() { m_filter->tabChanged(); }
    void BESubelerPropertiesButtonClick() { m_filter->chooseBranches(); }
    void AFilitreExecute() { m_filter->refilter(); }
    void mnuDatePeriodsClick(int index) { m_filter->choosePeriod(index); }
    void BBBuayClick() { m_filter->choosePeriod(2); }
    void bbOncekGunClick() { m_filter->choosePeriod(1); }
    void bbSonrakiGunClick() { m_filter->lastDateBeforeFirst(); }
    void SDTP1Change() { m_filter->firstDateChanged(); }
    void AHizliModExecute() { m_filter->toggleQuickMode(); }
    void AOtoEditExecute() { m_filter->autoEdit(); }
    void AGruplamaExecute() { m_filter->showGroupBox(); }
    void AGrupAltBilgiExecute() { m_filter->showGroupFooters(); }
    void AAltBilgiExecute() { m_filter->showFooter(); }
    void AGFilitreExecute() { m_filter->showFilterBox(); }
    void ASecExecute() { m_records->choose(); }

    // The record actions: StdDevRecordActions.
    void AYenileExecute() { m_records->edit(); }
    void AGorExecute() { m_records->view(); }
    void AEkleExecute() { m_records->insert(); }
    void AKaydetExecute() { m_records->save(); }
    void KapatExecute() { m_records->closePage(); }
    void ADgeriExecute() { m_records->back(); }
    void ASilExecute() { m_records->deleteRows(); }
    void AIlkKayitExecute() { m_records->move(RecordPage::Move::First); }
    void AOncekiExecute() { m_records->move(RecordPage::Move::Prior); }
    void ASonrakiExecute() { m_records->move(RecordPage::Move::Next); }
    void ASonKayitExecute() { m_records->move(RecordPage::Move::Last); }
    bool FormCloseQuery() { return m_records->closeQuery(); }
    // Ends the form with a modal result after the close query, as the close button does.
    void done(int result) override
    {
        m_records->endAfterCloseQuery([&] { TFormML::done(result); });
    }
    // The tools (StdDevTools).
    void AZorunluExecute() { m_tools->chooseRequiredFields(); }
    void AKayitGecmisiExecute() { m_tools->showRecordHistory(); }
    void AYetkilerExecute() { m_tools->editRights(); }
    void btnFormCalismaParametreleriClick() { m_tools->editSettings(); }
    void ATumunuSecExecute() { m_tools->selectAll(); }
    void ATumBirakExecute() { m_tools->selectNone(); }
    void BBDosyadanOkuExecute() { m_tools->readRowsFromFile(); }
    // Rows copied from a spreadsheet into the shown grid's dataset.
    void ExceldenOku() { m_tools->importPastedRows(); }
    // The field of view's dataset that a spreadsheet heading names; null for none.
    DataField* KolonAlaniBul(const ListGridView& view, const QString& heading) const
    {
        return StdDevTools::fieldOfHeading(view, heading);
    }
    // The navigator buttons of the record-page grid and of the detail grid; true when the
    // form handled the button itself.
    bool RDBDNavigatorButtonClick(int button) { return m_tools->recordGridButton(button); }
    bool DBDNavigatorButtonClick(int button) { return m_tools->detailGridButton(button); }
    // The form's keys, seen before the focused control; true when the key is dropped.
    bool FormKeyDown(QKeyEvent* event) { return m_tools->keyDown(event); }

    // The outputs (StdDevOutputActions).
    void AYazdirExecute() { m_outputs->print(); }
    void AListeleExecute() { m_outputs->preview(); }
    void AExceleGonderExecute() { m_outputs->exportGrid(QStringLiteral(".xlsx")); }
    void AHTMLGonderExecute() { m_outputs->exportGrid(QStringLiteral(".html")); }
    void AXMLGonderExecute() { m_outputs->exportGrid(QStringLiteral(".xml")); }
    void ATextGonderExecute() { m_outputs->exportGrid(QStringLiteral(".txt")); }
    void AVmExcelExecute() { m_outputs->exportShownColumns(); }
    void ADexcelExecute() { m_outputs->exportDetail(); }
    void ARaporlamaExecute() { m_outputs->openWorkbench(); }
    void AShowSQLExecute() { m_outputs->showSql(); }
    void ACopyClipExecute() { m_outputs->copyRows(); }
    void ADilTabloExecute() { m_outputs->showLanguageTable(); }
    void ListeAlanlariniKaydet() { m_outputs->saveColumns(); }
    void AKolonTasSifirlaExecute() { m_outputs->resetColumns(); }
    void AOtoKolonGenisExecute() { m_outputs->fitColumns(); }
    void AEkranaSigExecute() { m_outputs->toggleAutoWidth(); }
    void AFormTasAcExecute() { m_outputs->openFormDefinitions(); }
    void AFormSilExecute() { m_outputs->deleteDesign(); }
    void btnFormBoyutlariniKaydetClick() { m_outputs->saveSize(); }
    void ABelgelerExecute() { m_outputs->showDocuments(); }
    // The file the spreadsheet export writes.
    QString ExcelExportFileName() const { return m_outputs->excelFileName(); }

    // Pick-list combos: the filter of the pick-list rows of a combo over dataSetName.field.
    QString SabitlerFiltreMetni(const QString& dataSetName, const QString& fieldName)
    {
        return StdDevListFilter::pickListFilter(dataSetName, fieldName);
    }
    void SabitlerKombolariniBagla() { m_filter->bindPickLists(); }

    // ListForm
    Kind listKind() const override { return Kind::StdDev; }
    QString eFilter() const override;
    void setEFilter(const QString& filter) override;
    void closeData() override;
    void reopenData() override;
    void insertRow() override;
    void editRow() override;
    bool hasRows() const override;
    QString commandText() const override;
    void setTableSource(const QString& tableOrSql) override;

    // The state panel text of a dataset state.
    static QString StateText(int state) { return StdDevPages::stateText(state); }

protected:
    void FormCreate();
    void FormShow() override;
    bool freesOnClose() const override;
    void closeEvent(QCloseEvent* event) override
    {
        if (!m_records->endAfterCloseQuery([&] { TFormML::closeEvent(event); }))
            event->ignore();
    }
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void FormClose() { m_pages->closeData(); }
    // The close query, then the close step; false when the form stays open. The close button
    // and a modal result both pass through it.
    bool passCloseQuery() { return m_records->passCloseQuery(); }
    void FormResize() { m_pages->fitToMain(); }
    void FormDeactivate() { m_pages->deactivate(); }

    // Dataset handlers that descendants extend.
    virtual void tDBGBeforeOpen() {}
    virtual void tDBGAfterOpen() {}
    virtual void tDBGBeforePost() {}
    virtual void tDBGAfterPost() {}
    virtual void tDBGBeforeDelete() {}
    virtual void tDBGNewRecord() {}
    virtual void tDBGCalcFields() {}
    virtual void TDBDBeforeOpen() {}
    bool tDBGPostError(DataSet& dataSet, const AppError& error) { return m_records->postError(dataSet, error); }

private:
    void buildComponents();
    void wireActions();
    void wireDataSets();
    void buildTabs() { m_filter->buildTabs(); }
    void dsDBGStateChange() { m_pages->showState(); }
    void selectFocusedRow() { m_records->selectFocusedRow(); }

    std::unique_ptr<StdDevOutputActions> m_outputs;
    std::unique_ptr<StdDevTools> m_tools;
    std::unique_ptr<StdDevRecordActions> m_records;
    std::unique_ptr<StdDevPages> m_pages;
    std::unique_ptr<StdDevListFilter> m_filter;
    bool m_created = false;
};

} // namespace velmora
