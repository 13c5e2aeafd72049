#pragma once

#include "core/ui/ListForm.h"
#include "core/ui/TFormML.h"
#include "forms/stdado/FormLayout.h"
#include "forms/stdado/FilterBoxSql.h"
#include "forms/stdado/StdAdoComponents.h"
#include "forms/stdado/StdAdoKeyTable.h"
#include "forms/stdado/StdAdoRecordPage.h"
#include "forms/stddev/ListQuery.h"

#include "platform/dataset/FieldKind.h"

#include <QHash>
#include <functional>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

class QDialog;
class QDateEdit;
class QLineEdit;
class QMenuBar;
class QWidget;

namespace velmora {

class DataField;
class DataSet;
class DataSourceLink;
class GridView;
class TDDSet;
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
    StdAdoDesignFile& designFile() { return m_layout.file(); }
    // The list grid's columns as the design file gave them.
    const std::vector<DesignColumn>& listColumns() const { return m_layout.listColumns(); }
    // The date picker over the date filter's box; null when there is none.
    QDateEdit* datePicker() const;
    // The datasets of the record-page and detail grids (null while unbound).
    DataSet* recordData() const;
    DataSet* detailData() const;

    // Creation and the showing sequence.
    void FormCreate();
    void AlanlariOku();
    void KolonAyarla(GridView* grid, int index);
    void TabAyarlariniOku();
    virtual void RecordNoShow();
    virtual void PCChange();
    virtual void Filitrele();
    // Rights of group UG for the caption FC on the buttons and the items of SMenu.
    void Yetkilendirme(const QString& UG, const QString& FC, QMenuBar* SMenu);
    void CaptionKaydet();
    // The detail page's caption: CTSD with each ":FIELD" replaced by the list row's value.
    QString CTSD_Olustur() const;
    void FormClose();
    // A modal result ends the form through the same close step as the close button.
    void done(int result) override;
    void FormDeactivate();
    void PCResize();
    void Panel8Resize();
    // The wheel on a grid: its dataset moves by GetNumScrollLines rows a notch.
    void DBGridMouseWheel(GridView* grid, int angleDelta);
    static int GetNumScrollLines();

    // Filtering.
    void SBSilClick();
    void PFilterDblClick();
    void TabGChange(int index);
    // A title click: sort by the column (the marker colour) or drop the sorting.
    void DBGTitleClick(int column);
    void cbTarihFiltreVarClick();
    void dtpEFiltreCloseUp();
    // "Ek Filitre" behind its password; setExtraFilter applies a condition as typed.
    void SBEkFilitreClick();
    void setExtraFilter(const QString& condition);

    // Search and selection.
    void Bul();
    void BBulClick();
    void EAraChange();
    // The search box's keys; true when the key was taken.
    bool EAraKeyUp(int key);
    // The row limit of search-as-you-type: 100 (2000 in pick mode) unless configured.
    int searchLimit() const;
    void HepsiniSe1Click();
    void DBGColEnter(int column);

    // "Formda Gözükecek Alanları Seç": the column chooser, after the system password;
    // runColumnChooser runs it (modally when not set) and returns its modal result.
    void AlanlarListedenSe1Click();
    std::function<int(TFKolonD&)> runColumnChooser;
    // "Alanlar" keeps the chosen fields in order, the first 20 sharing the grid's width.
    void applyChosenColumns(const QStringList& chosen);
    // "Form Tasarımını Kaydet": the visible columns of the page's grid.
    void ListeAlanlarnKaydet1Click();
    // "Form Tasarım Dosyasını Aç" (after the system password) and "Language Design".
    void ListeAlanlar1Click();
    void LanguageDesign1Click();

    // Printing, print layouts and tools (TFStdAdoPrinting.cpp). Layouts live in "Tsr": the
    // list's N8 + ".Lst" (N8 the first 8 characters of the form's name), the record's layout
    // + ".Rpf"/".FR3", the detail's D7 + ".Rpf" and D7 + ".Lst" (D7 "D" and 7 characters).
    void PrintRecClick();
    void KYazClick();
    void ReportClick();
    // Writes the list layout from D's columns when the file is missing; an existing file is
    // never changed, and one that cannot be read is an error with its path.
    void RaporOlustur(GridView* D);
    void ListektsnOtomaikDizaynEt1Click();
    void RaporFormat1Click();
    void YazdrFormat1Click();
    void DetayRaporFormu1Click();
    void DetayYazdrFormu1Click();
    void BitBtn7Click();
    void BitBtn8Click();
    void RaporTasarm1Click();
    void RapImgClick();
    void LOGOClick();
    void elefonRehberi1Click();
    void HesapMakinesi1Click();
    void AktifParametreler1Click();
    QString N8() const;
    QString D7() const;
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
    virtual void NewRecClick();
    virtual void EditRecClick();
    virtual void KayitSil();
    void SelectRecClick();
    void CloneRecClick();
    void BtnDetayClick();
    void BtnPostClick();
    void RecordShow();
    // The record page.
    void BtnKaydetClick();
    void BtnVazgecClick();
    void BitBtn10Click();
    void SatirSil();
    void RDBDEnter();
    void RDBDColEnter();
    void ZorunluAlanKontrol();
    // The detail page.
    void BtnAddClick();
    void BitBtn3Click();
    void BitBtn4Click();
    void BitBtn6Click();
    void BitBtn9Click();
    void BitBtn1Click();
    void DBDExit();
    // The change log of the current row and the rights of the form.
    void KaytTarihesiLog1Click();
    void YetkiTanmlar1Click();
    // The list dataset takes no insert, edit or delete; it is posted as one batch.
    bool listReadOnly() const;
    bool listInBatch() const;
    // The rows (1-based record numbers) the list's actions take: those selected in the list
    // grid and the current one, in order.
    QList<int> selectedListRows() const;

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
    void wireRecordActions();
    void wirePrinting();
    void runFastReport(const QString& design, DataSet* list, DataSet* record, DataSet* detail);
    void runTextReport(const QString& layout, DataSet* master, DataSet* detail);
    void openLayout(const QString& fileName);
    // BtnKaydetClick; whether the row was saved.
    bool saveRecord();
    void wireComponents();
    void openList();
    void placeFilterBoxes();
    void applyColumns();
    void readGridSection(GridView* grid, const QString& section, bool recordGrid);
    void learnFields();
    void showBooleanTexts();
    QString boxConditions() const;
    QString sortField() const;
    void selectRow(int recNo, bool selected);
    // The list's first value of field that begins with text (case aside), by SQL.
    std::optional<QVariant> firstValueStartingWith(const DataField& field, const QString& text) const;
    void removeEmptyPages();

    std::unique_ptr<StdAdoKeyTable> m_keys;
    // Follows the controls for the record actions; destroyed before them.
    std::unique_ptr<QObject> m_recordEvents;
    // The form's own caption; the shown one is its translation while translation is on.
    QString ownCaption() const;
    QString m_ownCaption;
    FormLayout m_layout;
    QHash<QString, BoxField> m_fields; // upper-case name
    bool m_closing = false; // the close step has run for this close
};

} // namespace velmora
